#include "app/ProjectStore.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace projects {

namespace {

// Writes v at key[at] in a byte form whose byte order is the order of the values (the UTF-8
// scheme, applied to any value up to 0x10FFFF), so that keys compare with memcmp. Returns the
// position after it.
std::size_t appendOrdered(std::string &key, std::size_t at, char32_t v)
{
    if (v < 0x80) {
        key[at++] = char(v);
    } else if (v < 0x800) {
        key[at++] = char(0xC0 | (v >> 6));
        key[at++] = char(0x80 | (v & 0x3F));
    } else if (v < 0x10000) {
        key[at++] = char(0xE0 | (v >> 12));
        key[at++] = char(0x80 | ((v >> 6) & 0x3F));
        key[at++] = char(0x80 | (v & 0x3F));
    } else {
        key[at++] = char(0xF0 | (v >> 18));
        key[at++] = char(0x80 | ((v >> 12) & 0x3F));
        key[at++] = char(0x80 | ((v >> 6) & 0x3F));
        key[at++] = char(0x80 | (v & 0x3F));
    }
    return at;
}

// Sorts names in the order of QString::compare(Qt::CaseInsensitive), equal ones in exact
// order, without folding the names again at every comparison: each name's folded form is
// made once, as a key that compares with memcmp. The folded form is what that comparison
// compares: every UTF-16 unit folded on its own, a low surrogate as the whole character it
// completes.
void sortIgnoringCase(QStringList &names)
{
    std::string keys;
    std::vector<std::size_t> ends;
    ends.reserve(std::size_t(names.size()));
    for (const QString &name : std::as_const(names)) {
        std::size_t end = keys.size();
        keys.resize(end + 4 * std::size_t(name.size())); // the longest form of every unit
        char32_t previous = 0;
        for (const QChar unit : name) {
            char32_t c = unit.unicode();
            if (c < 0x80) { // the common case, whose folding is plain
                keys[end++] = char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
            } else {
                if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(previous))
                    c = QChar::surrogateToUcs4(char16_t(previous), char16_t(c));
                end = appendOrdered(keys, end, QChar::toCaseFolded(c));
            }
            previous = unit.unicode();
        }
        keys.resize(end);
        ends.push_back(end);
    }

    // The first 16 bytes of a key, as two numbers in the same order, decide most comparisons.
    struct Entry
    {
        quint64 head[2];
        std::string_view key;
        qsizetype index;
    };
    std::vector<Entry> entries;
    entries.reserve(ends.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        Entry e {{0, 0}, std::string_view(keys).substr(start, ends[i] - start), qsizetype(i)};
        for (std::size_t b = 0; b < 16 && b < e.key.size(); ++b)
            e.head[b / 8] |= quint64(quint8(e.key[b])) << (56 - 8 * (b % 8));
        entries.push_back(e);
        start = ends[i];
    }
    std::sort(entries.begin(), entries.end(), [&names](const Entry &a, const Entry &b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : names.at(a.index) < names.at(b.index);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Entry &e : entries)
        sorted.append(names.at(e.index));
    names = std::move(sorted);
}

} // namespace

bool sameProjectName(const QString &a, const QString &b)
{
    return a.normalized(QString::NormalizationForm_C)
               .compare(b.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive)
        == 0;
}

std::optional<int> createProject(const QString &projectsDir, const QString &name, QString *path)
{
    if (name.isEmpty())
        return NameEmpty;
    // A hidden folder would never be listed: the project would vanish, and escape the check below.
    if (!platform::isSafeName(name))
        return NameCannotBeCreated;
    // Two projects whose names differ only in letter case would be one folder on the
    // converter tools' home platform, and the Open dialog matches names ignoring case.
    const QStringList existing = listProjects(projectsDir);
    if (std::any_of(existing.cbegin(), existing.cend(), [&](const QString &e) { return sameProjectName(e, name); })
        || QFileInfo(platform::joinPath(projectsDir, name)).isDir())
        return NameExists;
    const QString folder = platform::joinPath(projectsDir, name);
    if (!QDir(projectsDir).mkdir(name))
        return NameCannotBeCreated;
    QDir(folder).mkpath(QStringLiteral("bin")); // a missing bin shows later, when the image is written
    if (path)
        *path = folder;
    return std::nullopt;
}

QStringList listProjects(const QString &projectsDir)
{
    // readdir gives each entry's name with its type. QDir builds a file information object,
    // path and all, for every entry: with thousands of projects that was most of the time the
    // Open dialog took to appear.
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(QFile::encodeName(projectsDir).constData()), closedir);
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // A file system that does not tell, or a link: it counts as what it names.
            struct stat target = {};
            folder = fstatat(dirfd(dir.get()), entry->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        }
        // File names are UTF-8 here, as Qt takes them on Linux (QFile::decodeName), without
        // its general converter's cost for every name.
        if (folder)
            names.append(QString::fromUtf8(entry->d_name));
    }
    sortIgnoringCase(names);
    return names;
}

int Search_Open_Conf(const QStringList &list, const QString &snc)
{
    const int exact = int(list.indexOf(snc));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(snc, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString projectNameOf(const QString &projectsDir, const QString &projectDir)
{
    const QString prefix = projectsDir + u'/';
    return projectDir.startsWith(prefix) ? projectDir.mid(prefix.size()) : QString();
}

} // namespace projects
