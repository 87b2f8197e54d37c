/*
 * Checks how several starts on one data folder settle which of them runs. A lock file in the
 * folder decides who holds it and a local socket carries the request to the holder, so claim
 * answers First, Activated when the holder was reached, or AlreadyRunning when the lock is held
 * but nobody can be asked. Where a holder has to answer, it lives in a FirstInstance on another
 * thread, since claim keeps the calling thread waiting. Left-over locks and sockets are laid out
 * on disk before the first claim.
 */
#include "app/SingleInstance.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QThread>

#include <memory>

using app::SingleInstance;
using testsupport::TempExeDir;

namespace {

// The configurator that started first, on a thread of its own: a later start in this thread
// waits for its answer, which it gives from its own event loop.
class FirstInstance
{
public:
    explicit FirstInstance(const QString &dataDir)
    {
        // The context object gives the thread something to receive calls, so it has to move there
        // before the first call is queued.
        m_context.moveToThread(&m_thread);
        m_thread.start();
        // The blocking connection waits until the lambda has run on the thread. That makes
        // capturing dataDir by reference valid, and it means m_claim is final once the constructor
        // returns.
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                // Created on the thread and not in the constructor, so that the object belongs to
                // the event loop that will answer later starts.
                m_instance = std::make_unique<SingleInstance>(dataDir);
                m_claim = m_instance->claim();
                QObject::connect(m_instance.get(), &SingleInstance::activationRequested, m_instance.get(),
                    [this] { ++activations; });
            },
            Qt::BlockingQueuedConnection);
    }
    ~FirstInstance()
    {
        // The instance is destroyed on the thread it belongs to, while that thread's loop still
        // runs. Only then is the loop ended and waited for, because destroying a QThread that is
        // still running aborts the program.
        QMetaObject::invokeMethod(
            &m_context, [&] { m_instance.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    FirstInstance(const FirstInstance &) = delete;
    FirstInstance &operator=(const FirstInstance &) = delete;

    SingleInstance::Claim claim() const { return m_claim; }
    // Raised on the instance's thread and read by the test's thread, hence atomic.
    QAtomicInt activations = 0;

private:
    QThread m_thread;
    QObject m_context; // runs the calls above on the thread
    std::unique_ptr<SingleInstance> m_instance;
    // Starts with a value other than First, so a claim that never ran can't pass for a successful
    // one.
    SingleInstance::Claim m_claim = SingleInstance::Claim::AlreadyRunning;
};

// The process id of a process that has ended.
qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId() ? process.processId() : 999999;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartOnTheSameFolderActivatesTheFirst();
    void holderThatCannotBeReachedIsStillRunning();
    void staleLockOfACrashIsTakenOver_data();
    void staleLockOfACrashIsTakenOver();
    void whatNamesNoHolderNeverBlocksAStart_data();
    void whatNamesNoHolderNeverBlocksAStart();
    void socketFolderOpenToOthersIsNeverUsed();
};

void TestSingleInstance::secondStartOnTheSameFolderActivatesTheFirst()
{
    TempExeDir data;
    TempExeDir otherData;
    FirstInstance first(data.path());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    QVERIFY(QFile::exists(SingleInstance::lockFilePath(data.path())));

    SingleInstance second(data.path());
    QCOMPARE(second.claim(), SingleInstance::Claim::Activated);
    // The signal arrives on the other thread, possibly after claim has returned here, so the count
    // is polled and not read once.
    QTRY_COMPARE(first.activations.loadRelaxed(), 1);

    // Another folder is another configurator's.
    SingleInstance elsewhere(otherData.path());
    QCOMPARE(elsewhere.claim(), SingleInstance::Claim::First);
    // Still 1: claiming another folder sends nothing to the first holder.
    QCOMPARE(first.activations.loadRelaxed(), 1);
}

void TestSingleInstance::holderThatCannotBeReachedIsStillRunning()
{
    // A live holder without its socket (removed, or on another machine sharing the folder).
    TempExeDir data;
    QLockFile held(SingleInstance::lockFilePath(data.path()));
    // Zero means not waiting at all. The lock names this very process, which is alive, so it can't
    // count as stale.
    QVERIFY(held.tryLock(0));

    SingleInstance second(data.path());
    QCOMPARE(second.claim(), SingleInstance::Claim::AlreadyRunning);
    // The failed start must leave the holder's lock file where it is.
    QVERIFY(QFile::exists(SingleInstance::lockFilePath(data.path())));
}

void TestSingleInstance::staleLockOfACrashIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("lockContent");
    QTest::addColumn<bool>("socketLeft");
    const QByteArray ended = QByteArray::number(endedProcessId());
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    // A QLockFile holds the process id, the program's name and the host, one per line. The host
    // has to be this machine, because only here can it be checked whether the process has ended.
    QTest::newRow("holder ended") << ended + "\nveltrano\n" + host + "\n" << false;
    QTest::newRow("holder ended, its socket left") << ended + "\nveltrano\n" + host + "\n" << true;
    // No process id can be read from an empty file, so its age is what is left to judge it by.
    QTest::newRow("cut short as it was written") << QByteArray() << false;
}

void TestSingleInstance::staleLockOfACrashIsTakenOver()
{
    QFETCH(QByteArray, lockContent);
    QFETCH(bool, socketLeft);
    TempExeDir data;
    // The name is spelled out and must stay the same as the one lockFilePath gives; otherwise the
    // claim would meet no lock and the test would prove nothing.
    const QString lock = data.write(QStringLiteral("Veltrano.lock"), lockContent);
    // Made long enough ago for a holder to have written it.
    QFile lockFile(lock);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    lockFile.close();
    // A crash removes nothing: the socket's file stays in the way of a new one.
    const QString socket = SingleInstance::serverName(data.path());
    // The leftover can be placed only if the server name is a full path, not a bare name that Qt
    // would resolve itself.
    QVERIFY2(socket.startsWith(u'/'), "tests run with XDG_RUNTIME_DIR set");
    // Opening for writing creates an ordinary file, enough to occupy the path that the new holder
    // has to listen on.
    if (socketLeft)
        QVERIFY(QFile(socket).open(QIODevice::WriteOnly));

    FirstInstance first(data.path());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    // The new holder answers on the folder's socket.
    SingleInstance second(data.path());
    // Activated proves more than the lock's takeover: the new holder is really listening where the
    // leftover lay.
    QCOMPARE(second.claim(), SingleInstance::Claim::Activated);
    QTRY_COMPARE(first.activations.loadRelaxed(), 1);
}

void TestSingleInstance::whatNamesNoHolderNeverBlocksAStart_data()
{
    // The text selects a branch in the test below, and whatever matches none of the first three
    // ends up as the file from the future.
    QTest::addColumn<QString>("found");
    QTest::newRow("dangling symlink") << "dangling symlink";
    QTest::newRow("symlink to a file of the user's") << "symlink to a file";
    QTest::newRow("folder") << "folder";
    QTest::newRow("empty file dated in the future") << "empty file from the future";
}

void TestSingleInstance::whatNamesNoHolderNeverBlocksAStart()
{
    QFETCH(QString, found);
    TempExeDir data;
    const QString lock = SingleInstance::lockFilePath(data.path());
    const QString target = data.write(QStringLiteral("elsewhere.txt"), "the user's own");
    if (found == QStringLiteral("dangling symlink")) {
        QVERIFY(QFile::link(data.filePath(QStringLiteral("gone")), lock));
    } else if (found == QStringLiteral("symlink to a file")) {
        QVERIFY(QFile::link(target, lock));
    } else if (found == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(lock));
    } else {
        data.write(QStringLiteral("Veltrano.lock"), {});
        QFile lockFile(lock);
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        // A time one day ahead gives the file a negative age, so waiting for it to become old
        // enough would block starts for a day.
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    }

    FirstInstance first(data.path());
    // Whatever lay in the lock's place, the start must both become the holder and be reachable by
    // the next one.
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    SingleInstance second(data.path());
    QCOMPARE(second.claim(), SingleInstance::Claim::Activated);
    QTRY_COMPARE(first.activations.loadRelaxed(), 1);
    // Nothing a symlink pointed at was written to.
    QCOMPARE(testsupport::readFile(target), QByteArray("the user's own"));
}

void TestSingleInstance::socketFolderOpenToOthersIsNeverUsed()
{
    // No private runtime folder, and the folder beside the lock open to others: anybody could
    // have put a socket there.
    TempExeDir data;
    TempExeDir openRuntime;
    // The variable belongs to the whole process, so it is kept here and put back at the end.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(openRuntime.path()));
    // Search permission for others is enough to rule the runtime folder out, and the choice falls
    // to Veltrano.run in the data folder.
    QVERIFY(QFile::setPermissions(openRuntime.path(), QFile::permissions(openRuntime.path()) | QFile::ExeOther));
    QCOMPARE(SingleInstance::socketFolder(data.path()), data.filePath(QStringLiteral("Veltrano.run")));
    // Made beforehand and opened to others, so that the second choice is unfit as well and no
    // folder is left to listen in.
    QVERIFY(QDir().mkdir(data.filePath(QStringLiteral("Veltrano.run"))));
    QVERIFY(QFile::setPermissions(data.filePath(QStringLiteral("Veltrano.run")),
        QFile::permissions(data.filePath(QStringLiteral("Veltrano.run"))) | QFile::WriteOther | QFile::ExeOther));

    // The holder says that it cannot listen, and a later start asks nobody.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot listen on .*not this user's alone")));
    SingleInstance first(data.path());
    // Being unable to listen doesn't cost the start its place: the lock alone decides who is
    // first.
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    QVERIFY(first.listenError().contains(QStringLiteral("not this user's alone")));
    SingleInstance second(data.path());
    // Both instances can share this thread because no question is sent, so nothing waits for an
    // answer.
    QCOMPARE(second.claim(), SingleInstance::Claim::AlreadyRunning);
    qputenv("XDG_RUNTIME_DIR", runtime);
}

// This variant creates a QCoreApplication, which the sockets and queued signals here rely on; no
// window system is needed.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
