// The texts of the Create New Configuration dialog and of the refusals of a new name.
// Each text's index and its English default, side by side; the default text table is made
// of these tables (lang/DefaultTexts.cpp), and a language file replaces them by index.
#pragma once

#include "lang/texts/DefaultText.h"

namespace newproject {

enum Text {
    TxtTitle = 100,
    TxtSubtitle = 101,
    TxtNameLabel = 102,
    TxtOkCaption = 103,
    TxtCancelCaption = 104,
    // The refusals of a new project's name (app/ProjectStore.h).
    TxtNameCannotBeCreated = 105,
    TxtNameExists = 106,
    TxtNameEmpty = 107,
    TxtNameHint = 108,
    TxtOkHint = 109,
    TxtCancelHint = 110,
};

inline constexpr lang::DefaultText EnglishTexts[] = {
    {TxtTitle, u"Create New Configuration"},
    {TxtSubtitle, u"Create New Configuration"},
    {TxtNameLabel, u"Name of the new Configuration"},
    {TxtOkCaption, u"OK"},
    {TxtCancelCaption, u"Cancel"},
    {TxtNameCannotBeCreated, u"Error! Name project is not valid"},
    {TxtNameExists, u"Error! Name project is not valid because directory already exists"},
    {TxtNameEmpty, u"Error! Name Project is not valid"},
    {TxtNameHint, u"Insert here the name of new configuration"},
    {TxtOkHint, u"Confirm the Name of new Configuration"},
    {TxtCancelHint, u"Cancel the New Configuration"},
};

} // namespace newproject
