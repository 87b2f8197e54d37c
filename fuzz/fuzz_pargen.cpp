// The communication document ParGen.xml: the file reader and the image builder take a file
// exactly as the bytes reader takes its bytes (a document one refuses, the others refuse
// too), the image carries the values read, and values read are written back unchanged.
#include "FuzzSupport.h"

#include "comm/ParGenDocument.h"
#include "image/ImageContents.h"
#include "image/USaveBincc.h"
#include "platform/Errors.h"
#include "platform/WholeInteger.h"

#include <optional>

using fuzzsupport::require;

namespace {

// The four octets must be consecutive enumerators starting at first. Each one falls back on its
// own, so one unreadable octet does not replace the other three. The cast keeps the low eight
// bits: a value of 300 is expected in the image as 44.
void requireOctets(const std::array<std::uint8_t, 4> &octets, const pargen::Values &v, pargen::Element first,
    const std::int32_t (&fallbackValues)[4], const char *property)
{
    for (int i = 0; i < 4; ++i) {
        const auto expected = std::uint8_t(platform::wholeIntegerOr(v[pargen::Element(first + i)], fallbackValues[i]));
        require(octets[std::size_t(i)] == expected, property);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    // Stays empty when either the parsing or the reading of the values throws XmlError. The file
    // reader and the image builder are both held to this result; an exception of another type is
    // not caught and ends the run.
    std::optional<pargen::Values> accepted;
    try {
        accepted = pargen::fromDocument(xml::Document::parse(bytes));
    } catch (const platform::XmlError &) { }

    if (accepted) {
        const QByteArray written = pargen::toDocument(*accepted).serialize();
        try {
            // Refusing a document that was just written counts as a failure here, unlike refusing
            // the input.
            const pargen::Values back = pargen::fromDocument(xml::Document::parse(written));
            require(back.texts == accepted->texts, "ParGen values -> document -> values", QString::fromUtf8(written));
        } catch (const platform::XmlError &e) {
            fuzzsupport::fail("a written ParGen.xml reads back", e.text());
        }
    }

    const QString file = fuzzsupport::writeScratch(QStringLiteral("ParGen.xml"), bytes);
    try {
        const std::optional<pargen::Values> fromFile = pargen::read(file);
        // The reader can also return nothing without throwing. The file has just been written, so
        // an empty result fails as well.
        require(accepted && fromFile && fromFile->texts == accepted->texts,
            "the file reader reads what the bytes reader reads");
    } catch (const platform::XmlError &) {
        require(!accepted, "the file reader refuses only what the bytes reader refuses");
    }

    // Only the first path names a file that this function has written.
    image::ImageBuilder builder(file, fuzzsupport::scratchPath(QStringLiteral("absent.xml")));
    try {
        builder.Build_Bin();
    } catch (const platform::XmlError &) {
        require(!accepted, "the image builder refuses only what the reader refuses");
        // The builder object outlives the exception, so what it holds after a failed build can
        // still be examined.
        require(builder.image().isEmpty(), "a refused build leaves no image");
        return 0;
    }
    // Guards the uses of *accepted below, which need a value to be present.
    require(accepted.has_value(), "the image builder refuses what the reader refuses");
    // Called outside any try block: a built image of the wrong size makes decodeImage throw, which
    // ends the run.
    const image::ImageContents image = image::decodeImage(builder.image());
    require(image.checksumOk(), "a built image carries its checksum");
    requireOctets(
        image.address, *accepted, pargen::IP1, image::fallback::IpAddress, "the image holds the address read");
    requireOctets(image.mask, *accepted, pargen::SM1, image::fallback::SubnetMask, "the image holds the mask read");
    // With the gateway off, its octets in the document are not compared; the image only has to
    // report it as unused.
    if (accepted->gatewayEnabled())
        requireOctets(
            image.gateway, *accepted, pargen::GAT1, image::fallback::Gateway, "the image holds the gateway read");
    else
        require(!image.gatewayUsed(), "a gateway not in use is not in the image");
    // The expected port is a constant and does not depend on the values read.
    require(image.port == pargen::PortNumber, "an image built from a document has the EtherNet/IP port");
    return 0;
}
