#include "cli/ProjectFolder.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cli {

UComon projectState(const QString &projectDir, const app::DataFolders &folders)
{
    if (!QFileInfo(projectDir).isDir())
        throw platform::Error(
            QStringLiteral("\"%1\" is not a project folder: no such folder").arg(QDir::toNativeSeparators(projectDir)));
    UComon state {folders};
    state.ProjectDir = QDir::cleanPath(projectDir);
    state.ProjectName = QFileInfo(state.ProjectDir).fileName();
    state.Set_Files();
    return state;
}

app::DataFolders toolFolders()
{
    return app::chooseDataFolders(QCoreApplication::applicationDirPath());
}

} // namespace cli
