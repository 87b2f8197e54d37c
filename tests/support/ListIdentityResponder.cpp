/*
 * Answers UDP datagrams from a background thread on a socket that the constructor binds. The
 * thread takes one datagram at a time, passes it to the answer function, waits out the delay and
 * sends each resulting datagram back to the sender. The default answer packs the identity behind a
 * 24-byte header. If binding fails, no thread starts and the failure text is set instead.
 */
#include "support/ListIdentityResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace testsupport {
namespace {

void le16(QByteArray &out, std::uint16_t v)
{
    out.append(char(v & 0xff)).append(char(v >> 8));
}

void le32(QByteArray &out, std::uint32_t v)
{
    le16(out, std::uint16_t(v & 0xffff));
    le16(out, std::uint16_t(v >> 16));
}

void be16(QByteArray &out, std::uint16_t v)
{
    out.append(char(v >> 8)).append(char(v & 0xff));
}

// The command 0x0063 arrives low byte first. Requiring the full 24-byte header means the sender
// context at bytes 12 to 19 is present when the default answer copies it.
bool isListIdentityRequest(const QByteArray &d)
{
    return d.size() >= 24 && quint8(d[0]) == 0x63 && d[1] == 0;
}

} // namespace

// Built from the inside out, because each length field needs the finished size of what follows it.
// With the default fields the 23-byte name gives an item of 57 bytes, data of 63 and a reply of
// 87.
QByteArray listIdentityReply(const QByteArray &context, const IdentityFields &f)
{
    QByteArray item;
    le16(item, 1); // encapsulation protocol version
    be16(item, 2); // sin_family AF_INET, big-endian
    be16(item, 44818); // sin_port, big-endian
    be16(item, std::uint16_t(f.socketAddress >> 16)); // sin_addr, big-endian
    be16(item, std::uint16_t(f.socketAddress & 0xffff));
    item.append(8, '\0'); // sin_zero
    le16(item, f.vendorId);
    le16(item, f.deviceType);
    le16(item, f.productCode);
    item.append(char(f.revisionMajor)).append(char(f.revisionMinor));
    le16(item, f.status);
    le32(item, f.serialNumber);
    // A single length byte precedes the name, so the name must not exceed 255 bytes.
    item.append(char(f.productName.size())).append(f.productName);
    item.append(char(f.state));

    QByteArray data;
    le16(data, 1); // item count
    le16(data, 0x000C); // CIP Identity item
    le16(data, std::uint16_t(item.size()));
    data += item;

    QByteArray reply;
    le16(reply, 0x0063); // command
    le16(reply, std::uint16_t(data.size())); // length
    le32(reply, 0); // session handle
    le32(reply, 0); // status
    // Padded or cut to exactly 8 bytes, which keeps the header at 24 whatever context the caller
    // passes.
    reply += context.leftJustified(8, '\0', true); // sender context
    le32(reply, 0); // options
    return reply + data;
}

ListIdentityResponder::ListIdentityResponder(
    std::uint32_t address, std::uint16_t port, IdentityFields identity, Answer answer, int delayMs)
    : m_identity(std::move(identity))
    , m_answer(std::move(answer))
    , m_delayMs(delayMs)
{
    if (!m_answer) {
        m_answer = [this](const QByteArray &request) {
            return isListIdentityRequest(request)
                ? QList<QByteArray> {listIdentityReply(request.mid(12, 8), m_identity)}
                : QList<QByteArray> {};
        };
    }
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(address);
    socklen_t size = sizeof local;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&local), &size) != 0) {
        // errno is read before close(), which may overwrite it.
        m_failure = QStringLiteral("the responder cannot bind its socket: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (s >= 0)
            ::close(s);
        return;
    }
    m_socket = s;
    m_port = ntohs(local.sin_port);
    // Started last, since serve() uses the socket and the answer function at once.
    m_thread = std::thread([this] { serve(); });
}

ListIdentityResponder::~ListIdentityResponder()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

void ListIdentityResponder::serve()
{
    // Larger than any UDP payload over IPv4, so no request is cut short.
    QByteArray buffer(65536, '\0');
    while (!m_stop) {
        pollfd p {m_socket, POLLIN, 0};
        // The short timeout lets the loop notice m_stop without a datagram having to arrive.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_in from {};
        socklen_t fromSize = sizeof from;
        const ssize_t size = ::recvfrom(
            m_socket, buffer.data(), std::size_t(buffer.size()), 0, reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (size < 0)
            continue;
        // Counts every datagram received, even one that gets no answer, and does so before the
        // reply leaves.
        ++m_requests;
        const QList<QByteArray> answers = m_answer(buffer.left(size));
        if (m_delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
        for (const QByteArray &a : answers)
            ::sendto(m_socket, a.constData(), std::size_t(a.size()), 0, reinterpret_cast<sockaddr *>(&from), fromSize);
    }
}

} // namespace testsupport
