// The DMX default values document: the file reader and the image builder take a file exactly
// as the bytes reader takes its bytes, the image carries the levels read, and channels read
// are written back unchanged.
#include "FuzzSupport.h"

#include "dmx/DmxDefaultsDocument.h"
#include "image/ImageContents.h"
#include "image/USaveBincc.h"
#include "platform/Errors.h"
#include "platform/WholeInteger.h"

#include <optional>

using fuzzsupport::require;

namespace {

// Leaves rowsRead out: a written document must have every row, while the input it came from may
// have had, say, 3. The file reader's count is compared separately.
bool sameChannels(const dmxdoc::Channels &a, const dmxdoc::Channels &b)
{
    for (std::size_t k = 0; k < a.channels.size(); ++k) {
        if (a.channels[k].level != b.channels[k].level || a.channels[k].mnemonic != b.channels[k].mnemonic)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    // Stays empty when the bytes reader refuses the input. That outcome is what the file reader
    // and the image builder are measured against below.
    std::optional<dmxdoc::Channels> accepted;
    try {
        accepted = dmxdoc::fromDocument(xml::Document::parse(bytes));
    } catch (const platform::XmlError &) { }

    if (accepted) {
        require(accepted->rowsRead >= 0 && accepted->rowsRead <= dmxdoc::ChannelCount, "at most 512 rows are read");
        const QByteArray written = dmxdoc::toDocument(accepted->channels).serialize();
        try {
            const dmxdoc::Channels back = dmxdoc::fromDocument(xml::Document::parse(written));
            require(back.rowsRead == dmxdoc::ChannelCount, "a written document has every row");
            require(sameChannels(back, *accepted), "DMX channels -> document -> channels");
        } catch (const platform::XmlError &e) {
            fuzzsupport::fail("a written DMX document reads back", e.text());
        }
    }

    const QString file = fuzzsupport::writeScratch(QStringLiteral("DMX_Default_Values.xml"), bytes);
    try {
        const std::optional<dmxdoc::Channels> fromFile = dmxdoc::read(file);
        // A false condition aborts in fail() instead of throwing, so the catch below cannot hide
        // it. An empty result from read() counts as broken too, as the file has just been written.
        require(accepted && fromFile && sameChannels(*fromFile, *accepted) && fromFile->rowsRead == accepted->rowsRead,
            "the file reader reads what the bytes reader reads");
    } catch (const platform::XmlError &) {
        require(!accepted, "the file reader refuses only what the bytes reader refuses");
    }

    // This harness never writes the first path; only the DMX document at the second comes from the
    // input, so a refusal by the builder is judged against accepted alone.
    image::ImageBuilder builder(fuzzsupport::scratchPath(QStringLiteral("absent.xml")), file);
    try {
        builder.Build_Bin();
    } catch (const platform::XmlError &) {
        require(!accepted, "the image builder refuses only what the reader refuses");
        require(builder.image().isEmpty(), "a refused build leaves no image");
        return 0;
    }
    // Getting here means the build succeeded, so the bytes reader must have accepted the input as
    // well; the loop below depends on that when it reads accepted.
    require(accepted.has_value(), "the image builder refuses what the reader refuses");
    const image::ImageContents image = image::decodeImage(builder.image());
    require(image.checksumOk(), "a built image carries its checksum");
    for (std::size_t k = 0; k < image.levels.size(); ++k) {
        // Converts the level read with the image's own fallback and narrows it to one byte before
        // comparing.
        const auto level = std::uint8_t(platform::wholeIntegerOr(accepted->channels[k].level, image::fallback::Level));
        require(image.levels[k] == level, "the image holds the levels read");
    }
    return 0;
}
