#include "platform/SocketUdpExchange.h"

#include "platform/Errors.h"

#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/errqueue.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace platform {
namespace {

// Larger than any UDP payload, so no datagram is ever cut.
constexpr int ReceiveBufferSize = 65536;
// Datagrams and errors read in one round; the notifier calls again for more. A round of
// replies takes well under a millisecond to parse, so a flood is drained between paints.
constexpr int ReadsPerRound = 1024;
// What the kernel may queue for us while we are busy: a broadcast can bring thousands of
// answers at once (about a kilobyte of the buffer each), and a dropped one may be the device.
constexpr int SocketQueueBytes = 4 * 1024 * 1024;

sockaddr_in socketAddress(Ipv4Address address, std::uint16_t port)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

struct Broadcast
{
    Ipv4Address address;
    QString interfaceName;
};

// The directed broadcast address of every IPv4 interface that is up, each address once.
QList<Broadcast> localBroadcasts(QString &error)
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0) {
        error = QStringLiteral("Cannot list the network interfaces: %1.").arg(systemError(errno));
        return {};
    }
    QList<Broadcast> found;
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)
            || !(i->ifa_flags & IFF_BROADCAST) || (i->ifa_flags & IFF_LOOPBACK) || !i->ifa_broadaddr)
            continue;
        const Ipv4Address address = ntohl(reinterpret_cast<const sockaddr_in *>(i->ifa_broadaddr)->sin_addr.s_addr);
        const bool known
            = std::any_of(found.begin(), found.end(), [&](const Broadcast &b) { return b.address == address; });
        if (address != 0 && !known)
            found.append({address, QString::fromLocal8Bit(i->ifa_name)});
    }
    ::freeifaddrs(list);
    return found;
}

// The address a received datagram was sent to.
std::optional<Ipv4Address> destination(msghdr &message)
{
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info {};
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            return ntohl(info.ipi_addr.s_addr);
        }
    }
    return std::nullopt;
}

// One query: its socket, its window and the hosts that have not answered yet. It deletes
// itself once it has reported.
class Exchange : public QObject
{
public:
    Exchange(QObject *parent, UdpExchange::Query query, UdpExchange::DoneHandler onDone)
        : QObject(parent)
        , m_query(std::move(query))
        , m_onDone(std::move(onDone))
    { }

    ~Exchange() override
    {
        if (m_notifier)
            m_notifier->setEnabled(false);
        if (m_socket >= 0)
            ::close(m_socket);
    }

    void start()
    {
        struct Target
        {
            Ipv4Address address;
            QString name;
            bool broadcast;
        };
        QList<Target> targets;
        if (m_query.hosts.isEmpty()) {
            QString error;
            const QList<Broadcast> broadcasts = localBroadcasts(error);
            if (!error.isEmpty())
                return failLater(error);
            if (broadcasts.isEmpty())
                return failLater(QStringLiteral("No network interface with an IPv4 broadcast address is up, so "
                                                "there is no local network to search."));
            for (const Broadcast &b : broadcasts)
                targets.append({b.address, QStringLiteral("%1 (%2)").arg(ipv4Text(b.address), b.interfaceName), true});
        } else {
            for (Ipv4Address host : m_query.hosts) {
                if (!m_pending.contains(host)) {
                    m_pending.append(host);
                    targets.append({host, ipv4Text(host), false});
                }
            }
        }
        if (!openSocket())
            return;

        int sent = 0;
        for (const Target &t : targets) {
            if (sendTo(t.address)) {
                m_outcome.askedWhere.append(t.name);
                ++sent;
                continue;
            }
            const int error = errno;
            if (t.broadcast) {
                m_outcome.notes.append(
                    QStringLiteral("The system refused the broadcast to %1: %2.").arg(t.name, systemError(error)));
            } else {
                m_outcome.notes.append(QStringLiteral("Cannot send to %1: %2.").arg(t.name, systemError(error)));
                m_pending.removeAll(t.address);
            }
        }
        if (sent == 0)
            return failLater(targets.size() == 1 ? m_outcome.notes.takeLast()
                                                 : QStringLiteral("The question could not be sent anywhere."));

        m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readSocket(); });
        // A coarse timer may end the window up to 5 % early, before a late answer.
        QTimer::singleShot(std::max(0, m_query.windowMs), Qt::PreciseTimer, this, [this] { finish(); });
    }

private:
    // False with errno set when the system refused the datagram.
    bool sendTo(Ipv4Address address)
    {
        const sockaddr_in to = socketAddress(address, m_query.port);
        auto send = [&] {
            return ::sendto(m_socket, m_query.payload.constData(), std::size_t(m_query.payload.size()), 0,
                       reinterpret_cast<const sockaddr *>(&to), sizeof to)
                >= 0;
        };
        if (send())
            return true;
        // The ICMP error of an earlier host (its port closed) is reported once, by whichever
        // call comes next: take it in, and send again.
        if (errno != ECONNREFUSED && errno != EHOSTUNREACH && errno != ENETUNREACH && errno != EHOSTDOWN)
            return false;
        readErrorQueue();
        return send();
    }

    bool openSocket()
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_socket < 0) {
            failLater(QStringLiteral("Cannot open a UDP socket: %1.").arg(systemError(errno)));
            return false;
        }
        const int on = 1;
        // Broadcasts are refused without it; the error queue tells of closed ports at once;
        // a datagram's destination tells which host our own question came back from.
        ::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        ::setsockopt(m_socket, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
        ::setsockopt(m_socket, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        // Past net.core.rmem_max where allowed (CAP_NET_ADMIN), else as much as it allows.
        if (::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUFFORCE, &SocketQueueBytes, sizeof SocketQueueBytes) != 0)
            ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &SocketQueueBytes, sizeof SocketQueueBytes);

        sockaddr_in local = socketAddress(INADDR_ANY, m_query.port);
        if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) == 0)
            return true;
        const int refused = errno;
        local.sin_port = 0;
        socklen_t size = sizeof local;
        if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&local), &size) != 0) {
            failLater(QStringLiteral("Cannot bind a UDP socket: %1.").arg(systemError(errno)));
            return false;
        }
        m_outcome.notes.append(
            QStringLiteral("UDP port %1 is not free on this computer (%2), so answers come to port %3; a device "
                           "that answers only to port %1 is not heard.")
                .arg(m_query.port)
                .arg(refused == EADDRINUSE ? QStringLiteral("another program uses it") : systemError(refused))
                .arg(ntohs(local.sin_port)));
        return true;
    }

    void readSocket()
    {
        readErrorQueue();
        QByteArray &buffer = m_buffer;
        for (int round = 0; round < ReadsPerRound && !m_done; ++round) {
            sockaddr_in from {};
            alignas(cmsghdr) char control[256];
            iovec io {buffer.data(), std::size_t(buffer.size())};
            msghdr message {};
            message.msg_name = &from;
            message.msg_namelen = sizeof from;
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t size = ::recvmsg(m_socket, &message, MSG_TRUNC);
            if (size < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return;
                // An error the kernel reports once (its details wait in the error queue).
                readErrorQueue();
                continue;
            }
            if (size > buffer.size() || (message.msg_flags & MSG_TRUNC) || message.msg_namelen < sizeof from
                || from.sin_family != AF_INET)
                continue;
            const Ipv4Address source = ntohl(from.sin_addr.s_addr);
            const QByteArray datagram = buffer.left(size);
            if (datagram == m_query.payload) {
                // Our own question, back from a broadcast or from a host that is this computer:
                // the socket holds the port there, so nothing else can answer on it.
                const std::optional<Ipv4Address> host = destination(message);
                if (host && m_pending.contains(*host)) {
                    m_outcome.notes.append(QStringLiteral("%1 is this computer, and no other program listens on "
                                                          "UDP port %2 there.")
                                               .arg(ipv4Text(*host))
                                               .arg(m_query.port));
                    answered(*host);
                }
                continue;
            }
            if (m_query.onDatagram && m_query.onDatagram(source, datagram))
                answered(source);
        }
    }

    // ICMP errors that came back for our datagrams: a host whose port is closed, or that
    // cannot be reached, is done.
    void readErrorQueue()
    {
        for (int round = 0; round < ReadsPerRound && !m_done; ++round) {
            sockaddr_in destination {};
            char data[64];
            alignas(cmsghdr) char control[512];
            iovec io {data, sizeof data};
            msghdr message {};
            message.msg_name = &destination;
            message.msg_namelen = sizeof destination;
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            if (::recvmsg(m_socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
                return;
            for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
                    continue;
                sock_extended_err e {};
                std::memcpy(&e, CMSG_DATA(c), sizeof e);
                if (e.ee_origin == SO_EE_ORIGIN_ICMP && e.ee_type == ICMP_DEST_UNREACH)
                    unreachable(ntohl(destination.sin_addr.s_addr), e.ee_code, int(e.ee_errno));
            }
        }
    }

    void unreachable(Ipv4Address host, int code, int error)
    {
        if (!m_pending.contains(host))
            return;
        m_outcome.notes.append(code == ICMP_PORT_UNREACH
                ? QStringLiteral("%1 does not listen on UDP port %2 (it answered \"port unreachable\").")
                      .arg(ipv4Text(host))
                      .arg(m_query.port)
                : QStringLiteral("%1 cannot be reached: %2.").arg(ipv4Text(host), systemError(error)));
        answered(host);
    }

    void answered(Ipv4Address source)
    {
        if (m_pending.removeAll(source) > 0 && m_pending.isEmpty() && !m_query.hosts.isEmpty())
            finish();
    }

    void failLater(const QString &error)
    {
        m_outcome.error = error;
        QTimer::singleShot(0, this, [this] { finish(); });
    }

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_notifier)
            m_notifier->setEnabled(false);
        if (m_socket >= 0) {
            ::close(m_socket);
            m_socket = -1;
        }
        UdpExchange::DoneHandler onDone = std::move(m_onDone);
        const UdpExchange::Outcome outcome = m_outcome;
        deleteLater();
        onDone(outcome);
    }

    UdpExchange::Query m_query;
    UdpExchange::DoneHandler m_onDone;
    UdpExchange::Outcome m_outcome;
    QList<Ipv4Address> m_pending; // hosts asked that have not answered
    QByteArray m_buffer {ReceiveBufferSize, Qt::Uninitialized};
    int m_socket = -1;
    bool m_done = false;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace

struct SocketUdpExchange::Impl
{
    QObject exchanges; // parent of the pending queries
};

SocketUdpExchange::SocketUdpExchange()
    : d(std::make_unique<Impl>())
{ }

SocketUdpExchange::~SocketUdpExchange() = default;

void SocketUdpExchange::exchange(Query query, DoneHandler onDone)
{
    auto *x = new Exchange(&d->exchanges, std::move(query), std::move(onDone));
    x->start();
}

} // namespace platform
