/*
 * Checks the rules that the dialog's fields must pass and the message number reported for the
 * first one broken. A table row lists its changes as short texts; fieldsWith applies them to the
 * defaults, finding each element through elementNamed, and firstValidationFailure judges the
 * result. The rows also fix the order of the rules: address, mask, gateway, port, channel number,
 * channel start, last channel. A separate case covers asDialogFields, which turns stored values
 * into what the dialog shows.
 */
#include "comm/ParGenValidation.h"

#include <QTest>

using namespace pargen;

namespace {

// The element whose name ends with "_" + shortName, e.g. "IP1", "GAT4", "Num_Channels".
Element elementNamed(const QString &shortName)
{
    // The underscore is part of the match, so "Num_Channels" finds "DMX_Num_Channels" by its
    // ending. The first match in table order wins.
    for (int e = 0; e < ElementCount; ++e) {
        if (QString::fromUtf16(Elements[e].name).endsWith(u'_' + shortName))
            return Element(e);
    }
    // Ends the run on a misspelt short name, so a row cannot quietly test something else. It does
    // not return, hence no value after it.
    qFatal("no element %s", qPrintable(shortName));
}

// The defaults with the changes applied; each change is "shortName=text".
Values fieldsWith(const QStringList &changes)
{
    Values v = Values::defaults();
    for (const QString &change : changes) {
        // Splits at the first equals sign without trimming: "IP2= 12" keeps its blank and "IP1="
        // sets an empty text. A change has to contain the sign.
        const qsizetype eq = change.indexOf(u'=');
        v[elementNamed(change.left(eq))] = change.mid(eq + 1);
    }
    return v;
}

} // namespace

class TestParGenValidation : public QObject
{
    Q_OBJECT
private slots:
    void firstFailure_data();
    void firstFailure();
    void dialogFieldsFromStoredValues();
};

void TestParGenValidation::firstFailure_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("message"); // 0: every rule passes

    QTest::newRow("defaults") << QStringList {} << 0;

    // Each octet rule with its own message.
    const char *octets[] = {"IP1", "IP2", "IP3", "IP4", "SM1", "SM2", "SM3", "SM4"};
    // The octet messages are consecutive in the order of the array: IP1 gives 445, IP4 448, SM1
    // 449 and SM4 452.
    for (int i = 0; i < 8; ++i) {
        const QString name = QString::fromLatin1(octets[i]);
        QTest::addRow("%s 256", octets[i]) << QStringList {name + "=256"} << 445 + i;
        QTest::addRow("%s -1", octets[i]) << QStringList {name + "=-1"} << 445 + i;
        QTest::addRow("%s empty", octets[i]) << QStringList {name + "="} << 445 + i;
    }
    QTest::newRow("octet 0 and 255") << QStringList {"IP1=0", "SM4=255"} << 0;
    // Blanks are not treated alike: one ahead of the number passes, one after it fails.
    QTest::newRow("leading blank accepted") << QStringList {"IP2= 12"} << 0;
    QTest::newRow("trailing blank refused") << QStringList {"IP2=12 "} << 446;
    QTest::newRow("hexadecimal accepted") << QStringList {"IP3=0x1F"} << 0;
    QTest::newRow("leading zero accepted") << QStringList {"IP1=0192"} << 0;
    QTest::newRow("decimal point refused") << QStringList {"IP4=1.5"} << 448;
    // 4294967296 is 2 to the power 32. Cut down to 32 bits it would become 0 and pass as an octet,
    // so the overflow itself must count as a failure.
    QTest::newRow("beyond 32 bits refused") << QStringList {"SM1=4294967296"} << 449;

    // The gateway octets count only while the box is ticked.
    QTest::newRow("gateway clear: letters accepted") << QStringList {"GAT1=abc", "GAT4="} << 0;
    QTest::newRow("gateway ticked: letters refused") << QStringList {"EN_GAT=1", "GAT1=abc"} << 453;
    QTest::newRow("gateway ticked: GAT2") << QStringList {"EN_GAT=1", "GAT2=256"} << 454;
    QTest::newRow("gateway ticked: GAT3") << QStringList {"EN_GAT=1", "GAT3=-1"} << 455;
    QTest::newRow("gateway ticked: GAT4 empty") << QStringList {"EN_GAT=1", "GAT4="} << 456;
    QTest::newRow("gateway ticked: valid") << QStringList {"EN_GAT=1", "GAT1=10", "GAT4=254"} << 0;
    // The box counts as ticked for the text "1" alone; with "true" the letters in GAT1 are not
    // looked at.
    QTest::newRow("gateway not exactly 1 counts as clear") << QStringList {"EN_GAT=true", "GAT1=abc"} << 0;
    // Both SM4 and GAT1 are wrong here, and the mask's 452 is reported ahead of the gateway's 453.
    QTest::newRow("mask before gateway") << QStringList {"EN_GAT=1", "GAT1=abc", "SM4=300"} << 452;

    QTest::newRow("port other than 44818") << QStringList {"PORT=1234"} << 457;
    QTest::newRow("port empty") << QStringList {"PORT="} << 457;

    // Only the first failure counts.
    QTest::newRow("IP1 and channel number: only 445") << QStringList {"IP1=300", "Num_Channels=10"} << 445;
    QTest::newRow("gateway before port") << QStringList {"EN_GAT=1", "GAT3=x", "PORT=1"} << 455;
    QTest::newRow("port before DMX") << QStringList {"PORT=1", "Num_Channels=1"} << 457;

    // The channel number must be from 24 to 496; the rows sit on both sides of each limit.
    QTest::newRow("channel number 23") << QStringList {"Num_Channels=23", "Start_Channels=1"} << 524;
    QTest::newRow("channel number 24") << QStringList {"Num_Channels=24"} << 0;
    QTest::newRow("channel number 496") << QStringList {"Num_Channels=496"} << 0;
    QTest::newRow("channel number 497") << QStringList {"Num_Channels=497"} << 524;
    QTest::newRow("channel number before start") << QStringList {"Num_Channels=0", "Start_Channels=0"} << 524;
    QTest::newRow("channel start 0") << QStringList {"Num_Channels=24", "Start_Channels=0"} << 535;
    QTest::newRow("channel start 1") << QStringList {"Num_Channels=24", "Start_Channels=1"} << 0;
    // The start is within 1 to 512, but 24 channels from 512 would end at 512 + 24 - 1 = 535, so
    // the rule on the last channel fails.
    QTest::newRow("channel start 512 alone") << QStringList {"Num_Channels=24", "Start_Channels=512"} << 536;
    // 513 is out of range and the sum would break too: only the range message.
    QTest::newRow("channel start 513") << QStringList {"Num_Channels=24", "Start_Channels=513"} << 535;
    // The last channel is start + number - 1: 17 + 496 - 1 = 512 just fits, and a start of 18
    // gives 513.
    QTest::newRow("496 from 17: last channel 512") << QStringList {"Num_Channels=496", "Start_Channels=17"} << 0;
    QTest::newRow("496 from 18: last channel 513") << QStringList {"Num_Channels=496", "Start_Channels=18"} << 536;
    QTest::newRow("24 from 489: last channel 512") << QStringList {"Num_Channels=24", "Start_Channels=489"} << 0;
    QTest::newRow("24 from 490: last channel 513") << QStringList {"Num_Channels=24", "Start_Channels=490"} << 536;
    // Both prefixes mean hexadecimal: $18 is 24 and 0x1E9 is 489, which ends exactly at 512.
    QTest::newRow("hexadecimal channels") << QStringList {"Num_Channels=$18", "Start_Channels=0x1E9"} << 0;

    // Not validated: the direction and the byte counts.
    QTest::newRow("direction, byte counts free") << QStringList {"DMX=-1", "NB_Input=x", "NB_Output="} << 0;
}

void TestParGenValidation::firstFailure()
{
    QFETCH(QStringList, changes);
    QFETCH(int, message);
    // An empty optional means that no rule failed; it is mapped to 0, the number the table uses
    // for a pass.
    QCOMPARE(firstValidationFailure(fieldsWith(changes)).value_or(0), message);
}

void TestParGenValidation::dialogFieldsFromStoredValues()
{
    // Port and gateway box are normalised for the dialog, while address and gateway texts pass
    // through unchanged, even "abc".
    Values stored = fieldsWith({"PORT=1234", "EN_GAT=true", "IP1=0192", "GAT1=abc"});
    Values shown = asDialogFields(stored);
    QCOMPARE(shown[PORT], QStringLiteral("44818"));
    // Anything but "1" is shown as "0", in line with how the gateway rule reads the box.
    QCOMPARE(shown[EN_GAT], QStringLiteral("0"));
    QCOMPARE(shown[IP1], QStringLiteral("0192"));
    QCOMPARE(shown[GAT1], QStringLiteral("abc"));

    stored[EN_GAT] = QStringLiteral("1");
    QCOMPARE(asDialogFields(stored)[EN_GAT], QStringLiteral("1"));
    // A missing port element reads as its default, which the dialog shows as well.
    QCOMPARE(asDialogFields(Values::defaults())[PORT], QStringLiteral("44818"));
}

QTEST_GUILESS_MAIN(TestParGenValidation)
#include "tst_pargen_validation.moc"
