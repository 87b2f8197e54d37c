// What a commissioning sheet says about a project, and its chart of the 512 default levels
// as bars, widget-free: the printed sheet, the PDF and veltrano-cli report's data share it.
#pragma once

#include "image/ImageContents.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

namespace report {

// A channel that the sheet lists: its level is not 0 or it has a mnemonic.
struct ChannelEntry
{
    int channel = 0; // 1 to 512
    int level = 0; // 0 to 255, as the image holds it
    QString mnemonic;
};

struct SheetContent
{
    QString projectName;
    QDateTime created;
    QString version; // the configurator's

    // What the image built from the project's documents holds: the sheet describes exactly
    // what goes to the converter.
    image::ImageContents image;
    qsizetype imageSize = 0;
    bool directionIn = false;
    int channelCount = 0;
    int firstChannel = 0; // counted from 1
    int lastChannel = 0;

    QList<ChannelEntry> entries; // in channel order
    int quietChannels = 0; // at 0 without a mnemonic

    // The documents that were missing, so that the image carries their defaults.
    bool parGenMissing = false;
    bool dmxDefaultsMissing = false;

    // Whether channel (1 to 512) lies in the configured range.
    bool inRange(int channel) const { return channel >= firstChannel && channel <= lastChannel; }
};

// Builds the image of the two documents (either may be missing) as Update Device does and
// reads the mnemonics beside it. A malformed document throws platform::XmlError, an
// unreadable one platform::FileError.
SheetContent sheetContent(
    const QString &projectName, const QString &parGenFile, const QString &dmxDefaultsFile, const QDateTime &created);

// A level as a percentage of full (255), rounded to the nearest whole number.
int percentOf(int level);

// One bar of the level chart: channel k + 1 for index k, standing on plot's bottom edge and
// as high as its level's share of 255 of plot's height.
struct ChartBar
{
    int channel = 0;
    QRectF rect;
    bool inRange = false;
};
QList<ChartBar> chartBars(const SheetContent &content, const QRectF &plot);

// The content as JSON (UTF-8, indented), what "veltrano-cli report --json" prints.
QByteArray sheetJson(const SheetContent &content);

} // namespace report
