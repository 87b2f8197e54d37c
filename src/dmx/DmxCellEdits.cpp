/*
 * Turns clipboard text into blocks of cells and back, works out where a pasted block lands in the
 * grid, and spreads the levels of a ramp. The functions keep no state and touch neither the
 * clipboard nor the model. A paste first becomes a Block, and planPaste then makes of it the list
 * of cells to write and the counts of what did not fit.
 */
#include "dmx/DmxCellEdits.h"

#include "dmx/DmxCsv.h"

#include <algorithm>
#include <cmath>

namespace dmxgrid {
namespace {

bool needsQuotes(QStringView cell)
{
    return cell.startsWith(u'"') || cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r');
}

// One line, one cell: for texts that are not a table.
Block linesAsCells(QStringView text)
{
    Block block;
    for (QStringView line : text.split(u'\n'))
        block.append(QStringList {(line.endsWith(u'\r') ? line.chopped(1) : line).toString()});
    return block;
}

Block split(QStringView text, QChar separator)
{
    const auto lines = dmxcsv::splitLines(text, separator);
    if (!lines) {
        Block block; // an open quote: no quoting at all
        for (QStringView line : text.split(u'\n'))
            block.append((line.endsWith(u'\r') ? line.chopped(1) : line).toString().split(separator));
        return block;
    }
    Block block;
    for (const dmxcsv::Line &line : *lines)
        block.append(line.fields);
    return block;
}

QStringView withoutFinalLineEnd(QStringView text)
{
    // The pair is tested first: a test for LF alone would leave its CR behind.
    if (text.endsWith(u"\r\n"))
        return text.chopped(2);
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        return text.chopped(1);
    return text;
}

QString oneLine(QString text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // CR LF goes first so that it gives one blank, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

} // namespace

QString toClipboardText(const Block &block)
{
    QString out;
    for (const QStringList &row : block) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += u'\t';
            if (needsQuotes(row[c]))
                out += u'"' + QString(row[c]).replace(u'"', QStringLiteral("\"\"")) + u'"';
            else
                out += row[c];
        }
        out += u'\n';
    }
    return out;
}

Block fromClipboardText(QStringView text)
{
    if (text.isEmpty())
        return {};
    // Without this a copied "5" followed by LF would become two rows, the second one empty. Just
    // one ending goes, so a blank last row survives.
    text = withoutFinalLineEnd(text);
    if (text.contains(u'\t'))
        return split(text, u'\t');
    if (text.contains(u'\n') || text.contains(u'\r')) {
        const Block commas = split(text, u',');
        const qsizetype width = commas.first().size();
        // "1,2" above "3,4" is a table of width 2; "a,b" above "c" has widths 2 and 1, so its
        // lines stay whole cells.
        const bool table = commas.size() > 1 && width > 1
            && std::all_of(
                commas.cbegin(), commas.cend(), [width](const QStringList &row) { return row.size() == width; });
        if (table)
            return commas;
    }
    return linesAsCells(text);
}

Block fromOwnClipboardText(QStringView text)
{
    if (text.isEmpty())
        return {};
    return split(withoutFinalLineEnd(text), u'\t');
}

PastePlan planPaste(const Block &block, int row, int column)
{
    PastePlan plan;
    qsizetype width = 0;
    for (qsizetype r = 0; r < block.size(); ++r) {
        width = std::max(width, block[r].size());
        const int targetRow = row + int(r);
        if (targetRow >= RowCount)
            continue;
        for (qsizetype c = 0; c < block[r].size(); ++c) {
            const int targetColumn = column + int(c);
            // A skipped channel cell still uses up its column: three columns pasted at column 0
            // lose the first and fill level and mnemonic.
            if (targetColumn == ChannelColumn || targetColumn >= ColumnCount)
                continue;
            plan.cells.append(Cell {targetRow, targetColumn, oneLine(block[r][c])});
        }
    }
    // Ten rows pasted at row 508 give 508 + 10 - 512 = 6 left out; rows 508 to 511 are written.
    plan.rowsLeftOut = std::max(0, row + int(block.size()) - RowCount);
    plan.columnsLeftOut = std::max(0, column + int(width) - ColumnCount);
    return plan;
}

QList<int> rampLevels(int first, int last, int count)
{
    QList<int> levels;
    levels.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The test avoids a division by zero for a single row. From 0 to 10 over 5 rows the steps
        // 0, 2.5, 5, 7.5, 10 become 0, 3, 5, 8, 10.
        const double step = count > 1 ? double(last - first) * i / (count - 1) : 0.0;
        levels.append(int(std::lround(first + step)));
    }
    return levels;
}

} // namespace dmxgrid
