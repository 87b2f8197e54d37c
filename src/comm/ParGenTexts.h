// The texts of the Set Communication dialog and of its validation, by text-table index.
#pragma once

namespace pargen {

enum Text {
    TxtTitle = 400,
    TxtSubtitle = 401,
    TxtOk = 402,
    TxtCancel = 403,
    TxtEtherNetIpGroup = 404,
    TxtIpAddress = 405,
    TxtSubnetMask = 406,
    TxtGateway = 407,
    TxtPort = 408,
    TxtBytesIn = 409,
    TxtBytesOut = 410,
    TxtCollapse = 443,
    TxtExpand = 444,
    TxtIpAddress1Range = 445, // to 448 for octets 2 to 4
    TxtSubnetMask1Range = 449, // to 452
    TxtGateway1Range = 453, // to 456
    TxtPortValue = 457,
    TxtExitWithoutSaving = 474,
    TxtDmxGroup = 519,
    TxtDirection = 520,
    TxtDirectionIn = 521,
    TxtDirectionOut = 522,
    TxtChannelCount = 523,
    TxtChannelCountRange = 524,
    TxtStartChannel = 534,
    TxtStartChannelRange = 535,
    TxtLastChannelRange = 536,
};

} // namespace pargen
