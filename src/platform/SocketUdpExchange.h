// The system's UDP exchange: one non-blocking socket per query, driven by the event loop.
#pragma once

#include "platform/UdpExchange.h"

#include <memory>

namespace platform {

class SocketUdpExchange : public UdpExchange
{
public:
    SocketUdpExchange();
    ~SocketUdpExchange() override;

    // The socket is bound to the query's own port where that port is free, so that answers
    // sent to that port rather than to the question's source port are heard too; where
    // another program holds it, an ephemeral port serves and a note says so. Broadcasts need
    // no privilege. A host that reports the port closed (ICMP port unreachable) counts as
    // done, and so does a host that is this computer where no other program holds the port
    // (our question comes back to us): a query to hosts only ends as soon as each has
    // answered or cannot. Our own question is never passed on as an answer. Pending
    // queries are dropped, unreported, when the exchange is destroyed.
    void exchange(Query query, DoneHandler onDone) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
