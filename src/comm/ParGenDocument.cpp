/*
 * Converts the communication settings between ParGen.xml and a Values. Reading and writing both
 * walk the Elements table, so the names, the order and the defaults come from one place. Reading
 * starts from the defaults and overwrites what the document supplies.
 */
#include "comm/ParGenDocument.h"

#include "app/Product.h"
#include "platform/WholeInteger.h"

#include <QFileInfo>

namespace pargen {

Values Values::defaults()
{
    Values v;
    for (int e = 0; e < ElementCount; ++e)
        v.texts[e] = QString::fromUtf16(Elements[e].defaultText);
    return v;
}

int Values::direction() const
{
    // Text such as "abc" gives DirectionOut, but a whole number is returned without a range check,
    // so the caller has to test it.
    return platform::wholeIntegerOr(texts[DMX_DMX], DirectionOut);
}

Values fromDocument(const xml::Document &document)
{
    Values v = Values::defaults();
    const xml::Node *root = document.root();
    for (int e = 0; e < ElementCount; ++e) {
        if (auto text = xml::childText(root, Elements[e].name))
            v.texts[e] = *text;
    }
    return v;
}

std::optional<Values> read(const QString &path)
{
    // Only a missing file gives nothing; an error from load passes on to the caller.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return fromDocument(xml::Document::load(path));
}

xml::Document toDocument(const Values &values)
{
    xml::Node root = xml::Node::element(QString::fromUtf16(RootName));
    for (int e = 0; e < ElementCount; ++e)
        root.appendTextElement(QString::fromUtf16(Elements[e].name), values.texts[e]);
    return xml::Document::withRootAndComment(std::move(root), product::VersionComment);
}

void write(const QString &path, const Values &values, const QString &projectDir)
{
    toDocument(values).save(path, projectDir);
}

} // namespace pargen
