// The languages offered by the Software Options dialog: which files of LANGUAGE count, their
// order, and how they fall into pages of six.
#pragma once

#include <QString>
#include <QStringList>

namespace options {

inline constexpr int LanguagesPerPage = 6;

// The file names ("Italiano.lng") of the language files in languageDir, sorted ignoring case.
// Only regular files (or links to them) named "*.lng" count, and only while some write
// permission bit (owner, group or other) is set: a read-only file is left out whoever looks,
// root included. Directories, devices, pipes and sockets are left out, and so are files whose
// language name the loader refuses (platform::isSafeName: a hidden file, for one). A missing
// folder gives an empty list.
QStringList listLanguageFiles(const QString &languageDir);
// The same over several folders, the first overriding the later ones by name: a file name
// that an earlier folder holds in any form (listed or not) is not taken from a later one.
QStringList listLanguageFiles(const QStringList &languageDirs);

// "Italiano.lng" gives "Italiano": the file name less its last four characters.
QString languageNameOf(const QString &fileName);

// What page `page` (counted from 1) of `languages` entries shows.
struct LanguagePage
{
    int pageCount = 0; // (languages + 5) / 6; 0 for an empty list
    int first = 0; // list position of the page's first entry
    int entries = 0; // 0 to 6
    bool previousShown = false;
    bool nextShown = false;
};
LanguagePage languagePage(int languages, int page);

// The page after a press of Next or Previous; the page stays where there is none to go to.
int nextPage(int languages, int page);
int previousPage(int page);

} // namespace options
