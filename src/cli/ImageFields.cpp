/*
 * Gives the parts of a decoded image their names, printable texts and positions, and reads an
 * image from a file or standard input. readImageFile returns nothing but data of exactly the image
 * size; once those bytes are decoded, imageFields turns the contents into a list that can be
 * printed in order or compared with that of another image.
 */
#include "cli/ImageFields.h"

#include "cli/Streams.h"
#include "platform/Errors.h"
#include "platform/ReadFile.h"

#include <QDir>

namespace cli {

// Every image must give the same ten fields in the same order, because diff's compare pairs two
// lists by index.
QList<ImageField> imageFields(const image::ImageContents &c)
{
    namespace offset = image::offset;
    auto quoted = [](const QString &s) { return u'"' + s + u'"'; };
    auto field = [](const char *label, const char *key, const QString &text, const QString &json, std::size_t at,
                     std::size_t size) {
        return ImageField {label, key, text, json, at, size};
    };
    auto number = [&](const char *label, const char *key, auto value, std::size_t at, std::size_t size) {
        return field(label, key, QString::number(value), QString::number(value), at, size);
    };
    const QString address = image::dottedText(c.address);
    const QString mask = image::dottedText(c.mask);
    const QString gateway = image::dottedText(c.gateway);
    const QString direction = c.directionIn() ? QStringLiteral("IN") : QStringLiteral("OUT");
    // Offset and size tell compare which parameter bytes a field covers; bytes outside each range
    // are reported there as other bytes. An unused gateway keeps its range and changes only its
    // texts, while direction follows from other fields and claims no bytes.
    return {
        field("address", "address", address, quoted(address), offset::IpAddress, 4),
        field("mask", "mask", mask, quoted(mask), offset::SubnetMask, 4),
        c.gatewayUsed()
            ? field("gateway", "gateway", gateway, quoted(gateway), offset::Gateway, 4)
            : field("gateway", "gateway", QStringLiteral("not used"), QStringLiteral("null"), offset::Gateway, 4),
        number("port", "port", c.port, offset::Port, 2),
        number("input size", "input_size", c.inputSize, offset::InputSize, 4),
        number("output size", "output_size", c.outputSize, offset::OutputSize, 4),
        number("last rx channel", "last_rx_channel", c.lastRxChannel, offset::LastRxChannel, 2),
        number("last tx channel", "last_tx_channel", c.lastTxChannel, offset::LastTxChannel, 2),
        number("first channel", "first_channel", c.firstChannel, offset::FirstChannel, 4),
        field("direction", "direction", direction, quoted(direction), 0, 0),
    };
}

QByteArray readImageFile(const QString &path)
{
    // Opened as the documents are: a FIFO or a device is refused, never waited on. One byte
    // more than an image is enough to refuse a file of any other size; a file's size is known
    // from the file system, while of standard input only the bytes read are known.
    qint64 size = 0;
    const QByteArray bytes = path == u"-" ? readInput(path, qint64(image::ImageSize))
                                          : platform::readFileHead(path, qint64(image::ImageSize), size);
    if (std::size_t(bytes.size()) != image::ImageSize) {
        // A file of 4000 bytes is reported as 4000 from its size, although just the head was read;
        // standard input that is too long can be described only as more than 2560.
        const QString length = path == u"-" && std::size_t(bytes.size()) > image::ImageSize
            ? QStringLiteral("more than %1").arg(image::ImageSize)
            : QString::number(std::max<qint64>(size, bytes.size()));
        throw platform::Error(
            QStringLiteral("%1 is not a configuration image: it is %2 bytes long, an image is exactly %3 bytes long")
                .arg(inputName(path), length, QString::number(image::ImageSize)));
    }
    return bytes;
}

} // namespace cli
