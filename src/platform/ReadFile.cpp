#include "platform/ReadFile.h"

#include "platform/Descriptor.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The descriptor of path, open for reading, when it is a regular file of at most limit bytes
// (of any size with a negative limit); size gets its size.
int openRegularFile(const QString &path, qint64 limit, qint64 &size)
{
    // Non-blocking, so that a FIFO swapped in after any check cannot hold the open.
    Descriptor file {::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.get() < 0)
        fail(path, qt_error_string(errno));
    struct stat status
    {
    };
    if (::fstat(file.get(), &status) != 0)
        fail(path, qt_error_string(errno));
    if (S_ISDIR(status.st_mode))
        fail(path, QStringLiteral("it is a folder"));
    if (!S_ISREG(status.st_mode))
        fail(path, QStringLiteral("not a regular file"));
    if (limit >= 0 && status.st_size > limit)
        tooLarge(path, limit);
    size = status.st_size;
    return file.release();
}

// Up to size bytes; 0 at the end of the file.
qsizetype readSome(int fd, char *into, qsizetype size, const QString &path)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, std::size_t(size));
        if (got >= 0)
            return got;
        if (errno != EINTR)
            fail(path, qt_error_string(errno));
    }
}

} // namespace

QString sizeText(qint64 bytes)
{
    if (bytes % MiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / MiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QByteArray readWholeFile(const QString &path, qint64 limit)
{
    qint64 size = 0;
    const Descriptor file {openRegularFile(path, limit, size)};
    // One byte more than the size, to see the end in the first read; a file that grows
    // meanwhile is still held to the limit.
    QByteArray bytes(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit)
                tooLarge(path, limit);
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(used) * 2)));
        }
        const qsizetype got = readSome(file.get(), bytes.data() + used, bytes.size() - used, path);
        if (got == 0)
            break;
        used += got;
    }
    if (used > limit)
        tooLarge(path, limit);
    bytes.truncate(used);
    return bytes;
}

QByteArray readFileHead(const QString &path, qint64 limit, qint64 &size)
{
    const Descriptor file {openRegularFile(path, -1, size)};
    QByteArray bytes(qsizetype(limit) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    while (used < bytes.size()) {
        const qsizetype got = readSome(file.get(), bytes.data() + used, bytes.size() - used, path);
        if (got == 0)
            break;
        used += got;
    }
    bytes.truncate(used);
    return bytes;
}

void readFileInPieces(const QString &path, qint64 limit, const std::function<void(QByteArrayView)> &consume)
{
    qint64 size = 0;
    const Descriptor file {openRegularFile(path, limit, size)};
    char piece[16 * 1024];
    qint64 total = 0;
    while (const qsizetype got = readSome(file.get(), piece, sizeof piece, path)) {
        total += got;
        if (total > limit)
            tooLarge(path, limit);
        consume(QByteArrayView(piece, got));
    }
}

} // namespace platform
