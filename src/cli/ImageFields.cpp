#include "cli/ImageFields.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>

namespace cli {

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
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::FileError(QStringLiteral("Cannot read \"%1\": %2").arg(shown, file.errorString()));
    // One byte more than an image is enough to refuse a file of any other size.
    const QByteArray bytes = file.read(qint64(image::ImageSize) + 1);
    if (std::size_t(bytes.size()) != image::ImageSize) {
        const qint64 size = std::max<qint64>(file.size(), bytes.size());
        throw platform::Error(QStringLiteral("\"%1\" is not a configuration image: it is %2 bytes long, an image is "
                                             "exactly %3 bytes long")
                                  .arg(shown)
                                  .arg(size)
                                  .arg(image::ImageSize));
    }
    return bytes;
}

} // namespace cli
