/*
 * Turns a finished configuration image back into host values. decodeImage checks the length first,
 * copies the parameter bytes into a ParameterRecord, and takes the stored checksum and the DMX
 * levels from behind them. A wrong checksum does not throw: both sums are kept for checksumOk to
 * compare.
 */
#include "image/ImageContents.h"

#include "platform/Errors.h"

#include <algorithm>
#include <cstring>

namespace image {

bool ImageContents::gatewayUsed() const
{
    return !std::equal(gateway.begin(), gateway.end(), value::GatewayNotUsed);
}

ImageContents decodeImage(const QByteArray &bytes)
{
    if (std::size_t(bytes.size()) != ImageSize)
        throw platform::Error(QStringLiteral("%1 bytes long; a configuration image is exactly %2 bytes long")
                                  .arg(bytes.size())
                                  .arg(ImageSize));
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    ParameterRecord r;
    std::memcpy(&r, data, ParameterSize);
    Le32 stored;
    std::memcpy(stored.bytes, data + ChecksumOffset, ChecksumSize);

    ImageContents c;
    std::copy_n(r.ipAddress, 4, c.address.begin());
    std::copy_n(r.subnetMask, 4, c.mask.begin());
    std::copy_n(r.gateway, 4, c.gateway.begin());
    c.port = std::uint16_t(r.port.get());
    c.inputSize = r.inputSize.get();
    c.outputSize = r.outputSize.get();
    c.lastRxChannel = std::uint16_t(r.lastRxChannel.get());
    c.lastTxChannel = std::uint16_t(r.lastTxChannel.get());
    // Stored in two's complement: a start channel of 0 is held as FF FF FF FF.
    c.firstChannel = std::int64_t(std::int32_t(r.firstChannel.get())) + 1;
    c.checksumStored = stored.get();
    // Recomputed from the raw bytes, gaps included, so a single changed byte in an unused field
    // shows up too.
    c.checksumComputed = checksumOf(std::span(data, ParameterSize));
    std::copy_n(data + DmxTableOffset, DmxTableSize, c.levels.begin());
    return c;
}

QString dottedText(const std::array<std::uint8_t, 4> &octets)
{
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

} // namespace image
