// A project folder named on the command line, seen as the configurator sees its active
// project: the tools find its documents and its image exactly where the configurator does.
#pragma once

#include "app/UComon.h"

#include <QString>

namespace cli {

// Throws platform::Error when the folder does not exist.
UComon projectState(const QString &projectDir);

} // namespace cli
