// The texts of the DMX Default Value dialog, its grid, its ramp prompt and its CSV reader.
// Each text's index and its English default, side by side; the default text table is made
// of these tables (lang/DefaultTexts.cpp), and a language file replaces them by index.
#pragma once

#include "lang/texts/DefaultText.h"

namespace dmxdoc {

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

inline constexpr lang::DefaultText EnglishTexts[] = {
    {TxtTitle, u"DMX Default Value"},
    {TxtSubtitle, u"DMX Default Value"},
    {TxtOk, u"OK"},
    {TxtCancel, u"Cancel"},
    {TxtChannelHeader, u"Channel"},
    {TxtLevelHeader, u"Default Value"},
    {TxtMnemonicHeader, u"Mnemonic"},
    {TxtRowErrorPrefix, u"Error row "},
    {TxtRowErrorSuffix, u"!! Default Value must be between 0 and 255"},
    {TxtUndo, u"Undo"},
    {TxtRedo, u"Redo"},
    {TxtCopy, u"Copy"},
    {TxtPaste, u"Paste"},
    {TxtClear, u"Clear"},
    {TxtRamp, u"Ramp\u2026"},
    {TxtImportCsv, u"Import CSV\u2026"},
    {TxtExportCsv, u"Export CSV\u2026"},
    {TxtRampTitle, u"Ramp"},
    {TxtRampFirst, u"First level"},
    {TxtRampLast, u"Last level"},
    {TxtCsvFiles, u"CSV files"},
    {TxtPasteRowsLeftOut, u"The pasted block is longer than the grid: %1 row(s) after channel 512 were left out."},
    {TxtPasteColumnsLeftOut, u"The pasted block is wider than the grid: %1 column(s) after Mnemonic were left out."},
    {TxtCsvTooLarge, u"The file is %1 bytes long; a CSV file of DMX default values may be at most %2 bytes long."},
    {TxtCsvBinary, u"Line %1: the file is not text (it holds a zero byte)."},
    {TxtCsvNotUtf8, u"Line %1: the file is not UTF-8 text; save it as CSV in UTF-8."},
    {TxtCsvOpenQuote, u"Line %1: a quoted field is never closed."},
    {TxtCsvTextAfterQuote, u"Line %1: text follows a closing quote; a field in quotes must end at its quote."},
    {TxtCsvMissingColumn, u"Line %1: a column is missing; each row holds channel, level and mnemonic."},
    {TxtCsvBadChannel, u"Line %1: \"%2\" is not a channel from 1 to 512."},
    {TxtCsvDuplicateChannel, u"Line %1: channel %2 is given twice (first on line %3)."},
    {TxtCsvExtraColumn, u"Line %1, channel %2: more than three columns; each row holds channel, level and mnemonic."},
    {TxtCsvBadLevel, u"Line %1, channel %2: the level \"%3\" is not a whole number from 0 to 255."},
    {TxtCsvLineBreak, u"Line %1, channel %2: the mnemonic holds a line break."},
    {TxtCsvControlCharacter, u"Line %1, channel %2: the mnemonic holds a control character."},
    {TxtCsvNoRows, u"The file holds no channel rows."},
};

} // namespace dmxdoc
