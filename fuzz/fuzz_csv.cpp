// The DMX CSV reader: the file reader reads a file exactly as the bytes reader reads its
// bytes, and channels read, written as CSV and read again, stay the same.
#include "FuzzSupport.h"

#include "dmx/DmxCsv.h"
#include "lang/ULanguage.h"
#include "platform/Errors.h"

#include <algorithm>

using fuzzsupport::require;

namespace {

using Channels = std::array<dmxdoc::Channel, dmxdoc::ChannelCount>;

// With both ends given, std::equal also returns false for lists of different lengths. Line numbers
// count too, so both readers must find a row on the same line.
bool sameRows(const QList<dmxcsv::Row> &a, const QList<dmxcsv::Row> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const dmxcsv::Row &x, const dmxcsv::Row &y) {
        return x.line == y.line && x.channel == y.channel && x.level == y.level && x.mnemonic == y.mnemonic;
    });
}

bool sameResult(const dmxcsv::Result &a, const dmxcsv::Result &b)
{
    // Once the indexes are known to match, the std::get calls on b below cannot throw.
    if (a.index() != b.index())
        return false;
    if (const auto *rows = std::get_if<QList<dmxcsv::Row>>(&a))
        return sameRows(*rows, std::get<QList<dmxcsv::Row>>(b));
    return std::get<dmxcsv::Failure>(a) == std::get<dmxcsv::Failure>(b);
}

bool sameChannels(const Channels &a, const Channels &b)
{
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].level != b[k].level || a[k].mnemonic != b[k].mnemonic)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const dmxcsv::Result read = dmxcsv::parse(bytes);

    // Each input overwrites the same scratch file, so the file reader sees just the bytes parsed
    // above.
    const QString file = fuzzsupport::writeScratch(QStringLiteral("import.csv"), bytes);
    try {
        require(sameResult(dmxcsv::readFile(file), read), "the file reader reads what the bytes reader reads");
    } catch (const platform::FileError &e) {
        fuzzsupport::fail("a scratch file can be read", e.text());
    }

    const auto *rows = std::get_if<QList<dmxcsv::Row>>(&read);
    // A refused input is done here: both readers only had to refuse it with an equal failure.
    if (!rows)
        return 0;
    // The round trip starts from the channels, not from the input bytes: the written CSV must have
    // a row for every channel, whatever rows the input had.
    Channels channels {};
    dmxcsv::apply(*rows, channels);
    const QByteArray written = dmxcsv::toCsv(channels);
    const dmxcsv::Result back = dmxcsv::parse(written);
    const auto *backRows = std::get_if<QList<dmxcsv::Row>>(&back);
    // fail() does not return, so backRows is not null after this check.
    if (!backRows)
        fuzzsupport::fail("written CSV reads back", dmxcsv::message(TextTable(), std::get<dmxcsv::Failure>(back)));
    require(backRows->size() == dmxdoc::ChannelCount, "written CSV has every channel");
    Channels again {};
    dmxcsv::apply(*backRows, again);
    require(sameChannels(again, channels), "channels -> CSV -> channels");
    // Compares the bytes as well: writing the channels a second time must repeat the first text
    // exactly.
    require(dmxcsv::toCsv(again) == written, "CSV -> channels -> CSV");
    return 0;
}
