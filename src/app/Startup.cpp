#include "app/Startup.h"

#include "platform/Paths.h"
#include "app/Product.h"
#include "app/ProjectStore.h"
#include "app/Settings.h"
#include "app/UComon.h"

#include <QDir>
#include <QFileInfo>

namespace app
{

void createFolders(const UComon &state)
{
    for (const QString &folder : { state.MasterDir, state.ProjectsDir, state.LanguageDir })
        QDir().mkdir(folder);
}

void readSettings(UComon &state)
{
    state.ProjectName.clear();
    settings::applyToState(settings::read(state.settingsPath()), state);
}

void setProductTexts(UComon &state)
{
    state.AppTitle = product::AppTitle;
    state.SoftwareCode = product::SoftwareCode;
    state.SoftwareDescription = product::SoftwareDescription;
}

void restoreProject(UComon &state)
{
    state.ProjectDir.clear();
    if (!platform::isSafeName(state.ProjectName))
        return;
    const QString folder = platform::joinPath(state.ProjectsDir, state.ProjectName);
    if (QFileInfo(folder).isDir())
        state.ProjectDir = folder;
}

void saveSettings(const UComon &state)
{
    settings::write(state.settingsPath(), settings::fromState(state), state.ExeDir);
}

bool updateTimerWanted(const UComon &state)
{
    return state.EnableInternet && state.EnableUpdateCheck;
}

} // namespace app
