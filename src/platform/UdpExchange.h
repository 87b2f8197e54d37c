// One question sent by UDP to a few hosts (or to every local network), and the datagrams that
// come back within a window, as a service that tests replace. It knows nothing of what the
// datagrams mean: the caller says which ones are answers.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// An IPv4 address in host byte order.
using Ipv4Address = std::uint32_t;

// Four decimal numbers from 0 to 255 joined by dots, each with blanks around it allowed
// (" 10 . 0 .0. 7 "); a leading zero does not make a number octal. Nothing for anything else:
// a name, an IPv6 address, three or five numbers, a sign or a hexadecimal number.
std::optional<Ipv4Address> parseIpv4(QStringView text);
QString ipv4Text(Ipv4Address address);

class UdpExchange
{
public:
    struct Query
    {
        QByteArray payload;
        // The hosts asked one by one. Empty: the directed broadcast of every IPv4 interface
        // that is up.
        QList<Ipv4Address> hosts;
        std::uint16_t port = 0;
        // How long answers are collected; a query to hosts ends sooner, once each of them
        // has answered (or is known to be unable to).
        int windowMs = 0;
        // Sees every datagram that arrives during the window, on the calling thread, with
        // its source. True when it is an answer: its source then counts as answered.
        std::function<bool(Ipv4Address source, const QByteArray &datagram)> onDatagram;
    };

    struct Outcome
    {
        QString error; // nothing could be sent: no interface up, no socket, every send refused
        QStringList notes; // what the user should know: a refused broadcast, a closed port, the answer port moved
        QStringList askedWhere; // where the question went out: "10.0.0.7", "10.0.0.255 (eth0)"
        bool failed() const { return !error.isEmpty(); }
    };
    using DoneHandler = std::function<void(const Outcome &)>;

    virtual ~UdpExchange() = default;
    // Sends payload to each target and never blocks: every datagram reaches onDatagram, and
    // onDone runs once, later, on the calling thread's event loop, when the window has passed,
    // every host has answered, or nothing could be sent.
    virtual void exchange(Query query, DoneHandler onDone) = 0;
};

// The installed exchange. The default sends nothing and ends with an error.
UdpExchange &udpExchange();
// nullptr puts the default back.
void installUdpExchange(UdpExchange *exchange);

} // namespace platform
