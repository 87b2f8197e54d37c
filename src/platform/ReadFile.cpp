#include "platform/ReadFile.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

[[noreturn]] void tooLarge(const QString &path, qint64 limit)
{
    fail(path, QStringLiteral("the file is larger than the limit of %1").arg(sizeText(limit)));
}

// Closes the descriptor however reading ends.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QString sizeText(qint64 bytes)
{
    if (bytes % MiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / MiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QByteArray readWholeFile(const QString &path, qint64 limit)
{
    // Non-blocking, so that a FIFO swapped in after any check cannot hold the open.
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        fail(path, qt_error_string(errno));
    struct stat status{};
    if (::fstat(file.fd, &status) != 0)
        fail(path, qt_error_string(errno));
    if (S_ISDIR(status.st_mode))
        fail(path, QStringLiteral("it is a folder"));
    if (!S_ISREG(status.st_mode))
        fail(path, QStringLiteral("not a regular file"));
    if (status.st_size > limit)
        tooLarge(path, limit);

    // One byte more than the size, to see the end in the first read; a file that grows
    // meanwhile is still held to the limit.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit)
                tooLarge(path, limit);
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(used) * 2)));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(path, qt_error_string(errno));
        if (got == 0)
            break;
        used += got;
    }
    if (used > limit)
        tooLarge(path, limit);
    bytes.truncate(used);
    return bytes;
}

} // namespace platform
