/*
 * Picks the device whose reply came from the given host and builds the visible line and its tool
 * tip. The error and the notes go into the tool tip whether or not that device was found.
 */
#include "update/IdentityLine.h"

#include "lang/ULanguage.h"
#include "lang/texts/BootTexts.h"

#include <algorithm>

namespace boottcp {

IdentityText identityText(const TextTable &texts, const DiscoveryResult &result, platform::Ipv4Address host)
{
    IdentityText line;
    QStringList details;
    const auto &devices = result.devices;
    const auto it
        = std::find_if(devices.begin(), devices.end(), [host](const FoundDevice &d) { return d.address == host; });
    if (it != devices.end()) {
        const Identity &id = it->identity;
        line.text = id.productName + u'\n' + texts.text(TxtSerialNumberIs) + id.serialHex();
        details << QStringLiteral("%1: vendor %2, device type %3, product code %4, revision %5, state %6")
                       .arg(platform::ipv4Text(it->address), QString::number(id.vendorId),
                           QString::number(id.deviceType), QString::number(id.productCode), id.revision(),
                           QString::number(id.state));
    } else {
        line.text = texts.text(TxtNoEnipAnswer);
    }
    // An empty error would add a blank line to the joined text; with no device and two notes, the
    // details are just those two lines.
    if (!result.error.isEmpty())
        details << result.error;
    details << result.notes;
    line.details = details.join(u'\n');
    return line;
}

} // namespace boottcp
