#include "platform/Xml.h"

#include "platform/Errors.h"

#include <QBuffer>
#include <QDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>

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
        e.children.push_back(Node(NodeType::Text, QString(), std::move(content)));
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

Node::~Node()
{
    if (children.empty())
        return;
    std::vector<Node> pending = std::move(children);
    while (!pending.empty()) {
        if (pending.back().children.empty()) {
            pending.pop_back(); // a leaf goes at once
            continue;
        }
        Node last = std::move(pending.back());
        pending.pop_back();
        // Its children move up to the list; what is left of them has no children of its own.
        std::move(last.children.begin(), last.children.end(), std::back_inserter(pending));
    }
}

namespace {

bool isBlank(QStringView text)
{
    return std::all_of(
        text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
}

bool isWhitespaceText(const Node &n)
{
    return n.type == NodeType::Text && isBlank(n.value);
}

[[noreturn]] void throwParseError(const QXmlStreamReader &reader, const QString &sourceName, const QString &message)
{
    const QString where = sourceName.isEmpty() ? QStringLiteral("XML document")
                                               : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(sourceName));
    throw platform::XmlError(
        QStringLiteral("%1 is not valid: %2 (line %3, column %4)")
            .arg(where, message, QString::number(reader.lineNumber()), QString::number(reader.columnNumber())));
}

// Element and attribute names repeat row after row: one shared copy of each.
class NameCache
{
public:
    QString get(QStringView name)
    {
        for (const QString &known : m_names) {
            if (known == name)
                return known;
        }
        QString added = name.toString();
        if (m_names.size() < Capacity)
            m_names.push_back(added);
        return added;
    }

private:
    static constexpr std::size_t Capacity = 64;
    std::vector<QString> m_names;
};

// Builds the node tree from the reader's tokens.
class TreeBuilder
{
public:
    TreeBuilder(
        QXmlStreamReader &reader, const QString &sourceName, const ParseOptions &options, std::vector<Node> &topLevel)
        : m_reader(reader)
        , m_sourceName(sourceName)
        , m_rootLimit(options.rootChildren)
        , m_topLevel(topLevel)
    { }

    void run()
    {
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (token != QXmlStreamReader::Characters)
                m_blankPending = false;
            switch (token) {
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("a document type declaration is not accepted"));
            case QXmlStreamReader::StartElement:
                startElement();
                break;
            case QXmlStreamReader::EndElement:
                if (m_skipped > 0)
                    --m_skipped;
                else
                    m_open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                characters();
                break;
            case QXmlStreamReader::Comment:
                if (admitMarkup())
                    siblings().push_back(Node(NodeType::Comment, QString(), m_reader.text().toString()));
                break;
            case QXmlStreamReader::ProcessingInstruction:
                if (admitMarkup())
                    siblings().push_back(
                        Node(NodeType::ProcessingInstruction, m_reader.processingInstructionTarget().toString(),
                            m_reader.processingInstructionData().toString()));
                break;
            default:
                break; // the declaration (StartDocument) and EndDocument are not nodes
            }
        }
        if (m_reader.hasError())
            fail(m_reader.errorString());
    }

private:
    struct OpenElement
    {
        Node *node;
        bool mixed; // holds a child other than text
    };

    [[noreturn]] void fail(const QString &message) const { throwParseError(m_reader, m_sourceName, message); }

    std::vector<Node> &siblings() { return m_open.empty() ? m_topLevel : m_open.back().node->children; }

    // Whether a new child of the current element is built. Under the root only as many as
    // the options allow, whitespace-only text not counted; once one is left out, so is
    // every later one.
    bool admit()
    {
        if (m_skipped > 0)
            return false;
        if (m_open.size() != 1 || m_rootLimit == std::numeric_limits<std::size_t>::max())
            return true;
        if (m_rootFull)
            return false;
        const std::vector<Node> &children = m_open.front().node->children;
        const std::size_t counted = m_rootCounted + (children.empty() || isWhitespaceText(children.back()) ? 0 : 1);
        if (counted >= m_rootLimit) {
            m_rootFull = true;
            return false;
        }
        m_rootCounted = counted; // the present last child is settled once another follows
        return true;
    }

    // Whether a new child other than text is built. Such a child, built or not, makes the
    // element's whitespace-only text layout, not content.
    bool admitMarkup()
    {
        if (m_skipped > 0)
            return false;
        const bool admitted = admit();
        if (!m_open.empty() && !m_open.back().mixed) {
            std::vector<Node> &list = siblings();
            std::erase_if(list, isWhitespaceText);
            m_open.back().mixed = true;
            if (m_open.size() == 1 && m_rootLimit != std::numeric_limits<std::size_t>::max())
                list.reserve(std::min<std::size_t>(m_rootLimit, 4096));
        }
        return admitted;
    }

    void startElement()
    {
        if (m_open.size() + std::size_t(m_skipped) >= std::size_t(DepthLimit))
            fail(QStringLiteral("elements are nested deeper than %1 levels").arg(DepthLimit));
        if (!admitMarkup()) {
            ++m_skipped;
            return;
        }
        Node element(NodeType::Element, m_names.get(m_reader.qualifiedName()));
        // The reader reports namespace declarations apart from the attributes; they are
        // attributes of the document all the same, and a prefixed name written without its
        // declaration could not be read again.
        for (const QXmlStreamNamespaceDeclaration &d : m_reader.namespaceDeclarations()) {
            const QString prefix = d.prefix().toString();
            element.attributes.emplace_back(
                prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                d.namespaceUri().toString());
        }
        const QXmlStreamAttributes attributes = m_reader.attributes();
        for (const QXmlStreamAttribute &a : attributes)
            element.attributes.emplace_back(m_names.get(a.qualifiedName()), a.value().toString());
        std::vector<Node> &list = siblings();
        list.push_back(std::move(element));
        m_open.push_back({&list.back(), false});
    }

    void characters()
    {
        if (m_open.empty() || m_skipped > 0)
            return; // only whitespace can stand outside the root
        std::vector<Node> &list = siblings();
        if (m_reader.isCDATA()) {
            m_blankPending = false;
            if (admit())
                list.push_back(Node(NodeType::CData, QString(), m_reader.text().toString()));
            return;
        }
        // The reader may split one run of text around entity references: join it again.
        if (!list.empty() && list.back().type == NodeType::Text && !m_rootFull) {
            list.back().value += m_reader.text();
            return;
        }
        // Whitespace beside markup is layout, dropped unless text follows it directly.
        if (m_open.back().mixed && isBlank(m_reader.text())) {
            if (!m_blankPending)
                m_blank.truncate(0);
            m_blank += m_reader.text();
            m_blankPending = true;
            return;
        }
        if (!admit())
            return;
        QString text;
        if (m_blankPending)
            text = m_blank + m_reader.text().toString();
        else
            text = m_reader.text().toString();
        m_blankPending = false;
        list.push_back(Node(NodeType::Text, QString(), std::move(text)));
    }

    QXmlStreamReader &m_reader;
    const QString &m_sourceName;
    const std::size_t m_rootLimit;
    std::vector<Node> &m_topLevel;
    std::vector<OpenElement> m_open; // the elements being built, innermost last
    int m_skipped = 0; // open elements left out: a child of the root past the limit, and inside it
    std::size_t m_rootCounted = 0; // children of the root before its last one, whitespace-only text not counted
    bool m_rootFull = false;
    QString m_blank;
    bool m_blankPending = false;
    NameCache m_names;
};

} // namespace

Document Document::parse(const QByteArray &bytes, const QString &sourceName, const ParseOptions &options)
{
    // Fed through a device, the reader decodes the document a block at a time; given the bytes
    // at once, it would hold a decoded copy of the whole, twice their size, beside them.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    Document doc;
    TreeBuilder(reader, sourceName, options, doc.m_topLevel).run();
    return doc;
}

Document Document::load(const QString &path, const ParseOptions &options)
{
    return parse(platform::readWholeFile(path, DocumentSizeLimit), path, options);
}

Document Document::withRootAndComment(Node root, QString comment)
{
    Document doc = withRoot(std::move(root));
    doc.m_topLevel.push_back(Node(NodeType::Comment, QString(), std::move(comment)));
    return doc;
}

Document Document::withRoot(Node root)
{
    Document doc;
    doc.m_topLevel.push_back(std::move(root));
    return doc;
}

} // namespace xml
