// The rule that the DMX default values editor applies before it writes its document.
#pragma once

#include "dmx/DmxDefaultsDocument.h"

#include <QString>

#include <optional>

class TextTable;

namespace dmxdoc {

inline constexpr int RowErrorPrefix = 1407; // "Error row "
inline constexpr int RowErrorSuffix = 1408; // "!! Default Value must be between 0 and 255"

// The first channel (1 to 512) whose level is not a whole integer from 0 to 255; nothing
// when every level is valid. Mnemonics are never checked.
std::optional<int> firstInvalidChannel(const std::array<Channel, ChannelCount> &channels);

// The message for a bad level in channel (grid row) row: text 1407, the row, text 1408.
QString rowErrorMessage(const TextTable &texts, int row);

} // namespace dmxdoc
