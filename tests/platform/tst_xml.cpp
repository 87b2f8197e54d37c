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
};

void TestXml::firstTopLevelNodeIsRoot_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("rootIsElement");

    QTest::newRow("plain root") << QByteArray("<r><a>1</a></r>") << true;
    QTest::newRow("declaration is not a node") << QByteArray("<?xml version=\"1.0\"?>\n<r><a>1</a></r>") << true;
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
    QCOMPARE(xml::childText(doc.root(), u"a").has_value(), rootIsElement);
}

void TestXml::childLookupIsExactAndFirst()
{
    const Document doc = Document::parse("<r><A>upper</A><a>first</a><a>second</a></r>");
    QCOMPARE(*xml::childText(doc.root(), u"a"), QStringLiteral("first"));
    QCOMPARE(*xml::childText(doc.root(), u"A"), QStringLiteral("upper"));
    QVERIFY(!xml::childText(doc.root(), u"b"));
    QVERIFY(!xml::childText(nullptr, u"a"));
}

void TestXml::elementText_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("text");

    QTest::newRow("text") << QByteArray("<v>abc</v>") << true << "abc";
    QTest::newRow("empty element") << QByteArray("<v></v>") << true << "";
    QTest::newRow("self-closing") << QByteArray("<v/>") << true << "";
    QTest::newRow("blanks kept") << QByteArray("<v>  12 </v>") << true << "  12 ";
    QTest::newRow("only blanks kept") << QByteArray("<v>   </v>") << true << "   ";
    QTest::newRow("entities") << QByteArray("<v>a&amp;b&lt;c</v>") << true << "a&b<c";
    QTest::newRow("cdata") << QByteArray("<v><![CDATA[<x>]]></v>") << true << "<x>";
    QTest::newRow("child element") << QByteArray("<v>1<b/></v>") << false << "";
    QTest::newRow("comment inside") << QByteArray("<v>1<!--c--></v>") << false << "";
}

void TestXml::elementText()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, readable);
    QFETCH(QString, text);
    const Document doc = Document::parse("<r>" + element + "</r>");
    const std::optional<QString> got = xml::childText(doc.root(), u"v");
    QCOMPARE(got.has_value(), readable);
    if (readable)
        QCOMPARE(*got, text);
}

void TestXml::layoutWhitespaceIsNotAChild()
{
    const Document doc = Document::parse("<r>\n  <a>1</a>\n  <b/>\n</r>\n");
    QCOMPARE(doc.root()->children.size(), std::size_t(2));
    QCOMPARE(doc.topLevel().size(), std::size_t(1));
}

void TestXml::childrenByPositionIncludeComments()
{
    const Document doc = Document::parse("<r><a/>\n<!-- note -->\n<b/></r>");
    QCOMPARE(doc.root()->children.size(), std::size_t(3));
    QCOMPARE(doc.root()->child(1)->type, NodeType::Comment);
    QCOMPARE(doc.root()->child(2)->name, QStringLiteral("b"));
    QVERIFY(!doc.root()->child(3));
}

void TestXml::attributes()
{
    const Document doc = Document::parse("<r><Row Default_Value=\" 7\" Mnemonic=\"\"/><!--c--></r>");
    const Node *row = doc.root()->child(0);
    QCOMPARE(*row->attribute(u"Default_Value"), QStringLiteral(" 7"));
    QCOMPARE(*row->attribute(u"Mnemonic"), QString());
    QVERIFY(!row->attribute(u"mnemonic"));
    QVERIFY(!doc.root()->child(1)->attribute(u"Default_Value")); // not an element
}

void TestXml::encodingsNamedByTheDeclaration_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("text");

    QTest::newRow("utf-8 default") << QByteArray("<r><v>\xC3\xA9</v></r>") << QString::fromUtf16(u"\u00E9");
    QTest::newRow("windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><v>\x80\xE9</v></r>")
                                  << QString::fromUtf16(u"\u20AC\u00E9");
    QTest::newRow("iso-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><v>\xE9</v></r>")
                                << QString::fromUtf16(u"\u00E9");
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
    QTest::newRow("plain dtd") << QByteArray("<!DOCTYPE r><r/>");
    QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"bogus-9\"?><r/>");
}

void TestXml::refusesMalformedAndDtd()
{
    QFETCH(QByteArray, document);
    try {
        Document::parse(document, QStringLiteral("/p/ParGen.xml"));
        QFAIL("parsed a document that must be refused");
    } catch (const platform::XmlError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("ParGen.xml")), qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("line")), qPrintable(e.text()));
    }
}

void TestXml::writesRootThenCommentWithoutDeclaration()
{
    Node root = Node::element(QStringLiteral("Par_Gen"));
    root.appendTextElement(QStringLiteral("A"), QStringLiteral("0192"));
    root.appendTextElement(QStringLiteral("B"), QString());
    const QByteArray bytes = Document::withRootAndComment(root, QStringLiteral("SW_VERSION = 1.101")).serialize();
    QCOMPARE(bytes, QByteArray("<Par_Gen>\n  <A>0192</A>\n  <B/>\n</Par_Gen>\n<!--SW_VERSION = 1.101-->\n"));

    const Document back = Document::parse(bytes);
    QCOMPARE(back.topLevel().size(), std::size_t(2));
    QCOMPARE(back.topLevel()[1].type, NodeType::Comment);
    QCOMPARE(back.topLevel()[1].value, QStringLiteral("SW_VERSION = 1.101"));
}

void TestXml::roundTripKeepsValuesAsTyped()
{
    const QString awkward = QStringLiteral("  a & <b> \"c\" \u00B6 \u20AC ");
    Node root = Node::element(QStringLiteral("r"));
    root.appendTextElement(QStringLiteral("v"), awkward);
    root.appendTextElement(QStringLiteral("blank"), QStringLiteral("   "));
    root.appendElement(QStringLiteral("Row")).setAttribute(QStringLiteral("Mnemonic"), awkward);
    const Document back = Document::parse(Document::withRootAndComment(root, QStringLiteral("c")).serialize());
    QCOMPARE(*xml::childText(back.root(), u"v"), awkward);
    QCOMPARE(*xml::childText(back.root(), u"blank"), QStringLiteral("   "));
    QCOMPARE(*back.root()->child(2)->attribute(u"Mnemonic"), awkward);
}

void TestXml::namespaceDeclarationsAreKept()
{
    const Document doc = Document::parse("<r xmlns=\"urn:d\" xmlns:n=\"urn:n\" a=\"1\"><n:v n:k=\"2\">x</n:v></r>");
    const std::vector<std::pair<QString, QString>> rootAttributes {{QStringLiteral("xmlns"), QStringLiteral("urn:d")},
        {QStringLiteral("xmlns:n"), QStringLiteral("urn:n")}, {QStringLiteral("a"), QStringLiteral("1")}};
    QCOMPARE(doc.root()->attributes, rootAttributes);

    // Written and read again, the prefixed names still have their declaration.
    const Document back = Document::parse(doc.serialize());
    QCOMPARE(back.root()->attributes, rootAttributes);
    QCOMPARE(*xml::childText(back.root(), u"n:v"), QStringLiteral("x"));
    QCOMPARE(*back.root()->child(0)->attribute(u"n:k"), QStringLiteral("2"));
}

void TestXml::loadReportsUnreadableFile()
{
    testsupport::TempExeDir dir;
    QVERIFY_THROWS_EXCEPTION(platform::FileError, Document::load(dir.filePath(QStringLiteral("missing.xml"))));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, Document::load(dir.path())); // a folder
}

void TestXml::refusesToWriteCharactersXmlCannotHold()
{
    Node text = Node::element(QStringLiteral("r"));
    text.appendTextElement(QStringLiteral("v"), QStringLiteral("a") + QChar(1) + QStringLiteral("b"));
    QVERIFY_THROWS_EXCEPTION(platform::Error, Document::withRootAndComment(text, QStringLiteral("c")).serialize());

    Node attribute = Node::element(QStringLiteral("r"));
    attribute.appendElement(QStringLiteral("Row")).setAttribute(QStringLiteral("Mnemonic"), QString(QChar(0xD800)));
    QVERIFY_THROWS_EXCEPTION(platform::Error, Document::withRootAndComment(attribute, QStringLiteral("c")).serialize());

    testsupport::TempExeDir dir;
    const QString path = dir.write(QStringLiteral("kept.xml"), "<old/>");
    QVERIFY_THROWS_EXCEPTION(platform::Error, Document::withRootAndComment(text, QStringLiteral("c")).save(path));
    QCOMPARE(testsupport::readFile(path), QByteArray("<old/>"));
}

QTEST_APPLESS_MAIN(TestXml)
#include "tst_xml.moc"
