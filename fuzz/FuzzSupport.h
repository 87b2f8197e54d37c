// What the fuzz harnesses share: a broken property that libFuzzer reports as a crash (and so
// keeps the input), comparing XML trees, and scratch files for the readers that take a path.
#pragma once

#include "platform/Xml.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// Prints the property and its detail and aborts: libFuzzer saves the input that broke it.
[[noreturn]] void fail(const char *property, const QString &detail = QString());

inline void require(bool holds, const char *property, const QString &detail = QString())
{
    if (!holds)
        fail(property, detail);
}

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The same tree: node types, names, values, attributes in order and children, top level
// included. Walks without recursion, so a deeply nested document cannot exhaust the stack
// here. On a difference, where names the first node that differs.
bool sameTree(const xml::Document &a, const xml::Document &b, QString *where = nullptr);

// Whether text holds only characters an XML document can contain: tab, line feed, carriage
// return, U+0020 to U+D7FF, U+E000 to U+FFFD and whole surrogate pairs.
bool isXmlText(const QString &text);

// Whether text holds a surrogate that is not half of a pair.
bool hasUnpairedSurrogate(const QString &text);

// A path in this process's scratch folder (in memory, under /dev/shm, where there is one),
// and writing a whole file there.
QString scratchPath(const QString &name);
QString writeScratch(const QString &name, const QByteArray &bytes);

} // namespace fuzzsupport
