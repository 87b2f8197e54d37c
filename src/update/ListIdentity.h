// The EtherNet/IP encapsulation command ListIdentity, which every EtherNet/IP adapter, the
// converter among them, answers with its identity: the request's bytes, and the reply read
// with every length checked against the bytes received. Every offset is named once; all
// encapsulation fields are little-endian, except the socket address inside the identity.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace boottcp {

// Chosen by the asker and copied into the reply, so a reply to another request is known.
using SenderContext = std::array<std::uint8_t, 8>;

namespace enip {

inline constexpr std::uint16_t ListIdentityCommand = 0x0063;
inline constexpr std::uint16_t CipIdentityItemType = 0x000C;

// The encapsulation header, 24 bytes, in front of every request and reply.
inline constexpr std::size_t HeaderSize = 24;
inline constexpr std::size_t CommandAt = 0; // u16
inline constexpr std::size_t LengthAt = 2; // u16, the bytes after the header
inline constexpr std::size_t SessionAt = 4; // u32
inline constexpr std::size_t StatusAt = 8; // u32, 0 for success
inline constexpr std::size_t ContextAt = 12; // 8 bytes
inline constexpr std::size_t OptionsAt = 20; // u32
static_assert(OptionsAt + 4 == HeaderSize);

// The reply's data: the common packet format, an item count and the items, each with its
// type and length in front.
inline constexpr std::size_t ItemCountSize = 2;
inline constexpr std::size_t ItemHeaderSize = 4; // u16 type, u16 length

// The CIP Identity item's data, from the start of the item's data.
namespace identity {
inline constexpr std::size_t EncapsulationVersionAt = 0; // u16
inline constexpr std::size_t SocketFamilyAt = 2; // big-endian i16, 2 for IPv4
inline constexpr std::size_t SocketPortAt = 4; // big-endian u16
inline constexpr std::size_t SocketAddressAt = 6; // big-endian u32
inline constexpr std::size_t SocketZeroAt = 10; // 8 bytes of zero
inline constexpr std::size_t VendorIdAt = 18; // u16
inline constexpr std::size_t DeviceTypeAt = 20; // u16
inline constexpr std::size_t ProductCodeAt = 22; // u16
inline constexpr std::size_t RevisionMajorAt = 24; // u8
inline constexpr std::size_t RevisionMinorAt = 25; // u8
inline constexpr std::size_t StatusAt = 26; // u16
inline constexpr std::size_t SerialNumberAt = 28; // u32
inline constexpr std::size_t NameLengthAt = 32; // u8, then the name's characters
inline constexpr std::size_t NameAt = 33;
// The state byte follows the name; an empty name gives the shortest item.
inline constexpr std::size_t SmallestSize = NameAt + 1;
} // namespace identity

} // namespace enip

// What a device says of itself.
struct Identity
{
    std::uint16_t encapsulationVersion = 0;
    std::uint32_t socketAddress = 0; // host byte order
    std::uint16_t socketPort = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t deviceType = 0;
    std::uint16_t productCode = 0;
    std::uint8_t revisionMajor = 0;
    std::uint8_t revisionMinor = 0;
    std::uint16_t status = 0;
    std::uint32_t serialNumber = 0;
    QString productName; // control characters replaced by U+FFFD, so it is safe to print
    std::uint8_t state = 0;

    QString revision() const; // "major.minor"
    QString serialHex() const; // eight hexadecimal digits, "00A1B2C3"
    bool operator==(const Identity &) const = default;
};

// The 24-byte request: command 0x0063, length 0, session 0, status 0, the context, options 0.
QByteArray listIdentityRequest(const SenderContext &context);

// Why a datagram is not a reply to our request, in the order the checks run.
enum class ReplyFault {
    None,
    ShorterThanHeader, // fewer bytes than an encapsulation header
    NotListIdentity, // another command
    LengthPastEnd, // the header's length runs past the datagram
    BytesAfterLength, // the datagram is longer than the header's length says
    ErrorStatus, // the device answered with an error status
    OtherSenderContext, // the reply to another request
    NoData, // no data after the header: a request, not a reply
    ItemCountPastEnd, // the item count does not fit
    ItemPastEnd, // an item's header or its data runs past the end
    BytesAfterItems, // bytes left after the last item
    NoIdentityItem, // no CIP Identity item among the items
    IdentityTooShort, // the identity item is too short for its fixed fields
    NamePastEnd, // the product name, or the state after it, runs past the item
};

struct ParsedReply
{
    ReplyFault fault = ReplyFault::None;
    Identity identity; // valid when fault is None
    bool ok() const { return fault == ReplyFault::None; }
};

// Reads one datagram as the reply to the request made with context. Every length is checked
// against the bytes received before anything is read; a datagram that fails a check is
// dropped whole. The first CIP Identity item is read; bytes after the state inside it (fields
// a later protocol version may add) are ignored.
ParsedReply parseListIdentityReply(const QByteArray &datagram, const SenderContext &context);

// A sentence on the fault, for the notes shown to a technician.
QString replyFaultText(ReplyFault fault);

} // namespace boottcp
