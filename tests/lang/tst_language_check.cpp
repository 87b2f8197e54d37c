/*
 * Feeds single lines, then whole texts, to the language file check and compares the verdict,
 * index, warnings and wording reported for each line. A _data method fills a table of columns, and
 * the method of the same name runs once per row and fetches the cells by column name. These rows
 * go through one helper that checks a one-line text and hands back its first result. Overriding,
 * line numbers and agreement with TextTable need several lines at once, so two tests without a
 * table cover them. The last pair skips the check and looks at how the encoding of raw bytes is
 * detected and named.
 */
#include "lang/LanguageCheck.h"

#include <QHash>
#include <QTest>

using lang::CheckedLine;
using lang::LineVerdict;

Q_DECLARE_METATYPE(lang::LineVerdict)

namespace {

// The pilcrow goes around a text whose blanks at the ends count. Built from its code point, it
// does not depend on the encoding of this source.
const QString P = QString(QChar(0x00B6));

// value(0) gives a default CheckedLine if the check returned no lines, so a wrong result fails a
// comparison instead of reading past the end.
CheckedLine checkOne(const QString &line)
{
    const lang::LanguageFileCheck check = lang::checkLanguageText(line, LanguageEncoding::Utf8);
    return check.lines.value(0);
}

} // namespace

class TestLanguageCheck : public QObject
{
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
    void blankWarnings_data();
    void blankWarnings();
    void overriddenAndNumbering();
    void agreesWithTheLoader();
    void encodingNamed_data();
    void encodingNamed();
};

void TestLanguageCheck::verdicts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<LineVerdict>("verdict");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("unexpected");
    QTest::addColumn<QString>("message");

    QTest::newRow("applied") << "STR0 = Anfang" << LineVerdict::Applied << 0 << false << "applied to 0";
    QTest::newRow("leading zeros") << "STR0019 = x" << LineVerdict::Applied << 19 << false << "applied to 19";
    QTest::newRow("comment after text") << "STR1 = Hallo /#/ remark" << LineVerdict::Applied << 1 << false
                                        << "applied to 1";
    // Two pilcrows with nothing between them set the entry to an empty text. Nothing at all after
    // "=", as in the row "no text" below, leaves the entry as it is.
    QTest::newRow("empty between pilcrows") << "STR5 =" + P + P << LineVerdict::Applied << 5 << false << "applied to 5";
    // The character in front of "=" is dropped as if it were the blank: "STR123=" loses the 3 and
    // sets entry 12, and "STR5=" in the next row loses its only digit.
    QTest::newRow("no blank before =: wrong index")
        << "STR123= x" << LineVerdict::Applied << 12 << true << "applied to 12";
    QTest::newRow("no blank before =: no index left")
        << "STR5= x" << LineVerdict::Skipped << -1 << true << "skipped: no index before \"=\"";
    QTest::newRow("lower-case str") << "str5 = x" << LineVerdict::Skipped << -1 << true
                                    << "skipped: \"str\" is not recognised, only \"STR\"";
    // An index that is read but too large is still reported, here 2300.
    QTest::newRow("index 2300") << "STR2300 = x" << LineVerdict::Skipped << 2300 << true
                                << "skipped: index 2300 is outside 0 to 2299";
    QTest::newRow("index 2299") << "STR2299 = x" << LineVerdict::Applied << 2299 << false << "applied to 2299";
    QTest::newRow("negative index") << "STR-1 = x" << LineVerdict::Skipped << -1 << true
                                    << "skipped: index -1 is outside 0 to 2299";
    QTest::newRow("only a comment") << "STR5 = /#/ later" << LineVerdict::Skipped << 5 << true
                                    << "skipped: nothing but a comment after \"/#/\", the entry keeps its text";
    // The second pilcrow closes the text at once, so the text is empty and "Hallo" is lost. The
    // line still applies, yet it is marked unexpected.
    QTest::newRow("emptied by a pilcrow")
        << "STR5 = " + P + P + "Hallo" + P << LineVerdict::Applied << 5 << true << "applied to 5";
    QTest::newRow("no text") << "STR5 =" << LineVerdict::Skipped << 5 << false
                             << "skipped: no text after \"=\", the entry keeps its text";
    QTest::newRow("no =") << "STR5 Hallo" << LineVerdict::Skipped << -1 << false << "skipped: no \"=\"";
    QTest::newRow("index not a number") << "STRx5 = a" << LineVerdict::Skipped << -1 << false
                                        << "skipped: the index is not a whole number";
    QTest::newRow("comment line") << "; Deutsch" << LineVerdict::Ignored << -1 << false
                                  << "ignored: does not begin with \"STR\" (a comment)";
    QTest::newRow("blank line") << " \t" << LineVerdict::Ignored << -1 << false << "ignored: empty";
}

void TestLanguageCheck::verdicts()
{
    QFETCH(QString, line);
    QFETCH(LineVerdict, verdict);
    QFETCH(int, index);
    QFETCH(bool, unexpected);
    QFETCH(QString, message);

    const CheckedLine c = checkOne(line);
    QCOMPARE(c.number, 1);
    QCOMPARE(c.verdict, verdict);
    QCOMPARE(c.rule.index, index);
    QCOMPARE(c.unexpected, unexpected);
    // A line is unexpected exactly when it lists at least one problem; warnings are kept apart
    // from this.
    QCOMPARE(c.problems.isEmpty(), !unexpected);
    QCOMPARE(lang::describeVerdict(c), message);
}

void TestLanguageCheck::blankWarnings_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("warnings");

    const QString onlyBlanks = QStringLiteral("differs from the English text only in the blanks at its ends");
    const QString lostFront = QStringLiteral("the English text begins with a blank; this one does not");
    const QString lostBack = QStringLiteral("the English text ends with a blank; this one does not");
    // 9: "None Configuration Opened ", 404: " EtherNet/IP ", 0: "Begin"
    QTest::newRow("same blanks") << "STR9 =" + P + "Keine Konfiguration " + P << QStringList();
    QTest::newRow("trailing blank lost") << "STR9 = Keine Konfiguration" << QStringList {lostBack};
    // Without the blanks at their ends both texts are equal, so one warning covers both lost
    // blanks. In the next row the words differ too, and the one lost blank is named.
    QTest::newRow("both lost") << "STR404 = EtherNet/IP" << QStringList {onlyBlanks};
    QTest::newRow("one of two lost") << "STR404 =" + P + " Ethernet" + P << QStringList {lostBack};
    QTest::newRow("only blanks added") << "STR0 =" + P + "Begin " + P << QStringList {onlyBlanks};
    QTest::newRow("blank-only default") << "STR5 = Hallo" << QStringList();
    QTest::newRow("text after the closing pilcrow")
        << "STR0 =" + P + "Anfang" + P + " alt" << QStringList {"the text after the closing pilcrow is dropped"};
}

void TestLanguageCheck::blankWarnings()
{
    QFETCH(QString, line);
    QFETCH(QStringList, warnings);
    const CheckedLine c = checkOne(line);
    QCOMPARE(c.warnings, warnings);
    QVERIFY(!c.unexpected);
}

void TestLanguageCheck::overriddenAndNumbering()
{
    // CR LF is one line break; the break after the last line opens none.
    const QString text = "STR1 = a\r\n; note\rSTR1 = b\nSTR2 = c\r\nSTR1 = d\r\n";
    const lang::LanguageFileCheck check = lang::checkLanguageText(text, LanguageEncoding::Utf8);
    QCOMPARE(check.lines.size(), 5);
    QCOMPARE(check.lines[0].verdict, LineVerdict::Overridden);
    QCOMPARE(check.lines[0].overriddenBy, 3);
    QCOMPARE(lang::describeVerdict(check.lines[0]), QStringLiteral("overridden by line 3 (index 1)"));
    QCOMPARE(check.lines[2].verdict, LineVerdict::Overridden);
    QCOMPARE(check.lines[2].overriddenBy, 5);
    QCOMPARE(check.lines[3].verdict, LineVerdict::Applied);
    QCOMPARE(check.lines[4].verdict, LineVerdict::Applied);
    QCOMPARE(check.lines[4].text, QStringLiteral("d"));
    QVERIFY(!check.anyUnexpected());
}

void TestLanguageCheck::agreesWithTheLoader()
{
    // Every line the check calls applied sets its entry to its text in the loaded table; every
    // other entry keeps its English text.
    const QString text = "STR0 = Anfang\nSTR123= x\nstr7 = y\nSTR2300 = z\nSTR8 = /#/ w\nSTR9 =" + P + "Keine " + P
        + "\nSTR10 = " + P + P + "weg" + P + "\nSTR0 = Beginn";
    TextTable table;
    table.applyLanguageText(text);
    const lang::LanguageFileCheck check = lang::checkLanguageText(text, LanguageEncoding::Utf8);
    QHash<int, QString> set;
    // Overridden lines are left out, so entry 0 comes from the last line alone, with "Beginn".
    for (const CheckedLine &c : check.lines) {
        if (c.verdict == LineVerdict::Applied)
            set.insert(c.rule.index, c.text);
    }
    QCOMPARE(set.size(), 4); // 0, 12, 9, 10
    // Entry 10 is in the hash with an empty text, so value() returns that text and not the English
    // default.
    for (int i = 0; i < TextTable::TextCount; ++i)
        QCOMPARE(table.text(i), set.value(i, TextTable::defaultText(i)));
    QVERIFY(check.anyUnexpected());
}

void TestLanguageCheck::encodingNamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFSTR0 = a") << "UTF-8 with byte-order mark";
    // The length is given because the bytes hold a zero, where the constructor would otherwise
    // stop.
    QTest::newRow("utf-16le") << QByteArray("\xFF\xFES\0", 4) << "UTF-16LE with byte-order mark";
    QTest::newRow("utf-16be") << QByteArray("\xFE\xFF\0S", 4) << "UTF-16BE with byte-order mark";
    QTest::newRow("utf-8") << QByteArray("STR0 = \xC3\xA4") << "UTF-8";
    // In UTF-8 the byte E4 opens a three-byte sequence, and here nothing follows it. The row above
    // has the same letter as the valid pair C3 A4.
    QTest::newRow("windows-1252") << QByteArray("STR0 = \xE4") << "Windows-1252 (not valid UTF-8)";
}

void TestLanguageCheck::encodingNamed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(languageEncodingName(detectLanguageEncoding(bytes)), name);
}

QTEST_APPLESS_MAIN(TestLanguageCheck)
#include "tst_language_check.moc"
