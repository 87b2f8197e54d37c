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

    // The grid's context menu and its ramp prompt
    TxtUndo = 1409,
    TxtRedo = 1410,
    TxtCopy = 1411,
    TxtPaste = 1412,
    TxtClear = 1413,
    TxtRamp = 1414, // "Ramp…"
    TxtImportCsv = 1415,
    TxtExportCsv = 1416,
    TxtRampTitle = 1417,
    TxtRampFirst = 1418,
    TxtRampLast = 1419,
    TxtCsvFiles = 1420, // the file dialogs' filter name
    // A paste larger than the grid: %1 is how many rows or columns were left out.
    TxtPasteRowsLeftOut = 1421,
    TxtPasteColumnsLeftOut = 1422,

    // The CSV reader's messages: %1 the line, %2 the channel or the text in question, %3 a
    // further value (see DmxCsv.h).
    TxtCsvTooLarge = 1430,
    TxtCsvBinary = 1431,
    TxtCsvNotUtf8 = 1432,
    TxtCsvOpenQuote = 1433,
    TxtCsvTextAfterQuote = 1434,
    TxtCsvMissingColumn = 1435,
    TxtCsvBadChannel = 1436,
    TxtCsvDuplicateChannel = 1437,
    TxtCsvExtraColumn = 1438,
    TxtCsvBadLevel = 1439,
    TxtCsvLineBreak = 1440,
    TxtCsvControlCharacter = 1441,
    TxtCsvNoRows = 1442,
};

// A level passes when its text is a whole integer from 0 to 255.
bool isValidLevel(QStringView level);

// The first channel (1 to 512) whose level is not a whole integer from 0 to 255; nothing
// when every level is valid. Mnemonics are never checked.
std::optional<int> firstInvalidChannel(const std::array<Channel, ChannelCount> &channels);

// The message for a bad level in channel (grid row) row: text 1407, the row, text 1408.
QString rowErrorMessage(const TextTable &texts, int row);

} // namespace dmxdoc
