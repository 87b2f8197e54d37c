// Our small XML node model: what the project documents and the settings file need, and
// nothing more. Reading takes the first top-level node as the root, children by position
// or the first child by exact name, element text and attributes; writing rebuilds a whole
// document as its root followed by one top-level comment, with no declaration.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace xml {

enum class NodeType { Element, Text, CData, Comment, ProcessingInstruction };

// How a written document is laid out: indented for documents people read, compact where a
// file's format says "without indentation" (the settings file).
enum class Layout { Indented, Compact };

struct Node
{
    NodeType type = NodeType::Element;
    QString name;  // element name or processing-instruction target
    QString value; // text, comment or processing-instruction data
    std::vector<std::pair<QString, QString>> attributes; // in document order
    std::vector<Node> children;

    static Node element(QString name) { return Node{NodeType::Element, std::move(name), {}, {}, {}}; }

    bool isElement() const { return type == NodeType::Element; }

    // Child by position, counted from 0; nullptr past the end.
    const Node *child(std::size_t index) const
    {
        return index < children.size() ? &children[index] : nullptr;
    }
    // The first child element whose name equals name exactly (case-sensitive).
    const Node *firstChildElement(QStringView name) const;
    // The attribute's value; nothing when this is not an element or has no such attribute.
    std::optional<QString> attribute(QStringView name) const;
    // The element's content when it is a single text: empty content gives an empty text,
    // one or more text parts give their text; anything else (child elements, comments,
    // a node that is not an element) gives nothing.
    std::optional<QString> text() const;

    // Building.
    Node &appendElement(QString childName);
    Node &appendTextElement(QString childName, QString text);
    void setAttribute(QString attributeName, QString attributeValue);
};

class Document
{
public:
    // Parses a document. A document that is not well-formed, or that has a DTD (entity
    // declarations are never expanded), throws platform::XmlError with the parser's message.
    // The XML declaration is not a node; whitespace between markup does not count as a
    // node, but the whitespace that makes up an element's whole content is kept.
    static Document parse(const QByteArray &bytes, const QString &sourceName = QString());
    // Reads and parses a file; an unreadable file throws platform::FileError.
    static Document load(const QString &path);

    // A document whose top level is the root element followed by the comment.
    static Document withRootAndComment(Node root, QString comment);
    // A document whose top level is the root element alone.
    static Document withRoot(Node root);

    const std::vector<Node> &topLevel() const { return m_topLevel; }
    // The first top-level node, whatever it is; nullptr for an empty document.
    const Node *root() const { return m_topLevel.empty() ? nullptr : &m_topLevel.front(); }

    // UTF-8, without an XML declaration. A value holding a character that XML cannot
    // contain throws platform::Error.
    QByteArray serialize(Layout layout = Layout::Indented) const;
    // Replaces the file atomically; throws platform::FileError.
    void save(const QString &path, Layout layout = Layout::Indented) const;

private:
    std::vector<Node> m_topLevel;
};

// The text of the element named name under parent, when parent exists, has such a child
// and that child's content is a single text.
std::optional<QString> childText(const Node *parent, QStringView name);

} // namespace xml
