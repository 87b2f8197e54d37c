// Our small XML node model: what the project documents and the settings file need, and
// nothing more. Reading takes the first top-level node as the root, children by position
// or the first child by exact name, element text and attributes; writing rebuilds a whole
// document as its root followed by one top-level comment, with no declaration.
#pragma once

#include "platform/ReadFile.h"

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace xml {

enum class NodeType { Element, Text, CData, Comment, ProcessingInstruction };

// How a written document is laid out: indented for documents people read, compact where a
// file's format says "without indentation" (the settings file).
enum class Layout { Indented, Compact };

// The largest document or settings file read (real ones are a few dozen KiB), and the
// deepest nesting of elements accepted (real documents are three levels deep).
inline constexpr qint64 DocumentSizeLimit = 4 * platform::MiB;
inline constexpr int DepthLimit = 64;

struct Node
{
    Node() = default;
    Node(NodeType nodeType, QString nodeName, QString nodeValue = QString())
        : type(nodeType)
        , name(std::move(nodeName))
        , value(std::move(nodeValue))
    { }
    Node(const Node &) = default;
    Node(Node &&) noexcept = default;
    Node &operator=(const Node &) = default;
    Node &operator=(Node &&) noexcept = default;
    // Takes the tree apart level by level: no depth of nesting can exhaust the stack.
    ~Node();

    NodeType type = NodeType::Element;
    QString name; // element name or processing-instruction target
    QString value; // text, comment or processing-instruction data
    std::vector<std::pair<QString, QString>> attributes; // in document order
    std::vector<Node> children;

    static Node element(QString name) { return Node(NodeType::Element, std::move(name)); }

    bool isElement() const { return type == NodeType::Element; }

    // Child by position, counted from 0; nullptr past the end.
    const Node *child(std::size_t index) const { return index < children.size() ? &children[index] : nullptr; }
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

struct ParseOptions
{
    // How many children of the root the tree keeps, whitespace between markup not counted.
    // The children after them are still read and checked, but never built: a reader that
    // looks at the first few rows does not build a tree of a hundred thousand.
    std::size_t rootChildren = std::numeric_limits<std::size_t>::max();
};

class Document
{
public:
    // Parses a document. A document that is not well-formed, that has a DTD (entity
    // declarations are never expanded) or that nests elements deeper than DepthLimit throws
    // platform::XmlError with the reason. The XML declaration is not a node; whitespace
    // between markup does not count as a node, but the whitespace that makes up an element's
    // whole content is kept.
    static Document parse(
        const QByteArray &bytes, const QString &sourceName = QString(), const ParseOptions &options = {});
    // Reads and parses a regular file of at most DocumentSizeLimit bytes; a file that cannot
    // be read, is not a regular file or is larger throws platform::FileError.
    static Document load(const QString &path, const ParseOptions &options = {});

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
    // Replaces the file atomically where it stays inside folder (see
    // platform::replaceFileInside); throws platform::FileError.
    void save(const QString &path, const QString &folder, Layout layout = Layout::Indented) const;

private:
    std::vector<Node> m_topLevel;
};

// The text of the element named name under parent, when parent exists, has such a child
// and that child's content is a single text.
std::optional<QString> childText(const Node *parent, QStringView name);

} // namespace xml
