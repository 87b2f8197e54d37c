// The configuration image that the converter's firmware reads: every offset, size and fixed
// value of its 2560 bytes, named once, and the parameter record laid out in image order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace image {

// The three regions of the image. It has no header, magic number, version or length field.
inline constexpr std::size_t ParameterSize = 2044; // bytes 0 to 2043, covered by the checksum
inline constexpr std::size_t ChecksumOffset = 2044;
inline constexpr std::size_t ChecksumSize = 4;
inline constexpr std::size_t ParameterBlockSize = ParameterSize + ChecksumSize; // 2048
inline constexpr std::size_t DmxTableOffset = ParameterBlockSize;
inline constexpr std::size_t DmxTableSize = 512; // one level per DMX channel, not checksummed
inline constexpr std::size_t ImageSize = DmxTableOffset + DmxTableSize; // 2560
// The builder's buffer has room for far more than one image; a build fills ImageSize bytes.
inline constexpr std::size_t ImageBufferCapacity = 34815;

// Where each field of the parameter record starts.
namespace offset {
inline constexpr std::size_t At0 = 0;
inline constexpr std::size_t At12 = 12;
inline constexpr std::size_t At16 = 16;
inline constexpr std::size_t IpAddress = 40;
inline constexpr std::size_t SubnetMask = 44;
inline constexpr std::size_t Gateway = 48;
inline constexpr std::size_t At52 = 52;
inline constexpr std::size_t Port = 54;
inline constexpr std::size_t At56 = 56;
inline constexpr std::size_t At60 = 60;
inline constexpr std::size_t At64 = 64;
inline constexpr std::size_t InputSize = 116;
inline constexpr std::size_t OutputSize = 120;
inline constexpr std::size_t At404 = 404;
inline constexpr std::size_t At431 = 431;
inline constexpr std::size_t At436 = 436;
inline constexpr std::size_t At460 = 460;
inline constexpr std::size_t At468 = 468;
inline constexpr std::size_t At470 = 470;
inline constexpr std::size_t At472 = 472;
inline constexpr std::size_t LastRxChannel = 476;
inline constexpr std::size_t LastTxChannel = 478;
inline constexpr std::size_t At480 = 480;
inline constexpr std::size_t FirstChannel = 1904;
} // namespace offset

// The values the record holds before a project is applied. Those named At... never change;
// the others are what an image carries when the project has no communication document.
namespace value {
inline constexpr std::uint32_t At0 = 125000;
inline constexpr std::uint32_t At12 = 9600;
inline constexpr std::uint16_t At16 = 8;
inline constexpr std::uint8_t IpAddress[4] = {192, 168, 2, 205};
inline constexpr std::uint8_t SubnetMask[4] = {255, 255, 255, 0};
inline constexpr std::uint8_t GatewayNotUsed[4] = {255, 255, 255, 255};
inline constexpr std::uint16_t At52 = 10000;
inline constexpr std::uint16_t Port = 10001;
inline constexpr std::uint16_t At56 = 10001;
inline constexpr std::uint32_t At60 = 9600;
inline constexpr std::uint16_t At64 = 8;
inline constexpr std::uint32_t InputSize = 0;
inline constexpr std::uint32_t OutputSize = 496;
inline constexpr std::uint32_t At404 = 38400;
inline constexpr std::uint8_t At431 = 1;
inline constexpr std::uint8_t At436 = 8; // in each of its 8 bytes
inline constexpr std::uint16_t At460 = 3671;
inline constexpr std::uint16_t At468 = 50000;
inline constexpr std::uint16_t At470 = 50001;
inline constexpr std::uint16_t At472 = 50002;
inline constexpr std::uint16_t LastRxChannel = 0;
inline constexpr std::uint16_t LastTxChannel = 496;
inline constexpr std::uint32_t At480 = 428032; // hex 00068800
inline constexpr std::uint32_t FirstChannel = 0;

// What a communication document sets in place of the port fields.
inline constexpr std::uint16_t EtherNetIpPort = 44818; // the EtherNet/IP encapsulation port
inline constexpr std::uint16_t At56WithDocument = 0;
} // namespace value

// An unsigned field of N bytes, least significant byte first on every host. Its bytes are
// written one by one, so the record never depends on the host's byte order or alignment.
template<std::size_t N> struct LittleEndian
{
    std::uint8_t bytes[N];

    // Keeps the low N * 8 bits; a negative number is stored in two's complement.
    constexpr void set(std::uint32_t v)
    {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = std::uint8_t(v >> (8 * i));
    }
    constexpr std::uint32_t get() const
    {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < N; ++i)
            v |= std::uint32_t(bytes[i]) << (8 * i);
        return v;
    }
};
using Le16 = LittleEndian<2>;
using Le32 = LittleEndian<4>;

// The 2044 parameter bytes. Every member is made of bytes, so the record has no padding and
// its memory order is the image order; the gaps are the bytes that always hold 0. A
// value-initialised record ({}) is all zero.
struct ParameterRecord
{
    Le32 at0;
    std::uint8_t unused4[offset::At12 - offset::At0 - 4];
    Le32 at12;
    Le16 at16;
    std::uint8_t unused18[offset::IpAddress - offset::At16 - 2];
    std::uint8_t ipAddress[4];
    std::uint8_t subnetMask[4];
    std::uint8_t gateway[4];
    Le16 at52;
    Le16 port;
    Le16 at56;
    std::uint8_t unused58[offset::At60 - offset::At56 - 2];
    Le32 at60;
    Le16 at64;
    std::uint8_t unused66[offset::InputSize - offset::At64 - 2];
    Le32 inputSize; // bytes the converter takes in over EtherNet/IP
    Le32 outputSize; // bytes it sends
    std::uint8_t unused124[offset::At404 - offset::OutputSize - 4];
    Le32 at404;
    std::uint8_t unused408[offset::At431 - offset::At404 - 4];
    std::uint8_t at431;
    std::uint8_t unused432[offset::At436 - offset::At431 - 1];
    std::uint8_t at436[8];
    std::uint8_t unused444[offset::At460 - offset::At436 - 8];
    Le16 at460;
    std::uint8_t unused462[offset::At468 - offset::At460 - 2];
    Le16 at468;
    Le16 at470;
    Le16 at472;
    std::uint8_t unused474[offset::LastRxChannel - offset::At472 - 2];
    Le16 lastRxChannel; // last DMX channel received, 0 when the converter transmits
    Le16 lastTxChannel; // last DMX channel transmitted, 0 when the converter receives
    Le32 at480;
    std::uint8_t unused484[offset::FirstChannel - offset::At480 - 4];
    Le32 firstChannel; // the first DMX channel exchanged, counted from 0
    std::uint8_t unused1908[ParameterSize - offset::FirstChannel - 4];
};

static_assert(alignof(ParameterRecord) == 1);
static_assert(sizeof(ParameterRecord) == ParameterSize);
static_assert(offsetof(ParameterRecord, at0) == offset::At0);
static_assert(offsetof(ParameterRecord, ipAddress) == offset::IpAddress);
static_assert(offsetof(ParameterRecord, gateway) == offset::Gateway);
static_assert(offsetof(ParameterRecord, port) == offset::Port);
static_assert(offsetof(ParameterRecord, inputSize) == offset::InputSize);
static_assert(offsetof(ParameterRecord, outputSize) == offset::OutputSize);
static_assert(offsetof(ParameterRecord, at431) == offset::At431);
static_assert(offsetof(ParameterRecord, at436) == offset::At436);
static_assert(offsetof(ParameterRecord, lastRxChannel) == offset::LastRxChannel);
static_assert(offsetof(ParameterRecord, lastTxChannel) == offset::LastTxChannel);
static_assert(offsetof(ParameterRecord, at480) == offset::At480);
static_assert(offsetof(ParameterRecord, firstChannel) == offset::FirstChannel);

// The sum of the bytes, each 0 to 255, in 32 bits: over 2044 bytes it cannot wrap.
constexpr std::uint32_t checksumOf(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    return sum;
}

} // namespace image
