// veltrano-cli diff: what a transfer would change, as the fields and levels by which two
// configuration images differ. Each side is a bank.bin or a project folder built in memory.
#include "cli/Command.h"
#include "cli/ImageFields.h"
#include "cli/ProjectFolder.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QFileInfo>

namespace cli {
namespace {

extern const Command Diff;

// A field that differs: its names and both values.
struct FieldChange
{
    // Both point at string literals, from imageFields or compare, so nothing here owns or frees
    // them.
    const char *label;
    const char *key;
    QString textA, textB, jsonA, jsonB;
};

// Consecutive channels (or bytes) whose values change the same way.
struct Run
{
    std::size_t first, last; // counted from 1 for channels, from 0 for bytes
    int a, b;
};

struct Difference
{
    QList<FieldChange> fields;
    QList<Run> levels;
    QList<Run> otherBytes; // parameter bytes outside the named fields (a and b unused)
    // Set from the raw bytes of both images, not from the three lists being empty; it decides the
    // exit status.
    bool equal = true;
};

// Turns one operand into image bytes: a folder is built into an image in memory, anything else,
// standard input included, goes to readImageFile, which throws unless the length is exactly one
// image.
QByteArray imageOf(const QString &operand, QTextStream &err)
{
    const QString path = operand == u"-" ? operand : projectFolder(operand, "diff", err);
    if (!QFileInfo(path).isDir())
        return readImageFile(path);
    const UComon state = projectState(path);
    return image::buildImage(state.ParGenFile, state.DmxDefaultsFile);
}

// Grows the last run when at follows it directly and both values match, else starts a new one;
// callers must pass rising positions. Channels 10 to 19 going from 0 to 255 make one run 10-19; if
// 20 goes from 0 to 254 it opens a second run.
void appendToRun(QList<Run> &runs, std::size_t at, int a, int b)
{
    if (!runs.isEmpty() && runs.last().last + 1 == at && runs.last().a == a && runs.last().b == b)
        runs.last().last = at;
    else
        runs.append(Run {at, at, a, b});
}

// Both arrays must be full images, since the last loop indexes them by parameter block offset
// without checking their length.
Difference compare(const QByteArray &a, const QByteArray &b)
{
    Difference d;
    d.equal = a == b;
    const image::ImageContents ca = image::decodeImage(a);
    const image::ImageContents cb = image::decodeImage(b);
    // The two lists are paired by index below, which holds because imageFields returns the same
    // fields in the same order whatever image it gets.
    const QList<ImageField> fa = imageFields(ca);
    const QList<ImageField> fb = imageFields(cb);
    // Marks the parameter bytes that a named field accounts for, so the last loop reports just the
    // rest. The offsets come from fa alone, as they do not depend on the values. Direction has
    // size 0 and marks nothing.
    std::array<bool, image::ParameterBlockSize> named {};
    for (qsizetype i = 0; i < fa.size(); ++i) {
        std::fill_n(named.begin() + fa[i].offset, fa[i].size, true);
        if (fa[i].text != fb[i].text)
            d.fields.append({fa[i].label, fa[i].key, fa[i].text, fb[i].text, fa[i].json, fb[i].json});
    }
    // The stored checksum is not in imageFields, so its bytes are marked here and its value
    // compared as a number; otherwise a changed checksum would show up among the other bytes.
    std::fill_n(named.begin() + image::ChecksumOffset, image::ChecksumSize, true);
    if (ca.checksumStored != cb.checksumStored) {
        const QString sa = QString::number(ca.checksumStored), sb = QString::number(cb.checksumStored);
        d.fields.append({"checksum", "checksum_stored", sa, sb, sa, sb});
    }
    // Table index 0 is channel 1, hence k + 1.
    for (std::size_t k = 0; k < image::DmxTableSize; ++k) {
        if (ca.levels[k] != cb.levels[k])
            appendToRun(d.levels, k + 1, ca.levels[k], cb.levels[k]);
    }
    for (std::size_t i = 0; i < image::ParameterBlockSize; ++i) {
        // The values are passed as 0 and 0, so adjacency alone joins these bytes into runs.
        if (!named[i] && a[qsizetype(i)] != b[qsizetype(i)])
            appendToRun(d.otherBytes, i, 0, 0);
    }
    return d;
}

QString span(const Run &r)
{
    return r.first == r.last ? QString::number(r.first) : QStringLiteral("%1-%2").arg(r.first).arg(r.last);
}

void printText(const Difference &d, QTextStream &out)
{
    if (d.equal) {
        out << "the images are equal\n";
        return;
    }
    constexpr int Column = 18;
    for (const FieldChange &f : d.fields)
        out << QString::fromLatin1(f.label).leftJustified(Column) << f.textA << " → " << f.textB << '\n';
    for (const Run &r : d.levels)
        out << (r.first == r.last ? "level " : "levels ") << span(r) << ": " << r.a << " → " << r.b << '\n';
    for (const Run &r : d.otherBytes)
        out << (r.first == r.last ? "other byte " : "other bytes ") << span(r) << " differ\n";
}

// Every value is a number, null, or a dotted address, IN or OUT in quotes: nothing needs
// escaping.
void printJson(const Difference &d, QTextStream &out)
{
    QStringList fields, levels, bytes;
    for (const FieldChange &f : d.fields)
        fields
            << QStringLiteral("{\"name\": \"%1\", \"a\": %2, \"b\": %3}").arg(QLatin1String(f.key), f.jsonA, f.jsonB);
    for (const Run &r : d.levels)
        levels << QStringLiteral("{\"first\": %1, \"last\": %2, \"a\": %3, \"b\": %4}")
                      .arg(r.first)
                      .arg(r.last)
                      .arg(r.a)
                      .arg(r.b);
    for (const Run &r : d.otherBytes)
        bytes << QStringLiteral("{\"first\": %1, \"last\": %2}").arg(r.first).arg(r.last);
    auto list = [](const QStringList &items) {
        return items.isEmpty()
            ? QStringLiteral("[]")
            : QStringLiteral("[\n    ") + items.join(QStringLiteral(",\n    ")) + QStringLiteral("\n  ]");
    };
    out << "{\n  \"equal\": " << (d.equal ? "true" : "false") << ",\n  \"fields\": " << list(fields)
        << ",\n  \"levels\": " << list(levels) << ",\n  \"other_bytes\": " << list(bytes) << "\n}\n";
}

int run(const Invocation &call, Streams io)
{
    const QStringList &sides = call.operands;
    // Standard input can be read to its end once, so the second side would get nothing.
    if (sides[0] == u"-" && sides[1] == u"-")
        return call.usageError(QStringLiteral("standard input can be only one of A and B"), io.err);
    const Difference d = compare(imageOf(sides[0], io.err), imageOf(sides[1], io.err));
    if (call.isSet("json"))
        printJson(d, io.out);
    else
        printText(d, io.out);
    // Differing images are an answer, not a failure. A side of the wrong length throws inside
    // imageOf and never reaches this line.
    return d.equal ? Success : Negative;
}

const Command Diff {
    "diff",
    "compare two configuration images, to see what a transfer will change",
    "Compares two configuration images. Each of A and B is a bank.bin (- for standard input), or a PROJECT whose "
    "image is built in memory exactly as Update Device builds it (nothing is written). Prints each field that "
    "differs by its show-image name with both values (A \u2192 B), then the DMX channels whose levels differ as "
    "compact ranges, for example \"levels 10-19: 0 \u2192 255\", then any other parameter bytes that differ. Equal "
    "images print \"the images are equal\".",
    {{"json", nullptr,
        "print one JSON object: equal (true or false), fields (name, a, b; the names are show-image's JSON keys, "
        "with checksum_stored), levels (first, last, a, b) and other_bytes (first, last; offsets from 0)"}},
    {{"A", Operand::One, ValueKind::Image}, {"B", Operand::One, ValueKind::Image}},
    {{"diff Stage1 Stage1/bin/bank.bin", "see what the next update of Stage1 would change"}},
    "the images differ",
    run,
};

// Objects of one source file are initialised in the order they are defined, so Diff is complete
// before this constructor receives it.
const Registration registration(Diff);

} // namespace
} // namespace cli
