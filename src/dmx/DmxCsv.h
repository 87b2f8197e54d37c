// The DMX default values as a CSV table (channel, level, mnemonic): written for spreadsheets,
// read back from them. The DMX editor's import and export and veltrano-cli dmx share it.
#pragma once

#include "dmx/DmxDefaultsDocument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

class TextTable;

namespace dmxcsv {

// A patch of 512 rows takes a few kilobytes; anything near this is not one.
inline constexpr qint64 MaxFileSize = 1024 * 1024;
inline constexpr char HeaderLine[] = "channel,level,mnemonic";

// One channel row of the file, as read.
struct Row
{
    int line = 0; // where the row starts, counted from 1
    int channel = 0; // 1 to 512
    QString level; // as written: the level rule has passed
    QString mnemonic;
};

// Why a file was refused: a text-table index and the values its message takes.
struct Failure
{
    int message = 0;
    int line = 0; // 0 when the failure is the file's as a whole
    // After the line: the channel (or the text that is no channel), then a further value
    // (the earlier line of a duplicate, the bad level); sizes for a file too large.
    QStringList values;

    bool operator==(const Failure &) const = default;
};

using Result = std::variant<QList<Row>, Failure>;

// The whole file as a spreadsheet reads it: the header line, then the 512 channels in order,
// RFC 4180 quoting (a field holding a comma, a quote or a line break in quotes, quotes
// doubled), CR LF line ends, UTF-8 without a byte-order mark.
QByteArray toCsv(const std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels);

// The fields of each line of text, split at separator with RFC 4180 quoting (a quoted field
// may hold separators, doubled quotes and line breaks; a line ends with CR LF, LF or CR).
// Each row's first line is kept beside it. Nothing when a quote is never closed or text
// follows a closing quote (the line is in failure, when given).
struct Line
{
    int line = 0;
    QStringList fields;
};
std::optional<QList<Line>> splitLines(QStringView text, QChar separator, Failure *failure = nullptr);

// Reads a CSV file's bytes, all or nothing. A UTF-8 byte-order mark is skipped. The
// separator is the first comma, semicolon or tab of the first line outside quotes (a
// channel number or the word "channel" holds none). The first line is a header when its
// first field is "channel" (any case). Lines that are empty, or hold only separators, are
// skipped. Every row holds channel (1 to 512, once each), level (it must pass the editor's
// level rule) and mnemonic (no line breaks or control characters), in that order; further
// columns must be empty. The first rule a row breaks refuses the file.
Result parse(QByteArrayView bytes);

// Reads and parses a file; a file larger than MaxFileSize is refused before it is read.
// Throws platform::FileError when it cannot be read.
Result readFile(const QString &path);

// The failure's message in the table's language.
QString message(const TextTable &texts, const Failure &failure);

// Puts each row's level and mnemonic into its channel; the other channels keep theirs.
// Returns how many channels changed.
int apply(const QList<Row> &rows, std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels);

} // namespace dmxcsv
