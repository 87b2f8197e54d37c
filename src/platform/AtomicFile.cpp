#include "platform/AtomicFile.h"

#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>

namespace platform {
namespace {

[[noreturn]] void fail(const QString &what, const QString &reason)
{
    throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(what, reason));
}

// Writes to target, which is what the user named as shown.
void replace(const QString &target, const QString &shown, const QByteArray &data)
{
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        fail(shown, file.errorString());
    writeAll(file, data, shown);
    // QSaveFile keeps small writes in its buffer, and commit() goes on to the rename when
    // writing that buffer out fails: on a full disk the old file would become an empty one.
    if (!file.flush())
        fail(shown, file.errorString());
    if (!file.commit())
        fail(shown, file.errorString());
}

} // namespace

void writeAll(QIODevice &device, const QByteArray &data, const QString &what)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 written = device.write(data.constData() + done, data.size() - done);
        if (written <= 0)
            fail(what, device.errorString());
        done += written;
    }
}

void replaceFile(const QString &path, const QByteArray &data)
{
    replace(path, QDir::toNativeSeparators(path), data);
}

void replaceFileInside(const QString &path, const QByteArray &data, const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString realFolder = realPathOf(folder);
    if (realFolder.isEmpty())
        fail(shown, QStringLiteral("the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(folder)));
    const QString target = realWritePath(path);
    if (target.isEmpty())
        fail(shown, qt_error_string(ELOOP));
    if (!isInside(target, realFolder))
        fail(shown,
            QStringLiteral("it leads to \"%1\", outside the folder \"%2\"")
                .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(folder)));
    // The resolved path, so that the file written is the one just checked.
    replace(target, shown, data);
}

} // namespace platform
