/*
 * Turns the 512 channels into CSV text and CSV bytes back into checked rows. Reading runs one way:
 * readFile limits the size, parse checks and decodes the bytes, detectSeparator picks the
 * separator, splitLines cuts the text into records, and each record that is neither blank nor the
 * header goes through the rule table. The first failure ends the reading, so a caller gets either
 * all rows or one Failure, which message turns into text. apply expects rows that parse has let
 * through, and nothing is kept between calls.
 */
#include "dmx/DmxCsv.h"

#include "dmx/DmxValidation.h"
#include "lang/ULanguage.h"
#include "platform/Errors.h"
#include "platform/ReadFile.h"
#include "platform/WholeInteger.h"

#include <QDir>

#include <QHash>
#include <QStringDecoder>
#include <algorithm>

namespace dmxcsv {
namespace {

constexpr int ColumnCount = 3; // channel, level, mnemonic
constexpr char16_t Separators[] = u",;\t";

using Record = Line;

// What the row rules look at: the record, its channel once that has passed, and the line
// where the same channel came first (0 when it did not).
struct RowCheck
{
    const Record &record;
    int channel = 0;
    int earlierLine = 0;

    // Does not check i: the missing-column rule comes first in the table and stops shorter rows
    // before another rule reads a field.
    const QString &field(int i) const { return record.fields[i]; }
};

// The values a rule's message names besides the line.
enum class Names { LineOnly, ChannelText, Channel, ChannelAndEarlierLine, ChannelAndLevel };

struct RowRule
{
    int message;
    bool (*breaks)(const RowCheck &);
    Names names;
};

bool isBlank(QStringView s)
{
    return s.trimmed().isEmpty();
}

bool hasLineBreak(QStringView s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

// What an XML document cannot hold (line breaks are a rule of their own); a tab is fine.
bool hasControlCharacter(QStringView s)
{
    for (QChar c : s) {
        // CR and LF would be caught here too, but the line-break rule runs earlier and gives them
        // their own message.
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return true;
    }
    return false;
}

int channelOf(const Record &r)
{
    // 0 stands for no channel: text that is not a whole integer falls back to it, and 513 ends as
    // 0 too, while " 7 " is trimmed and gives 7.
    const int channel = platform::wholeIntegerOr(r.fields[0].trimmed(), 0);
    return channel >= 1 && channel <= dmxdoc::ChannelCount ? channel : 0;
}

// Checked in this order; the first rule a row breaks refuses the file.
constexpr RowRule RowRules[] = {
    {dmxdoc::TxtCsvMissingColumn, [](const RowCheck &r) { return r.record.fields.size() < ColumnCount; },
        Names::LineOnly},
    {dmxdoc::TxtCsvBadChannel, [](const RowCheck &r) { return r.channel == 0; }, Names::ChannelText},
    {dmxdoc::TxtCsvDuplicateChannel, [](const RowCheck &r) { return r.earlierLine != 0; },
        Names::ChannelAndEarlierLine},
    {dmxdoc::TxtCsvExtraColumn,
        [](const RowCheck &r) {
            // Trailing separators are let through: 1,0,Dimmer,, splits into five fields, and the
            // two extra ones are blank.
            for (qsizetype i = ColumnCount; i < r.record.fields.size(); ++i) {
                if (!isBlank(r.field(int(i))))
                    return true;
            }
            return false;
        },
        Names::Channel},
    {dmxdoc::TxtCsvBadLevel, [](const RowCheck &r) { return !dmxdoc::isValidLevel(r.field(1)); },
        Names::ChannelAndLevel},
    {dmxdoc::TxtCsvLineBreak, [](const RowCheck &r) { return hasLineBreak(r.field(2)); }, Names::Channel},
    {dmxdoc::TxtCsvControlCharacter, [](const RowCheck &r) { return hasControlCharacter(r.field(2)); }, Names::Channel},
};

// The order of the values matters: message puts the line in front of them, so the first value here
// fills %2 and the second %3.
Failure failureOf(const RowRule &rule, const RowCheck &r)
{
    Failure f {rule.message, r.record.line, {}};
    switch (rule.names) {
    case Names::LineOnly:
        break;
    case Names::ChannelText:
        f.values = {r.field(0)};
        break;
    case Names::Channel:
        f.values = {QString::number(r.channel)};
        break;
    case Names::ChannelAndEarlierLine:
        f.values = {QString::number(r.channel), QString::number(r.earlierLine)};
        break;
    case Names::ChannelAndLevel:
        f.values = {QString::number(r.channel), r.field(1)};
        break;
    }
    return f;
}

// Where the line that starts at start ends: its first CR or LF, or the end of the bytes.
qsizetype lineEnd(QByteArrayView bytes, qsizetype start)
{
    while (start < bytes.size() && bytes[start] != '\n' && bytes[start] != '\r')
        ++start;
    return start;
}

// Past the line end at end: CR LF, LF and CR each end one line, as splitLines reads them.
qsizetype nextLine(QByteArrayView bytes, qsizetype end)
{
    // end must be the position of a CR or LF, as bytes[end] is read without a check. In "a\r\nb"
    // the line ends at 1 and the next one starts at 3.
    return end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
}

int lineAt(QByteArrayView bytes, qsizetype position)
{
    int line = 1;
    // Counts the line ends before position. As position lies inside the bytes, the loop stops
    // before nextLine could be called at their end.
    for (qsizetype end = lineEnd(bytes, 0); end < position; end = lineEnd(bytes, nextLine(bytes, end)))
        ++line;
    return line;
}

// The line of the first byte that is not UTF-8, or 0 when all are.
int firstLineNotUtf8(QByteArrayView bytes)
{
    int line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        const qsizetype end = lineEnd(bytes, start);
        // Lines can be decoded one by one because the bytes of CR and LF never occur inside a
        // longer UTF-8 sequence. Stateless makes a sequence cut off at the end of a line an error,
        // and it is the conversion to QString that does the decoding, so hasError means something
        // only after it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)QString(decoder.decode(bytes.sliced(start, end - start)));
        if (decoder.hasError())
            return line;
        // The last line has no line end to step over, and nextLine would read past the bytes.
        if (end == bytes.size())
            break;
        start = nextLine(bytes, end);
    }
    return 0;
}

// The first comma, semicolon or tab outside quotes on the first line that holds anything.
QChar detectSeparator(QStringView text)
{
    bool quoted = false;
    bool lineHasText = false;
    for (QChar c : text) {
        if (c == u'"') {
            // A doubled quote inside a quoted field flips this twice, so the state is right again
            // after it.
            quoted = !quoted;
            lineHasText = true;
        } else if (!quoted && QStringView(Separators).contains(c)) {
            return c;
        } else if (!quoted && (c == u'\n' || c == u'\r')) {
            // Blank lines at the top are passed over; a first line with text but no separator
            // settles for the comma.
            if (lineHasText)
                break;
        } else if (!c.isSpace()) {
            lineHasText = true;
        }
    }
    return u',';
}

} // namespace

std::optional<QList<Line>> splitLines(QStringView text, QChar separator, Failure *failure)
{
    auto fail = [&](int message, int at) -> std::optional<QList<Line>> {
        if (failure)
            *failure = Failure {message, at, {}};
        return std::nullopt;
    };
    QList<Record> records;
    Record record {1, {}};
    QString field;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto atLineEnd = [&](qsizetype at) { return at < n && (text[at] == u'\n' || text[at] == u'\r'); };
    // Moves past a line end at i and counts it.
    auto skipLineEnd = [&] {
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++i;
        ++line;
    };
    while (true) {
        // One field.
        if (i < n && text[i] == u'"') {
            // An unclosed quote swallows the rest of the text, so the failure names the line where
            // it opened, not the last one.
            const int openedOn = line;
            ++i;
            while (true) {
                if (i >= n)
                    return fail(dmxdoc::TxtCsvOpenQuote, openedOn);
                if (text[i] == u'"') {
                    // Two quotes stand for one and the field goes on: "a""b" gives a"b.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (atLineEnd(i)) {
                    // The line end goes into the field as written, CR LF staying two characters,
                    // and is still counted, so that later records keep their true line numbers.
                    const qsizetype from = i;
                    skipLineEnd();
                    field += text.sliced(from, i - from);
                    continue;
                }
                field += text[i++];
            }
            if (i < n && text[i] != separator && !atLineEnd(i))
                return fail(dmxdoc::TxtCsvTextAfterQuote, line);
        } else {
            // Only a quote at the very start of a field opens quoting; one further on, as in 5"
            // lamp, is plain text.
            const qsizetype from = i;
            while (i < n && text[i] != separator && !atLineEnd(i))
                ++i;
            field = text.sliced(from, i - from).toString();
        }
        record.fields.append(field);
        field.clear();

        if (i < n && text[i] == separator) {
            // The loop goes round even when the text ends here, so "1,0," gives three fields, the
            // last one empty.
            ++i;
            continue;
        }
        // The record ends here: at a line end or at the end of the text.
        records.append(std::move(record));
        if (i >= n)
            break;
        skipLineEnd();
        record = Record {line, {}};
        // A line end that closes the text starts no further record: "a\r\n" gives one record, not
        // two.
        if (i >= n)
            break;
    }
    return records;
}

namespace {

bool isBlankRecord(const Record &r)
{
    return std::all_of(r.fields.cbegin(), r.fields.cend(), [](const QString &f) { return isBlank(f); });
}

bool isHeader(const Record &r)
{
    // fields[0] exists in every record, as splitLines adds a field before it ends one; even empty
    // text gives a record with one empty field.
    return r.fields[0].trimmed().compare(u"channel", Qt::CaseInsensitive) == 0;
}

bool needsQuotes(QStringView field)
{
    for (QChar c : field) {
        // Semicolons and tabs need no quotes, because toCsv separates with commas and its header
        // line makes detectSeparator choose the comma.
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

void appendField(QString &out, const QString &field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += u'"';
    out += QString(field).replace(u'"', QStringLiteral("\"\""));
    out += u'"';
}

} // namespace

// Levels go out as they stand, without a check, so a bad one is written here and refused when
// parse reads the file back. An untouched first channel gives the row 1,0, with an empty mnemonic.
QByteArray toCsv(const std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels)
{
    QString out;
    out.reserve(32 * dmxdoc::ChannelCount);
    out += QLatin1String(HeaderLine) + QStringLiteral("\r\n");
    for (int k = 0; k < dmxdoc::ChannelCount; ++k) {
        const dmxdoc::Channel &c = channels[std::size_t(k)];
        out += QString::number(k + 1) + u',';
        appendField(out, c.level);
        out += u',';
        appendField(out, c.mnemonic);
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

Result parse(QByteArrayView bytes)
{
    if (bytes.size() > MaxFileSize)
        return Failure {dmxdoc::TxtCsvTooLarge, 0, {QString::number(bytes.size()), QString::number(MaxFileSize)}};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // A zero byte is valid UTF-8, so the decoder would let it through. UTF-16 text made of ASCII
    // letters has one beside each letter and is refused here as well.
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        return Failure {dmxdoc::TxtCsvBinary, lineAt(bytes, zero), {}};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Failure {dmxdoc::TxtCsvNotUtf8, firstLineNotUtf8(bytes), {}};

    Failure failure;
    const std::optional<QList<Line>> records = splitLines(text, detectSeparator(text), &failure);
    if (!records)
        return failure;

    QList<Row> rows;
    QHash<int, int> lineOfChannel;
    bool first = true;
    for (const Record &record : *records) {
        if (isBlankRecord(record))
            continue;
        // first is cleared by the first record that is not blank, header or not. A second header
        // further down is therefore read as a row and refused for its channel.
        if (std::exchange(first, false) && isHeader(record))
            continue;
        RowCheck check {record};
        if (record.fields.size() >= ColumnCount) {
            check.channel = channelOf(record);
            // Channel 0 is never inserted, so a bad channel finds no earlier line here.
            check.earlierLine = lineOfChannel.value(check.channel, 0);
        }
        for (const RowRule &rule : RowRules) {
            if (rule.breaks(check))
                return failureOf(rule, check);
        }
        lineOfChannel.insert(check.channel, record.line);
        rows.append(Row {record.line, check.channel, record.fields[1], record.fields[2]});
    }
    if (rows.isEmpty())
        return Failure {dmxdoc::TxtCsvNoRows, 0, {}};
    return rows;
}

Result readFile(const QString &path)
{
    // Opened as the documents are: a FIFO or a device is refused, never waited on.
    qint64 size = 0;
    const QByteArray bytes = platform::readFileHead(path, MaxFileSize, size);
    // Must come before parse, which sees only the bytes and could not tell the head of a longer
    // file from a whole one.
    if (std::max<qint64>(size, bytes.size()) > MaxFileSize)
        return Failure {dmxdoc::TxtCsvTooLarge, 0,
            {QString::number(std::max<qint64>(size, bytes.size())), QString::number(MaxFileSize)}};
    return parse(bytes);
}

QString message(const TextTable &texts, const Failure &failure)
{
    QStringList values = failure.values;
    // Without a line the values start at %1: a file that is too large gives its size there and the
    // limit as %2.
    if (failure.line > 0)
        values.prepend(QString::number(failure.line));
    // One pass, so that a value holding "%2" is never taken for a place-holder.
    const QString &text = texts.text(failure.message);
    switch (values.size()) {
    case 1:
        return text.arg(values[0]);
    case 2:
        return text.arg(values[0], values[1]);
    case 3:
        return text.arg(values[0], values[1], values[2]);
    default:
        return text;
    }
}

int apply(const QList<Row> &rows, std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels)
{
    int changed = 0;
    for (const Row &row : rows) {
        // The channel is not checked here; parse lets through only 1 to 512, which become the
        // indexes 0 to 511.
        dmxdoc::Channel &c = channels[std::size_t(row.channel - 1)];
        // Compared as text, so "07" in place of "7" counts as a change, while an identical row
        // does not.
        if (c.level != row.level || c.mnemonic != row.mnemonic) {
            c = {row.level, row.mnemonic};
            ++changed;
        }
    }
    return changed;
}

} // namespace dmxcsv
