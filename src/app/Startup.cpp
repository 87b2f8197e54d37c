/*
 * Carries the shared UComon state from the data folders and the settings file to the active
 * project, and writes the settings back. readSettings has to run before restoreProject, which
 * builds a folder path from the ProjectName it read, and before updateTimerWanted, which looks at
 * two of the preferences.
 */
#include "app/Startup.h"

#include "app/DataFolders.h"
#include "app/Product.h"
#include "app/ProjectStore.h"
#include "app/Settings.h"
#include "app/UComon.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace app {

std::optional<QString> createFolders(const UComon &state)
{
    std::optional<QString> first;
    for (const QString &folder : {state.DataDir, state.MasterDir, state.ProjectsDir, state.LanguageDir}) {
        std::optional<QString> problem = prepareFolder(folder);
        if (problem && !first)
            first = std::move(problem);
    }
    return first;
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
    // Cleared first, so that each early exit below leaves no project active. The document paths
    // are not touched here: UComon::Set_Files derives them from ProjectDir.
    state.ProjectDir.clear();
    if (!platform::isSafeName(state.ProjectName))
        return;
    const QString folder = platform::joinPath(state.ProjectsDir, state.ProjectName);
    // A plain file of that name does not count as a project.
    if (QFileInfo(folder).isDir())
        state.ProjectDir = folder;
}

void saveSettings(const UComon &state)
{
    settings::write(state.settingsPath(), settings::fromState(state), state.DataDir);
}

bool updateTimerWanted(const UComon &state)
{
    return state.EnableInternet && state.EnableUpdateCheck;
}

} // namespace app
