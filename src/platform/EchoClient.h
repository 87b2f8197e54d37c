// ICMP echo towards one host, as a service that tests replace.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

class EchoClient
{
public:
    struct Reply
    {
        int bytesReceived = 0; // 0 when the wait ran out
        QString error; // set when no echo could be sent: a host that does not resolve, no socket
        bool failed() const { return !error.isEmpty(); }
    };
    using ReplyHandler = std::function<void(const Reply &)>;

    virtual ~EchoClient() = default;
    // Sends one IPv4 echo request carrying data to host (a name or a dotted address) and
    // never blocks: onReply runs once, later, on the calling thread's event loop, with the
    // bytes of the reply, 0 after timeoutMs without one, or the error.
    virtual void sendEcho(const QString &host, const QByteArray &data, int timeoutMs, ReplyHandler onReply) = 0;
};

// The installed client. The default sends nothing and replies with an error.
EchoClient &echoClient();
// nullptr puts the default back.
void installEchoClient(EchoClient *client);

} // namespace platform
