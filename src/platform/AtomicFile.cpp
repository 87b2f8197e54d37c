#include "platform/AtomicFile.h"

#include "platform/Errors.h"

#include <QDir>
#include <QSaveFile>

namespace platform {
namespace {

[[noreturn]] void fail(const QString &what, const QString &reason)
{
    throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(what, reason));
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
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(shown, file.errorString());
    writeAll(file, data, shown);
    if (!file.commit())
        fail(shown, file.errorString());
}

} // namespace platform
