// Writing files so that a failed save never leaves a truncated file behind.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {

// Replaces the file at path with data, atomically: on failure the previous file survives.
// Throws FileError with a text naming the file and the system's reason.
void replaceFile(const QString &path, const QByteArray &data);

// As replaceFile, for a file that must stay inside folder: where path, after every symbolic
// link on the way (a final one that dangles included), really lies outside the real folder,
// throws FileError before anything is written. A folder that is itself reached through a link
// is fine: real paths are compared.
void replaceFileInside(const QString &path, const QByteArray &data, const QString &folder);

// Writes all of data to an open device; throws FileError (naming what) if it cannot.
void writeAll(QIODevice &device, const QByteArray &data, const QString &what);

} // namespace platform
