// The ListIdentity reply parser: an accepted reply is refused with another sender context,
// cut short by a byte or with a byte added, and every field read is the one at its offset.
// The sender context asked with is the one the datagram carries, so that replies are reached.
#include "FuzzSupport.h"

#include "update/ListIdentity.h"

#include <algorithm>

using fuzzsupport::require;
using namespace boottcp;

namespace {

// Written out here, apart from the parser, so the two cannot share a slip.
std::uint16_t le16(const QByteArray &b, qsizetype at)
{
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}
std::uint32_t le32(const QByteArray &b, qsizetype at)
{
    return std::uint32_t(le16(b, at)) | std::uint32_t(le16(b, at + 2)) << 16;
}
std::uint32_t be32(const QByteArray &b, qsizetype at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16
        | std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3]);
}

// Where the first CIP Identity item's data starts in an accepted reply.
qsizetype identityItemAt(const QByteArray &reply)
{
    qsizetype at = qsizetype(enip::HeaderSize);
    const int count = le16(reply, at);
    at += qsizetype(enip::ItemCountSize);
    for (int i = 0; i < count; ++i) {
        if (le16(reply, at) == enip::CipIdentityItemType)
            return at + qsizetype(enip::ItemHeaderSize);
        at += qsizetype(enip::ItemHeaderSize) + le16(reply, at + 2);
    }
    fuzzsupport::fail("an accepted reply holds an identity item");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray reply = fuzzsupport::bytesOf(data, size);
    SenderContext context {};
    if (reply.size() >= qsizetype(enip::ContextAt + context.size()))
        std::copy_n(reply.constData() + enip::ContextAt, context.size(), context.begin());

    const ParsedReply parsed = parseListIdentityReply(reply, context);
    require(parsed.ok() || parsed.identity == Identity(), "a refused reply leaves no identity");
    if (!parsed.ok())
        return 0;

    SenderContext other = context;
    other[size % other.size()] ^= 0x01;
    require(parseListIdentityReply(reply, other).fault == ReplyFault::OtherSenderContext,
        "a reply to another request is refused");
    require(!parseListIdentityReply(reply.chopped(1), context).ok(), "a reply cut short is refused");
    require(!parseListIdentityReply(reply + '\0', context).ok(), "a reply with a byte added is refused");

    namespace at = enip::identity;
    const Identity &id = parsed.identity;
    const qsizetype item = identityItemAt(reply);
    require(id.encapsulationVersion == le16(reply, item + at::EncapsulationVersionAt), "encapsulation version");
    require(id.socketPort
            == std::uint16_t(
                std::uint8_t(reply[item + at::SocketPortAt]) << 8 | std::uint8_t(reply[item + at::SocketPortAt + 1])),
        "socket port, big-endian");
    require(id.socketAddress == be32(reply, item + at::SocketAddressAt), "socket address, big-endian");
    require(id.vendorId == le16(reply, item + at::VendorIdAt), "vendor ID");
    require(id.deviceType == le16(reply, item + at::DeviceTypeAt), "device type");
    require(id.productCode == le16(reply, item + at::ProductCodeAt), "product code");
    require(id.revisionMajor == std::uint8_t(reply[item + at::RevisionMajorAt]), "major revision");
    require(id.revisionMinor == std::uint8_t(reply[item + at::RevisionMinorAt]), "minor revision");
    require(id.status == le16(reply, item + at::StatusAt), "status");
    require(id.serialNumber == le32(reply, item + at::SerialNumberAt), "serial number");
    const int nameLength = std::uint8_t(reply[item + at::NameLengthAt]);
    require(id.productName.size() == nameLength, "the name has the length given");
    for (int k = 0; k < nameLength; ++k) {
        const QChar c = QChar::fromLatin1(reply[item + qsizetype(at::NameAt) + k]);
        require(id.productName[k] == (c.category() == QChar::Other_Control ? QChar(QChar::ReplacementCharacter) : c),
            "the name's characters, control characters replaced");
    }
    require(id.state == std::uint8_t(reply[item + qsizetype(at::NameAt) + nameLength]), "the state after the name");
    return 0;
}
