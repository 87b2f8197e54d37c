// The system's ICMP echo client: IPv4 echo requests for every user, root or not.
#pragma once

#include "platform/EchoClient.h"

#include <memory>

namespace platform {

class IcmpEchoClient : public EchoClient
{
public:
    // How an echo leaves the machine. Automatic tries them in this order for each echo and
    // takes the first that the system allows.
    enum class Path {
        Automatic,
        DatagramSocket, // unprivileged ICMP socket, where net.ipv4.ping_group_range admits the user
        RawSocket, // root, or a program with cap_net_raw
        PingProgram, // the system's ping, which carries its own privilege
    };

    // path forces one way (for tests and benchmarks); pingProgram replaces the ping found on
    // PATH or in the system folders.
    explicit IcmpEchoClient(Path path = Path::Automatic, QString pingProgram = QString());
    ~IcmpEchoClient() override;

    // Resolves names on a worker thread and waits for the reply with a socket notifier or
    // the ping process's signals: nothing here blocks the calling thread. The reply reports
    // the ICMP message received (header and data), as ping counts it. Pending replies are
    // dropped when the client is destroyed.
    void sendEcho(const QString &host, const QByteArray &data, int timeoutMs, ReplyHandler onReply) override;

    // The way the latest echo went; Automatic before the first one, or when none was possible.
    Path lastPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// "datagram socket", "raw socket", "ping program" or "none".
const char *pathName(IcmpEchoClient::Path path);

} // namespace platform
