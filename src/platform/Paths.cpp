#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform {
namespace {

constexpr int MaxLinkHops = 40; // the system's own limit for one path

QString parentOf(const QString &cleanAbsolutePath)
{
    const qsizetype slash = cleanAbsolutePath.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : cleanAbsolutePath.left(slash);
}

QString childOf(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : joinPath(folder, name);
}

// The real path of the deepest existing folder on the way, with the rest appended as it stands.
QString realFolderPath(const QString &cleanAbsoluteFolder)
{
    QString existing = cleanAbsoluteFolder;
    QString rest;
    for (;;) {
        const QString real = realPathOf(existing);
        if (!real.isEmpty() || existing == u'/')
            return rest.isEmpty() ? real : childOf(real, rest);
        const QString name = QFileInfo(existing).fileName();
        rest = rest.isEmpty() ? name : joinPath(name, rest);
        existing = parentOf(existing);
    }
}

} // namespace

QString realPathOf(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

QString realWritePath(const QString &path)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        const QString candidate = childOf(realFolderPath(parentOf(current)), QFileInfo(current).fileName());
        const QFileInfo info(candidate);
        if (!info.isSymLink())
            return candidate;
        // Absolute, a relative target taken from the link's real folder; it may not exist.
        current = QDir::cleanPath(info.symLinkTarget());
    }
    return QString();
}

bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.') || !QStringView(name).isValidUtf16())
        return false;
    return std::none_of(name.cbegin(), name.cend(),
        [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

bool isInside(const QString &realPath, const QString &realFolder)
{
    if (realFolder.isEmpty())
        return false;
    const QString prefix = realFolder.endsWith(u'/') ? realFolder : realFolder + u'/';
    return realPath.size() > prefix.size() && realPath.startsWith(prefix);
}

} // namespace platform
