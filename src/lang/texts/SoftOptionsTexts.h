// The texts of the Software Options dialog and of its version check.
// Each text's index and its English default, side by side; the default text table is made
// of these tables (lang/DefaultTexts.cpp), and a language file replaces them by index.
#pragma once

#include "lang/texts/DefaultText.h"

namespace softoptions {

enum Text {
    TxtTitle = 300,
    TxtSubtitle = 301,
    TxtLanguageTab = 302,
    TxtConnectionTab = 303,
    TxtSelectedLanguage = 304,
    TxtPage = 305,
    TxtPageOf = 306,
    TxtPrevious = 307,
    TxtNext = 308,
    TxtEnableInternet = 309,
    TxtUpdateCheck = 310,
    TxtCheckUpdate = 311,
    TxtOk = 312,
    TxtCancel = 313,
    TxtNewVersion = 314,
    TxtNoUpdate = 315,
    TxtChangeFrom = 316,
    TxtChangeTo = 317,
    TxtChangeEnd = 318,
    TxtSettingsTab = 321,
    TxtJumpTable = 322,
    TxtAutoSize = 323,
};

inline constexpr lang::DefaultText EnglishTexts[] = {
    {TxtTitle, u"Software Options"},
    {TxtSubtitle, u"Software Options"},
    {TxtLanguageTab, u"Language"},
    {TxtConnectionTab, u"Connection Options"},
    {TxtSelectedLanguage, u"Selected Language : "},
    {TxtPage, u"Page "},
    {TxtPageOf, u" / "},
    {TxtPrevious, u"Previous"},
    {TxtNext, u"Next"},
    {TxtEnableInternet, u"Enable Internet Connection"},
    {TxtUpdateCheck, u"Check Software Update at Start of Program"},
    {TxtCheckUpdate, u"Check Available Update"},
    {TxtOk, u"OK"},
    {TxtCancel, u"Cancel"},
    {TxtNewVersion, u"New Version Available. Click Here for more Details"},
    {TxtNoUpdate, u"No Update Available"},
    {TxtChangeFrom, u"Do you want to change the Language from "},
    {TxtChangeTo, u" to "},
    {TxtChangeEnd, u"?"},
    {TxtSettingsTab, u"Software Settings"},
    {TxtJumpTable, u"Jump into next field in the tables by pressing the Enter Key"},
    {TxtAutoSize, u"Enable Auto Size of Table Columns by Double Click"},
};

} // namespace softoptions
