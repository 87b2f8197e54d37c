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

extern const Command Discover;

constexpr int LongestWaitMs = 60000;

// A decimal number from low to high, digits only.
std::optional<int> decimal(const QString &text, int low, int high)
{
    if (text.isEmpty() || text.size() > 6
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int value = text.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

int run(const QStringList &args, Streams io)
{
    boottcp::DiscoveryQuery query;
    bool json = false;
    const QList<Argument> split = splitOptions(args);
    for (qsizetype i = 0; i < split.size(); ++i) {
        const QString &a = split[i].text;
        // "--name value" or "--name=value"; nothing when a is not that option.
        auto valueOf = [&](QStringView name) -> std::optional<QString> {
            if (!split[i].option)
                return std::nullopt;
            if (a == name)
                return ++i < split.size() ? split[i].text : QString();
            if (a.startsWith(name) && a.size() > name.size() && a[name.size()] == u'=')
                return a.mid(name.size() + 1);
            return std::nullopt;
        };
        if (const std::optional<QString> address = valueOf(u"--address")) {
            if (address->isEmpty())
                return usageError(Discover, QStringLiteral("--address needs an IPv4 address"), io.err);
            const std::optional<platform::Ipv4Address> host = platform::parseIpv4(*address);
            if (!host)
                return usageError(Discover, QStringLiteral("\"%1\" is not an IPv4 address").arg(*address), io.err);
            query.hosts.append(*host);
        } else if (const std::optional<QString> port = valueOf(u"--port")) {
            const std::optional<int> value = decimal(*port, 1, 65535);
            if (!value)
                return usageError(Discover, QStringLiteral("--port needs a port number from 1 to 65535"), io.err);
            query.port = std::uint16_t(*value);
        } else if (const std::optional<QString> wait = valueOf(u"--wait")) {
            const std::optional<int> value = decimal(*wait, 1, LongestWaitMs);
            if (!value)
                return usageError(
                    Discover, QStringLiteral("--wait needs milliseconds from 1 to %1").arg(LongestWaitMs), io.err);
            query.waitMs = *value;
        } else if (split[i].option && a == u"--json") {
            json = true;
        } else if (split[i].option) {
            return usageError(Discover, QStringLiteral("unknown option \"%1\"").arg(a), io.err);
        } else {
            return usageError(Discover, QStringLiteral("\"%1\": addresses are given with --address").arg(a), io.err);
        }
    }

    const boottcp::DiscoveryResult result = boottcp::discoverAndWait(query);
    printProblems(result, Discover.name, io.err);
    if (json) {
        QJsonArray devices;
        for (const boottcp::FoundDevice &d : result.devices)
            devices.append(deviceJson(d));
        io.out << QJsonDocument(devices).toJson(QJsonDocument::Indented);
    } else {
        for (const boottcp::FoundDevice &d : result.devices)
            io.out << deviceLine(d) << '\n';
    }
    if (result.devices.isEmpty()) {
        if (result.error.isEmpty())
            printError(io.err, Discover.name,
                QStringLiteral("no EtherNet/IP device answered (asked %1)")
                    .arg(result.askedWhere.join(QStringLiteral(", "))));
        return 1;
    }
    return 0;
}

const Command Discover {
    "discover",
    "[--address A]... [--port P] [--wait MS] [--json]",
    "list the EtherNet/IP devices that answer, as the Update Device dialog's Find does",
    "Sends the EtherNet/IP request ListIdentity and lists the devices that answer it, one line\n"
    "each: the address, the product name, the vendor ID, the device type, the product code, the\n"
    "revision, the serial number in hexadecimal and the state.\n"
    "\n"
    "Without --address the request goes to the directed broadcast address of every IPv4\n"
    "network interface that is up, and answers are collected for the whole wait (devices delay\n"
    "their answer to a broadcast). With one or more --address A (four numbers from 0 to 255\n"
    "joined by dots) only those hosts are asked, and the command ends as soon as each has\n"
    "answered or reported the port closed.\n"
    "\n"
    "  --port P   the UDP port asked, 44818 by default (the EtherNet/IP port)\n"
    "  --wait MS  the longest wait for answers, 2000 ms by default, at most 60000\n"
    "  --json     a JSON list of objects with the keys address, product_name, vendor_id,\n"
    "             device_type, product_code, revision, serial_number and state\n"
    "\n"
    "Replies that are malformed or meant for another request are dropped; a refused broadcast,\n"
    "a closed port or a dropped reply is named on standard error. Answers are awaited on the\n"
    "asked port where it is free (some devices answer to it rather than to the request's source\n"
    "port), otherwise on a free port, which is said too.\n"
    "\n"
    "Exit status: 0 when one or more devices answered; 1 when none did, or nothing could be\n"
    "asked (no interface up, every send refused); 2 on wrong use (an address that is not IPv4).\n"
    "\n"
    "Examples:\n"
    "  veltrano-cli discover\n"
    "  veltrano-cli discover --address 192.168.2.205 --json",
    run,
};

const Registration registration(Discover);

} // namespace
} // namespace cli
