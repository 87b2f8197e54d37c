// The texts of the Update Device dialog and its device chooser, by text-table index;
// veltrano-cli prints the same verdicts.
#pragma once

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

// The device's document code, after the address prompt; never translated.
inline constexpr char16_t DeviceCodeSuffix[] = u" DV40213";

} // namespace boottcp
