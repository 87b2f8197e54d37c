// Every command of veltrano-cli the way a script meets it: --help, --json, a typing error and
// "-" for standard input or output. The tool is a copy in a folder of its own, so that the
// project "Hall A" of its data folder can be named by its name.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// The outcome of one run of the tool. The exit status is -1 when the process was ended by a
// signal, a value that no row expects, so a crash cannot pass for an ordinary failure.
struct Run
{
    int exitCode;
    QByteArray out, err;
};

// Placeholders in a row's arguments: IMAGE is the project's image, HERE the tool's folder.
Run run(const QString &cli, const QString &dir, QStringList args, const QByteArray &input = {})
{
    // The list is a copy, so the row's own data keeps its placeholder. The replacement is
    // case-sensitive, which leaves command names such as "show-image" alone.
    for (QString &a : args)
        a.replace(QStringLiteral("IMAGE"), dir + QStringLiteral("/PROJECTS/Hall A/bin/bank.bin"));
    QProcess p;
    // Started from a folder that holds no "Hall A", so that name cannot resolve as a relative path
    // and has to be found through the tool's data folder.
    p.setWorkingDirectory(dir + QStringLiteral("/elsewhere"));
    p.start(cli, args);
    p.write(input);
    // Gives the tool its end of file once the input is written. Without it a command reading "-"
    // would wait for more until the time limit below.
    p.closeWriteChannel();
    // False after 30 seconds, but also when the process could not be started. qFatal() ends the
    // whole test program, as later rows would meet the same trouble.
    if (!p.waitForFinished(30000))
        qFatal("veltrano-cli did not end");
    // exitCode() means nothing after a crash, hence the look at exitStatus() first. The values
    // follow the order of the fields in Run.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError()};
}

} // namespace

// Qt Test calls initTestCase() once, then each test function for every row of its _data()
// function. The rows share one folder and one project, so what a command writes there is what
// later rows find.
class TestCliTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyCommand_data();
    void everyCommand();
    void typingErrors_data();
    void typingErrors();

private:
    testsupport::TempExeDir m_dir;
    QString m_cli;
};

void TestCliTable::initTestCase()
{
    // The copy makes the temporary folder the tool's own folder, so the PROJECTS folder created
    // below lies beside the executable.
    m_cli = m_dir.filePath(QStringLiteral("veltrano-cli"));
    QVERIFY(QFile::copy(QStringLiteral(VELTRANO_CLI), m_cli));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("PROJECTS/Hall A/bin"))));
    // Has to exist before the first run(), because a process cannot start in a working directory
    // that is not there.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("elsewhere"))));
    // Writes the bank.bin that the IMAGE rows read. If a check fails here, Qt Test runs none of
    // the test functions.
    const Run built = run(m_cli, m_dir.path(), {QStringLiteral("build-image"), QStringLiteral("Hall A")});
    QCOMPARE(built.exitCode, 0);
}

// Columns: the arguments, standard input, the exit status, and what standard output holds:
// "object" or "array" (a JSON document), "image" (2560 bytes), or a text it contains.
void TestCliTable::everyCommand_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    // A string literal streamed into a row becomes a QString, so the QByteArray column needs a
    // value of its own type, even for no input.
    const QByteArray none;
    const char *commands[] = {"build-image", "check", "diff", "discover", "dmx", "dmx export", "dmx import", "ping",
        "report", "show-image", "texts", "update", "help"};
    // Two rows for each of the 13 commands, 26 in all. "dmx export" is split at its blank into two
    // arguments, giving {"dmx", "export", "--help"} and {"help", "dmx", "export"}, and both must
    // print "usage: veltrano-cli dmx export".
    for (const char *c : commands) {
        const QStringList words = QString::fromLatin1(c).split(u' ');
        QTest::addRow("%s --help", c) << words + QStringList {"--help"} << none << 0
                                      << QStringLiteral("usage: veltrano-cli ") + QLatin1String(c);
        QTest::addRow("help %s", c) << QStringList {"help"} + words << none << 0
                                    << QStringLiteral("usage: veltrano-cli ") + QLatin1String(c);
    }
    QTest::newRow("check --json, by name") << QStringList {"check", "Hall A", "--json"} << none << 0 << "object";
    QTest::newRow("build-image --json") << QStringList {"build-image", "Hall A", "--json"} << none << 0 << "object";
    QTest::newRow("show-image --json") << QStringList {"show-image", "IMAGE", "--json"} << none << 0 << "object";
    QTest::newRow("diff --json") << QStringList {"diff", "--json", "Hall A", "IMAGE"} << none << 0 << "object";
    QTest::newRow("texts --json") << QStringList {"texts", "--json"} << none << 0 << "array";
    QTest::newRow("ping --json (loopback)")
        << QStringList {"ping", "--address=127.0.0.1", "--json"} << none << 0 << "object";
    // Finding nobody gives status 1, yet standard output must still be a JSON array, so that a
    // script can parse the result either way.
    QTest::newRow("discover --json (nobody)")
        << QStringList {"discover", "--address", "127.0.0.1", "--port", "9", "--wait", "300", "--json"} << none << 1
        << "array";
    QTest::newRow("update --dry-run --json")
        << QStringList {"update", "Hall A", "--address", "127.0.0.1", "--dry-run", "--json"} << none << 0 << "object";
    QTest::newRow("report --json, by name") << QStringList {"report", "Hall A", "--json"} << none << 0 << "object";
    // \xC2\xB6 is the pilcrow in UTF-8. A hexadecimal escape takes in all hexadecimal digits that
    // follow it; the S of "Salve" ends it, but a text starting with a digit or A to F would need
    // the literal split in two.
    QTest::newRow("texts --check --json") << QStringList {"texts", "--check", "-", "--json"}
                                          << QByteArray("STR0 =\xC2\xB6Salve\xC2\xB6\n") << 0 << "object";
    // An empty expected text is contained in any output, so for this row the status and the later
    // check on standard output do the work.
    QTest::newRow("dmx export has no --json") << QStringList {"dmx", "export", "Hall A", "--json"} << none << 2 << "";

    QTest::newRow("build-image --output -")
        << QStringList {"build-image", "Hall A", "--output", "-"} << none << 0 << "image";
    QTest::newRow("build-image --output /dev/stdout")
        << QStringList {"build-image", "Hall A", "--output=/dev/stdout"} << none << 0 << "image";
    QTest::newRow("dmx export --output -")
        << QStringList {"dmx", "export", "Hall A", "--output", "-"} << none << 0 << "channel,level,mnemonic";
    // In the column order of the export row above, this line is channel 7, level 9 and mnemonic x.
    // The dry run is there to keep the project that the other rows share as it was.
    QTest::newRow("dmx import - --dry-run") << QStringList {"dmx", "import", "--dry-run", "Hall A", "-"}
                                            << QByteArray("7,9,x\r\n") << 0 << "1 channel would change";
    QTest::newRow("texts --language-file -")
        << QStringList {"texts", "--language-file", "-"} << QByteArray("STR0 =\xC2\xB6Salve\xC2\xB6\n") << 0
        << QString::fromUtf8("STR0 =\xC2\xB6Salve\xC2\xB6");
    QTest::newRow("texts --check -") << QStringList {"texts", "--check", "-"}
                                     << QByteArray("STR0 =\xC2\xB6Salve\xC2\xB6\n") << 0 << "applied to 0";
    QTest::newRow("report --output -") << QStringList {"report", "Hall A", "--output", "-"} << none << 0 << "%PDF-";
    // IMAGE as input is exchanged for the file's bytes in everyCommand(), whereas IMAGE as an
    // argument becomes the file's path in run().
    QTest::newRow("show-image -") << QStringList {"show-image", "-"} << QByteArray("IMAGE") << 0 << "checksum";
    QTest::newRow("diff - PROJECT") << QStringList {"diff", "-", "Hall A"} << QByteArray("IMAGE") << 0
                                    << "the images are equal";
    QTest::newRow("show-image - of too few bytes") << QStringList {"show-image", "-"} << QByteArray("abc") << 3 << "";
    // After "--" the dash is an operand. Status 3 instead of 2 shows that the command line was
    // accepted and the failure came later, from the project.
    QTest::newRow("-- then a dash operand") << QStringList {"check", "--", "-"} << none << 3 << "";
}

// Runs one row and picks the check on standard output by the word in the "out" column; a word that
// is none of the three kinds is searched for as text.
void TestCliTable::everyCommand()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QByteArray stdinBytes = input;
    if (input == "IMAGE") { // the project's image, for show-image - and diff -
        QFile image(m_dir.filePath(QStringLiteral("PROJECTS/Hall A/bin/bank.bin")));
        QVERIFY(image.open(QIODevice::ReadOnly));
        stdinBytes = image.readAll();
    }
    const Run r = run(m_cli, m_dir.path(), args, stdinBytes);
    // QVERIFY2 instead of QCOMPARE, so that a wrong status is reported together with what the tool
    // wrote to standard error.
    QVERIFY2(r.exitCode == exitCode, r.err.constData());
    if (out == u"object" || out == u"array") {
        QJsonParseError error;
        // The whole output is parsed, so a stray message before or after the JSON is a parse
        // error.
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, r.out.constData());
        // A document that parsed is either an object or an array, so one comparison covers both
        // kinds.
        QCOMPARE(doc.isObject(), out == u"object");
    } else if (out == u"image") {
        // A status message mixed into the image would change the size. The bytes must then equal
        // the file in the project.
        QCOMPARE(r.out.size(), 2560);
        QFile image(m_dir.filePath(QStringLiteral("PROJECTS/Hall A/bin/bank.bin")));
        QVERIFY(image.open(QIODevice::ReadOnly));
        QCOMPARE(r.out, image.readAll());
    } else {
        QVERIFY2(QString::fromUtf8(r.out).contains(out), r.out.constData());
    }
    // With 0 and 1 the output is a result. With other statuses a script must not find half a
    // result there, at most a usage text.
    if (exitCode != 0 && exitCode != 1)
        QVERIFY(r.out.isEmpty() || r.out.contains("usage"));
    // Warnings may accompany a success, but the word "error" may not.
    if (exitCode == 0)
        QVERIFY2(!r.err.contains("error"), r.err.constData());
}

void TestCliTable::typingErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("suggestion");
    QTest::newRow("command") << QStringList {"buld-image", "x"} << "did you mean \"build-image\"?";
    QTest::newRow("sub-command") << QStringList {"dmx", "exprt", "x"} << "did you mean \"export\"?";
    QTest::newRow("option") << QStringList {"show-image", "x", "--jsn"} << "did you mean \"--json\"?";
    // The suggestion is the bare option name; the value after "=" plays no part in it.
    QTest::newRow("option with =") << QStringList {"update", "x", "--adress=1.2.3.4"} << "did you mean \"--address\"?";
    QTest::newRow("tool option") << QStringList {"--verison"} << "did you mean \"--version\"?";
    QTest::newRow("help of a typo") << QStringList {"help", "dif"} << "did you mean \"diff\"?";
    QTest::newRow("report") << QStringList {"repot", "x"} << "did you mean \"report\"?";
    // An empty suggestion means that no guess may be offered. The status and the two lines of
    // output stay the same.
    QTest::newRow("nothing close") << QStringList {"zzzzzzzz"} << "";
}

void TestCliTable::typingErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, suggestion);
    const Run r = run(m_cli, m_dir.path(), args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(QString::fromUtf8(r.err).count(u'\n'), 2); // the error and one hint, not the whole help
    // The empty case needs its own test, because contains() is true for an empty string.
    QVERIFY2(suggestion.isEmpty() ? !r.err.contains("did you mean") : QString::fromUtf8(r.err).contains(suggestion),
        r.err.constData());
}

// Creates a QCoreApplication without a GUI, so the test runs on a machine with no display.
QTEST_GUILESS_MAIN(TestCliTable)
#include "tst_cli_table.moc"
