/*
 * Moves whole byte arrays between the commands and the outside, with "-" standing for the standard
 * streams. Input is read only a little past the caller's limit, and the caller judges the size.
 * Output to a regular or new file goes through an atomic replacement, while other targets are
 * opened and written directly. Failures of the standard streams and of direct writes are thrown as
 * platform::Error.
 */
#include "cli/Streams.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/ReadFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace cli {

QByteArray readInput(const QString &path, qint64 limit)
{
    if (path != u"-") {
        qint64 size = 0;
        return platform::readFileHead(path, limit, size);
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("cannot read standard input: %1").arg(in.errorString()));
    QByteArray bytes;
    // Stops one byte past limit: with limit 100 the first request is for 101 bytes, and if 40
    // arrive the next asks for 61. An input of exactly 100 bytes ends on an empty read.
    while (bytes.size() <= limit) {
        const QByteArray piece = in.read(std::min<qint64>(64 * 1024, limit + 1 - bytes.size()));
        // An empty piece means the end or a failure; in.error() after the loop tells them apart.
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (in.error() != QFileDevice::NoError)
        throw platform::Error(QStringLiteral("cannot read standard input: %1").arg(in.errorString()));
    return bytes;
}

QString inputName(const QString &path)
{
    return path == u"-" ? QStringLiteral("standard input") : u'"' + QDir::toNativeSeparators(path) + u'"';
}

void writeOutput(const QString &path, const QByteArray &data, QTextStream &out)
{
    const QFileInfo info(path);
    // A path that does not exist yet also takes the replacing way, so a new file appears whole.
    if (path != u"-" && (!info.exists() || info.isFile())) {
        platform::replaceFile(path, data);
        return;
    }
    // out has a buffer of its own, so its text must leave first to stand before data.
    out.flush();
    QFile file;
    const bool opened = path == u"-" ? file.open(stdout, QIODevice::WriteOnly)
                                     : (file.setFileName(path), file.open(QIODevice::WriteOnly));
    // The write may only fill QFile's buffer, so flush is part of the test: a full disk can show
    // up only there.
    if (!opened || file.write(data) != data.size() || !file.flush())
        throw platform::Error(
            QStringLiteral("cannot write %1: %2")
                .arg(path == u"-" ? QStringLiteral("standard output") : u'"' + path + u'"', file.errorString()));
}

} // namespace cli
