/*
 * Cuts the tail of the root's children out of an XML document in one forward pass over its bytes,
 * without building a tree. withoutLaterRootChildren drives a Scanner, whose methods check a
 * construct and move a shared position past it, and keeps the stack of open element names itself.
 * It notes where the first unwanted child and the root's end tag start, then joins the bytes on
 * either side. The scan still runs to the last byte, so a fault among the children to be cut gives
 * nullopt instead of vanishing with them. Names are views into the input, which must stay
 * unchanged during the call.
 */
#include "platform/XmlSkim.h"

#include "platform/Xml.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace xml {
namespace {

// Just the four characters XML counts as whitespace; std::isspace would also accept form feed and
// vertical tab.
bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A colon is not included, so a prefixed name stops at its prefix and the caller then refuses the
// tag.
bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The characters XML may hold, less the noncharacters, which the scan leaves to the parser.
bool isXmlChar(char32_t c)
{
    const bool xml = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
    // 0x7F is refused too, although XML allows it. The mask catches the last two code points of a
    // plane: 0x1FFFF & 0xFFFE is 0xFFFE.
    return xml && c != 0x7F && !(c >= 0xFDD0 && c <= 0xFDEF) && (c & 0xFFFE) != 0xFFFE;
}

// Setting bit 0x20 folds upper case to lower, so 'C' and 'c' both give 12; anything but a hex
// digit gives -1. A caller reading decimal must refuse results above 9 itself.
int digitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

// Walks the bytes once. Every method returns false where the document is malformed or of a
// kind the scan does not know; the caller then gives up.
class Scanner
{
public:
    explicit Scanner(QByteArrayView bytes)
        : m_begin(reinterpret_cast<const unsigned char *>(bytes.data()))
        , m_p(m_begin)
        , m_end(m_begin + bytes.size())
    { }

    qsizetype offset() const { return m_p - m_begin; }
    bool atEnd() const { return m_p == m_end; }
    // Looks ahead without moving. The remaining length is compared first, so near the end it
    // answers false instead of reading too far.
    bool at(const char *text) const
    {
        const std::size_t n = std::strlen(text);
        return std::size_t(m_end - m_p) >= n && std::memcmp(m_p, text, n) == 0;
    }

    // There is no bounds check: skip only what at() has just matched.
    void skip(qsizetype n) { m_p += n; }
    bool skipAny(std::initializer_list<const char *> texts)
    {
        for (const char *text : texts) {
            if (at(text)) {
                m_p += std::strlen(text);
                return true;
            }
        }
        return false;
    }

    void skipSpace()
    {
        while (m_p != m_end && isSpace(*m_p))
            ++m_p;
    }

    // At "<!--": the whole comment; "--" may not stand inside it.
    bool comment()
    {
        m_p += 4;
        for (;;) {
            // Three bytes are the least that can hold "-->"; the check also guarantees character()
            // a byte to read.
            if (m_end - m_p < 3)
                return false;
            if (m_p[0] == '-' && m_p[1] == '-') {
                if (m_p[2] != '>')
                    return false;
                m_p += 3;
                return true;
            }
            if (!character())
                return false;
        }
    }

    // Whitespace and comments between the top-level nodes.
    bool misc()
    {
        for (;;) {
            skipSpace();
            if (!at("<!--"))
                return true;
            if (!comment())
                return false;
        }
    }

    // A name of ASCII letters, digits and "_-."; names that start with "xml" are reserved.
    bool name(QByteArrayView &out)
    {
        const unsigned char *start = m_p;
        if (m_p == m_end || !isNameStart(*m_p))
            return false;
        while (m_p != m_end && isNameChar(*m_p))
            ++m_p;
        out = QByteArrayView(start, m_p - start);
        const bool reserved
            = out.size() >= 3 && (start[0] | 0x20) == 'x' && (start[1] | 0x20) == 'm' && (start[2] | 0x20) == 'l';
        // The test ignores case and covers xmlns, so a document that declares namespaces is left
        // to the parser.
        return !reserved;
    }

    // At "&": a named or character reference; blank tells whether it stands for whitespace.
    bool reference(bool *blank = nullptr)
    {
        ++m_p;
        // Stays 'x' for the named references, none of which stands for whitespace, so blank
        // becomes false for them.
        char32_t value = 'x';
        if (at("#")) {
            ++m_p;
            const bool hex = at("x");
            m_p += hex ? 1 : 0;
            value = 0;
            int digits = 0;
            for (; m_p != m_end && *m_p != ';'; ++m_p) {
                const int digit = digitValue(*m_p);
                // At most eight digits, leading zeros included, keep the value within 32 bits even
                // in hex; a longer number could wrap round to a permitted character.
                if (digit < 0 || (!hex && digit > 9) || ++digits > 8)
                    return false;
                // For "&#13;" the value goes 1, then 1 * 10 + 3 = 13, a carriage return, which
                // counts as blank.
                value = value * (hex ? 16 : 10) + char32_t(digit);
            }
            if (m_p == m_end || digits == 0 || !isXmlChar(value))
                return false;
            ++m_p;
        } else if (!skipAny({"amp;", "lt;", "gt;", "quot;", "apos;"})) {
            return false;
        }
        if (blank)
            *blank = value == 0x9 || value == 0xA || value == 0xD || value == 0x20;
        return true;
    }

    // One character that XML may hold, in strict UTF-8.
    bool character()
    {
        // Reads a byte at once, so the caller must have checked that one is left.
        const unsigned char c = *m_p;
        if (c < 0x80) {
            ++m_p;
            return c >= 0x20 ? c != 0x7F : isSpace(c);
        }
        int length = 0;
        char32_t value = 0;
        char32_t least = 0;
        // The lead byte gives the length and the top bits of the value. 0xC0 and 0xC1 could only
        // start overlong forms, and bytes above 0xF4 only values past 0x10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2, value = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3, value = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4, value = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (m_end - m_p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((m_p[i] & 0xC0) != 0x80)
                return false;
            value = value << 6 | (m_p[i] & 0x3F);
        }
        m_p += length;
        // least rejects a value spelt with more bytes than it needs: E0 80 80 decodes to 0, below
        // 0x800. isXmlChar rejects encoded surrogates such as ED A0 80 (0xD800).
        return value >= least && isXmlChar(value);
    }

    // Character data up to the next "<"; blank tells whether it is whitespace only.
    bool text(bool &blank)
    {
        const unsigned char *start = m_p;
        blank = true;
        while (m_p != m_end && *m_p != '<') {
            const unsigned char c = *m_p;
            if (c == '&') {
                bool blankReference = false;
                if (!reference(&blankReference))
                    return false;
                blank = blank && blankReference;
                continue;
            }
            // The distance from start keeps the look back within this run of text.
            if (c == '>' && m_p - start >= 2 && m_p[-1] == ']' && m_p[-2] == ']')
                return false; // "]]>" may not stand in text
            blank = blank && isSpace(c);
            if (!character())
                return false;
        }
        return true;
    }

    // After the name of a start tag: its attributes and its end, "/>" (empty) or ">".
    bool attributes(bool &empty)
    {
        // One vector serves all tags: clear() keeps its capacity, so a large document does not
        // allocate anew for every tag with attributes.
        std::vector<QByteArrayView> &seen = m_attributeNames;
        seen.clear();
        for (;;) {
            // Noted before the whitespace is skipped, because an attribute needs some in front of
            // it: a="1"b="2" is refused, while "/>" and ">" may follow directly.
            const bool spaced = m_p != m_end && isSpace(*m_p);
            skipSpace();
            if (at("/>") || at(">")) {
                empty = *m_p == '/';
                m_p += empty ? 2 : 1;
                return true;
            }
            QByteArrayView attribute;
            if (!spaced || !name(attribute))
                return false;
            for (const QByteArrayView &other : seen) {
                if (other == attribute)
                    return false;
            }
            seen.push_back(attribute);
            skipSpace();
            if (!at("="))
                return false;
            ++m_p;
            skipSpace();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
                return false;
            const unsigned char quote = *m_p++;
            while (m_p != m_end && *m_p != quote) {
                if (*m_p == '<')
                    return false;
                if (!(*m_p == '&' ? reference() : character()))
                    return false;
            }
            if (m_p == m_end)
                return false;
            ++m_p;
        }
    }

    // At "</": the end tag of the element named open.
    bool endTag(QByteArrayView open)
    {
        m_p += 2;
        QByteArrayView closing;
        if (!name(closing) || closing != open)
            return false;
        skipSpace();
        if (!at(">"))
            return false;
        ++m_p;
        return true;
    }

private:
    const unsigned char *m_begin;
    const unsigned char *m_p;
    const unsigned char *m_end;
    std::vector<QByteArrayView> m_attributeNames;
};

} // namespace

std::optional<QByteArray> withoutLaterRootChildren(QByteArrayView bytes, std::size_t keep)
{
    Scanner s(bytes);
    if (!s.misc() || !s.at("<"))
        return std::nullopt;
    std::vector<QByteArrayView> open; // names of the open elements, innermost last
    std::size_t rootChildren = 0; // whitespace-only text not counted
    qsizetype cutFrom = -1;
    qsizetype cutTo = -1;
    // Children are numbered from 0, so the one numbered keep is the first to go. With keep 1,
    // "<r><a/><b/></r>" sets cutFrom to 7, the start of "<b/>".
    auto countRootChild = [&](qsizetype start) {
        if (rootChildren++ == keep)
            cutFrom = start;
    };

    do {
        const qsizetype start = s.offset();
        // The order of these tests matters: "<" also begins the other markup, and "<!" also begins
        // a comment, so the longer openings come first.
        if (s.at("</")) {
            if (open.empty())
                return std::nullopt;
            // One open name means this end tag closes the root; the cut ends before it, so the tag
            // itself is kept.
            if (open.size() == 1)
                cutTo = start;
            if (!s.endTag(open.back()))
                return std::nullopt;
            open.pop_back();
        } else if (s.at("<!--")) {
            if (open.size() == 1)
                countRootChild(start);
            if (!s.comment())
                return std::nullopt;
        } else if (s.at("<!") || s.at("<?")) {
            return std::nullopt; // CDATA sections, instructions and declarations are left to the parser
        } else if (s.at("<")) {
            // Refuses any element, even an empty one, that would stand deeper than DepthLimit
            // levels.
            if (open.size() >= std::size_t(DepthLimit))
                return std::nullopt;
            // Tested before the new name is pushed: one open name is the root, so this element is
            // its child. The root itself arrives with none open and is not counted.
            if (open.size() == 1)
                countRootChild(start);
            s.skip(1);
            QByteArrayView name;
            bool empty = false;
            if (!s.name(name) || !s.attributes(empty))
                return std::nullopt;
            if (!empty)
                open.push_back(name);
        } else {
            bool blank = true;
            if (!s.text(blank))
                return std::nullopt;
            if (open.size() == 1 && !blank)
                countRootChild(start);
        }
        // Without this check an unclosed element would loop for ever, as text() succeeds at the
        // end without moving.
        if (s.atEnd() && !open.empty())
            return std::nullopt;
    } while (!open.empty());

    // Only whitespace and comments may follow the root. A negative cutFrom means the root had no
    // more than keep children; otherwise the root's end tag has set cutTo as well.
    if (!s.misc() || !s.atEnd() || cutFrom < 0)
        return std::nullopt;
    QByteArray cut;
    // In the example above cutTo is 11 of 15 bytes, so the result "<r><a/></r>" takes 7 + 4 = 11.
    cut.reserve(cutFrom + (bytes.size() - cutTo));
    cut.append(bytes.first(cutFrom));
    cut.append(bytes.sliced(cutTo));
    return cut;
}

} // namespace xml
