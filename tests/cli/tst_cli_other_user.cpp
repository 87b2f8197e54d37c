// veltrano-cli run as a second local user (nobody), as root starts it with setpriv: what one
// user leaves in the shared folders must not break another's update or ping. Without root
// each case is skipped, and CTest shows the run as skipped.
#include "CliWithTool.h"
#include "support/PrivateNetwork.h"
#include "support/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Result = testsupport::ProgramResult;

class TestCliOtherUser : public QObject
{
    Q_OBJECT
private slots:
    void anotherUsersLeftoverSemaphoreIsNoCrash();
    void systemPingEndsWithoutAWarning();
};

void TestCliOtherUser::anotherUsersLeftoverSemaphoreIsNoCrash()
{
    // Another user (here root) leaves an empty, world-writable file under the semaphore's
    // name of the user who updates (nobody), in the shared, sticky /dev/shm.
    if (::geteuid() != 0)
        QSKIP("needs root, to plant a file as one user and run the update as another");
    const uid_t other = 65534;
    testsupport::CliWithTool setup(QStringLiteral(VELTRANO_CLI), "exit 0\n");
    for (QString folder = setup.project + QStringLiteral("/bin"); folder.startsWith(QDir::tempPath() + u'/');
         folder = QFileInfo(folder).path()) {
        QVERIFY(::chown(QFile::encodeName(folder).constData(), other, other) == 0);
        QFile::setPermissions(folder, QFile::Permissions(0x7755));
    }
    QFile::setPermissions(setup.cli, QFile::Permissions(0x7755));
    const QByteArray planted = "/dev/shm/sem.HandleCed." + QByteArray::number(other);
    ::unlink(planted.constData());
    const mode_t mask = ::umask(0);
    const int fd = ::open(planted.constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    ::umask(mask);
    QVERIFY(fd >= 0);
    ::close(fd);
    const QStringList asOther {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
        QStringLiteral("--clear-groups"), setup.cli, QStringLiteral("update"), setup.project,
        QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--skip-ping")};
    const Result r = testsupport::runProgram(QStringLiteral("setpriv"), asOther);
    ::unlink(planted.constData());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.err.contains(QStringLiteral("update tool")), qPrintable(r.err));
}

void TestCliOtherUser::systemPingEndsWithoutAWarning()
{
    // A desktop user (nobody) pings through the system's ping program; loopback here, in a
    // network of the test's own, ignores echoes, so ping still waits when the command ends.
    if (::geteuid() != 0)
        QSKIP("needs root, for a network of its own and to run veltrano-cli as another user");
    testsupport::PrivateNetwork network;
    if (!network.isReady())
        QSKIP(qPrintable(network.failure()));
    QVERIFY(network.setSysctl("net/ipv4/icmp_echo_ignore_all", "1"));
    const Result r = testsupport::runProgram(QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
            QStringLiteral(VELTRANO_CLI), QStringLiteral("ping"), QStringLiteral("127.0.0.1")});
    QCOMPARE(r.out, QStringLiteral("Device Not Found!\n"));
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 1);
}

QTEST_GUILESS_MAIN(TestCliOtherUser)
#include "tst_cli_other_user.moc"
