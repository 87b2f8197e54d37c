/*
 * Sends one ListIdentity request through the installed UDP exchange and turns the datagrams that
 * come back into a device list plus notes. discover only sets up the exchange: its two callbacks
 * share one Gathered record, which the datagram callback fills and the completion callback copies
 * into the result. discoverAndWait puts a local event loop around whichever discovery is
 * installed, for callers that need the result before they go on.
 */
#include "update/Discovery.h"

#include "comm/ParGenDocument.h"
#include "platform/ServiceSlot.h"

#include <QEventLoop>
#include <QRandomGenerator>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace boottcp {
namespace {

SenderContext freshContext()
{
    SenderContext context;
    QRandomGenerator::global()->generate(context.begin(), context.end());
    return context;
}

// Datagrams that are someone else's business: other askers' requests and replies (heard when
// the socket holds the well-known port) and our own broadcast coming back to us.
bool othersTraffic(ReplyFault fault)
{
    return fault == ReplyFault::OtherSenderContext || fault == ReplyFault::NoData;
}

// What one discovery has gathered so far; it outlives the call, not the exchange.
struct Gathered
{
    SenderContext context;
    std::map<platform::Ipv4Address, Identity> devices; // by source, so also in address order
    std::set<platform::Ipv4Address> noted;
    QStringList notes;
};

} // namespace

void ListIdentityDiscovery::discover(const DiscoveryQuery &query, DoneHandler onDone)
{
    // Both callbacks hold a share of this record, so it stays alive after discover has returned.
    const auto gathered = std::make_shared<Gathered>();
    gathered->context = freshContext();

    platform::UdpExchange::Query exchange;
    exchange.payload = listIdentityRequest(gathered->context);
    exchange.hosts = query.hosts;
    exchange.port = effectivePort(query);
    exchange.windowMs = query.waitMs;
    exchange.onDatagram = [gathered](platform::Ipv4Address source, const QByteArray &datagram) {
        const ParsedReply reply = parseListIdentityReply(datagram, gathered->context);
        if (reply.ok()) {
            // try_emplace leaves an existing entry alone, so a repeated reply changes nothing but
            // is still reported as accepted.
            gathered->devices.try_emplace(source, reply.identity);
            return true;
        }
        // The traffic test comes first so that a foreign datagram does not use up the source's
        // single note. Two malformed replies from one source give one note, and a valid reply
        // after them is still listed.
        if (!othersTraffic(reply.fault) && gathered->noted.insert(source).second)
            gathered->notes.append(QStringLiteral("%1 answered with a datagram that was dropped: %2.")
                                       .arg(platform::ipv4Text(source), replyFaultText(reply.fault)));
        return false;
    };
    platform::udpExchange().exchange(
        std::move(exchange), [gathered, onDone = std::move(onDone)](const platform::UdpExchange::Outcome &outcome) {
            DiscoveryResult result;
            for (const auto &[address, identity] : gathered->devices)
                result.devices.append(FoundDevice {address, identity});
            result.error = outcome.error;
            result.notes = outcome.notes + gathered->notes;
            result.askedWhere = outcome.askedWhere;
            onDone(result);
        });
}

namespace {

platform::detail::ServiceSlot<Discovery, ListIdentityDiscovery> &slot()
{
    static platform::detail::ServiceSlot<Discovery, ListIdentityDiscovery> s;
    return s;
}

} // namespace

Discovery &discovery()
{
    return slot().get();
}
void installDiscovery(Discovery *service)
{
    slot().install(service);
}

DiscoveryResult discoverAndWait(const DiscoveryQuery &query)
{
    QEventLoop loop;
    std::optional<DiscoveryResult> result;
    discovery().discover(query, [&](const DiscoveryResult &r) {
        result = r;
        loop.quit();
    });
    // If the handler has already run, its quit came before the loop started and had no effect;
    // exec would then wait for a quit that never comes.
    if (!result)
        loop.exec();
    return *result;
}

std::uint16_t effectivePort(const DiscoveryQuery &query)
{
    return query.port != 0 ? query.port : std::uint16_t(pargen::PortNumber);
}

} // namespace boottcp
