// The texts of the Update Device dialog and its device chooser; veltrano-cli prints the same
// verdicts.
// Each text's index and its English default, side by side; the default text table is made
// of these tables (lang/DefaultTexts.cpp), and a language file replaces them by index.
#pragma once

#include "lang/texts/DefaultText.h"

namespace boottcp {

enum Text {
    TxtTitle = 1700,
    TxtInsertAddress = 1701, // followed directly by DeviceCodeSuffix
    TxtCheckConnection = 1702,
    TxtPing = 1703,
    TxtCancel = 1704,
    TxtNext = 1705,
    TxtOptions = 1706,
    TxtFirmware = 1707,
    TxtReadFirmware = 1708,
    TxtConfiguration = 1709,
    TxtReadConfiguration = 1710,
    TxtExecuteUpdate = 1711,
    TxtDeviceFound = 1712,
    TxtDeviceNotFound = 1713,
    TxtCheckAddress = 1714,
    TxtNotFoundInNetwork = 1715,
    // Finding converters by EtherNet/IP, and the identity of the one that answered the ping.
    TxtFind = 1716,
    TxtFindHint = 1717,
    TxtNoEnipAnswer = 1718,
    TxtAskingIdentity = 1719,
    TxtSerialNumberIs = 1720, // followed directly by the serial number in hexadecimal
    TxtChooserTitle = 1721,
    TxtSearching = 1722,
    TxtPickDevice = 1723,
    TxtNoDeviceAnswered = 1724,
    TxtSearchFailed = 1725,
    TxtColumnAddress = 1726,
    TxtColumnProductName = 1727,
    TxtColumnSerialNumber = 1728,
    TxtUseAddress = 1729,
    TxtSearchAgain = 1730,
    // Page 2's command line and the update tool's run, and the refusals around them.
    TxtCommandLineOf = 1731, // %1: the update tool's file name
    TxtWaitingForTool = 1732,
    TxtFileNotFound = 1733, // %1: the file
    TxtFirmwareNotFound = 1734, // %1: the firmware image
    TxtImageGone = 1735, // %1: the configuration image
    TxtNotAnAddress = 1736, // %1: the address as typed
    TxtToolStillRunning = 1737, // %1: the update tool's process id
};

inline constexpr lang::DefaultText EnglishTexts[] = {
    {TxtTitle, u"Update Firmware from Etherner (UDP)"},
    {TxtInsertAddress, u"Insert the IP Address of "},
    {TxtCheckConnection, u"Check the Connection the device"},
    {TxtPing, u"Ping"},
    {TxtCancel, u"Cancel"},
    {TxtNext, u"Next"},
    {TxtOptions, u"Update Device Options"},
    {TxtFirmware, u"Firmware"},
    {TxtReadFirmware, u"Read Firmware when finish"},
    {TxtConfiguration, u"Configuration"},
    {TxtReadConfiguration, u"Read Configuration when finish"},
    {TxtExecuteUpdate, u"Execute update firmware"},
    {TxtDeviceFound, u"Device Found!"},
    {TxtDeviceNotFound, u"Device Not Found!"},
    {TxtCheckAddress, u"Error!!! Check the Ip Address"},
    {TxtNotFoundInNetwork, u"Device not found in network"},
    {TxtFind, u"Find"},
    {TxtFindHint, u"List the EtherNet/IP devices that answer on the local networks"},
    {TxtNoEnipAnswer, u"no EtherNet/IP answer"},
    {TxtAskingIdentity, u"Asking for its EtherNet/IP identity\u2026"},
    {TxtSerialNumberIs, u"Serial number: "},
    {TxtChooserTitle, u"EtherNet/IP devices on the local networks"},
    {TxtSearching, u"Searching the local networks\u2026"},
    {TxtPickDevice, u"Pick the device to update:"},
    {TxtNoDeviceAnswered, u"No EtherNet/IP device answered."},
    {TxtSearchFailed, u"The search could not be made."},
    {TxtColumnAddress, u"Address"},
    {TxtColumnProductName, u"Product name"},
    {TxtColumnSerialNumber, u"Serial number"},
    {TxtUseAddress, u"Use Address"},
    {TxtSearchAgain, u"Search again"},
    {TxtCommandLineOf, u"Command line of %1:"},
    {TxtWaitingForTool, u"Waiting for the update tool to end\u2026"},
    {TxtFileNotFound, u"Not found: %1"},
    {TxtFirmwareNotFound, u"Not found: %1 (the tool is started all the same)"},
    {TxtImageGone,
        u"The configuration image \"%1\" no longer exists: its project folder was moved or deleted. Close this "
        u"window and press Update Device again to rebuild it."},
    {TxtNotAnAddress, u"\"%1\" is not an IPv4 address, so it was not asked for its EtherNet/IP identity."},
    {TxtToolStillRunning, u"The update tool (process %1) is still running."},
};

// The device's document code, after the address prompt; never translated.
inline constexpr char16_t DeviceCodeSuffix[] = u" DV40213";

} // namespace boottcp
