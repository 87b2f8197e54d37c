// The level chart of the commissioning sheet, on its drawing model: each bar's place and
// height in the plot, and which channels are greyed.
#include "report/SheetContent.h"

#include <QTest>

namespace {

// A plot 512 units wide, so bar k spans [k, k + 1), and 255 high, so a level is its height.
const QRectF Plot(100, 50, 512, 255);

} // namespace

class TestSheetChart : public QObject
{
    Q_OBJECT
private slots:
    void barHeights_data();
    void barHeights();
    void configuredRangeIsNotGreyed_data();
    void configuredRangeIsNotGreyed();
};

void TestSheetChart::barHeights_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("level");
    QTest::newRow("first channel, full") << 1 << 255;
    QTest::newRow("a middle level") << 200 << 128;
    QTest::newRow("the lowest level above 0") << 300 << 1;
    QTest::newRow("last channel") << 512 << 77;
    QTest::newRow("level 0") << 17 << 0;
}

void TestSheetChart::barHeights()
{
    QFETCH(int, channel);
    QFETCH(int, level);
    report::SheetContent c;
    c.image.levels.fill(9);
    c.image.levels[std::size_t(channel - 1)] = std::uint8_t(level);

    const QList<report::ChartBar> bars = report::chartBars(c, Plot);
    QCOMPARE(bars.size(), 512);
    const report::ChartBar &bar = bars[channel - 1];
    QCOMPARE(bar.channel, channel);
    QCOMPARE(bar.rect.height(), qreal(level));
    QCOMPARE(bar.rect.bottom(), Plot.bottom()); // every bar stands on the axis
    QCOMPARE(bar.rect.left(), Plot.left() + channel - 1);
    QCOMPARE(bar.rect.width(), 1.0);
    // Its neighbours keep their own level.
    QCOMPARE(bars[channel == 1 ? 1 : channel - 2].rect.height(), 9.0);
}

void TestSheetChart::configuredRangeIsNotGreyed_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("the default 1 to 496") << 1 << 496;
    QTest::newRow("10 to 29") << 10 << 29;
    QTest::newRow("all 512") << 1 << 512;
    QTest::newRow("past the universe") << 500 << 520;
}

void TestSheetChart::configuredRangeIsNotGreyed()
{
    QFETCH(int, first);
    QFETCH(int, last);
    report::SheetContent c;
    c.firstChannel = first;
    c.lastChannel = last;
    int inRange = 0;
    for (const report::ChartBar &bar : report::chartBars(c, Plot)) {
        QCOMPARE(bar.inRange, bar.channel >= first && bar.channel <= last);
        inRange += bar.inRange;
    }
    QCOMPARE(inRange, std::min(last, 512) - first + 1);
}

QTEST_GUILESS_MAIN(TestSheetChart)
#include "tst_sheet_chart.moc"
