/*
 * Turns the text of a PROJECT operand into a folder and that folder into a UComon. projectFolder()
 * only chooses a path and may return one that does not exist; projectState() is the step that
 * refuses it.
 */
#include "cli/ProjectFolder.h"

#include "cli/Command.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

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
    // Cleaning removes a trailing slash, without which "Stage1/" would give an empty project name.
    state.ProjectDir = QDir::cleanPath(projectDir);
    state.ProjectName = QFileInfo(state.ProjectDir).fileName();
    // Comes after the folder and name are set.
    state.Set_Files();
    return state;
}

QString projectFolder(const QString &operand, const char *command, QTextStream &err)
{
    const QString dataDir = toolFolders().dataDir;
    const QString byName = platform::joinPath(platform::joinPath(dataDir, QStringLiteral("PROJECTS")), operand);
    const bool isName = !dataDir.isEmpty() && platform::isSafeName(operand) && QFileInfo(byName).isDir();
    // exists() follows links, so a dangling link needs the second test to count as something here.
    if (QFileInfo::exists(operand) || QFileInfo(operand).isSymLink()) {
        if (isName && QFileInfo(operand).absoluteFilePath() != QFileInfo(byName).absoluteFilePath())
            printError(err, command,
                QStringLiteral("note: \"%1\" is the folder here, not the project of that name in \"%2\"")
                    .arg(QDir::toNativeSeparators(operand), QDir::toNativeSeparators(QFileInfo(byName).path())));
        return operand;
    }
    return isName ? byName : operand;
}

app::DataFolders toolFolders()
{
    return app::chooseDataFolders(QCoreApplication::applicationDirPath());
}

} // namespace cli
