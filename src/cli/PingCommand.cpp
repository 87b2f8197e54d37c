// veltrano-cli ping: the Update Device dialog's ping procedure and verdict, for scripts.
#include "cli/Command.h"
#include "lang/ULanguage.h"
#include "update/BootTexts.h"
#include "update/IpAddress.h"
#include "update/PingProcedure.h"

namespace cli {
namespace {

extern const Command Ping;

int run(const QStringList &args, Streams io)
{
    if (args.isEmpty())
        return usageError(Ping, QStringLiteral("the address is missing"), io.err);
    if (args.size() > 1 || (args.first().startsWith(u'-') && args.first().size() > 1))
        return usageError(Ping, QStringLiteral("one address, and no options"), io.err);

    const TextTable texts; // the English defaults
    const boottcp::IpParts address = boottcp::Valid_IP(args.first());
    if (!address.valid) {
        io.out << texts.text(boottcp::TxtCheckAddress) << '\n';
        io.err << "veltrano-cli ping: \"" << args.first() << "\" is not an IPv4 address\n";
        return 2;
    }
    const boottcp::PingResult result = boottcp::Ping_Device(boottcp::joinOctets(address.parts));
    io.out << texts.text(boottcp::verdictText(result.verdict)) << '\n';
    switch (result.verdict) {
    case boottcp::PingVerdict::Found:
        return 0;
    case boottcp::PingVerdict::NotFound:
        return 1;
    case boottcp::PingVerdict::Error:
        break;
    }
    io.err << "veltrano-cli ping: " << result.error << '\n';
    return 2;
}

const Command Ping{
    "ping",
    "ADDRESS",
    "look for a converter by ICMP echo, as the Update Device dialog does",
    "Sends ICMP echo requests to the IPv4 address ADDRESS (four numbers from 0 to 255 joined\n"
    "by dots, blanks around them allowed), one at a time, each waiting 400 ms for its reply,\n"
    "until the converter has answered twice or 10 seconds have passed, exactly as the Ping\n"
    "button of the Update Device dialog does. Prints the dialog's verdict: \"Device Found!\",\n"
    "\"Device Not Found!\" or \"Error!!! Check the Ip Address\" (with the reason on standard\n"
    "error).\n"
    "\n"
    "Any user can ping: the tool uses the ICMP datagram socket where net.ipv4.ping_group_range\n"
    "admits the user, else a raw socket (root or cap_net_raw), else the system's ping program.\n"
    "\n"
    "Exit status: 0 found; 1 not found; 2 an error (an address that is not one, no way to send\n"
    "echo requests) or wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli ping 192.168.2.205",
    run,
};

const Registration registration(Ping);

} // namespace
} // namespace cli
