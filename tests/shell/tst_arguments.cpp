// The configurator's own command line, run as a user runs it from a terminal without any
// display: --help and --version answer, an unknown option is refused, and everything else
// goes on to Qt's start (which, with no display to open, is where it stops).
#include "app/Product.h"
#include "support/RunProgram.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each test starts the built program as a separate process with noDisplay() as its environment and
// judges it by exit code, standard output and standard error. The exit codes tell the outcomes
// apart: 0 for an answer, 2 for a refused option, 1 for output that cannot be written. A start
// that goes on to Qt must end in a crash or in a code other than 0 and 2.
class TestArguments : public QObject
{
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void otherArgumentsStartTheWindow_data();
    void otherArgumentsStartTheWindow();
    void unwritableOutputIsAnError();

private:
    static QProcessEnvironment noDisplay();
};

QProcessEnvironment TestArguments::noDisplay()
{
    // Starts from the caller's environment so that the rest, such as library paths, still holds.
    // QT_QPA_PLATFORM has to go as well: a value like offscreen would let the window open without
    // a display, and the program would not stop by itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    return environment;
}

void TestArguments::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // "help": the help text
    QTest::addColumn<QString>("err");

    // The version line is compared whole, its line end included.
    const QString version = QStringLiteral("veltrano %1 (PX40213)\n").arg(product::Version);
    const QString help = QStringLiteral("help");
    QTest::newRow("--help") << QStringList {"--help"} << 0 << help << QString();
    QTest::newRow("-h") << QStringList {"-h"} << 0 << help << QString();
    QTest::newRow("--version") << QStringList {"--version"} << 0 << version << QString();
    QTest::newRow("after a plain argument") << QStringList {"Hall A", "--version"} << 0 << version << QString();
    // "offscreen" belongs to -platform and must not count as a plain argument or stop the search;
    // the row also covers a value joined by '=' and an option with two dashes.
    QTest::newRow("after Qt's options") << QStringList {"-platform", "offscreen", "-style=Fusion", "--reverse", "-h"}
                                        << 0 << help << QString();
    // Arguments are judged from left to right, so --version answers before --bogus is reached. The
    // last row is the reverse case, where the unknown option comes first and wins.
    QTest::newRow("the first decides") << QStringList {"--version", "--bogus"} << 0 << version << QString();
    QTest::newRow("--bogus") << QStringList {"--bogus"} << 2 << QString()
                             << QStringLiteral("veltrano: unknown option \"--bogus\" (see veltrano --help)\n");
    QTest::newRow("-v") << QStringList {"-v"} << 2 << QString()
                        << QStringLiteral("veltrano: unknown option \"-v\" (see veltrano --help)\n");
    // -reverse is a plain switch, so the joined value makes the whole argument unknown, and --help
    // after it is never reached.
    QTest::newRow("Qt's option with a value it does not take")
        << QStringList {"-reverse=yes", "--help"} << 2 << QString()
        << QStringLiteral("veltrano: unknown option \"-reverse=yes\" (see veltrano --help)\n");
    QTest::newRow("unknown before help") << QStringList {"--hlep",
        "--help"} << 2 << QString() << QStringLiteral("veltrano: unknown option \"--hlep\" (see veltrano --help)\n");
}

void TestArguments::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const testsupport::ProgramResult result
        = testsupport::runProgram(QStringLiteral(VELTRANO_GUI), arguments, {QString(), noDisplay()});
    QCOMPARE(result.exitCode, exitCode);
    // Compared in full, so an answered --help or --version must also leave standard error empty.
    QCOMPARE(result.err, err);
    if (out == QLatin1String("help")) {
        QVERIFY2(result.out.startsWith(QLatin1String("Usage: veltrano [OPTION]...\n")), qPrintable(result.out));
        for (const char *option : {"  -h, --help  ", "      --version  "})
            QVERIFY2(result.out.contains(QLatin1String(option)), option);
    } else {
        // For a refused option the expected text is empty: the complaint may appear on standard
        // error only.
        QCOMPARE(result.out, out);
    }
}

void TestArguments::otherArgumentsStartTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList {};
    QTest::newRow("a plain argument") << QStringList {"Hall A"};
    QTest::newRow("-") << QStringList {"-"};
    // After "--" nothing is an option any more, so neither the unknown one is refused nor the help
    // printed.
    QTest::newRow("options ended by --") << QStringList {"--", "--bogus", "--help"};
    // -style takes the next argument as its value, here "--help", so no help is asked for.
    QTest::newRow("a value of Qt's option") << QStringList {"-style", "--help"};
}

void TestArguments::otherArgumentsStartTheWindow()
{
    QFETCH(QStringList, arguments);
    // Qt gives up for want of a display: proof that the start went on to the window. A core
    // file, if any, lands in the temporary folder.
    QTemporaryDir folder;
    QProcess process;
    process.setProcessEnvironment(noDisplay());
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(VELTRANO_GUI), arguments);
    // Also false if the program could not be started or is still running after 30 seconds, as it
    // would be with a window open.
    QVERIFY(process.waitForFinished(30000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(QLatin1String("could not connect to display")), qPrintable(err));
    // Shows that the --help in the last two rows was not answered.
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    // Qt normally aborts here, which counts as a crash. Where it exits instead, 0 would mean an
    // answer and 2 a refused option, so neither is accepted.
    QVERIFY(process.exitStatus() == QProcess::CrashExit || (process.exitCode() != 0 && process.exitCode() != 2));
}

void TestArguments::unwritableOutputIsAnError()
{
    QProcess process;
    process.setProcessEnvironment(noDisplay());
    // On Linux each write to /dev/full fails as if the disk were full. A short text may wait in a
    // buffer, so the error may show only when that is flushed.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(VELTRANO_GUI), {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(), QByteArray("veltrano: cannot write the output\n"));
}

// QProcess gets a core application, and the test itself needs no display either.
QTEST_GUILESS_MAIN(TestArguments)
#include "tst_arguments.moc"
