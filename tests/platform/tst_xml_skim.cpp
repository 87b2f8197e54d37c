// The quick scan that cuts unread rows out of a large document must never let a malformed
// document through, and must leave the reader exactly the children a full parse gives it.
// Both are checked against Qt's own reader on generated documents and on mutations of them.
#include "platform/Errors.h"
#include "platform/Xml.h"
#include "platform/XmlSkim.h"

#include <QRandomGenerator>
#include <QTest>

using xml::Document;
using xml::Node;

namespace {

// Unset, non-numeric, zero or negative values of SKIM_ROUNDS all give 20000. Both random tests
// scale with this number.
const int Rounds
    = qEnvironmentVariableIntValue("SKIM_ROUNDS") > 0 ? qEnvironmentVariableIntValue("SKIM_ROUNDS") : 20000;

// A document made of the pieces that matter to the scan, the parts it leaves to the parser
// included.
class Generator
{
public:
    // The sequence depends on the seed alone, so a failing document comes back on the next run
    // with the same number of rounds.
    explicit Generator(quint32 seed)
        : m_random(seed)
    { }

    // The fixed Row before the end tag gives the root a child even when content() returns nothing,
    // so there is something to cut before any mutation.
    QByteArray document()
    {
        static const char *const Before[] = {"", "\n", "<!--top-->", " <!-- a -->\n", "", "<?xml version=\"1.0\"?>"};
        // " x" is text after the root, so some documents are malformed before mutate() touches
        // them. The repeated "" makes an empty tail likelier.
        static const char *const After[] = {"", "\n", "\n<!--SW_VERSION = 1.101-->\n", "", " x", "<?pi?>"};
        return pick(Before) + QByteArray("<R>") + content(1, 12) + "<Row/></R>" + pick(After);
    }

    // One byte deleted, inserted, replaced or a piece doubled.
    QByteArray mutate(QByteArray bytes)
    {
        // Holds markup characters, stray UTF-8 lead and continuation bytes, and a control
        // character. The draw below uses sizeof - 1 to leave out the terminating zero.
        static const char Interesting[] = "<>&;\"'/!-?=# x]\t\r\n\x80\xC3\xBF\xED\xEF\x01";
        // The + 1 lets the position fall just past the last byte, where an insertion appends.
        // Deleting or replacing there leaves the document as it was.
        const auto at = qsizetype(m_random.bounded(quint32(bytes.size()) + 1));
        const char c = Interesting[m_random.bounded(quint32(sizeof(Interesting) - 1))];
        switch (m_random.bounded(4)) {
        case 0:
            return at < bytes.size() ? bytes.remove(at, 1) : bytes;
        case 1:
            return bytes.insert(at, c);
        case 2:
            return at < bytes.size() ? (bytes[at] = c, bytes) : bytes;
        default: {
            // Copies 0 to 7 bytes in front of themselves: at 1 with length 3, "<Row/>" becomes
            // "<RowRow/>". mid() stops at the end of the bytes, so a late position doubles less,
            // or nothing.
            const auto length = qsizetype(m_random.bounded(8));
            return bytes.insert(at, bytes.mid(at, length));
        }
        }
    }

private:
    template<std::size_t N> QByteArray pick(const char *const (&list)[N]) { return list[m_random.bounded(quint32(N))]; }

    // Joins 0 to most random pieces. Of 100 draws, about 40 are text, 10 markup and 20 a Row, and
    // the other 30 open an element and recurse. At depth 3 those become Rows too, which ends the
    // recursion: <a> in the root may hold <b-c.d>, and that holds no deeper element than a Row.
    QByteArray content(int depth, int most)
    {
        static const char *const Texts[] = {" ", "\n  ", "\t", "a", " b ", "&amp;", "&#32;", "&#x9;", "&lt;x", "\r\n",
            "\xC3\xA9", "]]", "&#65;", "x&gt;"};
        static const char *const Markup[] = {"<!--c-->", "<!---->", "<!-- - -->", "<![CDATA[x]]>"};
        static const char *const Attributes[]
            = {"", " Default_Value=\"7\"", " a=\"1\" b='&quot;'", " Mnemonic=\"\xE2\x82\xAC &#10;\"", " k = \"v\""};
        QByteArray out;
        const quint32 count = m_random.bounded(quint32(most) + 1);
        for (quint32 i = 0; i < count; ++i) {
            const quint32 r = m_random.bounded(100);
            if (r < 40) {
                out += pick(Texts);
            } else if (r < 50) {
                out += pick(Markup);
            } else if (r < 70 || depth >= 3) {
                out += "<Row" + pick(Attributes) + "/>";
            } else {
                const QByteArray name = depth % 2 ? "a" : "b-c.d";
                // A blank before the '>' of an end tag is legal XML, so the scan meets it in
                // well-formed input too.
                out += "<" + name + pick(Attributes) + ">" + content(depth + 1, 3) + "</" + name + " >";
            }
        }
        return out;
    }

    QRandomGenerator m_random;
};

// Only XmlError counts as a verdict of malformed; another exception would leave the test instead
// of passing for one.
bool wellFormed(const QByteArray &bytes)
{
    try {
        Document::parse(bytes);
        return true;
    } catch (const platform::XmlError &) {
        return false;
    }
}

// The tree as text, to compare two parses whole.
void describe(const Node &n, QString &out)
{
    // The closing bracket comes after the children, so nesting shows: b inside a ends in "]]",
    // while b beside a has a's "]" before it.
    out += QString::number(int(n.type)) + u'[' + n.name + u'|' + n.value;
    for (const auto &[key, val] : n.attributes)
        out += u' ' + key + u'=' + val;
    for (const Node &c : n.children)
        describe(c, out);
    out += u']';
}

QString describe(const Document &doc)
{
    QString out;
    for (const Node &n : doc.topLevel())
        describe(n, out);
    return out;
}

} // namespace

// An empty result from withoutLaterRootChildren means the scan left the document alone. The fixed
// cases pin where it cuts and what it declines; the random ones check each accepted document
// against Document::parse, first for being well-formed, then for yielding the same tree.
class TestXmlSkim : public QObject
{
    Q_OBJECT
private slots:
    void cutsTheRowsAReaderDoesNotKeep();
    void leavesAnyDoubtToTheParser_data();
    void leavesAnyDoubtToTheParser();
    void neverPassesAMalformedDocument();
    void keepsWhatAFullParseKeeps();
};

void TestXmlSkim::cutsTheRowsAReaderDoesNotKeep()
{
    const QByteArray rows = "<R>\n  <Row a=\"1\"/>\n  <!--c-->\n  <Row a=\"3\"/>\n  <Row a=\"4\"/>\n</R>\n<!--v-->\n";
    // The comment counts as a child, so keeping 2 keeps the first Row and <!--c-->. The cut runs
    // from the '<' of the next Row up to </R>: the blanks before that Row stay, those after the
    // last Row go, and what follows the root is untouched.
    QCOMPARE(
        xml::withoutLaterRootChildren(rows, 2), QByteArray("<R>\n  <Row a=\"1\"/>\n  <!--c-->\n  </R>\n<!--v-->\n"));
    QCOMPARE(xml::withoutLaterRootChildren(rows, 0), QByteArray("<R>\n  </R>\n<!--v-->\n"));
    QVERIFY(!xml::withoutLaterRootChildren(rows, 4)); // nothing to cut
}

void TestXmlSkim::leavesAnyDoubtToTheParser_data()
{
    // Each document has something after the root's first child, so with a limit of 1 a refusal
    // comes from the content, not from a document already short enough.
    QTest::addColumn<QByteArray>("document");
    // Well-formed, but not of the plain kind the scan knows.
    QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\"?><R><a/><b/></R>");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF<R><a/><b/></R>");
    QTest::newRow("cdata") << QByteArray("<R><a/><![CDATA[x]]></R>");
    QTest::newRow("namespace prefix") << QByteArray("<R><p:a xmlns:p=\"u\"/><b/></R>");
    QTest::newRow("reserved name") << QByteArray("<R><xmlx/><b/></R>");
    QTest::newRow("non-ASCII name") << QByteArray("<R><\xC3\xA9/><b/></R>");
    // Malformed.
    QTest::newRow("end tag of another name") << QByteArray("<R><a></b><b/></R>");
    QTest::newRow("attribute twice") << QByteArray("<R><a k=\"1\" k=\"2\"/><b/></R>");
    QTest::newRow("attributes without a blank") << QByteArray("<R><a k=\"1\"m=\"2\"/><b/></R>");
    QTest::newRow("unknown entity") << QByteArray("<R><a k=\"&e;\"/><b/></R>");
    QTest::newRow("reference to a control character") << QByteArray("<R><a k=\"&#1;\"/><b/></R>");
    // The x is no decimal digit, so the number ends without the semicolon it needs.
    QTest::newRow("reference without its semicolon") << QByteArray("<R><a k=\"&#65x;\"/><b/></R>");
    QTest::newRow("less-than in a value") << QByteArray("<R><a k=\"<\"/><b/></R>");
    QTest::newRow("double hyphen in a comment") << QByteArray("<R><a/><!-- a -- b --></R>");
    QTest::newRow("cdata end in text") << QByteArray("<R><a/>]]><b/></R>");
    QTest::newRow("control character") << QByteArray("<R><a/>\x01<b/></R>");
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 forbids.
    QTest::newRow("encoded surrogate") << QByteArray("<R><a k=\"\xED\xA0\x80\"/><b/></R>");
    // C0 BC is '<' (0x3C) stretched to two bytes; a lenient decoder would find a less-than in the
    // value.
    QTest::newRow("overlong encoding") << QByteArray("<R><a k=\"\xC0\xBC\"/><b/></R>");
    QTest::newRow("text after the root") << QByteArray("<R><a/><b/></R>x");
    QTest::newRow("second root") << QByteArray("<R><a/><b/></R><S/>");
    QTest::newRow("unclosed") << QByteArray("<R><a/><b/>");
    // The tags balance, so depth is the only objection: with R around them, the elements nest one
    // deeper than DepthLimit.
    QTest::newRow("too deep") << "<R><a/>" + QByteArray("<b>").repeated(xml::DepthLimit)
            + QByteArray("</b>").repeated(xml::DepthLimit) + "</R>";
}

void TestXmlSkim::leavesAnyDoubtToTheParser()
{
    QFETCH(QByteArray, document);
    QVERIFY(!xml::withoutLaterRootChildren(document, 1));
}

void TestXmlSkim::neverPassesAMalformedDocument()
{
    Generator generate(20240611);
    int judged = 0;
    for (int i = 0; i < Rounds; ++i) {
        QByteArray bytes = generate.document();
        // One, two or three mutations in turn, so both slight and heavier damage occur.
        for (quint32 m = 0, n = 1 + i % 3; m < n; ++m)
            bytes = generate.mutate(bytes);
        // Declining is allowed even for a well-formed document, so only accepted ones are judged.
        if (!xml::withoutLaterRootChildren(bytes, 0))
            continue;
        ++judged;
        QVERIFY2(wellFormed(bytes), bytes.constData());
    }
    // Without this floor a scan that declined everything would pass. At 20000 rounds it must
    // accept more than 1000 documents.
    QVERIFY2(judged > Rounds / 20, qPrintable(QString::number(judged))); // the scan judged a fair share itself
}

void TestXmlSkim::keepsWhatAFullParseKeeps()
{
    Generator generate(7);
    int cut = 0;
    for (int i = 0; i < Rounds / 4; ++i) {
        QByteArray bytes = generate.document();
        // Even rounds stay unmutated, odd ones get a single mutation, so many documents remain
        // acceptable to the scan.
        if (i % 2)
            bytes = generate.mutate(bytes);
        for (const std::size_t keep : {0, 1, 2, 5}) {
            const std::optional<QByteArray> shorter = xml::withoutLaterRootChildren(bytes, keep);
            if (!shorter)
                continue;
            ++cut;
            const xml::ParseOptions options {keep};
            // Both sides are parsed with the same limit, so any difference comes from the cut
            // itself.
            QCOMPARE(describe(Document::parse(*shorter, QString(), options)),
                describe(Document::parse(bytes, QString(), options)));
        }
    }
    // Counts comparisons, not documents: the default 5000 documents at four limits allow up to
    // 20000. The floor does not shrink with Rounds.
    QVERIFY2(cut > 2000, qPrintable(QString::number(cut)));
}

QTEST_APPLESS_MAIN(TestXmlSkim)
#include "tst_xml_skim.moc"
