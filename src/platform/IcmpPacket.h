// The bytes of ICMP echo and the address forms the echo client takes, apart from its sockets.
#pragma once

#include <QByteArray>
#include <QString>

#include <netinet/in.h>

#include <optional>

namespace platform::icmp {

constexpr int IcmpHeaderSize = 8;

// The internet checksum (RFC 1071) of bytes.
quint16 internetChecksum(const QByteArray &bytes);

// An echo request: type 8, code 0, checksum, identifier and sequence in network order, data.
QByteArray echoRequest(quint16 identifier, quint16 sequence, const QByteArray &data);

// Two bytes in network order.
quint16 field16(const unsigned char *at);

// An address typed as four decimal numbers, leading zeros allowed (they are decimal, as in
// the address boxes).
std::optional<in_addr> dottedDecimal(const QString &host);

bool onlyDigitsAndDots(const QString &host);

QString addressText(in_addr address);

} // namespace platform::icmp
