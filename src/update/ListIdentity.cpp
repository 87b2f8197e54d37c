/*
 * Builds a ListIdentity request and turns a received datagram into either an Identity or the first
 * ReplyFault found. parseListIdentityReply runs the header rules in table order, walks the item
 * list while remembering the first CIP Identity item, and hands that item to readIdentity only
 * once the list has proved to end exactly at the datagram's end. Fields are assembled byte by
 * byte, so the host's byte order and alignment play no part. Nothing is kept between calls.
 */
#include "update/ListIdentity.h"

#include <algorithm>
#include <optional>

namespace boottcp {
namespace {

using namespace enip;

// The bytes of one datagram; every read below is preceded by a check of its length.
struct Bytes
{
    // Borrowed from the caller's datagram, never owned: a Bytes must not outlive the buffer it
    // points into.
    const std::uint8_t *data;
    std::size_t size;

    std::uint8_t u8(std::size_t at) const { return data[at]; }
    // The lower address holds the low byte: 63 00 reads as 0x0063.
    std::uint16_t le16(std::size_t at) const { return std::uint16_t(data[at] | data[at + 1] << 8); }
    // Two little-endian halves, the low one first: C3 B2 A1 00 reads as 0x00A1B2C3.
    std::uint32_t le32(std::size_t at) const { return std::uint32_t(le16(at)) | std::uint32_t(le16(at + 2)) << 16; }
    std::uint16_t be16(std::size_t at) const { return std::uint16_t(data[at] << 8 | data[at + 1]); }
    // For the socket address, whose first byte is the highest: C0 A8 01 0A reads as 0xC0A8010A.
    std::uint32_t be32(std::size_t at) const { return std::uint32_t(be16(at)) << 16 | be16(at + 2); }
};

// What a header rule may look at. The context is held by reference, so a Request lives only as
// long as the call that made it.
struct Request
{
    Bytes bytes;
    const SenderContext &context;
};

struct HeaderRule
{
    ReplyFault fault;
    // True when the datagram violates the rule. A plain function pointer is enough because the
    // lambdas in the table capture nothing.
    bool (*breaks)(const Request &);
};

// Checked in this order; each rule may rely on the ones before it. The first failure ends
// the check.
constexpr HeaderRule HeaderRules[] = {
    {ReplyFault::ShorterThanHeader, [](const Request &r) { return r.bytes.size < HeaderSize; }},
    {ReplyFault::NotListIdentity, [](const Request &r) { return r.bytes.le16(CommandAt) != ListIdentityCommand; }},
    {ReplyFault::LengthPastEnd, [](const Request &r) { return r.bytes.le16(LengthAt) > r.bytes.size - HeaderSize; }},
    {ReplyFault::BytesAfterLength, [](const Request &r) { return r.bytes.le16(LengthAt) < r.bytes.size - HeaderSize; }},
    {ReplyFault::ErrorStatus, [](const Request &r) { return r.bytes.le32(StatusAt) != 0; }},
    {ReplyFault::OtherSenderContext,
        [](const Request &r) { return !std::equal(r.context.begin(), r.context.end(), r.bytes.data + ContextAt); }},
    {ReplyFault::NoData, [](const Request &r) { return r.bytes.size == HeaderSize; }},
    {ReplyFault::ItemCountPastEnd, [](const Request &r) { return r.bytes.size < HeaderSize + ItemCountSize; }},
};

// Latin-1, as the protocol's short strings are; a control character would let a device
// move a terminal's cursor or break a label's line.
QString productName(const std::uint8_t *characters, std::size_t length)
{
    // The explicit length keeps a zero byte inside the name from ending it early; the loop below
    // then replaces that byte like other control characters.
    QString name = QString::fromLatin1(reinterpret_cast<const char *>(characters), qsizetype(length));
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return name;
}

ParsedReply fault(ReplyFault f)
{
    // The identity stays at its defaults, so no half-read fields leave with a fault.
    return ParsedReply {f, Identity()};
}

// The identity item's data: size bytes at its start.
ParsedReply readIdentity(Bytes item)
{
    namespace at = enip::identity;
    // Must come first: 34 bytes cover every fixed offset, including the name length read next.
    if (item.size < at::SmallestSize)
        return fault(ReplyFault::IdentityTooShort);
    const std::size_t nameLength = item.u8(at::NameLengthAt);
    // The state byte sits right behind the name: a 5-character name puts it at 33 + 5 = 38, so the
    // item needs at least 39 bytes. Checking that one offset covers the whole name too.
    const std::size_t stateAt = at::NameAt + nameLength;
    if (stateAt >= item.size)
        return fault(ReplyFault::NamePastEnd);

    Identity id;
    id.encapsulationVersion = item.le16(at::EncapsulationVersionAt);
    id.socketPort = item.be16(at::SocketPortAt);
    id.socketAddress = item.be32(at::SocketAddressAt);
    id.vendorId = item.le16(at::VendorIdAt);
    id.deviceType = item.le16(at::DeviceTypeAt);
    id.productCode = item.le16(at::ProductCodeAt);
    id.revisionMajor = item.u8(at::RevisionMajorAt);
    id.revisionMinor = item.u8(at::RevisionMinorAt);
    id.status = item.le16(at::StatusAt);
    id.serialNumber = item.le32(at::SerialNumberAt);
    id.productName = productName(item.data + at::NameAt, nameLength);
    id.state = item.u8(stateAt);
    return ParsedReply {ReplyFault::None, id};
}

} // namespace

QString Identity::revision() const
{
    return QStringLiteral("%1.%2").arg(revisionMajor).arg(revisionMinor);
}

QString Identity::serialHex() const
{
    // Padded to eight digits before the upper-casing: 0xA1B2C3 becomes "00a1b2c3", then
    // "00A1B2C3".
    return QStringLiteral("%1").arg(serialNumber, 8, 16, QLatin1Char('0')).toUpper();
}

QByteArray listIdentityRequest(const SenderContext &context)
{
    QByteArray request(HeaderSize, '\0');
    // Low byte first, as the header is little-endian: 0x63, then 0x00.
    request[CommandAt] = char(ListIdentityCommand & 0xff);
    request[CommandAt + 1] = char(ListIdentityCommand >> 8);
    // Length, session handle, status and options stay 0.
    std::copy(context.begin(), context.end(), request.begin() + ContextAt);
    return request;
}

ParsedReply parseListIdentityReply(const QByteArray &datagram, const SenderContext &context)
{
    // A view without a copy; datagram has to stay unchanged until the identity has been read.
    const Request request {
        Bytes {reinterpret_cast<const std::uint8_t *>(datagram.constData()), std::size_t(datagram.size())}, context};
    for (const HeaderRule &rule : HeaderRules) {
        if (rule.breaks(request))
            return fault(rule.fault);
    }

    const Bytes &bytes = request.bytes;
    // Readable without a further check, because the last header rule guarantees 26 bytes.
    const std::size_t itemCount = bytes.le16(HeaderSize);
    // Offset of the next unread byte. It never passes bytes.size, so the unsigned subtractions
    // below cannot wrap. With 64 bytes received, 38 remain and at most 38 / 4 = 9 items are
    // accepted.
    std::size_t at = HeaderSize + ItemCountSize;
    // Each item needs at least its header: a count the datagram cannot hold is refused before
    // any item is looked at.
    if (itemCount > (bytes.size - at) / ItemHeaderSize)
        return fault(ReplyFault::ItemCountPastEnd);

    std::optional<Bytes> identityItem;
    for (std::size_t i = 0; i < itemCount; ++i) {
        // Still needed after the count check, which allowed for headers only: the data of earlier
        // items may have used up the room.
        if (bytes.size - at < ItemHeaderSize)
            return fault(ReplyFault::ItemPastEnd);
        const std::uint16_t type = bytes.le16(at);
        const std::size_t length = bytes.le16(at + 2);
        at += ItemHeaderSize;
        if (length > bytes.size - at)
            return fault(ReplyFault::ItemPastEnd);
        // Later identity items and other types are stepped over, but the walk goes on so that
        // their lengths are checked as well.
        if (type == CipIdentityItemType && !identityItem)
            identityItem = Bytes {bytes.data + at, length};
        at += length;
    }
    // Tested before the missing identity, so a datagram with both faults is reported as
    // BytesAfterItems.
    if (at != bytes.size)
        return fault(ReplyFault::BytesAfterItems);
    if (!identityItem)
        return fault(ReplyFault::NoIdentityItem);
    return readIdentity(*identityItem);
}

QString replyFaultText(ReplyFault f)
{
    // There is no default case, which lets a compiler warn when a new ReplyFault has no text; the
    // empty string after the switch is for values outside the enumeration.
    switch (f) {
    case ReplyFault::None:
        return QStringLiteral("a valid ListIdentity reply");
    case ReplyFault::ShorterThanHeader:
        return QStringLiteral("shorter than an encapsulation header");
    case ReplyFault::NotListIdentity:
        return QStringLiteral("not a ListIdentity reply");
    case ReplyFault::LengthPastEnd:
        return QStringLiteral("its length field is larger than the datagram");
    case ReplyFault::BytesAfterLength:
        return QStringLiteral("longer than its length field says");
    case ReplyFault::ErrorStatus:
        return QStringLiteral("an error status");
    case ReplyFault::OtherSenderContext:
        return QStringLiteral("the reply to another request");
    case ReplyFault::NoData:
        return QStringLiteral("a request, not a reply");
    case ReplyFault::ItemCountPastEnd:
        return QStringLiteral("its item count is larger than the datagram can hold");
    case ReplyFault::ItemPastEnd:
        return QStringLiteral("an item runs past the end of the datagram");
    case ReplyFault::BytesAfterItems:
        return QStringLiteral("bytes follow the last item");
    case ReplyFault::NoIdentityItem:
        return QStringLiteral("no CIP Identity item");
    case ReplyFault::IdentityTooShort:
        return QStringLiteral("the identity item is too short");
    case ReplyFault::NamePastEnd:
        return QStringLiteral("the product name runs past the end of the identity item");
    }
    return QString();
}

} // namespace boottcp
