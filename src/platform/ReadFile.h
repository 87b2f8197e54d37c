// Reading a file whole, with a size limit checked before reading. Only regular files are
// read: a FIFO would wait for a writer, and a device (/dev/zero behind a link) never ends.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

inline constexpr qint64 MiB = 1024 * 1024;

// The file's bytes. Throws FileError naming the file and the reason when it cannot be
// opened, is not a regular file, or is larger than limit bytes (the text names the limit).
QByteArray readWholeFile(const QString &path, qint64 limit);

// Reads the file as readWholeFile does, handing it to consume in pieces of a few KiB, in
// order: a reader that needs no more than a line at a time keeps no buffer the size of the file.
void readFileInPieces(const QString &path, qint64 limit, const std::function<void(QByteArrayView)> &consume);

// Opens the file as readWholeFile does but reads at most limit + 1 bytes, for a caller that
// words a file of the wrong size itself; size gets the size the system gives. Throws
// FileError when it cannot be opened or is not a regular file.
QByteArray readFileHead(const QString &path, qint64 limit, qint64 &size);

// "4 MiB"
QString sizeText(qint64 bytes);

} // namespace platform
