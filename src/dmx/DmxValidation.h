// The rule that the DMX default values editor applies before it writes its document.
#pragma once

#include "dmx/DmxDefaultsDocument.h"
#include "lang/texts/DmxTexts.h"

#include <QString>

#include <optional>

class TextTable;

namespace dmxdoc {

// A level passes when its text is a whole integer from 0 to 255.
bool isValidLevel(QStringView level);

// The first channel (1 to 512) whose level is not a whole integer from 0 to 255; nothing
// when every level is valid. Mnemonics are never checked.
std::optional<int> firstInvalidChannel(const std::array<Channel, ChannelCount> &channels);

// The message for a bad level in channel (grid row) row: TxtRowErrorPrefix, the row,
// TxtRowErrorSuffix.
QString rowErrorMessage(const TextTable &texts, int row);

} // namespace dmxdoc
