// The DMX grid's spreadsheet rules without widgets: clipboard text in and out, where a pasted
// block lands, and ramp levels.
#include "dmx/DmxCellEdits.h"

#include <QTest>

using dmxgrid::Block;
using dmxgrid::Cell;

// The functions under test take and return plain values, with rows counted from 0, so row 509 is
// channel 510.
class TestDmxCellEdits : public QObject
{
    Q_OBJECT
private slots:
    void clipboardTextToBlock_data();
    void clipboardTextToBlock();
    void copiedBlockPastesBackUnchanged();
    void pasteLandsAndIsClipped();
    void rampSpreadsAndRounds_data();
    void rampSpreadsAndRounds();
};

void TestDmxCellEdits::clipboardTextToBlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Block>("block");

    // The final line end closes the last row and does not add an empty one.
    QTest::newRow("tabs, LF") << "1\ta\n2\tb\n" << Block {{"1", "a"}, {"2", "b"}};
    QTest::newRow("tabs, CR LF, no final line end") << "1\ta\r\n2\tb" << Block {{"1", "a"}, {"2", "b"}};
    QTest::newRow("tabs with a quoted cell holding a line break and a tab") << "1\t\"x\ny\tz\"\n"
                                                                            << Block {{"1", "x\ny\tz"}};
    // Without tabs, commas separate cells when several lines split into the same number of parts.
    // The blank after a comma stays in the cell.
    QTest::newRow("commas, several lines alike") << "10,Front, left\n20,Back, right\n"
                                                 << Block {{"10", "Front", " left"}, {"20", "Back", " right"}};
    QTest::newRow("commas with quotes") << "10,\"Front, left\"\r\n20,Back\r\n"
                                        << Block {{"10", "Front, left"}, {"20", "Back"}};
    // A single line gives nothing to compare with, so its comma is taken as part of the text.
    QTest::newRow("one line with a comma stays one cell") << "Front, left" << Block {{"Front, left"}};
    // The first line would give two parts and the second one, so the commas are not separators
    // here.
    QTest::newRow("lines that split unevenly are single cells") << "Front, left\nBack\n"
                                                                << Block {{"Front, left"}, {"Back"}};
    // The quote stays in the cell as a character and the tab after it still separates.
    QTest::newRow("a quote never closed is taken literally") << "\"a\tb\n" << Block {{"\"a", "b"}};
    QTest::newRow("empty") << "" << Block {};
}

void TestDmxCellEdits::clipboardTextToBlock()
{
    QFETCH(QString, text);
    QFETCH(Block, block);
    QCOMPARE(dmxgrid::fromClipboardText(text), block);
}

void TestDmxCellEdits::copiedBlockPastesBackUnchanged()
{
    // The cells cover what could break the round trip: a comma, quotes, a tab, a line break and
    // empty cells at either end of a row.
    const Block block {{"255", "Front, left"}, {"\"quoted\"", "tab\there"}, {"", "two\nlines"}, {"7", ""}};
    const QString text = dmxgrid::toClipboardText(block);
    // Sixteen characters are the whole first row with its line end. It shows that a comma alone
    // does not cause quoting.
    QCOMPARE(text.left(16), QStringLiteral("255\tFront, left\n"));
    // Both readers must agree on text with tabs. They differ for a column of comma texts, which
    // the general reader could split into several columns.
    QCOMPARE(dmxgrid::fromOwnClipboardText(text), block);
    QCOMPARE(dmxgrid::fromClipboardText(text), block);
    // A single copied cell with commas, as pasted from our own grid, stays one cell.
    QCOMPARE(dmxgrid::fromOwnClipboardText(dmxgrid::toClipboardText({{"a,b"}, {"c,d"}})), (Block {{"a,b"}, {"c,d"}}));
}

void TestDmxCellEdits::pasteLandsAndIsClipped()
{
    const Block threeRows {{"1", "a"}, {"2", "b"}, {"3", "c"}};
    auto plan = dmxgrid::planPaste(threeRows, 509, dmxgrid::LevelColumn); // channels 510 to 512: fits
    QCOMPARE(plan.cells.size(), 6);
    QCOMPARE(plan.cells.last(), (Cell {511, dmxgrid::MnemonicColumn, "c"}));
    QCOMPARE(plan.rowsLeftOut, 0);

    // One row further down, the rows would be 510, 511 and 512; the last is past the end and is
    // counted as left out.
    plan = dmxgrid::planPaste(threeRows, 510, dmxgrid::LevelColumn);
    // Cells come row by row, level (1) before mnemonic (2).
    QCOMPARE(plan.cells, (QList<Cell> {{510, 1, "1"}, {510, 2, "a"}, {511, 1, "2"}, {511, 2, "b"}}));
    QCOMPARE(plan.rowsLeftOut, 1);
    QCOMPARE(plan.columnsLeftOut, 0);

    // At the mnemonic column the second column has no room; on the channel column the first
    // is never written.
    plan = dmxgrid::planPaste({{"1", "a"}, {"2", "b\r\nc"}}, 0, dmxgrid::MnemonicColumn);
    QCOMPARE(plan.cells, (QList<Cell> {{0, 2, "1"}, {1, 2, "2"}}));
    QCOMPARE(plan.columnsLeftOut, 1);
    // The block's first column falls on the channel column and is dropped without counting as left
    // out. The line break in the mnemonic becomes a single blank.
    plan = dmxgrid::planPaste({{"1", "9", "a"}, {"2", "8", "b\r\nc"}}, 4, dmxgrid::ChannelColumn);
    QCOMPARE(plan.cells, (QList<Cell> {{4, 1, "9"}, {4, 2, "a"}, {5, 1, "8"}, {5, 2, "b c"}}));
    QCOMPARE(plan.columnsLeftOut, 0);

    // From row 0, 512 of the 1000 rows fit, with two columns each: 1024 cells and 488 rows left
    // out. The third column has no place in the grid.
    plan = dmxgrid::planPaste(Block(1000, QStringList {"0", "x", "y"}), 0, dmxgrid::LevelColumn);
    QCOMPARE(plan.cells.size(), 1024);
    QCOMPARE(plan.rowsLeftOut, 488);
    QCOMPARE(plan.columnsLeftOut, 1);
}

void TestDmxCellEdits::rampSpreadsAndRounds_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("levels");
    // Ten rows have nine steps of 255 / 9 = 28.33, so the third level is 56.67, rounded to 57, and
    // both ends are met exactly.
    QTest::newRow("0 to 255 over 10") << 0 << 255 << 10 << QList<int> {0, 28, 57, 85, 113, 142, 170, 198, 227, 255};
    QTest::newRow("halves round up") << 0 << 255 << 3 << QList<int> {0, 128, 255};
    // The middle is 127.5 and becomes 128 in this direction too: halves go up, not towards the
    // last level.
    QTest::newRow("downwards") << 255 << 0 << 3 << QList<int> {255, 128, 0};
    // One row has no steps to divide by; it takes the first level and the last is ignored.
    QTest::newRow("one row") << 40 << 90 << 1 << QList<int> {40};
    QTest::newRow("flat") << 7 << 7 << 4 << QList<int> {7, 7, 7, 7};
}

void TestDmxCellEdits::rampSpreadsAndRounds()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, count);
    QFETCH(QList<int>, levels);
    QCOMPARE(dmxgrid::rampLevels(first, last, count), levels);
}

// No application object is created, as the functions under test need neither an event loop nor
// widgets.
QTEST_APPLESS_MAIN(TestDmxCellEdits)
#include "tst_dmx_cell_edits.moc"
