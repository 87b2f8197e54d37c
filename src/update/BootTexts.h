// The texts of the Update Device dialog, by text-table index; veltrano-cli prints the same
// verdicts.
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
};

// The device's document code, after the address prompt; never translated.
inline constexpr char16_t DeviceCodeSuffix[] = u" DV40213";

} // namespace boottcp
