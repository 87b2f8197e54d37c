// The texts of the Open Configuration dialog.
// Each text's index and its English default, side by side; the default text table is made
// of these tables (lang/DefaultTexts.cpp), and a language file replaces them by index.
#pragma once

#include "lang/texts/DefaultText.h"

namespace openconf {

enum Text {
    TxtTitle = 200,
    TxtSubtitle = 201,
    TxtListLabel = 202,
    TxtOkCaption = 203,
    TxtCancelCaption = 204,
    TxtListHint = 205,
    TxtOkHint = 206,
    TxtCancelHint = 207,
};

inline constexpr lang::DefaultText EnglishTexts[] = {
    {TxtTitle, u"Open Configuration"},
    {TxtSubtitle, u"Open an Existing Configuration"},
    {TxtListLabel, u"List of Avaliable Configurations"},
    {TxtOkCaption, u"OK"},
    {TxtCancelCaption, u"Cancel"},
    {TxtListHint, u"Select from this list the configuration to open"},
    {TxtOkHint, u"Open the Selected Configuration"},
    {TxtCancelHint, u"Cancel open of Configuration"},
};

} // namespace openconf
