// veltrano-cli show-image: a configuration image decoded for a person or a script.
#include "cli/Command.h"
#include "cli/ImageFields.h"
#include "image/ImageContents.h"

namespace cli {
namespace {

// Declared before its definition, which needs run() and therefore stands at the end.
extern const Command ShowImage;

// Runs of equal levels: "1-10: 255, 11: 7, 12-512: 0", wrapped under the value column.
QString compactLevels(const std::array<std::uint8_t, image::DmxTableSize> &levels, qsizetype indent)
{
    QStringList runs;
    for (std::size_t first = 0; first < levels.size();) {
        // first and last are indexes from 0 and both belong to the run, while the printed channels
        // count from 1. Levels 0, 0, 9 give first 0 and last 1, printed as "1-2: 0", and then "3:
        // 9" for the single channel.
        std::size_t last = first;
        while (last + 1 < levels.size() && levels[last + 1] == levels[first])
            ++last;
        const QString channels
            = first == last ? QString::number(first + 1) : QStringLiteral("%1-%2").arg(first + 1).arg(last + 1);
        runs << QStringLiteral("%1: %2").arg(channels).arg(levels[first]);
        first = last + 1;
    }
    QString text;
    // Starts at the indent because the label already fills that much of the first line.
    qsizetype lineLength = indent;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QString item = runs[i] + (i + 1 < runs.size() ? QStringLiteral(",") : QString());
        // The 1 is the blank before the item, and the item includes its comma. At length 85 an
        // item of 7 characters would reach 93, so it moves to a new line; at 84 it still fits. The
        // first item never wraps.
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
    // Also passed to compactLevels() as the indent, so that wrapped levels line up with the
    // values. A longer label is not cut but pushes its value to the right.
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
    // The json text of a field is written out as it is, so it must already be a complete JSON
    // value, with quotes where it is a string.
    for (const ImageField &f : imageFields(c))
        fields.append({f.key, f.json});
    // The checksum and levels are appended after the decoded fields; levels lists every entry,
    // without the runs of the text form.
    fields += {
        {"checksum_stored", QString::number(c.checksumStored)},
        {"checksum_computed", QString::number(c.checksumComputed)},
        {"checksum_ok", c.checksumOk() ? QStringLiteral("true") : QStringLiteral("false")},
        {"levels", u'[' + levels.join(QStringLiteral(", ")) + u']'},
    };
    out << "{\n";
    // The comma depends on the position, because JSON allows none after the last member.
    for (qsizetype i = 0; i < fields.size(); ++i)
        out << "  \"" << fields[i].first << "\": " << fields[i].second << (i + 1 < fields.size() ? ",\n" : "\n");
    out << "}\n";
}

int run(const Invocation &call, Streams io)
{
    // The image is decoded and printed before the checksum is judged, so a wrong one still shows
    // its contents.
    const image::ImageContents contents = image::decodeImage(readImageFile(call.operands.first()));
    if (call.isSet("json"))
        printJson(contents, io.out);
    else
        printText(contents, io.out);
    if (contents.checksumOk())
        return Success;
    // Standard output is flushed first so that, on a shared terminal, the message appears after
    // the decode it speaks of.
    io.out.flush();
    io.err << "veltrano-cli show-image: the checksum is wrong: stored " << contents.checksumStored
           << ", the parameter bytes sum to " << contents.checksumComputed << '\n';
    // Negative, not Failure: the image was read and decoded, and a script can tell the two apart
    // by the status.
    return Negative;
}

const Command ShowImage {
    "show-image",
    "decode a configuration image (bank.bin)",
    "Decodes the configuration image FILE (a bank.bin of 2560 bytes; - reads it from standard input): the "
    "converter's address, mask and gateway (\"not used\" when it is 255.255.255.255), the EtherNet/IP port, the "
    "input and output data sizes, the last received and last transmitted DMX channel, the first channel (counted "
    "from 1), the direction that follows from them (IN or OUT), the stored and the computed checksum with a "
    "verdict, and the 512 DMX default levels (runs of equal levels in the text form).",
    {{"json", nullptr,
        "print one JSON object, with the keys address, mask, gateway (null when not used), port, input_size, "
        "output_size, last_rx_channel, last_tx_channel, first_channel, direction, checksum_stored, "
        "checksum_computed, checksum_ok and levels (all 512)"}},
    {{"FILE", Operand::One, ValueKind::Image}},
    {
        {"show-image Stage1/bin/bank.bin", "decode an image for a person"},
        {"build-image Stage1 --output - | veltrano-cli show-image --json -",
            "decode the image a project would get, for a script"},
    },
    "the checksum is wrong (after printing the decode)",
    run,
};

// Stands after ShowImage so that the command is initialised before it is registered.
const Registration registration(ShowImage);

} // namespace
} // namespace cli
