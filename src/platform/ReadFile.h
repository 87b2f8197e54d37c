// Reading a file whole, with a size limit checked before reading. Only regular files are
// read: a FIFO would wait for a writer, and a device (/dev/zero behind a link) never ends.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

inline constexpr qint64 MiB = 1024 * 1024;

// The file's bytes. Throws FileError naming the file and the reason when it cannot be
// opened, is not a regular file, or is larger than limit bytes (the text names the limit).
QByteArray readWholeFile(const QString &path, qint64 limit);

// "4 MiB"
QString sizeText(qint64 bytes);

} // namespace platform
