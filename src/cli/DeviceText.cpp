/*
 * Renders discovered devices as a text line or a JSON object, and prints what went wrong in a
 * discovery. Both forms take address, revision and serial number from the same helpers, so these
 * read alike in either.
 */
#include "cli/DeviceText.h"
#include "cli/Command.h"

namespace cli {

QString deviceLine(const boottcp::FoundDevice &device)
{
    const boottcp::Identity &id = device.identity;
    QString name = id.productName;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash added
    // for a quote would be doubled too. A"B becomes A\"B.
    name.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("%1  \"%2\"  vendor %3, device type %4, product code %5, revision %6, serial number %7, "
                          "state %8")
        // One pass: a name holding "%3" is never taken for a place-holder.
        .arg(platform::ipv4Text(device.address), name, QString::number(id.vendorId), QString::number(id.deviceType),
            QString::number(id.productCode), id.revision(), id.serialHex(), QString::number(id.state));
}

// The product name goes in unescaped, because the JSON writer does its own escaping.
QJsonObject deviceJson(const boottcp::FoundDevice &device)
{
    const boottcp::Identity &id = device.identity;
    return QJsonObject {
        {QStringLiteral("address"), platform::ipv4Text(device.address)},
        {QStringLiteral("product_name"), id.productName},
        {QStringLiteral("vendor_id"), id.vendorId},
        {QStringLiteral("device_type"), id.deviceType},
        {QStringLiteral("product_code"), id.productCode},
        {QStringLiteral("revision"), id.revision()},
        {QStringLiteral("serial_number"), id.serialHex()},
        {QStringLiteral("state"), id.state},
    };
}

void printProblems(const boottcp::DiscoveryResult &result, const char *command, QTextStream &err)
{
    // The error comes before the notes, and an empty one adds no line, so a result with neither
    // prints nothing.
    QStringList lines;
    if (!result.error.isEmpty())
        lines << result.error;
    lines << result.notes;
    for (const QString &line : lines)
        printError(err, command, line);
}

} // namespace cli
