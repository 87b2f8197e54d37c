// Reading a configuration image back: what a technician or a script wants to see of it.
#pragma once

#include "image/ImageLayout.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace image {

struct ImageContents
{
    std::array<std::uint8_t, 4> address {};
    std::array<std::uint8_t, 4> mask {};
    std::array<std::uint8_t, 4> gateway {};
    std::uint16_t port = 0;
    std::uint32_t inputSize = 0;
    std::uint32_t outputSize = 0;
    std::uint16_t lastRxChannel = 0;
    std::uint16_t lastTxChannel = 0;
    std::int64_t firstChannel = 0; // counted from 1 (the image holds it counted from 0)
    std::uint32_t checksumStored = 0;
    std::uint32_t checksumComputed = 0;
    std::array<std::uint8_t, DmxTableSize> levels {};

    // 255.255.255.255 is what the builder stores when the gateway is not in use.
    bool gatewayUsed() const;
    // The builder leaves the last transmitted channel 0 exactly when the converter receives.
    bool directionIn() const { return lastTxChannel == 0 && lastRxChannel != 0; }
    bool checksumOk() const { return checksumStored == checksumComputed; }
};

// Decodes an image; throws platform::Error when it is not exactly 2560 bytes long.
ImageContents decodeImage(const QByteArray &bytes);

// "192.168.0.5"
QString dottedText(const std::array<std::uint8_t, 4> &octets);

} // namespace image
