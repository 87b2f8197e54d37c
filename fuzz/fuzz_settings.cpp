// The settings file: the file reader never fails and gives what the bytes reader gives (the
// defaults for a refused document), and values written read back the same, whether they
// came from a document or from anywhere else.
#include "FuzzSupport.h"

#include "app/Settings.h"
#include "platform/Errors.h"

#include <QStringList>

#include <optional>

using fuzzsupport::require;

namespace {

// Values from raw bytes: three texts of any UTF-16 code units, split at U+0000, and the four
// flags from the last byte. Control characters and lone surrogates included.
settings::Values valuesOf(const std::uint8_t *data, std::size_t size)
{
    QString all;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        all.append(QChar(char16_t(data[i] | data[i + 1] << 8)));
    const QStringList parts = all.split(QChar(0));
    settings::Values v;
    v.ProjectName = parts.value(0);
    v.LastIpAddress = parts.value(1);
    v.LanguageName = parts.value(2);
    const std::uint8_t flags = size > 0 ? data[size - 1] : 0;
    v.EnableInternet = flags & 1;
    v.EnableUpdateCheck = flags & 2;
    v.EnterJumpsToNextField = flags & 4;
    v.DoubleClickAutoSize = flags & 8;
    return v;
}

// Writes values as the configurator does and reads them back; nothing when the writer
// refuses them.
std::optional<settings::Values> writtenAndRead(const settings::Values &values)
{
    QByteArray written;
    try {
        written = settings::toDocument(values).serialize(xml::Layout::Compact);
    } catch (const platform::Error &) {
        return std::nullopt;
    }
    try {
        return settings::fromDocument(xml::Document::parse(written));
    } catch (const platform::XmlError &e) {
        fuzzsupport::fail(
            "a written settings file reads back", e.text() + QStringLiteral("\n") + QString::fromUtf8(written));
    }
}

bool writable(const settings::Values &v)
{
    return fuzzsupport::isXmlText(v.ProjectName) && fuzzsupport::isXmlText(v.LastIpAddress)
        && fuzzsupport::isXmlText(v.LanguageName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    std::optional<settings::Values> accepted;
    try {
        accepted = settings::fromDocument(xml::Document::parse(bytes));
    } catch (const platform::XmlError &) { }

    // Settings never stop the start-up: a refused file counts as absent.
    const settings::Values fromFile = settings::read(fuzzsupport::writeScratch(QStringLiteral("Veltrano.xml"), bytes));
    require(fromFile == accepted.value_or(settings::Values {}), "the file reader gives what the bytes reader gives");

    if (accepted) {
        const std::optional<settings::Values> back = writtenAndRead(*accepted);
        require(back.has_value(), "values read from a settings file can be written");
        require(*back == *accepted, "settings values -> document -> values (read from a file)");
    }

    const settings::Values any = valuesOf(data, size);
    const std::optional<settings::Values> back = writtenAndRead(any);
    require(back.has_value() == writable(any), "the writer refuses exactly the characters XML cannot hold");
    if (back)
        require(*back == any, "settings values -> document -> values");
    return 0;
}
