// A project folder named on the command line, seen as the configurator sees its active
// project: the tools find its documents and its image exactly where the configurator does.
#pragma once

#include "app/DataFolders.h"
#include "app/UComon.h"

#include <QString>
#include <QTextStream>

namespace cli {

// folders are where the configurator's own files are (MASTER, the update tool); the tools
// that need only the project leave them empty. Throws platform::Error when the project folder
// does not exist.
UComon projectState(const QString &projectDir, const app::DataFolders &folders = {});

// The folder a PROJECT operand names: the path when something exists there, else the project of
// that name in the data folder's PROJECTS, else the text as given (which projectState then
// refuses). When a path wins over a project of the same name, err gets a note saying so.
QString projectFolder(const QString &operand, const char *command, QTextStream &err);

// The configurator's folders as veltrano-cli finds them: the choice the configurator makes,
// made for the folder of veltrano-cli, which lies beside it.
app::DataFolders toolFolders();

} // namespace cli
