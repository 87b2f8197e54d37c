#include "options/LanguageList.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace options {
namespace {

const QString Extension = QStringLiteral(".lng");

// The read-only attribute of the file systems the converter tools come from, read from the
// permission bits themselves: root, who may write anything, sees the same list as a user.
bool hasWriteBit(const QFileInfo &file)
{
    // One flag at a time: asking for all of them also makes Qt ask the system what this
    // user may do, three calls per file that 1000 languages would notice.
    return file.permission(QFileDevice::WriteOwner) || file.permission(QFileDevice::WriteGroup)
        || file.permission(QFileDevice::WriteOther);
}

} // namespace

QStringList listLanguageFiles(const QString &languageDir)
{
    return listLanguageFiles(QStringList {languageDir});
}

QStringList listLanguageFiles(const QStringList &languageDirs)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &languageDir : languageDirs) {
        // Case-sensitive: the loader opens "<name>.lng", so a "Name.LNG" could never load here.
        QDir dir(languageDir);
        dir.setNameFilters({QStringLiteral("*") + Extension});
        dir.setFilter(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::CaseSensitive | QDir::NoDotAndDotDot);
        QSet<QString> here;
        for (const QFileInfo &entry : dir.entryInfoList()) {
            if (seen.contains(entry.fileName()))
                continue;
            here.insert(entry.fileName());
            // A name the loader would refuse could be chosen but never load.
            if (entry.isFile() && hasWriteBit(entry) && entry.fileName().endsWith(Extension)
                && platform::isSafeName(languageNameOf(entry.fileName())))
                names.append(entry.fileName());
        }
        seen.unite(here);
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
        return byLetters != 0 ? byLetters < 0 : a < b;
    });
    return names;
}

QString languageNameOf(const QString &fileName)
{
    return fileName.chopped(std::min<qsizetype>(Extension.size(), fileName.size()));
}

LanguagePage languagePage(int languages, int page)
{
    LanguagePage p;
    p.pageCount = (languages + LanguagesPerPage - 1) / LanguagesPerPage;
    p.first = (page - 1) * LanguagesPerPage;
    p.entries = std::clamp(languages - p.first, 0, LanguagesPerPage);
    p.previousShown = page != 1;
    p.nextShown = page != p.pageCount;
    return p;
}

int nextPage(int languages, int page)
{
    return languagePage(languages, page).pageCount >= page + 1 ? page + 1 : page;
}

int previousPage(int page)
{
    return page > 1 ? page - 1 : page;
}

} // namespace options
