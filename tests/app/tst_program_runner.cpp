#include "app/StartProgram.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

// Start_Program with tiny tools written by the test: shell scripts that record what they
// were given, end at once, or outlive the time limit (on a clock the test moves).
class TestProgramRunner : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void startsTheArgumentVectorWithoutAShell();
    void returnsOnceTheProgramHasEnded_data();
    void returnsOnceTheProgramHasEnded();
    void givesUpAtTheTimeLimitAndLeavesTheProgramRunning();
    void reportsAProgramThatCannotStart_data();
    void reportsAProgramThatCannotStart();
    void runsAWindowsProgramThroughWine();
    void hiddenProgramGetsNoTerminalOutput_data();
    void hiddenProgramGetsNoTerminalOutput();
    void staleSemaphoreCannotTurnTheWaitIntoABusyLoop();
    void windowsPaintButTakeNoInputWhileItWaits();

private:
    // A shell script below the temporary folder, executable.
    QString tool(const QString &name, const QByteArray &body) const
    {
        const QString path = m_dir->write(name, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QStringList linesOf(const QString &relative) const
    {
        return QString::fromUtf8(testsupport::readFile(m_dir->filePath(relative))).split(u'\n', Qt::SkipEmptyParts);
    }
    // Runs and returns the milliseconds it took.
    qint64 timedRun(const QString &program, const QStringList &arguments = {}, std::uint8_t tipo = 0)
    {
        QElapsedTimer clock;
        clock.start();
        m_status = app::Start_Program(program, arguments, tipo);
        return clock.elapsed();
    }

    testsupport::RecordedServices m_services;
    platform::ProgramStatus m_status;
    std::unique_ptr<testsupport::TempExeDir> m_dir;
};

// Writes each argument on its own line, in brackets.
const QByteArray RecordArguments = "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"${0%/*}/args.txt\"\n";

void TestProgramRunner::init()
{
    m_services.reset();
    m_dir = std::make_unique<testsupport::TempExeDir>();
}

void TestProgramRunner::startsTheArgumentVectorWithoutAShell()
{
    // A path with blanks needs no quoting; nothing in an argument is read by a shell.
    const QString program = tool(QStringLiteral("Update Tools/record args"), RecordArguments);
    const QStringList arguments {QStringLiteral("192.168.2.205"), QStringLiteral("2007"), QStringLiteral("NO"),
        QStringLiteral("/tmp/Hall A/bin/bank.bin"), QStringLiteral("\"quoted\""), QStringLiteral("$(touch pwned); *"),
        QString()};
    timedRun(program, arguments);
    QCOMPARE(linesOf(QStringLiteral("Update Tools/args.txt")),
        (QStringList {"[192.168.2.205]", "[2007]", "[NO]", "[/tmp/Hall A/bin/bank.bin]", "[\"quoted\"]",
            "[$(touch pwned); *]", "[]"}));
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestProgramRunner::returnsOnceTheProgramHasEnded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("runsMs");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("code");
    const int exited = int(platform::ProgramStatus::State::Exited);
    QTest::newRow("ends at once") << QByteArray("exit 0\n") << 0 << exited << 0;
    // Windows reads this exit code as "still running"; here the end comes from the system.
    QTest::newRow("ends with code 259") << QByteArray("exit 259\n") << 0 << exited << 259 % 256;
    QTest::newRow("runs a while") << QByteArray("sleep 0.3\n") << 300 << exited << 0;
    QTest::newRow("fails") << QByteArray("exit 7\n") << 0 << exited << 7;
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n") << 0 << int(platform::ProgramStatus::State::Signalled)
                             << int(SIGSEGV);
}

void TestProgramRunner::returnsOnceTheProgramHasEnded()
{
    QFETCH(QByteArray, body);
    QFETCH(int, runsMs);
    QFETCH(int, state);
    QFETCH(int, code);
    const qint64 took = timedRun(tool(QStringLiteral("tool"), body));
    QCOMPARE(int(m_status.state), state);
    QCOMPARE(m_status.code, code);
    // How soon exactly is for the benchmark; here: after the end, never near the limit.
    QVERIFY2(took >= runsMs, "returned before the program ended");
    QVERIFY2(took < runsMs + 2000, qPrintable(QStringLiteral("took %1 ms").arg(took)));
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestProgramRunner::givesUpAtTheTimeLimitAndLeavesTheProgramRunning()
{
    // Each reading of the clock moves it 50 s on, across the 32-bit wrap.
    testsupport::SteppingClock clock;
    clock.stepPerReading = 50000;
    const QString program = tool(QStringLiteral("tool"), "echo $$ > \"${0%/*}/pid\"\nexec sleep 60\n");
    const qint64 took = timedRun(program);
    QVERIFY2(took < 2000, qPrintable(QStringLiteral("took %1 ms").arg(took)));
    // The start, then readings 50, 100 and 150 s after it.
    QCOMPARE(clock.readings, 4);

    // It is left running, and its end can be followed.
    QCOMPARE(m_status.state, platform::ProgramStatus::State::Running);
    QTRY_VERIFY(!linesOf(QStringLiteral("pid")).isEmpty());
    const pid_t pid = linesOf(QStringLiteral("pid")).first().toInt();
    QCOMPARE(m_status.pid, qint64(pid));
    QCOMPARE(::kill(pid, 0), 0); // still running
    QCOMPARE(app::followProgram(pid, false).state, platform::ProgramStatus::State::Running);
    ::kill(pid, SIGKILL);
    const platform::ProgramStatus end = app::followProgram(pid, true);
    QCOMPARE(end.state, platform::ProgramStatus::State::Signalled);
    QCOMPARE(end.code, int(SIGKILL));
    // Reaped once: nothing more to follow.
    QCOMPARE(app::followProgram(pid, false).state, platform::ProgramStatus::State::NotStarted);
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestProgramRunner::reportsAProgramThatCannotStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("reason");
    const int rwx = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const int rw = int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("missing") << "TCP_40213_Update.exe" << QByteArray() << rwx << "the file does not exist";
    QTest::newRow("not executable") << "tool" << QByteArray("#!/bin/sh\n") << rw << "not executable";
    QTest::newRow("Windows program without Wine")
        << "TCP_40213_Update.exe" << QByteArray("MZ\x90\0", 4) << rwx << "Wine is not installed";
    QTest::newRow("interpreter missing") << "tool" << QByteArray("#!/no/such/sh\n") << rwx << "missing";
    QTest::newRow("not a program") << "tool"
                                   << QByteArray("\x7f"
                                                 "ELF garbage")
                                   << rwx << "cannot run it";
}

void TestProgramRunner::reportsAProgramThatCannotStart()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, permissions);
    QFETCH(QString, reason);
    const QString program = m_dir->filePath(name);
    if (!content.isEmpty()) {
        m_dir->write(name, content);
        QFile::setPermissions(program, QFile::Permissions(permissions));
    }
    // Wine is looked for on PATH, which holds nothing here.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_dir->path().toUtf8());
    const qint64 took = timedRun(program);
    qputenv("PATH", path);

    QVERIFY2(took < 2000, qPrintable(QStringLiteral("took %1 ms").arg(took)));
    const QStringList reports = m_services.messages.generalErrors();
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(program) && reports.first().contains(reason), qPrintable(reports.first()));
}

void TestProgramRunner::runsAWindowsProgramThroughWine()
{
    // A stand-in wine that records its arguments; the Windows program needs no execute bit.
    tool(QStringLiteral("wine-bin/wine"), RecordArguments);
    const QString program = m_dir->write(QStringLiteral("Tools/TCP_40213_Update.exe"), QByteArray("MZ\x90\0", 4));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_dir->filePath(QStringLiteral("wine-bin")).toUtf8());
    timedRun(program, {QStringLiteral("10.0.0.7"), QStringLiteral("2007")});
    qputenv("PATH", path);
    QCOMPARE(linesOf(QStringLiteral("wine-bin/args.txt")), (QStringList {'[' + program + ']', "[10.0.0.7]", "[2007]"}));
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestProgramRunner::hiddenProgramGetsNoTerminalOutput_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("shown (0)") << 0;
    QTest::newRow("hidden (1)") << 1;
}

void TestProgramRunner::hiddenProgramGetsNoTerminalOutput()
{
    QFETCH(int, tipo);
    timedRun(tool(QStringLiteral("tool"), "t=$(readlink /proc/$$/fd/1)\necho \"$t\" > \"${0%/*}/out\"\n"), {},
        std::uint8_t(tipo));
    char ours[256] = {};
    QVERIFY(::readlink("/proc/self/fd/1", ours, sizeof ours - 1) > 0);
    QCOMPARE(linesOf(QStringLiteral("out")),
        QStringList {tipo ? QStringLiteral("/dev/null") : QString::fromLocal8Bit(ours)});
}

void TestProgramRunner::staleSemaphoreCannotTurnTheWaitIntoABusyLoop()
{
    // A crashed run left the semaphore with many posts counted.
    sem_t *stale = sem_open(app::programPacerName().constData(), O_CREAT, 0600, 0);
    QVERIFY(stale != SEM_FAILED);
    for (int i = 0; i < 5000; ++i)
        sem_post(stale);
    sem_close(stale);

    // Time stands still: each pass of the wait reads the clock once.
    testsupport::SteppingClock clock;
    timedRun(tool(QStringLiteral("tool"), "sleep 0.2\n"));
    QVERIFY2(clock.readings < 100, qPrintable(QStringLiteral("%1 passes in 0.2 s").arg(clock.readings)));
    // It exists only while a call waits.
    QCOMPARE(sem_open(app::programPacerName().constData(), 0), SEM_FAILED);
}

void TestProgramRunner::windowsPaintButTakeNoInputWhileItWaits()
{
    QLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    bool timerRan = false;
    QTimer::singleShot(30, &edit, [&] {
        timerRan = true;
        QTest::keyClicks(&edit, QStringLiteral("typed"));
    });
    timedRun(tool(QStringLiteral("tool"), "sleep 0.3\n"));
    QVERIFY(timerRan);
    QCoreApplication::processEvents();
    // Dropped, not kept for later.
    QCOMPARE(edit.text(), QString());
    QTest::keyClicks(&edit, QStringLiteral("later"));
    QCOMPARE(edit.text(), QStringLiteral("later"));
}

QTEST_MAIN(TestProgramRunner)
#include "tst_program_runner.moc"
