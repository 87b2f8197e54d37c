// Paths are a folder (without a trailing separator) joined to a name.
#pragma once

#include <QString>

namespace platform {

inline QString joinPath(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

} // namespace platform
