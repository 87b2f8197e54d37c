// Projects on disk: each is a folder under PROJECTS whose name is the project's name.
#pragma once

#include "lang/texts/NewProjectTexts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace projects {

// Refusals of a new project's name, as text-table indexes.
inline constexpr int NameCannotBeCreated = newproject::TxtNameCannotBeCreated;
inline constexpr int NameExists = newproject::TxtNameExists;
inline constexpr int NameEmpty = newproject::TxtNameEmpty;

// Whether two names are one project: equal ignoring letter case once both are in Unicode
// normal form C, so that "B\u00FChne" typed with a precomposed or a combining letter is one name.
bool sameProjectName(const QString &a, const QString &b);

// Creates the project folder name (exactly as typed) with its empty bin sub-folder.
// Returns the refusal's text index, or nothing when the project was created; path then
// holds its folder. Refusals, in order: empty name; a name that could not stay one listed
// folder inside PROJECTS (platform::isSafeName: a separator, a control character, a leading
// dot, invalid Unicode); a project of the same name (sameProjectName) exists; the folder
// cannot be created.
std::optional<int> createProject(const QString &projectsDir, const QString &name, QString *path);

// The project names: the folders directly under projectsDir, hidden ones left out, sorted
// by name ignoring letter case.
QStringList listProjects(const QString &projectsDir);

// The position of snc in list: an exact match first, else the first name equal to it
// ignoring letter case; -1 when there is none.
int Search_Open_Conf(const QStringList &list, const QString &snc);

// The active project's folder name: the part of projectDir after projectsDir and a
// separator; empty when no project is active.
QString projectNameOf(const QString &projectsDir, const QString &projectDir);

} // namespace projects
