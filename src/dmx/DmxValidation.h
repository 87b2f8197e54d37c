// The rule that the DMX default values editor applies before it writes its document.
#pragma once

#include "dmx/DmxDefaultsDocument.h"

#include <QString>

#include <optional>

class TextTable;

namespace dmxdoc {

// The texts of the DMX Default Value dialog and of its rule, by text-table index.
enum Text {
    TxtTitle = 1400,
    TxtSubtitle = 1401,
    TxtOk = 1402,
    TxtCancel = 1403,
    TxtChannelHeader = 1404,
    TxtLevelHeader = 1405,
    TxtMnemonicHeader = 1406,
    TxtRowErrorPrefix = 1407, // "Error row "
    TxtRowErrorSuffix = 1408, // "!! Default Value must be between 0 and 255"
};

// The first channel (1 to 512) whose level is not a whole integer from 0 to 255; nothing
// when every level is valid. Mnemonics are never checked.
std::optional<int> firstInvalidChannel(const std::array<Channel, ChannelCount> &channels);

// The message for a bad level in channel (grid row) row: text 1407, the row, text 1408.
QString rowErrorMessage(const TextTable &texts, int row);

} // namespace dmxdoc
