// Writing a document: the node tree back to UTF-8 text, and saving it atomically.
#include "platform/Xml.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QXmlStreamWriter>

namespace xml {

namespace {

// The writer puts a carriage return into element text as it stands, and every reader turns
// it into a line feed: a character reference keeps the value.
void writeText(QXmlStreamWriter &w, const QString &text)
{
    qsizetype start = 0;
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', start)) {
        w.writeCharacters(text.sliced(start, cr - start));
        w.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
    w.writeCharacters(start == 0 ? text : text.sliced(start));
}

void writeNode(QXmlStreamWriter &w, const Node &n)
{
    switch (n.type) {
    case NodeType::Element:
        w.writeStartElement(n.name);
        for (const auto &[key, val] : n.attributes)
            w.writeAttribute(key, val);
        for (const Node &c : n.children)
            writeNode(w, c);
        w.writeEndElement();
        break;
    case NodeType::Text:
        writeText(w, n.value);
        break;
    case NodeType::CData:
        w.writeCDATA(n.value);
        break;
    case NodeType::Comment:
        w.writeComment(n.value);
        break;
    case NodeType::ProcessingInstruction:
        w.writeProcessingInstruction(n.name, n.value);
        break;
    }
}

} // namespace

QByteArray Document::serialize(Layout layout) const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    if (layout == Layout::Indented) {
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
    }
    for (const Node &n : m_topLevel)
        writeNode(w, n);
    // The writer refuses characters that XML cannot hold (control characters, lone
    // surrogates); saving a value that silently lost them would corrupt it.
    if (w.hasError())
        throw platform::Error(QStringLiteral("The document cannot be saved: a value holds a character that an XML "
                                             "document cannot contain (a control character)."));
    // The writer starts the first top-level node on a fresh line; the document starts with it.
    if (out.startsWith('\n'))
        out.remove(0, 1);
    out.append('\n');
    return out;
}

void Document::save(const QString &path, const QString &folder, Layout layout) const
{
    platform::replaceFileInside(path, serialize(layout), folder);
}

} // namespace xml
