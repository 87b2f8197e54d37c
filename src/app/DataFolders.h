// Where the configurator keeps its files: beside the executable when it may write there (a
// portable copy, a build folder), otherwise in the user's own data folder. An installed copy
// also reads what the maker supplies from its read-only data folder.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace app {

struct DataFolders
{
    QString exeDir; // the folder of the running executable
    QString dataDir; // MASTER, PROJECTS, LANGUAGE and the settings file
    QString makerDir; // share/<app> of an installed copy, read only; empty when there is none

    bool perUser() const { return dataDir != exeDir; }
};

// The folder the configurator's files are kept in for this user: <app> under
// $XDG_DATA_HOME (~/.local/share by default), as QStandardPaths::AppLocalDataLocation gives it
// to the configurator. Empty when the system names no such place (no home folder).
QString userDataFolder();

// The maker's read-only folder of an installed copy whose executable lies in exeDir: the
// install layout's share/<app> seen from its bin folder, when that is a folder; else empty.
QString makerDataFolder(const QString &exeDir);

// Whether this process may create and remove files in folder (a read-only mount is not
// writable, whoever asks).
bool isWritableFolder(const QString &folder);

// The choice: an installed copy, or one whose executable's folder is not writable, keeps its
// files in userDataFolder(); any other keeps them beside the executable. writable stands in
// for isWritableFolder in tests.
DataFolders chooseDataFolders(
    const QString &exeDir, const std::function<bool(const QString &)> &writable = isWritableFolder);

// The folder's own problem, in the words a person reads: "Cannot create the folder "...": reason"
// or "Cannot write in the folder "...": reason". Creates the folder with its missing parents
// when it does not exist; nothing when it exists (or now exists) and is writable.
std::optional<QString> prepareFolder(const QString &folder);

} // namespace app
