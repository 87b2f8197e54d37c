// EtherNet/IP discovery: which devices answer ListIdentity, on the local networks or at given
// addresses, as a service that tests replace. The Update Device dialog's Find and identity
// line and veltrano-cli's discover and ping --identify use it.
#pragma once

#include "platform/UdpExchange.h"
#include "update/ListIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace boottcp {

// Adapters delay their answer to a broadcast by up to this long, so a search waits for it.
inline constexpr int DiscoveryWaitMs = 2000;

struct DiscoveryQuery
{
    QList<platform::Ipv4Address> hosts; // empty: the directed broadcast of every interface that is up
    std::uint16_t port = 0; // 0: the EtherNet/IP port of Set Communication, 44818
    int waitMs = DiscoveryWaitMs; // the longest wait; asking hosts ends once each has answered
};

struct FoundDevice
{
    platform::Ipv4Address address = 0; // where the reply came from
    Identity identity;
};

struct DiscoveryResult
{
    QList<FoundDevice> devices; // one per source address, in address order
    QString error; // nothing could be asked: no interface up, no socket, every send refused
    QStringList notes; // a refused broadcast, a closed port, a malformed reply, the answer port moved
    QStringList askedWhere; // where the question went
};

class Discovery
{
public:
    using DoneHandler = std::function<void(const DiscoveryResult &)>;
    virtual ~Discovery() = default;
    // Asks and never blocks: onDone runs once, later, on the calling thread's event loop.
    virtual void discover(const DiscoveryQuery &query, DoneHandler onDone) = 0;
};

// ListIdentity over the installed UDP exchange: one request with a fresh sender context;
// replies that fail a check are dropped (noted, unless they are another asker's traffic),
// and a device that answers twice (through two interfaces, or twice to one broadcast) is
// listed once, with its first reply.
class ListIdentityDiscovery : public Discovery
{
public:
    void discover(const DiscoveryQuery &query, DoneHandler onDone) override;
};

// The installed discovery; the default is ListIdentityDiscovery.
Discovery &discovery();
// nullptr puts the default back.
void installDiscovery(Discovery *service);

// Runs the installed discovery and waits for its result in a local event loop (for
// veltrano-cli, which has no window to keep alive).
DiscoveryResult discoverAndWait(const DiscoveryQuery &query);

// The query's port with its default applied.
std::uint16_t effectivePort(const DiscoveryQuery &query);

} // namespace boottcp
