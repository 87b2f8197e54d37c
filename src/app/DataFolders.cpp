#include "app/DataFolders.h"

#include "app/Product.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

QString quoted(const QString &path)
{
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// errno of access() for a folder this process may not write in.
int writeError(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// Makes folder with its missing parents; the first that cannot be made, with the reason.
std::optional<QString> makeFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    auto cannot = [&folder](int error) {
        return QStringLiteral("Cannot create the folder %1: %2").arg(quoted(folder), qt_error_string(error));
    };
    struct stat st = {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::nullopt : std::optional<QString>(cannot(EEXIST));
    const int missing = errno;
    const QString parent = QFileInfo(folder).path();
    if (missing != ENOENT || parent == folder)
        return cannot(missing);
    if (auto problem = makeFolder(parent))
        return problem;
    if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST)
        return cannot(errno);
    return std::nullopt;
}

} // namespace

QString userDataFolder()
{
    // GenericDataLocation is $XDG_DATA_HOME, else ~/.local/share; the configurator's own name
    // under it is what AppLocalDataLocation gives the configurator, whose application name is
    // set at start. veltrano-cli, whose name differs, must find the same folder.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : platform::joinPath(base, product::ApplicationName);
}

QString makerDataFolder(const QString &exeDir)
{
    const QString folder = QDir::cleanPath(platform::joinPath(exeDir, QStringLiteral(VELTRANO_MAKER_DATA_DIR)));
    return QFileInfo(folder).isDir() ? folder : QString();
}

bool isWritableFolder(const QString &folder)
{
    return QFileInfo(folder).isDir() && writeError(folder) == 0;
}

DataFolders chooseDataFolders(const QString &exeDir, const std::function<bool(const QString &)> &writable)
{
    DataFolders f;
    f.exeDir = exeDir;
    f.makerDir = makerDataFolder(exeDir);
    // An installed copy never writes beside itself, even for root: its folder belongs to the
    // package manager.
    const QString user = userDataFolder();
    const bool besideExecutable = f.makerDir.isEmpty() && writable(exeDir);
    f.dataDir = besideExecutable || user.isEmpty() ? exeDir : user;
    return f;
}

std::optional<QString> prepareFolder(const QString &folder)
{
    if (auto problem = makeFolder(folder))
        return problem;
    if (const int error = writeError(folder))
        return QStringLiteral("Cannot write in the folder %1: %2").arg(quoted(folder), qt_error_string(error));
    return std::nullopt;
}

} // namespace app
