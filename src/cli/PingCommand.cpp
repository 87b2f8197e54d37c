// veltrano-cli ping: the Update Device dialog's ping procedure and verdict, for scripts; with
// --identify also the identity line the dialog shows under the verdict.
#include "cli/Command.h"
#include "cli/DeviceText.h"
#include "lang/ULanguage.h"
#include "lang/texts/BootTexts.h"
#include "update/Discovery.h"
#include "update/IpAddress.h"
#include "update/PingProcedure.h"

#include <QJsonDocument>

#include <optional>

namespace cli {
namespace {

// Declared ahead because identity() and run() use its name, while its definition needs run() and
// so has to come after them.
extern const Command Ping;

// The identity of the device that answered at host, as the dialog asks for it: the device, or
// nothing with the reason on standard error.
std::optional<boottcp::FoundDevice> identity(const QString &host, QTextStream &err)
{
    const std::optional<platform::Ipv4Address> address = platform::parseIpv4(host);
    // A host that the ping accepted but this parser does not costs only the identity: the reason
    // is printed and the ping's result stands.
    if (!address) {
        printError(err, Ping.name,
            QStringLiteral("\"%1\" is not an IPv4 address, so it was not asked for its EtherNet/IP identity")
                .arg(host));
        return std::nullopt;
    }
    boottcp::DiscoveryQuery query;
    // The query names this single host, so the search is aimed at the pinged device.
    query.hosts = {*address};
    const boottcp::DiscoveryResult result = boottcp::discoverAndWait(query);
    printProblems(result, Ping.name, err);
    // Devices are matched by address, so an answer from another one is not taken for the identity.
    const auto it = std::find_if(result.devices.begin(), result.devices.end(),
        [&](const boottcp::FoundDevice &d) { return d.address == *address; });
    // No message is printed here for a missing answer; the caller shows it as a line of text or as
    // null.
    if (it == result.devices.end())
        return std::nullopt;
    return *it;
}

int run(const Invocation &call, Streams io)
{
    // The address as an option, as update and discover take it; or, as before, the operand.
    if (call.isSet("address") && !call.operands.isEmpty())
        return call.usageError(QStringLiteral("the address is given twice"), io.err);
    // Past these two checks exactly one of option and operand is present, which is what makes
    // first() valid below.
    if (!call.isSet("address") && call.operands.isEmpty())
        return call.usageError(QStringLiteral("--address is missing"), io.err);
    const QString given = call.isSet("address") ? call.value("address") : call.operands.first();
    const bool json = call.isSet("json");

    const TextTable texts; // the English defaults
    const boottcp::IpParts address = boottcp::Valid_IP(given);
    if (!address.valid)
        return call.usageError(QStringLiteral("\"%1\" is not an IPv4 address").arg(given), io.err);
    // The address is put together again from its parsed octets, and this form, not the typed one,
    // is pinged, printed and matched.
    const QString host = boottcp::joinOctets(address.parts);
    const boottcp::PingResult result = boottcp::Ping_Device(host);
    const QString verdict = texts.text(boottcp::verdictText(result.verdict));
    // An error is neither found nor not found: it returns Failure with both lines on standard
    // error and writes nothing to standard output, even with --json.
    if (result.verdict == boottcp::PingVerdict::Error) {
        printError(io.err, Ping.name, verdict, MessageCase::AsItStands);
        printError(io.err, Ping.name, result.error);
        return Failure;
    }
    // The identity is asked for only after a reply, so a device that is not found does not cost a
    // second wait.
    const bool found = result.verdict == boottcp::PingVerdict::Found;
    // Information only: the verdict and the exit status stay those of the ping.
    const std::optional<boottcp::FoundDevice> device
        = found && call.isSet("identify") ? identity(host, io.err) : std::nullopt;
    if (json) {
        QJsonObject object {
            {QStringLiteral("address"), host}, {QStringLiteral("found"), found}, {QStringLiteral("verdict"), verdict}};
        // The key depends on the option, not on the outcome: with --identify it is there even when
        // nothing was found, and its value is then null. Without the option it is absent.
        if (call.isSet("identify"))
            object.insert(QStringLiteral("identity"), device ? QJsonValue(deviceJson(*device)) : QJsonValue());
        io.out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    } else {
        io.out << verdict << '\n';
        // A script that reads the text form gets a second line only when the device was found and
        // --identify was given.
        if (found && call.isSet("identify"))
            io.out << (device ? deviceLine(*device) : texts.text(boottcp::TxtNoEnipAnswer)) << '\n';
    }
    // Negative is the status described by the "did not answer" text in the table below; a missing
    // identity does not lead to it.
    return found ? Success : Negative;
}

// The operand is Optional because the address may come through --address instead; run() enforces
// that one of them is given. An option with a null value name is a plain switch. Summary, helps
// and the negative text carry no final full stop, since the man page adds it.
const Command Ping {
    "ping",
    "look for a converter by ICMP echo, as the Update Device dialog does",
    "Sends ICMP echo requests to the IPv4 address ADDRESS (four numbers from 0 to 255 joined by dots, blanks "
    "around them allowed), one at a time, each waiting 400 ms for its reply, until the converter has answered "
    "twice or 10 seconds have passed, exactly as the Ping button of the Update Device dialog does. Prints the "
    "dialog's verdict: \"Device Found!\" or \"Device Not Found!\"; \"Error!!! Check the Ip Address\" goes to "
    "standard error with the reason.\n"
    "\n"
    "The address may also be given as the operand, without --address, as earlier versions took it.\n"
    "\n"
    "With --identify, a device that was found is then asked for its EtherNet/IP identity (ListIdentity on UDP "
    "port 44818, at most 2 s), as the dialog does, and the next line shows it as veltrano-cli discover does, or "
    "\"no EtherNet/IP answer\": then the device that answered the ping may not be a converter. The exit status is "
    "the ping's all the same.\n"
    "\n"
    "Any user can ping: the tool uses the ICMP datagram socket where net.ipv4.ping_group_range admits the user, "
    "else a raw socket (root or cap_net_raw), else the system's ping program.",
    {
        {"address", "ADDRESS", "the converter's IPv4 address", ValueKind::None},
        {"identify", nullptr, "ask a device that answered for its EtherNet/IP identity"},
        {"json", nullptr,
            "print one JSON object: address, found (true or false), verdict, and with --identify identity (the "
            "object of discover --json, or null)"},
    },
    {{"ADDRESS", Operand::Optional}},
    {
        {"ping --address 192.168.2.205", "ask whether the converter at 192.168.2.205 answers"},
        {"ping --address 192.168.2.205 --identify --json", "the same, with its identity, for a script"},
    },
    "the device did not answer",
    run,
};

// Objects at namespace level in one file are initialised in the order they stand, so this must
// follow Ping to be handed a finished command.
const Registration registration(Ping);

} // namespace
} // namespace cli
