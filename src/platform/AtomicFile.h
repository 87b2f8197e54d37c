// Writing files so that a failed save never leaves a truncated file behind.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {

// Replaces the file at path with data, atomically: on failure the previous file survives.
// Throws FileError with a text naming the file and the reason.
void replaceFile(const QString &path, const QByteArray &data);

// Writes all of data to an open device; throws FileError (naming what) if it cannot.
void writeAll(QIODevice &device, const QByteArray &data, const QString &what);

} // namespace platform
