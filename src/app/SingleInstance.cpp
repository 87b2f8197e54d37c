#include "app/SingleInstance.h"

#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace app {
namespace {

const QByteArray Activate = QByteArrayLiteral("activate\n");
const QByteArray Done = QByteArrayLiteral("ok\n");
// How long a later start looks for the first one's socket: the first takes its lock a moment
// before it listens.
constexpr int ReachMs = 3000;
constexpr int RetryMs = 100;
// How long the holder waits for a connected start to say what it wants.
constexpr int RequestMs = 1000;

using platform::Descriptor;
using FileStatus = struct stat;

// A folder that only this user can enter: its own, not a symlink, no access for group or others.
bool isPrivateFolder(const QByteArray &path)
{
    FileStatus st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The peer at the other end of a local socket runs as this user.
bool peerIsThisUser(int fd)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
        && peer.uid == ::geteuid();
}

// A socket's address in its folder: the plain path when it fits the address, otherwise the
// path through an open descriptor of the folder, which a deep data folder needs.
class SocketAddress
{
public:
    SocketAddress(const QString &folder, const QString &name)
    {
        QByteArray path = QFile::encodeName(platform::joinPath(folder, name));
        if (path.size() >= qsizetype(sizeof m_address.sun_path)) {
            m_folder = Descriptor(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            path = "/proc/self/fd/" + QByteArray::number(m_folder.get()) + '/' + QFile::encodeName(name);
        }
        m_address.sun_family = AF_UNIX;
        m_valid = path.size() < qsizetype(sizeof m_address.sun_path);
        if (m_valid)
            std::memcpy(m_address.sun_path, path.constData(), size_t(path.size()) + 1);
    }
    bool isValid() const { return m_valid; }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&m_address); }
    socklen_t size() const { return socklen_t(sizeof m_address); }

private:
    sockaddr_un m_address {};
    Descriptor m_folder;
    bool m_valid = false;
};

// Reads up to size bytes, until the peer closes or the deadline passes.
QByteArray readFor(int fd, qsizetype size, const QDeadlineTimer &deadline)
{
    QByteArray data;
    while (data.size() < size) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0))) <= 0)
            break;
        char buffer[16];
        const ssize_t n = ::read(fd, buffer, size_t(std::min<qsizetype>(size - data.size(), sizeof buffer)));
        if (n <= 0)
            break;
        data.append(buffer, n);
    }
    return data;
}

bool writeAll(int fd, const QByteArray &data)
{
    return ::send(fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL) == data.size();
}

// The same file, by device and inode.
bool sameFile(const FileStatus &a, const FileStatus &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

SingleInstance::SingleInstance(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(dataDir)
{ }

SingleInstance::~SingleInstance()
{
    // Tidied while the lock is still held, so that no later holder's files are removed.
    if (m_serverFd >= 0) {
        ::close(m_serverFd);
        ::unlink(QFile::encodeName(serverName(m_dataDir)).constData());
        const QString folder = socketFolder(m_dataDir);
        if (QFileInfo(folder).fileName() == QStringLiteral("Veltrano.run"))
            ::rmdir(QFile::encodeName(folder).constData());
    }
    if (m_lockFd >= 0) {
        ::unlink(QFile::encodeName(lockFilePath(m_dataDir)).constData());
        ::close(m_lockFd);
    }
}

QString SingleInstance::lockFilePath(const QString &dataDir)
{
    return platform::joinPath(dataDir, QStringLiteral("Veltrano.lock"));
}

QString SingleInstance::socketFolder(const QString &dataDir)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    return platform::joinPath(dataDir, QStringLiteral("Veltrano.run"));
}

QString SingleInstance::serverName(const QString &dataDir)
{
    QString real = QFileInfo(dataDir).canonicalFilePath();
    if (real.isEmpty())
        real = QFileInfo(dataDir).absoluteFilePath();
    const QString name = QStringLiteral("veltrano-")
        + QString::fromLatin1(QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    return platform::joinPath(socketFolder(dataDir), name);
}

SingleInstance::Claim SingleInstance::claim()
{
    const QByteArray path = QFile::encodeName(lockFilePath(m_dataDir));
    // Two starts at once take turns here, so that one never clears away what the other has
    // just put in the lock file's place. A folder that takes no such lock only widens that
    // moment.
    Descriptor folder(::open(QFile::encodeName(m_dataDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::flock(folder.get(), LOCK_EX);

    bool held = false;
    QString unguarded;
    for (int attempt = 0; attempt < 3 && m_lockFd < 0 && !held && unguarded.isEmpty(); ++attempt) {
        FileStatus found {};
        if (::lstat(path.constData(), &found) == 0 && !S_ISREG(found.st_mode)) {
            // Only a regular file can be locked by a holder; whatever else stands in its place
            // (a symlink, dangling or not, an empty folder, a FIFO) names nobody.
            if ((S_ISDIR(found.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData())) != 0
                && errno != ENOENT)
                unguarded = platform::systemError(errno);
            continue;
        }
        Descriptor lock(::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
        if (lock.get() < 0) {
            if (errno != ELOOP)
                unguarded = platform::systemError(errno);
            continue;
        }
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                held = true;
            else
                unguarded = platform::systemError(errno);
            continue;
        }
        // The file locked must still be the one at the path (a holder removes it as it ends).
        FileStatus locked {};
        if (::fstat(lock.get(), &locked) != 0 || !S_ISREG(locked.st_mode) || ::lstat(path.constData(), &found) != 0
            || !sameFile(locked, found))
            continue;
        // Who holds it, for people and tools that look; the lock itself is the kernel's, and
        // holds whether this is written or not.
        const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
            + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(lock.get(), 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(lock.get(), holder.constData(), size_t(holder.size()), 0);
        }
        m_lockFd = lock.release();
    }
    folder.reset();

    if (m_lockFd >= 0) {
        listen();
        return Claim::First;
    }
    if (held)
        return askToActivate() ? Claim::Activated : Claim::AlreadyRunning;
    if (!unguarded.isEmpty())
        qWarning("Cannot lock %s (%s): other starts on this folder are not held off.", path.constData(),
            qPrintable(unguarded));
    return Claim::First;
}

void SingleInstance::listen()
{
    const QString folder = socketFolder(m_dataDir);
    const QString name = serverName(m_dataDir);
    auto fail = [&](const QString &why) {
        m_listenError = QStringLiteral("Cannot listen on %1: %2").arg(name, why);
        qWarning("%s; a later start on this folder cannot bring this window to the front.", qPrintable(m_listenError));
    };
    const QByteArray folderPath = QFile::encodeName(folder);
    if (!isPrivateFolder(folderPath)) {
        if (::mkdir(folderPath.constData(), 0700) != 0 && errno != EEXIST)
            return fail(platform::systemError(errno));
        if (!isPrivateFolder(folderPath))
            return fail(QStringLiteral("its folder is not this user's alone."));
    }
    const SocketAddress address(folder, QFileInfo(name).fileName());
    if (!address.isValid())
        return fail(QStringLiteral("its path is too long."));
    Descriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (server.get() < 0)
        return fail(platform::systemError(errno));
    // Holding the lock, anything of that name was left by a configurator that crashed.
    ::unlink(QFile::encodeName(name).constData());
    if (::bind(server.get(), address.get(), address.size()) != 0 || ::listen(server.get(), 8) != 0)
        return fail(platform::systemError(errno));
    m_serverFd = server.release();
    m_notifier = new QSocketNotifier(m_serverFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::answer);
}

void SingleInstance::answer()
{
    for (;;) {
        const Descriptor peer(::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC));
        if (peer.get() < 0)
            return;
        // Only a start of this user's may bring the window up.
        if (!peerIsThisUser(peer.get()))
            continue;
        if (readFor(peer.get(), Activate.size(), QDeadlineTimer(RequestMs)) != Activate)
            continue;
        writeAll(peer.get(), Done);
        emit activationRequested();
    }
}

bool SingleInstance::askToActivate() const
{
    const QString folder = socketFolder(m_dataDir);
    const QString name = QFileInfo(serverName(m_dataDir)).fileName();
    const QDeadlineTimer deadline(ReachMs);
    Descriptor socket;
    while (true) {
        // A folder open to others may hold anybody's socket: it is never asked.
        if (isPrivateFolder(QFile::encodeName(folder))) {
            const SocketAddress address(folder, name);
            Descriptor attempt(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            if (address.isValid() && attempt.get() >= 0
                && ::connect(attempt.get(), address.get(), address.size()) == 0) {
                socket = std::move(attempt);
                break;
            }
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(RetryMs);
    }
    if (!peerIsThisUser(socket.get()) || !writeAll(socket.get(), Activate))
        return false;
    return readFor(socket.get(), Done.size(), deadline) == Done;
}

} // namespace app
