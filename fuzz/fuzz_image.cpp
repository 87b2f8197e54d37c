// The image decoder of veltrano-cli show-image: anything but 2560 bytes is refused, and each
// decoded field is the one at its place in the image, least significant byte first.
#include "FuzzSupport.h"

#include "image/ImageContents.h"
#include "platform/Errors.h"

#include <algorithm>

using fuzzsupport::require;

namespace {

// Works from the highest byte down, so bytes 34 12 with length 2 give 0x12 first, then 0x1234. A
// length above 4 would shift the first bytes out of the result.
std::uint32_t littleEndian(const std::uint8_t *at, int length)
{
    std::uint32_t v = 0;
    for (int i = length - 1; i >= 0; --i)
        v = v << 8 | at[i];
    return v;
}

// Reads four bytes from at with no bound of its own, so the caller must have checked the size
// first.
bool sameBytes(const std::array<std::uint8_t, 4> &octets, const std::uint8_t *at)
{
    return std::equal(octets.begin(), octets.end(), at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    image::ImageContents c;
    try {
        c = image::decodeImage(fuzzsupport::bytesOf(data, size));
    } catch (const platform::Error &) {
        // A refusal is right only for a wrong size; nothing was decoded, so the field checks are
        // skipped.
        require(size != image::ImageSize, "an image of the right size is decoded");
        return 0;
    }
    // Has to precede the checks below, which index data directly at the image offsets.
    require(size == image::ImageSize, "only an image of exactly 2560 bytes is decoded");

    require(sameBytes(c.address, data + image::offset::IpAddress), "address");
    require(sameBytes(c.mask, data + image::offset::SubnetMask), "mask");
    require(sameBytes(c.gateway, data + image::offset::Gateway), "gateway");
    require(c.port == littleEndian(data + image::offset::Port, 2), "port");
    require(c.inputSize == littleEndian(data + image::offset::InputSize, 4), "input size");
    require(c.outputSize == littleEndian(data + image::offset::OutputSize, 4), "output size");
    require(c.lastRxChannel == littleEndian(data + image::offset::LastRxChannel, 2), "last received channel");
    require(c.lastTxChannel == littleEndian(data + image::offset::LastTxChannel, 2), "last transmitted channel");
    // Counted from 0 in two's complement in the image, from 1 when decoded.
    require(c.firstChannel == std::int64_t(std::int32_t(littleEndian(data + image::offset::FirstChannel, 4))) + 1,
        "first channel");

    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < image::ParameterSize; ++i)
        sum += data[i];
    require(c.checksumComputed == sum, "the computed checksum is the sum of the parameter bytes");
    require(c.checksumStored == littleEndian(data + image::ChecksumOffset, 4), "stored checksum");
    // A wrong checksum is no reason to refuse an image, so both outcomes of the comparison reach
    // this line.
    require(c.checksumOk() == (sum == c.checksumStored), "the checksum verdict");
    require(std::equal(c.levels.begin(), c.levels.end(), data + image::DmxTableOffset), "levels");
    return 0;
}
