// The texts of the main window.
// Each text's index and its English default, side by side; the default text table is made
// of these tables (lang/DefaultTexts.cpp), and a language file replaces them by index.
#pragma once

#include "lang/texts/DefaultText.h"

namespace mainwindow {

enum Text {
    TxtBegin = 0,
    TxtStep1 = 1,
    TxtStep2 = 2,
    TxtStep3 = 3,
    TxtStep4 = 4,
    TxtNoProject = 9,
    TxtNoProjectHelp = 10,
    TxtProjectOpened = 11,
    TxtInfoHint = 12,
    TxtOptionsHint = 13,
    TxtCloseHint = 14,
    TxtNew = 15,
    TxtOpen = 16,
    TxtUpdateDevice = 17,
    TxtProjectNotValid = 18,
    TxtNewVersion = 19,
    TxtSetCommunication = 20,
    TxtDmxDefault = 28,
    TxtNewHint = 30,
    TxtOpenHint = 31,
    TxtSetCommunicationHint = 32,
    TxtUpdateDeviceHint = 33,
    TxtDmxDefaultHint = 43,
    // The titles of every confirmation and error box.
    TxtConfirmTitle = 50,
    TxtErrorTitle = 51,
};

inline constexpr lang::DefaultText EnglishTexts[] = {
    {TxtBegin, u"Begin"},
    {TxtStep1, u"Step 1"},
    {TxtStep2, u"Step 2"},
    {TxtStep3, u"Step 3"},
    {TxtStep4, u"Step 4"},
    {TxtNoProject, u"None Configuration Opened "},
    {TxtNoProjectHelp, u"Use Step1 to open or create new configuration"},
    {TxtProjectOpened, u"Opened Configuration of the Converter : "},
    {TxtInfoHint, u"Information"},
    {TxtOptionsHint, u"Options"},
    {TxtCloseHint, u"Close Configurator"},
    {TxtNew, u"New Configuration"},
    {TxtOpen, u"Open Configuration"},
    {TxtUpdateDevice, u"Update Device"},
    {TxtProjectNotValid, u"Error! Project not Valid"},
    {TxtNewVersion, u"New Version Available. Click Here for more Details"},
    {TxtSetCommunication, u"Set Communication"},
    {TxtDmxDefault, u"DMX Default Value"},
    {TxtNewHint, u"Create a new configuration for the device"},
    {TxtOpenHint, u"Open an exists configuration"},
    {TxtSetCommunicationHint, u"Set the main parameters of Protocols"},
    {TxtUpdateDeviceHint, u"Update the actual Firmware and/or Configuration in the device"},
    {TxtDmxDefaultHint, u"Set the default values for the DMX Protocol"},
    {TxtConfirmTitle, u"Confirm"},
    {TxtErrorTitle, u"Error"},
};

} // namespace mainwindow
