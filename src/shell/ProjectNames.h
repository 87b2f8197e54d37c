// Which names may stand for a project folder: a project never lands outside PROJECTS.
#pragma once

#include <QString>

namespace shell
{

// False for a name that holds a path separator ("/" or "\") or a control character, and
// for "." and "..". An empty name is left to the caller (it means "no project").
bool isAllowedProjectName(const QString &name);

} // namespace shell
