/*
 * Builds ICMP echo requests byte by byte and converts IPv4 addresses between text and in_addr.
 * echoRequest lays out header and data, then runs internetChecksum over the whole packet. The
 * functions share no state, so they need no order of calls.
 */
#include "platform/IcmpPacket.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>

#include <algorithm>

namespace platform::icmp {

quint16 internetChecksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        sum += quint32(quint8(bytes[i])) << 8 | quint8(bytes[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (bytes.size() % 2)
        sum += quint32(quint8(bytes.back())) << 8;
    // Folds the carries back in until the sum fits 16 bits: 0x1fffe becomes 0xffff, whose
    // complement is 0.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

QByteArray echoRequest(quint16 identifier, quint16 sequence, const QByteArray &data)
{
    QByteArray packet(IcmpHeaderSize, '\0');
    packet[0] = char(ICMP_ECHO);
    packet[4] = char(identifier >> 8);
    packet[5] = char(identifier & 0xff);
    packet[6] = char(sequence >> 8);
    packet[7] = char(sequence & 0xff);
    packet += data;
    // Bytes 2 and 3 must still be zero here, because the sum covers them too.
    const quint16 checksum = internetChecksum(packet);
    packet[2] = char(checksum >> 8);
    packet[3] = char(checksum & 0xff);
    return packet;
}

quint16 field16(const unsigned char *at)
{
    return quint16(at[0] << 8 | at[1]);
}

std::optional<in_addr> dottedDecimal(const QString &host)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = form.match(host);
    if (!m.hasMatch())
        return std::nullopt;
    quint32 value = 0;
    for (int i = 1; i <= 4; ++i) {
        const int octet = m.captured(i).toInt();
        if (octet > 255)
            return std::nullopt;
        value = value << 8 | quint32(octet);
    }
    in_addr address {};
    address.s_addr = htonl(value);
    return address;
}

bool onlyDigitsAndDots(const QString &host)
{
    // True for an empty host as well, and for forms such as "1.2" that dottedDecimal refuses.
    return std::all_of(host.begin(), host.end(), [](QChar c) { return c.isDigit() || c == u'.'; });
}

QString addressText(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace platform::icmp
