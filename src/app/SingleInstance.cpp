#include "app/SingleInstance.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace app {
namespace {

const QByteArray Activate = QByteArrayLiteral("activate\n");
const QByteArray Done = QByteArrayLiteral("ok\n");
// How long a later start looks for the first one's socket: the first takes its lock a moment
// before it listens.
constexpr int ReachMs = 3000;
constexpr int RetryMs = 100;
// A holder writes its lock file's content as it makes the file.
constexpr qint64 UnwrittenLockMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
    , m_lock(lockFilePath(dataDir))
{
    // Only a holder that no longer runs makes a lock stale, never its age: a configurator
    // stays open for days.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFilePath(const QString &dataDir)
{
    return platform::joinPath(dataDir, QStringLiteral("Veltrano.lock"));
}

QString SingleInstance::serverName(const QString &dataDir)
{
    QString real = QFileInfo(dataDir).canonicalFilePath();
    if (real.isEmpty())
        real = QFileInfo(dataDir).absoluteFilePath();
    const QString name = QStringLiteral("veltrano-")
        + QString::fromLatin1(QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without a runtime folder Qt puts the socket in the temporary folder.
    return !runtime.isEmpty() && QFileInfo(runtime).isDir() ? platform::joinPath(runtime, name) : name;
}

SingleInstance::Claim SingleInstance::claim()
{
    bool locked = m_lock.tryLock(0);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!locked && m_lock.error() == QLockFile::LockFailedError && !m_lock.getLockInfo(&pid, &host, &application)
        && QFileInfo(lockFilePath(m_dataDir)).lastModified().msecsTo(QDateTime::currentDateTime()) > UnwrittenLockMs) {
        // A lock file that names no holder well after it was made was cut short by a crash.
        m_lock.removeStaleLockFile();
        locked = m_lock.tryLock(0);
    }
    if (locked) {
        listen();
        return Claim::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return Claim::First;
    return askToActivate() ? Claim::Activated : Claim::AlreadyRunning;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(m_dataDir);
    // Holding the lock, any socket of that name was left by a configurator that crashed.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
        return; // a later start will say that this one runs, without bringing it up
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->bytesAvailable() < Activate.size())
                    return;
                const bool activate = peer->read(Activate.size()) == Activate;
                if (activate)
                    peer->write(Done);
                peer->disconnectFromServer();
                if (activate)
                    emit activationRequested();
            });
        }
    });
}

bool SingleInstance::askToActivate() const
{
    const QString name = serverName(m_dataDir);
    const QDeadlineTimer deadline(ReachMs);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(RetryMs);
    }
    socket.write(Activate);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    QByteArray answer;
    while (answer.size() < Done.size() && socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
        answer += socket.readAll();
    return answer.startsWith(Done);
}

} // namespace app
