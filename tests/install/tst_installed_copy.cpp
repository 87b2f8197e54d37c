// veltrano-cli run from an installed copy and from a read-only one, as a user runs it: which
// folder it names, and where it takes the update tool and the firmware image from.
#include "support/RunProgram.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

using Result = testsupport::ProgramResult;

// Each run of the program in this file goes through here, so a run differs from the next only in
// its program, arguments and environment.
Result run(const QString &program, const QStringList &args, const QProcessEnvironment &environment)
{
    return testsupport::runProgram(program, args, {.environment = environment});
}

// A user's environment with this home, and XDG_DATA_HOME only where given.
QProcessEnvironment userEnvironment(const QString &home, const QString &xdgDataHome = QString())
{
    // Starting from the system environment keeps PATH, which finding unshare and sh by name relies
    // on.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HOME"), home);
    // A value set for whoever runs the tests would otherwise reach the program and move the data
    // folder away from the one expected under home.
    e.remove(QStringLiteral("XDG_DATA_HOME"));
    // An empty argument leaves the variable unset, which is not the same as setting it to an empty
    // string.
    if (!xdgDataHome.isEmpty())
        e.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);
    return e;
}

void makeExecutable(const QString &path)
{
    // setPermissions replaces the whole set, so group and others end up with no access.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestInstalledCopy : public QObject
{
    Q_OBJECT
private slots:
    void installedCopyUsesTheUsersFolderAndTheMakersFiles();
    void readOnlyCopyUsesTheUsersFolder();
};

void TestInstalledCopy::installedCopyUsesTheUsersFolderAndTheMakersFiles()
{
    // <prefix>/bin/veltrano-cli with the maker's tool and firmware in <prefix>/share/veltrano.
    testsupport::TempExeDir root;
    const QString cli = root.filePath(QStringLiteral("usr/bin/veltrano-cli"));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("usr/bin"))));
    // QFile::copy creates no folders, hence the mkpath before it. It carries the permissions over,
    // so the copy can be run.
    QVERIFY(QFile::copy(QStringLiteral(VELTRANO_CLI), cli));
    const QString maker = root.filePath(QStringLiteral("usr/share/veltrano"));
    makeExecutable(root.write(QStringLiteral("usr/share/veltrano/TCP_40213_Update.exe"), "#!/bin/sh\n"));
    root.write(QStringLiteral("usr/share/veltrano/MASTER/sim40213.sim"), "firmware");
    const QString home = root.filePath(QStringLiteral("home"));
    // With XDG_DATA_HOME unset, the data folder is expected in .local/share under home, which here
    // lies inside the temporary folder.
    const QString data = home + QStringLiteral("/.local/share/veltrano");
    const QProcessEnvironment user = userEnvironment(home);

    Result r = run(cli, {QStringLiteral("--version")}, user);
    QCOMPARE(r.exitCode, 0);
    // Both paths go into one arg call, which fills the markers in a single pass, so a percent sign
    // in the first path cannot be taken for a marker.
    QCOMPARE(
        r.out, QStringLiteral("veltrano-cli 1.101 (PX40213)\ndata folder: %1\nmaker's files: %2\n").arg(data, maker));

    const QString project = root.filePath(QStringLiteral("P"));
    QVERIFY(QDir().mkpath(project + QStringLiteral("/bin")));
    const QStringList update {QStringLiteral("update"), project, QStringLiteral("--address"),
        QStringLiteral("10.0.0.7"), QStringLiteral("--skip-ping"), QStringLiteral("--dry-run")};
    r = run(cli, update, user);
    QCOMPARE(r.exitCode, 0);
    // The newline after the name ties the match to the end of the line, and the quotes in the next
    // check pin the whole path of the image.
    QVERIFY2(r.out.contains(QStringLiteral("program: %1/TCP_40213_Update.exe\n").arg(maker)), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("\"%1/MASTER/sim40213.sim\"").arg(maker)), qPrintable(r.out));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

    // The user's own files override the maker's by name.
    makeExecutable(root.write(QStringLiteral("home/.local/share/veltrano/TCP_40213_Update.exe"), "#!/bin/sh\n"));
    // Until here the test has put nothing in the home folder, so the earlier runs had only the
    // maker's copies to find.
    root.write(QStringLiteral("home/.local/share/veltrano/MASTER/sim40213.sim"), "newer firmware");
    r = run(cli, update, user);
    QVERIFY2(r.out.contains(QStringLiteral("program: %1/TCP_40213_Update.exe\n").arg(data)), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("\"%1/MASTER/sim40213.sim\"").arg(data)), qPrintable(r.out));
}

void TestInstalledCopy::readOnlyCopyUsesTheUsersFolder()
{
    // A portable copy on a read-only mount (root writes anywhere else): a bind mount in a mount
    // namespace of the run's own.
    testsupport::TempExeDir root;
    const QString copy = root.filePath(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(copy));
    QVERIFY(QFile::copy(QStringLiteral(VELTRANO_CLI), copy + QStringLiteral("/veltrano-cli")));
    const QString xdg = root.filePath(QStringLiteral("xdg"));
    // Binding the folder onto itself makes it a mount point, which the second mount can turn
    // read-only without changing what surrounds it. touch checks the result: if the probe file can
    // be created, the shell ends with 99 before the program starts.
    const QString script
        = QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                         "touch \"$1/probe\" 2>/dev/null && exit 99; exec \"$1/veltrano-cli\" --version");

    // Private propagation keeps the mounts from spreading out of the namespace. After the script,
    // the second sh becomes $0 and the folder $1.
    const Result r = run(QStringLiteral("unshare"),
        {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("sh"),
            QStringLiteral("-c"), script, QStringLiteral("sh"), copy},
        userEnvironment(root.filePath(QStringLiteral("home")), xdg));
    // Where unshare is refused, nothing from the program is printed and the test is skipped. A
    // failing run that did print the program's name goes on to the comparison.
    if (r.exitCode != 0 && !r.out.startsWith(QStringLiteral("veltrano-cli")))
        QSKIP(qPrintable(QStringLiteral("no read-only mount here (%1): %2").arg(r.exitCode).arg(r.err)));
    QCOMPARE(r.out, QStringLiteral("veltrano-cli 1.101 (PX40213)\ndata folder: %1/veltrano\n").arg(xdg));

    // The same copy, writable: its own folder.
    const Result writable = run(copy + QStringLiteral("/veltrano-cli"), {QStringLiteral("-V")},
        userEnvironment(root.filePath(QStringLiteral("home")), xdg));
    // The mount ended with its namespace, so the folder can be written again. XDG_DATA_HOME is
    // still set, which shows that a writable folder of the program's own goes before it.
    QCOMPARE(writable.out, QStringLiteral("veltrano-cli 1.101 (PX40213)\ndata folder: %1\n").arg(copy));
}

QTEST_GUILESS_MAIN(TestInstalledCopy)
#include "tst_installed_copy.moc"
