#include "platform/Xml.h"

#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace xml {

const Node *Node::firstChildElement(QStringView wanted) const
{
    for (const Node &c : children) {
        if (c.isElement() && c.name == wanted)
            return &c;
    }
    return nullptr;
}

std::optional<QString> Node::attribute(QStringView wanted) const
{
    if (!isElement())
        return std::nullopt;
    for (const auto &[key, val] : attributes) {
        if (key == wanted)
            return val;
    }
    return std::nullopt;
}

std::optional<QString> Node::text() const
{
    if (!isElement())
        return std::nullopt;
    QString result;
    for (const Node &c : children) {
        if (c.type != NodeType::Text && c.type != NodeType::CData)
            return std::nullopt;
        result += c.value;
    }
    return result;
}

Node &Node::appendElement(QString childName)
{
    children.push_back(Node::element(std::move(childName)));
    return children.back();
}

Node &Node::appendTextElement(QString childName, QString content)
{
    Node &e = appendElement(std::move(childName));
    if (!content.isEmpty())
        e.children.push_back(Node{NodeType::Text, {}, std::move(content), {}, {}});
    return e;
}

void Node::setAttribute(QString attributeName, QString attributeValue)
{
    for (auto &[key, val] : attributes) {
        if (key == attributeName) {
            val = std::move(attributeValue);
            return;
        }
    }
    attributes.emplace_back(std::move(attributeName), std::move(attributeValue));
}

std::optional<QString> childText(const Node *parent, QStringView name)
{
    if (!parent)
        return std::nullopt;
    const Node *e = parent->firstChildElement(name);
    return e ? e->text() : std::nullopt;
}

namespace {

bool isWhitespaceText(const Node &n)
{
    return n.type == NodeType::Text
        && std::all_of(n.value.cbegin(), n.value.cend(), [](QChar c) {
               return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
           });
}

// Whitespace between markup is layout, not content: drop whitespace-only text beside any
// other kind of node, keep it where it is all the element holds.
void dropLayoutWhitespace(Node &element)
{
    const bool mixed = std::any_of(element.children.cbegin(), element.children.cend(), [](const Node &c) {
        return c.type != NodeType::Text && c.type != NodeType::CData;
    });
    if (!mixed)
        return;
    std::erase_if(element.children, isWhitespaceText);
}

[[noreturn]] void throwParseError(const QXmlStreamReader &reader, const QString &sourceName, const QString &message)
{
    const QString where = sourceName.isEmpty() ? QStringLiteral("XML document")
                                               : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(sourceName));
    throw platform::XmlError(QStringLiteral("%1 is not valid: %2 (line %3, column %4)")
                                 .arg(where, message)
                                 .arg(reader.lineNumber())
                                 .arg(reader.columnNumber()));
}

void appendText(std::vector<Node> &siblings, NodeType type, const QString &text)
{
    // The reader may split one run of text around entity references: join it again.
    if (type == NodeType::Text && !siblings.empty() && siblings.back().type == NodeType::Text)
        siblings.back().value += text;
    else
        siblings.push_back(Node{type, {}, text, {}, {}});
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
        w.writeCharacters(n.value);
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

Document Document::parse(const QByteArray &bytes, const QString &sourceName)
{
    Document doc;
    QXmlStreamReader reader(bytes);
    std::vector<Node *> open; // the elements being read, innermost last
    auto siblings = [&]() -> std::vector<Node> & { return open.empty() ? doc.m_topLevel : open.back()->children; };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            throwParseError(reader, sourceName, QStringLiteral("a document type declaration is not accepted"));
        case QXmlStreamReader::StartElement: {
            Node e = Node::element(reader.qualifiedName().toString());
            // The reader reports namespace declarations apart from the attributes; they are
            // attributes of the document all the same, and a prefixed name written without its
            // declaration could not be read again.
            for (const QXmlStreamNamespaceDeclaration &d : reader.namespaceDeclarations()) {
                const QString prefix = d.prefix().toString();
                e.attributes.emplace_back(
                    prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                    d.namespaceUri().toString());
            }
            for (const QXmlStreamAttribute &a : reader.attributes())
                e.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            auto &list = siblings();
            list.push_back(std::move(e));
            open.push_back(&list.back());
            break;
        }
        case QXmlStreamReader::EndElement:
            dropLayoutWhitespace(*open.back());
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (open.empty())
                break; // only whitespace can stand outside the root
            appendText(siblings(), reader.isCDATA() ? NodeType::CData : NodeType::Text, reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            siblings().push_back(Node{NodeType::Comment, {}, reader.text().toString(), {}, {}});
            break;
        case QXmlStreamReader::ProcessingInstruction:
            siblings().push_back(Node{NodeType::ProcessingInstruction, reader.processingInstructionTarget().toString(),
                                      reader.processingInstructionData().toString(), {}, {}});
            break;
        default:
            break; // the declaration (StartDocument) and EndDocument are not nodes
        }
    }
    if (reader.hasError())
        throwParseError(reader, sourceName, reader.errorString());
    return doc;
}

Document Document::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::FileError(QStringLiteral("Cannot read \"%1\": %2")
                                      .arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(file.readAll(), path);
}

Document Document::withRootAndComment(Node root, QString comment)
{
    Document doc = withRoot(std::move(root));
    doc.m_topLevel.push_back(Node{NodeType::Comment, {}, std::move(comment), {}, {}});
    return doc;
}

Document Document::withRoot(Node root)
{
    Document doc;
    doc.m_topLevel.push_back(std::move(root));
    return doc;
}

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

void Document::save(const QString &path, Layout layout) const
{
    platform::replaceFile(path, serialize(layout));
}

} // namespace xml
