#include "app/ProjectStore.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace projects {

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
    QStringList names = QDir(projectsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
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
