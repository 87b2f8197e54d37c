// veltrano-cli discover: the EtherNet/IP devices that answer ListIdentity, on the local
// networks or at given addresses, as the Update Device dialog's Find lists them.
#include "cli/Command.h"
#include "cli/DeviceText.h"
#include "update/Discovery.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <optional>

namespace cli {
namespace {

// Declared ahead because run prints its messages under Discover.name, while the definition below
// needs run.
extern const Command Discover;

// The option text for --wait below repeats this limit as a number; change both together. A limit
// above 999999 would also need more digits in decimal.
constexpr int LongestWaitMs = 60000;

// A decimal number from low to high, digits only.
std::optional<int> decimal(const QString &text, int low, int high)
{
    // Signs, blanks and digits of other scripts are refused, some of which toInt alone would
    // accept. Six characters at most keep the value at 999999 or less, so toInt cannot overflow;
    // "000080" still passes as 80.
    if (text.isEmpty() || text.size() > 6
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int value = text.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Checks every option before anything is sent, so wrong use ends the command with no request on
// the network.
int run(const Invocation &call, Streams io)
{
    boottcp::DiscoveryQuery query;
    for (const QString &address : call.allValues("address")) {
        const std::optional<platform::Ipv4Address> host = platform::parseIpv4(address);
        if (!host)
            return call.usageError(QStringLiteral("\"%1\" is not an IPv4 address").arg(address), io.err);
        query.hosts.append(*host);
    }
    // Without the option the query keeps its own default, as with --wait.
    if (call.isSet("port")) {
        const std::optional<int> value = decimal(call.value("port"), 1, 65535);
        if (!value)
            return call.usageError(QStringLiteral("--port needs a port number from 1 to 65535"), io.err);
        // decimal has limited the value to 65535, so the cast loses nothing.
        query.port = std::uint16_t(*value);
    }
    if (call.isSet("wait")) {
        const std::optional<int> value = decimal(call.value("wait"), 1, LongestWaitMs);
        if (!value)
            return call.usageError(QStringLiteral("--wait needs milliseconds from 1 to %1").arg(LongestWaitMs), io.err);
        query.waitMs = *value;
    }

    const boottcp::DiscoveryResult result = boottcp::discoverAndWait(query);
    // Printed before the devices and whether or not there are any, since some may have answered
    // although part of the query went wrong.
    printProblems(result, Discover.name, io.err);
    // With no device the JSON form is still a valid document, an empty list, so a script can parse
    // the output of a search that found nothing.
    if (call.isSet("json")) {
        QJsonArray devices;
        for (const boottcp::FoundDevice &d : result.devices)
            devices.append(deviceJson(d));
        io.out << QJsonDocument(devices).toJson(QJsonDocument::Indented);
    } else {
        for (const boottcp::FoundDevice &d : result.devices)
            io.out << deviceLine(d) << '\n';
    }
    // The order matters: one answer is success even if an error was recorded too, an error without
    // answers is a failure, and a search that ran and got no answer is the negative result.
    if (!result.devices.isEmpty())
        return Success;
    if (!result.error.isEmpty())
        return Failure; // nothing could be asked; the reason is printed above
    printError(io.err, Discover.name,
        QStringLiteral("no EtherNet/IP device answered (asked %1)").arg(result.askedWhere.join(QStringLiteral(", "))));
    return Negative;
}

// The text "no device answered" is what printHelp puts after status 1 and exitStatuses after the
// command's name.
const Command Discover {
    "discover",
    "list the EtherNet/IP devices that answer, as the Update Device dialog's Find does",
    "Sends the EtherNet/IP request ListIdentity and lists the devices that answer it, one line each: the address, "
    "the product name, the vendor ID, the device type, the product code, the revision, the serial number in "
    "hexadecimal and the state.\n"
    "\n"
    "Without --address the request goes to the directed broadcast address of every IPv4 network interface that is "
    "up, and answers are collected for the whole wait (devices delay their answer to a broadcast). With one or "
    "more --address only those hosts are asked, and the command ends as soon as each has answered or reported the "
    "port closed.\n"
    "\n"
    "Replies that are malformed or meant for another request are dropped; a refused broadcast, a closed port or a "
    "dropped reply is named on standard error. Answers are awaited on the asked port where it is free (some "
    "devices answer to it rather than to the request's source port), otherwise on a free port, which is said too.",
    {
        {"address", "ADDRESS", "ask only this IPv4 address; may be given more than once"},
        {"port", "PORT", "the UDP port asked, 44818 by default (the EtherNet/IP port)"},
        {"wait", "MS", "the longest wait for answers, 2000 ms by default, at most 60000"},
        {"json", nullptr,
            "print a JSON list of objects with the keys address, product_name, vendor_id, device_type, "
            "product_code, revision, serial_number and state"},
    },
    {},
    {
        {"discover", "list the devices on the local networks"},
        {"discover --address 192.168.2.205 --json", "ask one address, for a script"},
    },
    "no device answered",
    run,
};

const Registration registration(Discover);

} // namespace
} // namespace cli
