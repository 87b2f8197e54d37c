/*
 * Turns a project's two documents into one plain SheetContent value, then derives the chart bars
 * and the JSON text from it. sheetContent builds the binary image in memory, decodes it again and
 * takes levels, direction and range from the result, so the sheet agrees with the image and not
 * with a separate reading of the settings. The other functions work on their arguments alone and
 * open no files.
 */
#include "report/SheetContent.h"

#include "app/Product.h"
#include "dmx/DmxDefaultsDocument.h"
#include "image/USaveBincc.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

SheetContent sheetContent(
    const QString &projectName, const QString &parGenFile, const QString &dmxDefaultsFile, const QDateTime &created)
{
    SheetContent c;
    c.projectName = projectName;
    c.created = created;
    c.version = product::Version;
    // Only existence is tested here: a document that is present but malformed does not count as
    // missing.
    c.parGenMissing = !QFileInfo::exists(parGenFile);
    c.dmxDefaultsMissing = !QFileInfo::exists(dmxDefaultsFile);

    image::ImageBuilder builder(parGenFile, dmxDefaultsFile);
    builder.Build_Bin();
    const QByteArray bytes = builder.image();
    c.image = image::decodeImage(bytes);
    c.imageSize = bytes.size();
    // The builder stores the last channel in the field of the direction it sets; without a
    // communication document the image transmits 496 channels from channel 1.
    c.directionIn = c.image.directionIn();
    c.channelCount = int(c.directionIn ? c.image.inputSize : c.image.outputSize);
    c.firstChannel = int(c.image.firstChannel);
    c.lastChannel = int(c.directionIn ? c.image.lastRxChannel : c.image.lastTxChannel);

    // The levels are the image's (what the converter will use); the mnemonics are only in
    // the document.
    const std::optional<dmxdoc::Channels> document = dmxdoc::read(dmxDefaultsFile);
    // Each channel ends up either in entries or in quietChannels, so the two counts add up to
    // ChannelCount. Level 0 with a mnemonic is listed; level 0 without one is only counted.
    for (int k = 0; k < dmxdoc::ChannelCount; ++k) {
        const int level = c.image.levels[std::size_t(k)];
        const QString mnemonic = document ? document->channels[std::size_t(k)].mnemonic : QString();
        if (level == 0 && mnemonic.isEmpty())
            ++c.quietChannels;
        else
            c.entries.append({k + 1, level, mnemonic});
    }
    return c;
}

int percentOf(int level)
{
    // Adding 127, just under half of 255, before the integer division rounds to the nearest: 128
    // gives 12927 / 255 = 50, and 2 gives 327 / 255 = 1 where plain truncation would give 0.
    return (level * 100 + 127) / 255;
}

QList<ChartBar> chartBars(const SheetContent &content, const QRectF &plot)
{
    QList<ChartBar> bars;
    const qreal width = plot.width() / qreal(content.image.levels.size());
    // Level 0 still gets a bar, of height 0, so that the bar at index k stands for channel k + 1
    // in the whole list.
    for (std::size_t k = 0; k < content.image.levels.size(); ++k) {
        const qreal height = plot.height() * content.image.levels[k] / 255.0;
        const int channel = int(k) + 1;
        bars.append({channel, QRectF(plot.left() + qreal(k) * width, plot.bottom() - height, width, height),
            content.inRange(channel)});
    }
    return bars;
}

QByteArray sheetJson(const SheetContent &c)
{
    const auto dotted = [](const std::array<std::uint8_t, 4> &octets) { return image::dottedText(octets); };
    QJsonArray levels;
    for (std::uint8_t level : c.image.levels)
        levels.append(level);
    QJsonArray channels;
    for (const ChannelEntry &e : c.entries) {
        channels.append(QJsonObject {
            {"channel", e.channel}, {"level", e.level}, {"percent", percentOf(e.level)}, {"mnemonic", e.mnemonic}});
    }
    QJsonArray defaultsUsed;
    if (c.parGenMissing)
        defaultsUsed.append(QStringLiteral("ParGen.xml"));
    if (c.dmxDefaultsMissing)
        defaultsUsed.append(QStringLiteral("DMX_Default_Values.xml"));
    // QJsonObject sorts its keys, so the output does not follow the order written here. An unused
    // gateway keeps its key with the value null.
    const QJsonObject root {
        {"product", product::SoftwareDescription},
        {"software_code", product::SoftwareCode},
        {"project", c.projectName},
        {"created", c.created.toString(Qt::ISODate)},
        {"version", c.version},
        {"ethernetip",
            QJsonObject {{"address", dotted(c.image.address)}, {"mask", dotted(c.image.mask)},
                {"gateway", c.image.gatewayUsed() ? QJsonValue(dotted(c.image.gateway)) : QJsonValue()},
                {"port", c.image.port}}},
        {"dmx",
            QJsonObject {{"direction", c.directionIn ? QStringLiteral("IN") : QStringLiteral("OUT")},
                {"channel_count", c.channelCount}, {"first_channel", c.firstChannel}, {"last_channel", c.lastChannel}}},
        {"levels", levels},
        {"channels", channels},
        {"quiet_channels", c.quietChannels},
        {"image", QJsonObject {{"size", c.imageSize}, {"checksum", qint64(c.image.checksumStored)}}},
        {"defaults_used", defaultsUsed},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace report
