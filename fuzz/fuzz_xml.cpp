// The XML reader: any bytes are parsed or refused with platform::XmlError, and a document
// it accepts is written and read back to the same tree, in both layouts.
#include "FuzzSupport.h"

#include "platform/Errors.h"
#include "platform/Xml.h"

using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    xml::Document document;
    try {
        document = xml::Document::parse(fuzzsupport::bytesOf(data, size));
    } catch (const platform::XmlError &) {
        return 0;
    }

    for (const xml::Layout layout : {xml::Layout::Indented, xml::Layout::Compact}) {
        // Whatever was read can be written: the reader holds no character XML cannot.
        const QByteArray written = document.serialize(layout);
        xml::Document back;
        try {
            back = xml::Document::parse(written);
        } catch (const platform::XmlError &e) {
            fuzzsupport::fail(
                "a written document reads back", e.text() + QStringLiteral("\n") + QString::fromUtf8(written));
        }
        QString where;
        require(fuzzsupport::sameTree(document, back, &where), "parse -> serialize -> parse gives the same tree",
            where + QStringLiteral("\n") + QString::fromUtf8(written));
    }
    return 0;
}
