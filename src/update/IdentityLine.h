// The identity line of the Update Device dialog: what a device that answered the ping said
// about itself over EtherNet/IP.
#pragma once

#include "update/Discovery.h"

#include <QString>

class TextTable;

namespace boottcp {

struct IdentityText
{
    QString text; // the product name and the serial number, or that nothing answered
    QString details; // the identity in full, the error and the notes: the line's tool tip
};

// The line for the device at host among what the question to it found.
IdentityText identityText(const TextTable &texts, const DiscoveryResult &result, platform::Ipv4Address host);

} // namespace boottcp
