// The widget-free steps of the configurator's start-up and of saving its settings; the main
// window runs them in its creation handler, interleaved with its own.
#pragma once

#include <QString>

#include <optional>

struct UComon;

namespace app {

// DataDir (with its missing parents), then MASTER, PROJECTS and LANGUAGE in it, one level each,
// in this order. Returns the first folder that cannot be created or written, with the system's
// reason, for the one report of it; the folders after it are still tried.
std::optional<QString> createFolders(const UComon &state);

// ProjectName, LastIpAddress, LanguageName and the four preferences from the settings file,
// each with its default; the file never stops the start-up.
void readSettings(UComon &state);

// The title and product texts, which are never translated.
void setProductTexts(UComon &state);

// ProjectDir from the stored ProjectName when that names an existing folder under PROJECTS,
// otherwise no project is active. ProjectName keeps the stored name either way, so it is
// written back on exit and the project returns once its folder does.
void restoreProject(UComon &state);

// Writes the settings file from the state; throws platform::FileError.
void saveSettings(const UComon &state);

// The update-check timer runs only while internet use and the update check are both allowed.
bool updateTimerWanted(const UComon &state);

} // namespace app
