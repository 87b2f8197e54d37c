// veltrano-cli show-image: a configuration image decoded for a person or a script.
#include "cli/Command.h"
#include "cli/ImageFields.h"
#include "image/ImageContents.h"

namespace cli {
namespace {

extern const Command ShowImage;

// Runs of equal levels: "1-10: 255, 11: 7, 12-512: 0", wrapped under the value column.
QString compactLevels(const std::array<std::uint8_t, image::DmxTableSize> &levels, qsizetype indent)
{
    QStringList runs;
    for (std::size_t first = 0; first < levels.size();) {
        std::size_t last = first;
        while (last + 1 < levels.size() && levels[last + 1] == levels[first])
            ++last;
        const QString channels
            = first == last ? QString::number(first + 1) : QStringLiteral("%1-%2").arg(first + 1).arg(last + 1);
        runs << QStringLiteral("%1: %2").arg(channels).arg(levels[first]);
        first = last + 1;
    }
    QString text;
    qsizetype lineLength = indent;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QString item = runs[i] + (i + 1 < runs.size() ? QStringLiteral(",") : QString());
        if (i > 0 && lineLength + 1 + item.size() > 92) {
            text += u'\n' + QString(indent, u' ');
            lineLength = indent;
        } else if (i > 0) {
            text += u' ';
            ++lineLength;
        }
        text += item;
        lineLength += item.size();
    }
    return text;
}

void printText(const image::ImageContents &c, QTextStream &out)
{
    constexpr int Column = 18;
    auto line = [&](const char *label, const QString &value) {
        out << QString::fromLatin1(label).leftJustified(Column) << value << '\n';
    };
    for (const ImageField &f : imageFields(c))
        line(f.label, f.text);
    line("checksum",
        QStringLiteral("stored %1, computed %2: %3")
            .arg(c.checksumStored)
            .arg(c.checksumComputed)
            .arg(c.checksumOk() ? QStringLiteral("ok") : QStringLiteral("WRONG")));
    line("levels", compactLevels(c.levels, Column));
}

// The keys in a fixed order; every value is a number, a dotted address, IN or OUT, so
// nothing needs escaping.
void printJson(const image::ImageContents &c, QTextStream &out)
{
    QStringList levels;
    for (std::uint8_t level : c.levels)
        levels << QString::number(level);
    QList<std::pair<const char *, QString>> fields;
    for (const ImageField &f : imageFields(c))
        fields.append({f.key, f.json});
    fields += {
        {"checksum_stored", QString::number(c.checksumStored)},
        {"checksum_computed", QString::number(c.checksumComputed)},
        {"checksum_ok", c.checksumOk() ? QStringLiteral("true") : QStringLiteral("false")},
        {"levels", u'[' + levels.join(QStringLiteral(", ")) + u']'},
    };
    out << "{\n";
    for (qsizetype i = 0; i < fields.size(); ++i)
        out << "  \"" << fields[i].first << "\": " << fields[i].second << (i + 1 < fields.size() ? ",\n" : "\n");
    out << "}\n";
}

int run(const QStringList &args, Streams io)
{
    QString file;
    bool json = false;
    for (const Argument &a : splitOptions(args)) {
        if (a.option && a.text == u"--json")
            json = true;
        else if (a.option)
            return usageError(ShowImage, QStringLiteral("unknown option \"%1\"").arg(a.text), io.err);
        else if (file.isNull())
            file = a.text;
        else
            return usageError(ShowImage, QStringLiteral("one image file only"), io.err);
    }
    if (file.isNull())
        return usageError(ShowImage, QStringLiteral("the image file is missing"), io.err);

    const image::ImageContents contents = image::decodeImage(readImageFile(file));
    if (json)
        printJson(contents, io.out);
    else
        printText(contents, io.out);
    if (contents.checksumOk())
        return 0;
    io.out.flush();
    io.err << "veltrano-cli show-image: the checksum is wrong: stored " << contents.checksumStored
           << ", the parameter bytes sum to " << contents.checksumComputed << '\n';
    return 1;
}

const Command ShowImage {
    "show-image",
    "FILE [--json]",
    "decode a configuration image (bank.bin)",
    "Decodes the configuration image FILE (a bank.bin of 2560 bytes): the converter's address,\n"
    "mask and gateway (\"not used\" when it is 255.255.255.255), the EtherNet/IP port, the input\n"
    "and output data sizes, the last received and last transmitted DMX channel, the first\n"
    "channel (counted from 1), the direction that follows from them (IN or OUT), the stored\n"
    "and the computed checksum with a verdict, and the 512 DMX default levels (runs of equal\n"
    "levels in the text form).\n"
    "\n"
    "  --json   print one JSON object for scripts, with the keys address, mask, gateway (null\n"
    "           when not used), port, input_size, output_size, last_rx_channel,\n"
    "           last_tx_channel, first_channel, direction, checksum_stored,\n"
    "           checksum_computed, checksum_ok and levels (all 512)\n"
    "\n"
    "Exit status: 0 a sound image; 1 the checksum is wrong (after printing the decode), or the\n"
    "file cannot be read or is not 2560 bytes long (the reason on standard error); 2 wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli show-image PROJECTS/Stage1/bin/bank.bin\n"
    "  veltrano-cli show-image PROJECTS/Stage1/bin/bank.bin --json",
    run,
};

const Registration registration(ShowImage);

} // namespace
} // namespace cli
