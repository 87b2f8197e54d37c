// The rules behind the DMX editor's spreadsheet keys: the text a copy puts on the clipboard,
// how a pasted text becomes a block and where the block lands, and the levels of a ramp.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dmxgrid {

// The grid's columns; row r (from 0) is channel r + 1.
enum Column { ChannelColumn, LevelColumn, MnemonicColumn, ColumnCount };
inline constexpr int RowCount = 512;

// The text a cell is to hold.
struct Cell
{
    int row = 0;
    int column = 0;
    QString text;

    bool operator==(const Cell &) const = default;
};

// Rows of cells, as copied or pasted.
using Block = QList<QStringList>;

// Tab-separated, one line a row, each line ended by LF, as spreadsheets paste it. A cell
// holding a tab or a line break, or starting with a quote, is put in quotes (quotes doubled).
QString toClipboardText(const Block &block);

// The block a pasted text stands for. A text holding a tab is tab-separated. One without a
// tab is comma-separated when it has several lines that all split into the same number of
// fields (a piece of a CSV file); otherwise each line is one cell, so a single text with a
// comma stays whole. Lines end with CR LF or LF; one at the very end ends the last row, and
// quoted cells follow RFC 4180 (where a quote is not closed the text is taken literally).
// An empty text is an empty block.
Block fromClipboardText(QStringView text);
// The block of a text that this grid copied (tab-separated whatever it holds).
Block fromOwnClipboardText(QStringView text);

// Where a block pasted with its top-left cell at (row, column) lands: row by row, column by
// column. Cells on the channel column are not written; cells after row 512 or after the
// mnemonic column are left out and counted. A line break in a cell becomes a blank, since a
// cell holds one line.
struct PastePlan
{
    QList<Cell> cells;
    int rowsLeftOut = 0;
    int columnsLeftOut = 0;
};
PastePlan planPaste(const Block &block, int row, int column);

// count levels from first to last, evenly spread, each rounded to a whole number (a half
// upwards); a single row takes first.
QList<int> rampLevels(int first, int last, int count);

} // namespace dmxgrid
