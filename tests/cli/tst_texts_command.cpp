/*
 * Checks the texts command of veltrano-cli by running the built tool and comparing its output with
 * TextTable objects filled inside the test. One path prints the table as a language-file template,
 * which must load back into an equal table; others print it as JSON or check a language file line
 * by line. Language files are written to temporary folders as exact bytes, because recognising the
 * encoding is part of what is tested. Results go to standard output with status 0 or 1, while
 * refusals use 2 or 3 and leave standard output empty.
 */
#include "lang/ULanguage.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// The status starts as -1, the same value that cli() gives for a process ended by a signal.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Puts "texts" before the arguments and waits up to 30 seconds. A tool that cannot be started or
// does not end stops the whole test program.
Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VELTRANO_CLI), QStringList {QStringLiteral("texts")} + args);
    if (!p.waitForFinished(30000))
        qFatal("veltrano-cli did not finish");
    return Run {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError()};
}

// Stops at the first entry that differs and reports its index with both texts. QFAIL returns from
// this function alone; the failure is recorded, but the calling test goes on with its next line.
void compareTables(const TextTable &got, const TextTable &expected)
{
    for (int i = 0; i < TextTable::TextCount; ++i) {
        if (got.text(i) != expected.text(i))
            QFAIL(qPrintable(
                QStringLiteral("entry %1: \"%2\" instead of \"%3\"").arg(i).arg(got.text(i), expected.text(i))));
    }
}

} // namespace

class TestTextsCommand : public QObject
{
    Q_OBJECT
private slots:
    void defaultsTemplate();
    void templateOfALoadedFileLoadsBackToTheSameTable();
    void json();
    void check();
    void errors_data();
    void errors();
};

void TestTextsCommand::defaultsTemplate()
{
    const Run run = cli({});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    // The line break at the end would otherwise add an empty last element and spoil last() and the
    // count.
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("STR0 =\u00B6Begin\u00B6"));
    QVERIFY(lines.contains(QStringLiteral("STR9 =\u00B6None Configuration Opened \u00B6")));
    QCOMPARE(lines.last(), QStringLiteral("STR1737 =\u00B6The update tool (process %1) is still running.\u00B6"));
    // One line for each entry that is not a single blank, in index order.
    int textsOfTheirOwn = 0;
    // A table with no file loaded holds the built-in texts. A single blank marks an entry without
    // a text of its own, so counting the others gives the number of lines expected; each
    // comparison adds 0 or 1.
    const TextTable defaults;
    for (int i = 0; i < TextTable::TextCount; ++i)
        textsOfTheirOwn += defaults.text(i) != QStringLiteral(" ");
    QCOMPARE(lines.size(), textsOfTheirOwn);
    int previous = -1;
    for (const QString &line : lines) {
        // Takes the digits between "STR" and the first blank. In "STR1737 =" the blank is at
        // position 7, so mid(3, 4) gives "1737".
        const int index = line.mid(3, line.indexOf(u' ') - 3).toInt();
        // Starting from -1 lets index 0 pass. Strictly rising indexes also rule out duplicates,
        // and a number that cannot be read becomes 0, which fails after the first line.
        QVERIFY2(index > previous, qPrintable(line));
        previous = index;
    }
}

void TestTextsCommand::templateOfALoadedFileLoadsBackToTheSameTable()
{
    testsupport::TempExeDir dir;
    // Windows-1252 bytes, as older language files are written: a translated entry, an entry
    // with a real default set to a single blank, one emptied, a padded one, one in a
    // reserved block and a later line overriding an earlier one.
    const QString file = dir.write(QStringLiteral("Italiano.lng"),
        "; Italiano\r\n"
        "STR0 =Inizio\r\n"
        "STR9 =\xB6 \xB6\r\n"
        "STR10 =\xB6\r\n"
        "STR11 =\xB6  Configurazione aperta: \xB6 /#/ note\r\n"
        "STR700 =Riservato \x80\r\n"
        "STR15 =Nuova\r\n"
        "STR15 =Nuova configurazione\r\n");
    TextTable loaded;
    QVERIFY(loaded.Load_Language_File(file));
    // A blank between pilcrows is kept as a text, while a lone pilcrow gives an empty one. The two
    // must stay distinct through the round trip.
    QCOMPARE(loaded.text(9), QStringLiteral(" "));
    QCOMPARE(loaded.text(10), QString());

    const Run run = cli({QStringLiteral("--language-file"), file});
    QCOMPARE(run.exitCode, 0);
    const QString templateText = QString::fromUtf8(run.out);
    // This line has to be printed although its text is a single blank: entry 9 has a default,
    // which would come back if the template left it out.
    QVERIFY(templateText.contains(QStringLiteral("STR9 =\u00B6 \u00B6\n")));
    // Byte 0x80 is the euro sign in Windows-1252, so it has to arrive in the UTF-8 output as
    // U+20AC.
    QVERIFY(templateText.contains(QStringLiteral("STR700 =\u00B6Riservato \u20AC\u00B6\n")));

    // Starts from the defaults, so an entry that the template fails to carry shows up as a
    // difference.
    TextTable fresh;
    fresh.applyLanguageText(templateText);
    compareTables(fresh, loaded);

    // And the template of the template is the template.
    const QString again = dir.write(QStringLiteral("again.lng"), run.out);
    QCOMPARE(cli({QStringLiteral("--language-file"), again}).out, run.out);
}

// Unlike the template, the array also holds the entries that are a single blank, such as entry 5;
// this keeps the position in the array equal to the index.
void TestTextsCommand::json()
{
    testsupport::TempExeDir dir;
    const QString file = dir.write(QStringLiteral("x.lng"), "STR2299 =Ultimo\n");
    const Run run = cli({QStringLiteral("--json"), QStringLiteral("--language-file"), file});
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray texts = doc.array();
    QCOMPARE(texts.size(), TextTable::TextCount);
    QCOMPARE(texts[9].toString(), QStringLiteral("None Configuration Opened "));
    QCOMPARE(texts[5].toString(), QStringLiteral(" "));
    QCOMPARE(texts[2299].toString(), QStringLiteral("Ultimo"));
}

void TestTextsCommand::check()
{
    const testsupport::TempExeDir dir;
    const QString content = QStringLiteral("\uFEFFSTR0 = Anfang\r\nSTR123= x");
    // utf16() points to 16-bit units, so the length in bytes is twice the number of units.
    const QByteArray utf16le(reinterpret_cast<const char *>(content.utf16()), content.size() * 2); // little-endian host
    const QString path = dir.write(QStringLiteral("Deutsch.lng"), utf16le);

    const Run text = cli({"--check", path});
    QCOMPARE(text.exitCode, 1); // the digit cut from 123
    QVERIFY(text.err.isEmpty());
    // "STR123=" has no blank before the equals sign, so the 3 is taken as the separator and the
    // text goes to entry 12. Only the first four lines of the report are compared.
    QCOMPARE(QString::fromUtf8(text.out).split(u'\n').mid(0, 4),
        QStringList({"encoding: UTF-16LE with byte-order mark", "line 1: applied to 0", "line 2: applied to 12",
            "line 2: error: no blank before \"=\": its last digit is taken as the separator, not as part of the "
            "index"}));

    const Run json = cli({"--check", path, "--json"});
    QCOMPARE(json.exitCode, 1);
    const QJsonObject report = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(report["encoding"].toString(), QStringLiteral("UTF-16LE with byte-order mark"));
    const QJsonArray lines = report["lines"].toArray();
    // Two entries, although the last line of the file has no line break.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0]["verdict"].toString(), QStringLiteral("applied"));
    QCOMPARE(lines[0]["text"].toString(), QStringLiteral("Anfang"));
    QCOMPARE(lines[1]["index"].toInt(), 12);
    QCOMPARE(lines[1]["unexpected"].toBool(), true);

    // A file whose every line does what it says passes, warnings and all.
    dir.write(QStringLiteral("Deutsch.lng"), "STR9 = Keine Konfiguration\n");
    const Run clean = cli({"--check", path});
    QCOMPARE(clean.exitCode, 0);
    QVERIFY(clean.out.contains("line 1: warning: the English text ends with a blank; this one does not"));
}

void TestTextsCommand::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("missing file") << QStringList {"--language-file", "/nonexistent/Italiano.lng"} << 3;
    QTest::newRow("folder as file") << QStringList {"--language-file", "/"} << 3;
    // Reading to the end would never finish, so the tool has to give up by itself; otherwise the
    // time limit in cli() stops the test program.
    QTest::newRow("device that never ends") << QStringList {"--language-file", "/dev/zero"} << 3;
    QTest::newRow("file not given") << QStringList {"--language-file"} << 2;
    QTest::newRow("unknown argument") << QStringList {"--xml"} << 2;
    QTest::newRow("check: missing file") << QStringList {"--check", "/nonexistent/Italiano.lng"} << 3;
    QTest::newRow("check: file not given") << QStringList {"--check"} << 2;
    // Neither file exists, yet the status is 2 and not 3: the clash of options has to be found
    // before a file is opened.
    QTest::newRow("check with --language-file") << QStringList {"--check", "a", "--language-file", "b"} << 2;
}

void TestTextsCommand::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Run run = cli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    // The message begins with the command's name, so that a script's log shows where it came from.
    QVERIFY(run.err.startsWith("veltrano-cli texts: "));
}

// No application object is created; the blocking wait in cli() does without an event loop.
QTEST_APPLESS_MAIN(TestTextsCommand)
#include "tst_texts_command.moc"
