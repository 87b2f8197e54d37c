// veltrano-cli ping and update, run as a technician's script runs them: the built tool in its
// own process. Echoes go to loopback only; the update tool is a stand-in script.
#include "CliWithTool.h"
#include "support/ProjectFixture.h"
#include "support/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

using Result = testsupport::ProgramResult;

// Runs the built tool, or the copy whose path is given when a test needs other files beside the
// executable.
Result runCli(const QStringList &args, const QString &cli = QStringLiteral(VELTRANO_CLI))
{
    return testsupport::runProgram(cli, args);
}

// This machine offers no way to send echo requests to this user.
bool cannotPingHere(const Result &r)
{
    // Status 3 stands for other failures too, such as a project folder that does not exist, so the
    // message has to match as well.
    return r.exitCode == 3 && r.err.contains(QStringLiteral("cannot send ICMP echo requests"));
}

} // namespace

// The class has no fields: each test that needs files makes a folder of its own, so the tests can
// run singly and in any order.
class TestCliUpdate : public QObject
{
    Q_OBJECT
private slots:
    void pingFindsLoopback();
    void pingRefusesWhatIsNotAnAddress_data();
    void pingRefusesWhatIsNotAnAddress();
    void dryRunPrintsTheCommand_data();
    void dryRunPrintsTheCommand();
    void updateStartsTheToolBesideTheCli();
    void updateWrongUse_data();
    void updateWrongUse();
    void toolStatusIsPassedThrough_data();
    void toolStatusIsPassedThrough();
};

void TestCliUpdate::pingFindsLoopback()
{
    const Result r = runCli({QStringLiteral("ping"), QStringLiteral("127.0.0.1")});
    // Has to come before the comparisons, or a machine that does not permit echo requests would
    // count as a failure instead of a skip.
    if (cannotPingHere(r))
        QSKIP(qPrintable(r.err));
    // Compares the whole of standard output, so an additional line would break it as well.
    QCOMPARE(r.out, QStringLiteral("Device Found!\n"));
    QCOMPARE(r.exitCode, 0);
}

void TestCliUpdate::pingRefusesWhatIsNotAnAddress_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("octet above 255") << QStringList {"300.1.1.1"} << ""
                                     << "not an IPv4 address";
    QTest::newRow("five parts") << QStringList {"1.2.3.4.5"} << ""
                                << "not an IPv4 address";
    // The address may be given as an operand, as in the loopback test, or as --address; with
    // neither, the message names the option.
    QTest::newRow("no address") << QStringList {} << ""
                                << "--address is missing";
    QTest::newRow("two addresses") << QStringList {"127.0.0.1", "127.0.0.2"} << ""
                                   << "unexpected argument";
}

void TestCliUpdate::pingRefusesWhatIsNotAnAddress()
{
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Result r = runCli(QStringList {QStringLiteral("ping")} + args);
    // Status 2 is a wrong command line. It also tells a refusal from status 3, which an echo
    // request that cannot be sent would give.
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, out);
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

// The four tokens stand for writing the firmware, reading it back, writing the configuration and
// reading it back, in that order; an option that clears a step puts NO in its place.
void TestCliUpdate::dryRunPrintsTheCommand_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("tokens");
    QTest::newRow("all ticked, pinged first") << QStringList {} << "FW FR PW PR";
    QTest::newRow("all cleared") << QStringList {"--skip-ping", "--no-firmware", "--no-read-firmware",
        "--no-configuration", "--no-read-configuration"}
                                 << "NO NO NO NO";
    // The options come in another order than the tokens: --no-read-configuration clears the fourth
    // and --no-read-firmware the second, which leaves "FW NO PW NO".
    QTest::newRow("read-backs cleared") << QStringList {"--no-read-configuration", "--skip-ping", "--no-read-firmware"}
                                        << "FW NO PW NO";
}

void TestCliUpdate::dryRunPrintsTheCommand()
{
    QFETCH(QStringList, options);
    QFETCH(QString, tokens);
    testsupport::TempExeDir dir;
    const QString project = dir.filePath(QStringLiteral("PROJECTS/Hall A"));
    // The folder exists but holds no image, which lets the test see below that the dry run did not
    // build one.
    QDir().mkpath(project + QStringLiteral("/bin"));

    // The blanks around the address are deliberate: the lines expected below contain it without
    // them.
    const Result r = runCli(QStringList {QStringLiteral("update"), project, QStringLiteral("--address"),
                                QStringLiteral(" 127.0.0.1 "), QStringLiteral("--dry-run")}
        + options);
    if (cannotPingHere(r))
        QSKIP(qPrintable(r.err));
    QCOMPARE(r.exitCode, 0);
    // Nothing is written, pinged or started: it says what it would do.
    QVERIFY(!QFileInfo::exists(project + QStringLiteral("/bin/bank.bin")));
    QVERIFY(!r.out.contains(QStringLiteral("Device Found!")));
    // Compares two truth values: the ping is announced exactly when --skip-ping was not given.
    QCOMPARE(r.out.contains(QStringLiteral("would ping 127.0.0.1")), !options.contains(QStringLiteral("--skip-ping")));

    // The firmware and the update tool are expected beside the executable, so the paths are
    // derived from where the built tool lies.
    const QString exeDir = QFileInfo(QStringLiteral(VELTRANO_CLI)).absolutePath();
    const QString firmware = exeDir + QStringLiteral("/MASTER/sim40213.sim");
    const QString image = project + QStringLiteral("/bin/bank.bin");
    // The paths are in quotation marks because "Hall A" contains a blank. Passing the three
    // strings to one arg() call fills the places in a single pass, so a percent sign in a path is
    // not taken for a place marker.
    QVERIFY2(
        r.out.contains(QStringLiteral("command line: 127.0.0.1 2007 %1 \"%2\" \"%3\"\n").arg(tokens, firmware, image)),
        qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("program: %1/TCP_40213_Update.exe\n").arg(exeDir)), qPrintable(r.out));
    // The same command as separate arguments, unquoted: address, port, four tokens and two paths
    // make 8 lines. endsWith() also demands that nothing follows them.
    QStringList vector {QStringLiteral("127.0.0.1"), QStringLiteral("2007")};
    vector += tokens.split(u' ');
    vector << firmware << image;
    QVERIFY2(r.out.endsWith(QStringLiteral("arguments:\n  ") + vector.join(QStringLiteral("\n  ")) + u'\n'),
        qPrintable(r.out));
    // Whether the firmware file is there depends on the build folder, so the warning is demanded
    // only when it is not.
    if (!QFileInfo::exists(firmware))
        QVERIFY2(r.err.contains(QStringLiteral("warning: \"%1\" not found").arg(firmware)), qPrintable(r.err));
}

void TestCliUpdate::updateStartsTheToolBesideTheCli()
{
    // A copy of the tool in a folder of its own, with a stand-in update tool beside it.
    testsupport::TempExeDir dir;
    const QString cli = dir.filePath(QStringLiteral("veltrano-cli"));
    QVERIFY(QFile::copy(QStringLiteral(VELTRANO_CLI), cli));
    const QString project = dir.filePath(QStringLiteral("PROJECTS/P"));
    QDir().mkpath(project + QStringLiteral("/bin"));
    // The ping is skipped because nothing needs to answer at this address; the test is about
    // starting the tool.
    const QStringList args {QStringLiteral("update"), project, QStringLiteral("--address"), QStringLiteral("10.0.0.7"),
        QStringLiteral("--skip-ping"), QStringLiteral("--no-firmware")};

    // No tool yet: the reason, and a failure.
    Result r = runCli(args, cli);
    // This run has to come before the script is written, as it relies on the tool not being there.
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(
                 QStringLiteral("Cannot start \"%1/TCP_40213_Update.exe\": the file does not exist").arg(dir.path())),
        qPrintable(r.err));

    const QString tool = dir.write(QStringLiteral("TCP_40213_Update.exe"),
        "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"${0%/*}/args.txt\"\n");
    // Without the execute permission for its owner the script could not be started.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A project named from its parent folder, an address with blanks and a leading zero: the
    // tool gets absolute paths and the plain address.
    r = testsupport::runProgram(cli,
        {QStringLiteral("update"), QStringLiteral("P"), QStringLiteral("--address"), QStringLiteral(" 10.0.0.07 "),
            QStringLiteral("--skip-ping"), QStringLiteral("--no-firmware")},
        {.workingDir = dir.filePath(QStringLiteral("PROJECTS"))});
    QCOMPARE(r.exitCode, 0);
    // Read as soon as veltrano-cli has ended, so it must have waited for the tool. --no-firmware
    // turns the first token into NO and leaves the other three. The empty string at the end comes
    // from splitting after the last line break.
    QCOMPARE(QString::fromUtf8(testsupport::readFile(dir.filePath(QStringLiteral("args.txt")))).split(u'\n'),
        (QStringList {"10.0.0.7", "2007", "NO", "FR", "PW", "PR", dir.path() + "/MASTER/sim40213.sim",
            project + "/bin/bank.bin", ""}));
}

void TestCliUpdate::updateWrongUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    // A folder that exists, so these rows fail for the option they are about and not for the
    // project.
    const QString project = QDir::tempPath();
    QTest::newRow("no address") << QStringList {project, "--dry-run"} << 2 << "--address is missing";
    QTest::newRow("not an address") << QStringList {project, "--address", "1.2.3"} << 2 << "not an IPv4 address";
    // The dialog's boxes take these; a script's address is held to discover's rule.
    QTest::newRow("signs and hexadecimal")
        << QStringList {project, "--address", "-0.+1.$2.x3", "--skip-ping"} << 2 << "not an IPv4 address";
    QTest::newRow("no project") << QStringList {"--address", "127.0.0.1"} << 2 << "missing PROJECT";
    QTest::newRow("unknown option") << QStringList {project, "--address", "127.0.0.1", "--force"} << 2
                                    << "unknown option";
    // The command line is well formed here, so the status is 3 for a failure instead of 2 for
    // wrong use.
    QTest::newRow("missing project folder")
        << QStringList {"/no/such/project", "--address", "127.0.0.1", "--dry-run"} << 3 << "no such folder";
}

void TestCliUpdate::updateWrongUse()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const Result r = runCli(QStringList {QStringLiteral("update")} + args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

// The tool's own status is not handed on as a number: 0 stays 0, while 7 becomes 3 and appears in
// the message. A death by signal is told apart from an exit and also gives 3.
void TestCliUpdate::toolStatusIsPassedThrough_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("exit 0") << QByteArray("exit 0\n") << 0 << QString();
    QTest::newRow("exit 7") << QByteArray("exit 7\n") << 3 << "the update tool failed: it exited with status 7";
    // $$ is the shell's own process number, so the script ends itself with a real signal, number
    // 11.
    QTest::newRow("SIGSEGV") << QByteArray("kill -SEGV $$\n") << 3 << "the update tool was ended by signal 11";
}

void TestCliUpdate::toolStatusIsPassedThrough()
{
    QFETCH(QByteArray, body);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const testsupport::CliWithTool setup(QStringLiteral(VELTRANO_CLI), body);
    const Result r = runCli({QStringLiteral("update"), setup.project, QStringLiteral("--address"),
                                QStringLiteral("127.0.0.1"), QStringLiteral("--skip-ping")},
        setup.cli);
    QCOMPARE(r.exitCode, exitCode);
    // A success must not mention the update tool at all. Searching for the empty text would prove
    // nothing, as it is found in any string.
    if (err.isEmpty())
        QVERIFY2(!r.err.contains(QStringLiteral("update tool")), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

// Runs with a QCoreApplication and no GUI, as the tests only start console programs.
QTEST_GUILESS_MAIN(TestCliUpdate)
#include "tst_cli_update.moc"
