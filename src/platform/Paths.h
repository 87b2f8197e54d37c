// Paths are a folder (without a trailing separator) joined to a name. Also where a path
// really leads once symbolic links are followed.
#pragma once

#include <QString>

namespace platform {

inline QString joinPath(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

// The real path of an existing file or folder (every link resolved); empty when it is missing.
QString realPathOf(const QString &path);

// The real path of the file that writing to path creates or replaces: the deepest existing
// folder on the way resolved, and a final symbolic link followed even where it points to a
// missing file. Empty when the links go round more often than the system allows.
QString realWritePath(const QString &path);

// A name that stays one entry of the folder it is joined to, and that the folder's listing
// shows: not empty, no "/" or "\\", no control character, no leading dot (a hidden entry, and
// so neither "." nor ".."), and valid Unicode (no unpaired surrogate). Project names and
// language names follow it.
bool isSafeName(const QString &name);

// Whether realPath lies below realFolder (both real paths); the folder itself is not inside.
bool isInside(const QString &realPath, const QString &realFolder);

} // namespace platform
