/*
 * Ends a fuzz run when a property is broken, compares parsed XML trees, checks UTF-16 text and
 * keeps scratch files for readers that need a path. Broken properties and scratch file errors both
 * end in fail(), which does not return, so callers need no error path of their own. The comparison
 * and the text checks only return a result and leave the verdict to the harness. The scratch
 * helpers share one folder per process, made on first use.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

// AddressSanitizer keeps up to 256 MiB of freed memory aside by default; with the runs' limit
// of 512 MiB resident, a harness that allocates much per input would be stopped for the
// quarantine alone. ASAN_OPTIONS still overrides this.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=64";
}

namespace fuzzsupport {

void fail(const char *property, const QString &detail)
{
    std::fprintf(stderr, "\n*** property broken: %s\n", property);
    if (!detail.isEmpty())
        std::fprintf(stderr, "*** %s\n", qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

namespace {

QString describe(const xml::Node &n)
{
    return QStringLiteral("node type %1 \"%2\"")
        .arg(int(n.type))
        .arg(n.type == xml::NodeType::Element ? n.name : n.value);
}

// Compares only the number of children, not the children themselves: sameTree() relies on the
// equal counts to walk both lists with one index.
bool sameNode(const xml::Node &a, const xml::Node &b)
{
    return a.type == b.type && a.name == b.name && a.value == b.value && a.attributes == b.attributes
        && a.children.size() == b.children.size();
}

} // namespace

bool sameTree(const xml::Document &a, const xml::Document &b, QString *where)
{
    using Level = std::pair<const std::vector<xml::Node> *, const std::vector<xml::Node> *>;
    if (a.topLevel().size() != b.topLevel().size()) {
        if (where)
            *where = QStringLiteral("top level: %1 nodes against %2").arg(a.topLevel().size()).arg(b.topLevel().size());
        return false;
    }
    // Pairs of sibling lists still to compare, both of equal size. The pointers lead into the two
    // documents, which must stay unchanged during the walk. The last pair added is taken first:
    // for A(a1), B(b1) the order is A, B, b1, a1, and where names the first difference in that
    // order.
    std::vector<Level> pending {{&a.topLevel(), &b.topLevel()}};
    while (!pending.empty()) {
        const auto [left, right] = pending.back();
        pending.pop_back();
        for (std::size_t i = 0; i < left->size(); ++i) {
            const xml::Node &x = (*left)[i];
            const xml::Node &y = (*right)[i];
            if (!sameNode(x, y)) {
                if (where)
                    *where = describe(x) + QStringLiteral(" against ") + describe(y);
                return false;
            }
            if (!x.children.empty())
                pending.emplace_back(&x.children, &y.children);
        }
    }
    return true;
}

bool isXmlText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        // A surrogate that gets this far is unpaired and falls in the gap between the two ranges:
        // D83D DE00 was skipped above as a pair, D83D alone is refused.
        const bool allowed
            = c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!allowed)
            return false;
    }
    return true;
}

bool hasUnpairedSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            return true;
    }
    return false;
}

namespace {

const QTemporaryDir &scratchFolder()
{
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/veltrano-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/veltrano-fuzz-XXXXXX"));
    if (!folder.isValid())
        fail("a scratch folder can be made", folder.errorString());
    return folder;
}

} // namespace

QString scratchPath(const QString &name)
{
    return scratchFolder().filePath(name);
}

QString writeScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchPath(name);
    QFile file(path);
    // write() may only fill QFile's buffer, so flush() makes a full disk show here. Truncating
    // drops the tail of a longer earlier input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        fail("a scratch file can be written", path + QStringLiteral(": ") + file.errorString());
    return path;
}

} // namespace fuzzsupport
