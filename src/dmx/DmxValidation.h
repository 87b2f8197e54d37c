// The rule that the DMX default values editor applies before it writes its document.
#pragma once

#include "dmx/DmxDefaultsDocument.h"

#include <optional>

namespace dmxdoc {

inline constexpr int RowErrorPrefix = 1407; // "Error row "
inline constexpr int RowErrorSuffix = 1408; // "!! Default Value must be between 0 and 255"

// The first channel (1 to 512) whose level is not a whole integer from 0 to 255; nothing
// when every level is valid. Mnemonics are never checked.
std::optional<int> firstInvalidChannel(const std::array<Channel, ChannelCount> &channels);

} // namespace dmxdoc
