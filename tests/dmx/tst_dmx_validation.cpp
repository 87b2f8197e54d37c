/*
 * Checks the rule that a default level must be a whole number from 0 to 255, and the message that
 * names the offending row. Each data row gives a few channel and level pairs, which are laid over
 * a full set of default channels; the first channel found invalid is then compared with the
 * expected one. Everything works on values in memory, so no application object is needed.
 */
#include "dmx/DmxValidation.h"
#include "lang/ULanguage.h"

#include <QTest>

#include <optional>

namespace {

using Levels = QList<QPair<int, QString>>; // channel, level; every other channel "0"

std::array<dmxdoc::Channel, dmxdoc::ChannelCount> withLevels(const Levels &levels)
{
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    // Channels must be 1 to 512, as the index is not checked.
    for (const auto &[channel, level] : levels)
        channels[std::size_t(channel - 1)].level = level;
    return channels;
}

} // namespace

class TestDmxValidation : public QObject
{
    Q_OBJECT
private slots:
    void firstInvalidChannel_data();
    void firstInvalidChannel();
    void mnemonicsAreNeverChecked();
    void messageJoinsTheTwoTextsAroundTheRow();
};

void TestDmxValidation::firstInvalidChannel_data()
{
    QTest::addColumn<Levels>("levels");
    QTest::addColumn<int>("reported"); // 0: every level valid

    QTest::newRow("all defaults") << Levels {} << 0;
    QTest::newRow("256") << Levels {{10, "256"}} << 10;
    QTest::newRow("-1") << Levels {{10, "-1"}} << 10;
    QTest::newRow("letters") << Levels {{10, "abc"}} << 10;
    QTest::newRow("empty") << Levels {{10, ""}} << 10;
    QTest::newRow("trailing blank") << Levels {{10, "7 "}} << 10;
    QTest::newRow("hex 0x100") << Levels {{10, "0x100"}} << 10;
    // This is 2 to the power 32: cut to 32 bits it would pass as 0.
    QTest::newRow("beyond 32 bits") << Levels {{10, "4294967296"}} << 10;
    QTest::newRow("0 and 255") << Levels {{1, "0"}, {512, "255"}} << 0;
    // Blanks are accepted before the number but not after it.
    QTest::newRow("leading blank") << Levels {{10, " 7"}} << 0;
    QTest::newRow("$FF") << Levels {{10, "$FF"}} << 0;
    QTest::newRow("007") << Levels {{10, "007"}} << 0;
    QTest::newRow("+12 and -0") << Levels {{10, "+12"}, {11, "-0"}} << 0;
    // Channel 5 is reported although 9 is listed first: channel order decides.
    QTest::newRow("two bad rows: only the first") << Levels {{9, "300"}, {5, "x"}} << 5;
    QTest::newRow("last channel") << Levels {{512, "256"}} << 512;
}

void TestDmxValidation::firstInvalidChannel()
{
    QFETCH(Levels, levels);
    QFETCH(int, reported);
    const std::optional<int> bad = dmxdoc::firstInvalidChannel(withLevels(levels));
    // No channel has number 0, so it can stand for "none".
    QCOMPARE(bad.value_or(0), reported);
}

void TestDmxValidation::mnemonicsAreNeverChecked()
{
    auto channels = withLevels({});
    // All three texts would be refused as levels.
    channels[0].mnemonic = QStringLiteral("abc");
    channels[1].mnemonic = QStringLiteral("-1");
    channels[2].mnemonic = QStringLiteral("999");
    QVERIFY(!dmxdoc::firstInvalidChannel(channels));
}

void TestDmxValidation::messageJoinsTheTwoTextsAroundTheRow()
{
    TextTable texts;
    QCOMPARE(
        dmxdoc::rowErrorMessage(texts, 17), QStringLiteral("Error row 17!! Default Value must be between 0 and 255"));
    // The texts carry their own blanks; the number is joined without any.
    texts.setText(1407, QStringLiteral("Riga "));
    texts.setText(1408, QStringLiteral(": valore fuori campo"));
    QCOMPARE(dmxdoc::rowErrorMessage(texts, 512), QStringLiteral("Riga 512: valore fuori campo"));
}

QTEST_APPLESS_MAIN(TestDmxValidation)
#include "tst_dmx_validation.moc"
