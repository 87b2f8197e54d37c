// A project folder named on the command line, seen as the configurator sees its active
// project: the tools find its documents and its image exactly where the configurator does.
#pragma once

#include "app/UComon.h"

#include <QString>

namespace cli {

// exeDir is the folder of the configurator's own files (MASTER, the update tool); the tools
// that need only the project leave it empty. Throws platform::Error when the project folder
// does not exist.
UComon projectState(const QString &projectDir, const QString &exeDir = QString());

} // namespace cli
