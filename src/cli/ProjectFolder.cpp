#include "cli/ProjectFolder.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace cli {

UComon projectState(const QString &projectDir, const QString &exeDir)
{
    if (!QFileInfo(projectDir).isDir())
        throw platform::Error(
            QStringLiteral("\"%1\" is not a project folder: no such folder").arg(QDir::toNativeSeparators(projectDir)));
    UComon state{exeDir};
    state.ProjectDir = QDir::cleanPath(projectDir);
    state.ProjectName = QFileInfo(state.ProjectDir).fileName();
    state.Set_Files();
    return state;
}

} // namespace cli
