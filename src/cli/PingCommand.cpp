// veltrano-cli ping: the Update Device dialog's ping procedure and verdict, for scripts; with
// --identify also the identity line the dialog shows under the verdict.
#include "cli/Command.h"
#include "cli/DeviceText.h"
#include "lang/ULanguage.h"
#include "lang/texts/BootTexts.h"
#include "update/Discovery.h"
#include "update/IpAddress.h"
#include "update/PingProcedure.h"

namespace cli {
namespace {

extern const Command Ping;

// The identity of the device that answered at host, as the dialog asks for it.
void printIdentity(const QString &host, const TextTable &texts, Streams io)
{
    const std::optional<platform::Ipv4Address> address = platform::parseIpv4(host);
    if (!address) {
        io.out << texts.text(boottcp::TxtNoEnipAnswer) << '\n';
        printError(io.err, Ping.name,
            QStringLiteral("\"%1\" is not an IPv4 address, so it was not asked for its EtherNet/IP identity")
                .arg(host));
        return;
    }
    boottcp::DiscoveryQuery query;
    query.hosts = {*address};
    const boottcp::DiscoveryResult result = boottcp::discoverAndWait(query);
    const auto it = std::find_if(result.devices.begin(), result.devices.end(),
        [&](const boottcp::FoundDevice &d) { return d.address == *address; });
    io.out << (it != result.devices.end() ? deviceLine(*it) : texts.text(boottcp::TxtNoEnipAnswer)) << '\n';
    printProblems(result, "ping", io.err);
}

int run(const QStringList &args, Streams io)
{
    QStringList addresses;
    bool identify = false;
    for (const Argument &a : splitOptions(args)) {
        if (a.option && a.text == u"--identify")
            identify = true;
        else if (a.option)
            return usageError(Ping, QStringLiteral("unknown option \"%1\"").arg(a.text), io.err);
        else
            addresses << a.text;
    }
    if (addresses.isEmpty())
        return usageError(Ping, QStringLiteral("the address is missing"), io.err);
    if (addresses.size() > 1)
        return usageError(Ping, QStringLiteral("one address only"), io.err);

    const TextTable texts; // the English defaults
    const boottcp::IpParts address = boottcp::Valid_IP(addresses.first());
    if (!address.valid) {
        io.out << texts.text(boottcp::TxtCheckAddress) << '\n';
        printError(io.err, Ping.name, QStringLiteral("\"%1\" is not an IPv4 address").arg(addresses.first()));
        return 2;
    }
    const QString host = boottcp::joinOctets(address.parts);
    const boottcp::PingResult result = boottcp::Ping_Device(host);
    io.out << texts.text(boottcp::verdictText(result.verdict)) << '\n';
    switch (result.verdict) {
    case boottcp::PingVerdict::Found:
        // Information only: the verdict and the exit status stay those of the ping.
        if (identify)
            printIdentity(host, texts, io);
        return 0;
    case boottcp::PingVerdict::NotFound:
        return 1;
    case boottcp::PingVerdict::Error:
        break;
    }
    printError(io.err, Ping.name, result.error);
    return 2;
}

const Command Ping {
    "ping",
    "ADDRESS [--identify]",
    "look for a converter by ICMP echo, as the Update Device dialog does",
    "Sends ICMP echo requests to the IPv4 address ADDRESS (four numbers from 0 to 255 joined\n"
    "by dots, blanks around them allowed), one at a time, each waiting 400 ms for its reply,\n"
    "until the converter has answered twice or 10 seconds have passed, exactly as the Ping\n"
    "button of the Update Device dialog does. Prints the dialog's verdict: \"Device Found!\",\n"
    "\"Device Not Found!\" or \"Error!!! Check the Ip Address\" (with the reason on standard\n"
    "error).\n"
    "\n"
    "With --identify, a device that was found is then asked for its EtherNet/IP identity\n"
    "(ListIdentity on UDP port 44818, at most 2 s), as the dialog does, and the next line shows\n"
    "it as veltrano-cli discover does, or \"no EtherNet/IP answer\": then the device that\n"
    "answered the ping may not be a converter. The exit status is the ping's all the same.\n"
    "\n"
    "Any user can ping: the tool uses the ICMP datagram socket where net.ipv4.ping_group_range\n"
    "admits the user, else a raw socket (root or cap_net_raw), else the system's ping program.\n"
    "\n"
    "Exit status: 0 found; 1 not found; 2 an error (an address that is not one, no way to send\n"
    "echo requests) or wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli ping 192.168.2.205\n"
    "  veltrano-cli ping 192.168.2.205 --identify",
    run,
};

const Registration registration(Ping);

} // namespace
} // namespace cli
