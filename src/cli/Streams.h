// "-" as a file name: standard input for a file read, standard output for --output.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

namespace cli {

// The bytes of the file at path, or of standard input for "-": at most limit + 1 bytes, so that
// a caller can refuse a longer input by its size. Throws platform::Error when it cannot be read.
QByteArray readInput(const QString &path, qint64 limit);

// The name of an input in messages: "standard input" for "-".
QString inputName(const QString &path);

// Writes data to path, replacing the file as a whole; "-" writes to standard output (after
// what out holds), and a path that is not a regular file (/dev/stdout, a FIFO) is written
// straight through. Throws platform::Error when it cannot be written.
void writeOutput(const QString &path, const QByteArray &data, QTextStream &out);

} // namespace cli
