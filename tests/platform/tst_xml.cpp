/*
 * Checks the xml::Document and xml::Node tree from both ends: what parse and load accept and
 * build, what serialize and save write, and what survives a trip through both. Most tests parse a
 * short literal and look into the tree through childText, child and attribute. A refused document
 * shows up as an exception, an XmlError from parse or a FileError from load, and several tests
 * also check its text. Further tests cover the limits on file size, on nesting depth and on how
 * many children of the root are kept.
 */
#include "platform/Errors.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <QTest>

using xml::Document;
using xml::Node;
using xml::NodeType;

class TestXml : public QObject
{
    Q_OBJECT
private slots:
    void firstTopLevelNodeIsRoot_data();
    void firstTopLevelNodeIsRoot();
    void childLookupIsExactAndFirst();
    void elementText_data();
    void elementText();
    void layoutWhitespaceIsNotAChild();
    void childrenByPositionIncludeComments();
    void attributes();
    void encodingsNamedByTheDeclaration_data();
    void encodingsNamedByTheDeclaration();
    void refusesMalformedAndDtd_data();
    void refusesMalformedAndDtd();
    void writesRootThenCommentWithoutDeclaration();
    void roundTripKeepsValuesAsTyped();
    void namespaceDeclarationsAreKept();
    void loadReportsUnreadableFile();
    void refusesToWriteCharactersXmlCannotHold();
    void nestingDepthIsLimited_data();
    void nestingDepthIsLimited();
    void deepTreeIsDestroyedWithoutRecursion();
    void rootChildrenLimit_data();
    void rootChildrenLimit();
    void rootChildrenLimitStillChecksTheRest_data();
    void rootChildrenLimitStillChecksTheRest();
};

namespace {

// Gives depth elements inside one another: nested(2) is "<a><a></a></a>". The innermost one is
// empty, so the number of levels is exactly depth.
QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// "name" for an element, "'text'" for text, "!" for a comment, joined by blanks.
QString describeChildren(const Node &parent)
{
    QStringList parts;
    for (const Node &c : parent.children) {
        // Whatever is neither an element nor text ends up as "!", so the result cannot tell a
        // comment from another such node.
        if (c.isElement())
            parts << c.name;
        else if (c.type == NodeType::Text)
            parts << u'\'' + c.value + u'\'';
        else
            parts << QStringLiteral("!");
    }
    return parts.join(u' ');
}

} // namespace

void TestXml::firstTopLevelNodeIsRoot_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("rootIsElement");

    QTest::newRow("plain root") << QByteArray("<r><a>1</a></r>") << true;
    QTest::newRow("declaration is not a node") << QByteArray("<?xml version=\"1.0\"?>\n<r><a>1</a></r>") << true;
    // root() gives the first top-level node of whatever kind. Here that is the comment, so the
    // pointer is not null, yet the node is no element and the lookup of "a" finds nothing.
    QTest::newRow("comment ahead hides the root") << QByteArray("<!--x--><r><a>1</a></r>") << false;
    QTest::newRow("instruction ahead hides the root") << QByteArray("<?pi data?><r><a>1</a></r>") << false;
}

void TestXml::firstTopLevelNodeIsRoot()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, rootIsElement);
    const Document doc = Document::parse(document);
    QVERIFY(doc.root());
    QCOMPARE(doc.root()->isElement(), rootIsElement);
    // One flag serves both checks: the child "a" can be found just when root() is the element that
    // holds it.
    QCOMPARE(xml::childText(doc.root(), u"a").has_value(), rootIsElement);
}

void TestXml::childLookupIsExactAndFirst()
{
    const Document doc = Document::parse("<r><A>upper</A><a>first</a><a>second</a></r>");
    QCOMPARE(*xml::childText(doc.root(), u"a"), QStringLiteral("first"));
    QCOMPARE(*xml::childText(doc.root(), u"A"), QStringLiteral("upper"));
    QVERIFY(!xml::childText(doc.root(), u"b"));
    // A null parent is allowed and counts as one without the child, so a caller may pass a node
    // pointer on without testing it.
    QVERIFY(!xml::childText(nullptr, u"a"));
}

void TestXml::elementText_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("text");

    QTest::newRow("text") << QByteArray("<v>abc</v>") << true << "abc";
    // An element without content has a text of length zero, which is a value; a missing element
    // gives no value at all.
    QTest::newRow("empty element") << QByteArray("<v></v>") << true << "";
    QTest::newRow("self-closing") << QByteArray("<v/>") << true << "";
    QTest::newRow("blanks kept") << QByteArray("<v>  12 </v>") << true << "  12 ";
    // Whitespace that is the whole content of an element is kept, unlike the whitespace between
    // elements that layoutWhitespaceIsNotAChild covers.
    QTest::newRow("only blanks kept") << QByteArray("<v>   </v>") << true << "   ";
    QTest::newRow("entities") << QByteArray("<v>a&amp;b&lt;c</v>") << true << "a&b<c";
    QTest::newRow("cdata") << QByteArray("<v><![CDATA[<x>]]></v>") << true << "<x>";
    // One child that is not text makes the whole element unreadable. The "1" ahead of it is not
    // handed out as a partial value.
    QTest::newRow("child element") << QByteArray("<v>1<b/></v>") << false << "";
    QTest::newRow("comment inside") << QByteArray("<v>1<!--c--></v>") << false << "";
}

void TestXml::elementText()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, readable);
    QFETCH(QString, text);
    // childText looks among the children of a node, so the element under test needs a parent
    // around it.
    const Document doc = Document::parse("<r>" + element + "</r>");
    const std::optional<QString> got = xml::childText(doc.root(), u"v");
    QCOMPARE(got.has_value(), readable);
    if (readable)
        QCOMPARE(*got, text);
}

void TestXml::layoutWhitespaceIsNotAChild()
{
    const Document doc = Document::parse("<r>\n  <a>1</a>\n  <b/>\n</r>\n");
    // Three runs of whitespace stand around the two elements; kept as text nodes they would make
    // five children. The line break after the root is likewise no top-level node.
    QCOMPARE(doc.root()->children.size(), std::size_t(2));
    QCOMPARE(doc.topLevel().size(), std::size_t(1));
}

void TestXml::childrenByPositionIncludeComments()
{
    const Document doc = Document::parse("<r><a/>\n<!-- note -->\n<b/></r>");
    // Positions are a at 0, the comment at 1 and b at 2. The line breaks take no position, but the
    // comment does, so code that picks children by number must count it.
    QCOMPARE(doc.root()->children.size(), std::size_t(3));
    QCOMPARE(doc.root()->child(1)->type, NodeType::Comment);
    QCOMPARE(doc.root()->child(2)->name, QStringLiteral("b"));
    // A position past the last child gives null, not an error; nestingDepthIsLimited ends its walk
    // on this.
    QVERIFY(!doc.root()->child(3));
}

void TestXml::attributes()
{
    const Document doc = Document::parse("<r><Row Default_Value=\" 7\" Mnemonic=\"\"/><!--c--></r>");
    const Node *row = doc.root()->child(0);
    QCOMPARE(*row->attribute(u"Default_Value"), QStringLiteral(" 7"));
    // An attribute with an empty value is present. The next line shows the other case, no value at
    // all, for a name that differs only in its capital letter.
    QCOMPARE(*row->attribute(u"Mnemonic"), QString());
    QVERIFY(!row->attribute(u"mnemonic"));
    QVERIFY(!doc.root()->child(1)->attribute(u"Default_Value")); // not an element
}

void TestXml::encodingsNamedByTheDeclaration_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("text");

    QTest::newRow("utf-8 default") << QByteArray("<r><v>\xC3\xA9</v></r>") << QString::fromUtf16(u"\u00E9");
    // Byte 0x80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so this
    // row fails if the one is read as the other.
    QTest::newRow("windows-1252") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><v>\x80\xE9</v></r>")
                                  << QString::fromUtf16(u"\u20AC\u00E9");
    QTest::newRow("iso-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><v>\xE9</v></r>")
                                << QString::fromUtf16(u"\u00E9");
    // The length has to be given because the bytes contain zeros: without it the array would end
    // after the first "<". It is 2 bytes for the mark and 15 characters of 2 bytes each, 32 in
    // all. No declaration names the encoding here; the mark alone tells it.
    QTest::newRow("utf-16 with mark") << QByteArray("\xFF\xFE<\0r\0>\0<\0v\0>\0\xE9\0<\0/\0v\0>\0<\0/\0r\0>\0", 32)
                                      << QString::fromUtf16(u"\u00E9");
}

void TestXml::encodingsNamedByTheDeclaration()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, text);
    QCOMPARE(*xml::childText(Document::parse(document).root(), u"v"), text);
}

void TestXml::refusesMalformedAndDtd_data()
{
    QTest::addColumn<QByteArray>("document");

    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("unclosed") << QByteArray("<r><a>1</r>");
    QTest::newRow("two roots") << QByteArray("<r/><s/>");
    QTest::newRow("undeclared entity") << QByteArray("<r>&e;</r>");
    QTest::newRow("dtd with entity") << QByteArray("<!DOCTYPE r [<!ENTITY e \"zzz\">]><r>&e;</r>");
    // A DOCTYPE is refused even when it declares no entity.
    QTest::newRow("plain dtd") << QByteArray("<!DOCTYPE r><r/>");
    QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"bogus-9\"?><r/>");
}

void TestXml::refusesMalformedAndDtd()
{
    QFETCH(QByteArray, document);
    try {
        // A folder name that looks like a place-holder is named as it is.
        Document::parse(document, QStringLiteral("/p/Hall %3/ParGen.xml"));
        QFAIL("parsed a document that must be refused");
    } catch (const platform::XmlError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("\"/p/Hall %3/ParGen.xml\"")), qPrintable(e.text()));
        // Each refusal must also say where, including the one for an empty document.
        QVERIFY2(e.text().contains(QStringLiteral("line")), qPrintable(e.text()));
    }
}

void TestXml::writesRootThenCommentWithoutDeclaration()
{
    Node root = Node::element(QStringLiteral("Par_Gen"));
    root.appendTextElement(QStringLiteral("A"), QStringLiteral("0192"));
    root.appendTextElement(QStringLiteral("B"), QString());
    const QByteArray bytes = Document::withRootAndComment(root, QStringLiteral("SW_VERSION = 1.101")).serialize();
    // Children are indented by two blanks, an element with empty text is written self-closing, and
    // "0192" keeps its zero because values are text throughout.
    QCOMPARE(bytes, QByteArray("<Par_Gen>\n  <A>0192</A>\n  <B/>\n</Par_Gen>\n<!--SW_VERSION = 1.101-->\n"));

    const Document back = Document::parse(bytes);
    // The line break between the root and the comment is not a node, so just these two come back.
    QCOMPARE(back.topLevel().size(), std::size_t(2));
    QCOMPARE(back.topLevel()[1].type, NodeType::Comment);
    QCOMPARE(back.topLevel()[1].value, QStringLiteral("SW_VERSION = 1.101"));
}

void TestXml::roundTripKeepsValuesAsTyped()
{
    // An XML reader turns a raw CR or CR LF into LF, and raw line breaks in an attribute into
    // blanks. These characters therefore survive only if the writer puts them out as character
    // references.
    const QString awkward = QStringLiteral("  a & <b> \"c\" \u00B6 \u20AC \r\n CR alone \r and last \r");
    Node root = Node::element(QStringLiteral("r"));
    root.appendTextElement(QStringLiteral("v"), awkward);
    root.appendTextElement(QStringLiteral("blank"), QStringLiteral("   "));
    root.appendElement(QStringLiteral("Row")).setAttribute(QStringLiteral("Mnemonic"), awkward);
    const Document back = Document::parse(Document::withRootAndComment(root, QStringLiteral("c")).serialize());
    QCOMPARE(*xml::childText(back.root(), u"v"), awkward);
    QCOMPARE(*xml::childText(back.root(), u"blank"), QStringLiteral("   "));
    // Row is at position 2, behind v and blank.
    QCOMPARE(*back.root()->child(2)->attribute(u"Mnemonic"), awkward);
}

void TestXml::namespaceDeclarationsAreKept()
{
    const Document doc = Document::parse("<r xmlns=\"urn:d\" xmlns:n=\"urn:n\" a=\"1\"><n:v n:k=\"2\">x</n:v></r>");
    // The declarations are held as ordinary attributes under their full names. The comparison is
    // of a vector, so it checks their order as well.
    const std::vector<std::pair<QString, QString>> rootAttributes {{QStringLiteral("xmlns"), QStringLiteral("urn:d")},
        {QStringLiteral("xmlns:n"), QStringLiteral("urn:n")}, {QStringLiteral("a"), QStringLiteral("1")}};
    QCOMPARE(doc.root()->attributes, rootAttributes);

    // Written and read again, the prefixed names still have their declaration.
    const Document back = Document::parse(doc.serialize());
    QCOMPARE(back.root()->attributes, rootAttributes);
    // Names are matched with their prefix, as they are written; the lookup takes no namespace
    // address.
    QCOMPARE(*xml::childText(back.root(), u"n:v"), QStringLiteral("x"));
    QCOMPARE(*back.root()->child(0)->attribute(u"n:k"), QStringLiteral("2"));
}

void TestXml::loadReportsUnreadableFile()
{
    testsupport::TempExeDir dir;
    QVERIFY_THROWS_EXCEPTION(platform::FileError, Document::load(dir.filePath(QStringLiteral("missing.xml"))));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, Document::load(dir.path())); // a folder

    // The limit is checked before reading: a document one byte larger is never parsed.
    const QByteArray body = "<r>" + QByteArray(int(xml::DocumentSizeLimit) - 7, ' ') + "</r>";
    // The tags take 7 bytes, so with the blanks between them the body is exactly as long as the
    // limit, which is still accepted.
    QCOMPARE(Document::load(dir.write(QStringLiteral("limit.xml"), body)).root()->name, QStringLiteral("r"));
    try {
        // A blank after the root is well-formed XML, so the size is the one thing that can get
        // this document refused.
        Document::load(dir.write(QStringLiteral("large.xml"), body + ' '));
        QFAIL("loaded a document over the limit");
    } catch (const platform::FileError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("larger than the limit of 4 MiB")), qPrintable(e.text()));
    }
}

void TestXml::refusesToWriteCharactersXmlCannotHold()
{
    Node text = Node::element(QStringLiteral("r"));
    // XML 1.0 has no way to hold U+0001, not even as a character reference, so escaping cannot
    // help and serialize must throw.
    text.appendTextElement(QStringLiteral("v"), QStringLiteral("a") + QChar(1) + QStringLiteral("b"));
    QVERIFY_THROWS_EXCEPTION(platform::Error, Document::withRootAndComment(text, QStringLiteral("c")).serialize());

    Node attribute = Node::element(QStringLiteral("r"));
    // 0xD800 is the first half of a surrogate pair without its second half, which stands for no
    // character. This one sits in an attribute, the case above in element text.
    attribute.appendElement(QStringLiteral("Row")).setAttribute(QStringLiteral("Mnemonic"), QString(QChar(0xD800)));
    QVERIFY_THROWS_EXCEPTION(platform::Error, Document::withRootAndComment(attribute, QStringLiteral("c")).serialize());

    testsupport::TempExeDir dir;
    const QString path = dir.write(QStringLiteral("kept.xml"), "<old/>");
    QVERIFY_THROWS_EXCEPTION(
        platform::Error, Document::withRootAndComment(text, QStringLiteral("c")).save(path, dir.path()));
    // The failed save must leave the earlier file as it was, so the refusal has to come before
    // anything at the path is replaced.
    QCOMPARE(testsupport::readFile(path), QByteArray("<old/>"));
}

void TestXml::nestingDepthIsLimited_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("at the limit") << xml::DepthLimit << true;
    QTest::newRow("one deeper") << xml::DepthLimit + 1 << false;
    // This text is 7 000 000 bytes, more than load would take, but parse is called directly here,
    // so the depth is what gets it refused.
    QTest::newRow("a million deep") << 1000000 << false;
}

void TestXml::nestingDepthIsLimited()
{
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    if (accepted) {
        const Document doc = Document::parse(nested(depth));
        const Node *n = doc.root();
        int levels = 0;
        // The root counts as level 1, and the walk ends at the innermost element, where child(0)
        // gives null.
        for (; n; n = n->child(0))
            ++levels;
        QCOMPARE(levels, depth);
        return;
    }
    try {
        Document::parse(nested(depth), QStringLiteral("Veltrano.xml"));
        QFAIL("accepted a document nested too deep");
    } catch (const platform::XmlError &e) {
        // The number is spelled out here and again in the row "too deep after the limit", so a
        // change of DepthLimit needs both texts changed.
        QVERIFY2(e.text().contains(QStringLiteral("nested deeper than 64 levels")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("Veltrano.xml")), qPrintable(e.text()));
    }
}

// Destroying children from within their parent's destructor would nest one call per level, and a
// million of them would overflow the stack. The tree is built by hand because parse refuses such a
// depth.
void TestXml::deepTreeIsDestroyedWithoutRecursion()
{
    Node root = Node::element(QStringLiteral("a"));
    Node *n = &root;
    for (int i = 0; i < 1000000; ++i)
        n = &n->appendElement(QStringLiteral("a"));
    Node moved = std::move(root);
    QCOMPARE(moved.children.size(), std::size_t(1));
    // Move assignment has to take the old tree apart without recursion too, not just the
    // destructor.
    moved = Node::element(QStringLiteral("b")); // the old tree goes here
    QCOMPARE(moved.name, QStringLiteral("b"));
}

void TestXml::rootChildrenLimit_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("children"); // of the root, as describeChildren gives them

    QTest::newRow("children past the limit not built") << QByteArray("<r>\n  <a/>\n  <b/>\n  <c/>\n</r>") << 2 << "a b";
    QTest::newRow("a comment takes a place") << QByteArray("<r><a/><!--x--><b/></r>") << 2 << "a !";
    QTest::newRow("whitespace between markup not counted") << QByteArray("<r>  <a/>  <b/>  </r>") << 1 << "a";
    QTest::newRow("text takes a place") << QByteArray("<r>t<a/><b/></r>") << 1 << "'t'";
    // The reference splits the text for the parser, yet it is one child. With a limit of 1 the
    // whole of 'x&y' must be kept, not just the 'x' ahead of the reference.
    QTest::newRow("text run joined across references") << QByteArray("<r>x&amp;y<a/></r>") << 1 << "'x&y'";
    QTest::newRow("fewer children than the limit") << QByteArray("<r><a/></r>") << 512 << "a";
    QTest::newRow("no limit") << QByteArray("<r><a/><b/><c/></r>") << -1 << "a b c";
}

void TestXml::rootChildrenLimit()
{
    QFETCH(QByteArray, document);
    QFETCH(int, limit);
    QFETCH(QString, children);
    xml::ParseOptions options;
    // The row with -1 leaves rootChildren at its default, under which all three children are kept.
    if (limit >= 0)
        options.rootChildren = std::size_t(limit);
    // The added comment gives the document a second top-level node, which shows that parsing goes
    // on past the root after the limit is reached.
    const QByteArray full = document + "<!--after-->";
    const Document doc = Document::parse(full, QString(), options);
    QCOMPARE(describeChildren(*doc.root()), children);
    QCOMPARE(doc.topLevel().size(), std::size_t(2)); // what follows the root is still read

    // The children kept are the first ones a whole parse gives, in the same places.
    const Document whole = Document::parse(full);
    // The loop runs over the shortened list, whose length describeChildren has already checked, so
    // the index stays within the whole one.
    for (std::size_t i = 0; i < doc.root()->children.size(); ++i) {
        QCOMPARE(doc.root()->children[i].type, whole.root()->children[i].type);
        QCOMPARE(doc.root()->children[i].name, whole.root()->children[i].name);
        QCOMPARE(doc.root()->children[i].value, whole.root()->children[i].value);
    }
}

// In each row <a/> uses up the one place allowed and the fault lies behind it. Nodes past the
// limit are not built, but they must still be checked.
void TestXml::rootChildrenLimitStillChecksTheRest_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unclosed element after the limit") << QByteArray("<r><a/><b><c/></r>") << "";
    QTest::newRow("bad attribute after the limit") << QByteArray("<r><a/><b k=1/></r>") << "";
    QTest::newRow("undeclared entity after the limit") << QByteArray("<r><a/><b>&e;</b></r>") << "";
    // The root is itself one level, so DepthLimit elements inside it reach one level too many.
    // Skipped elements therefore have to count towards the depth.
    QTest::newRow("too deep after the limit") << "<r><a/>" + nested(xml::DepthLimit) + "</r>"
                                              << "nested deeper than 64 levels";
}

void TestXml::rootChildrenLimitStillChecksTheRest()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    try {
        Document::parse(document, QStringLiteral("DMX_Default_Values.xml"), xml::ParseOptions {1});
        QFAIL("accepted a document that is malformed after the children kept");
    } catch (const platform::XmlError &e) {
        // An empty reason is contained in any text, so such a row asks for no more than an
        // XmlError.
        QVERIFY2(e.text().contains(reason), qPrintable(e.text()));
    }
}

// No application object is created, so a test added here cannot rely on one or on its event loop.
QTEST_APPLESS_MAIN(TestXml)
#include "tst_xml.moc"
