/*
 * Checks how the parameter document is read into a Values and saved from one. Reading cases build
 * a small XML text, put it in a temporary folder and compare the texts that come back; a few cases
 * work on a Values alone, without a file. Writing cases save a Values and then parse the result as
 * plain nodes, so the structure itself is compared and not just what read makes of it. A missing
 * file gives an empty result, while a malformed file or a failed save throws.
 */
#include "comm/ParGenDocument.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace pargen;
using testsupport::TempExeDir;

namespace {

// A document whose root holds the given elements, in the given order.
QByteArray document(const QList<std::pair<QString, QString>> &elements, const QByteArray &ahead = {})
{
    // What is passed as ahead comes before the root, which lets a case put a declaration, comment
    // or instruction there.
    QByteArray out = ahead + "<Par_Gen>";
    // Names and texts go in unescaped, so a text such as "1<b/>" becomes real markup inside its
    // element.
    for (const auto &[name, text] : elements)
        out += "<" + name.toUtf8() + ">" + text.toUtf8() + "</" + name.toUtf8() + ">";
    return out + "</Par_Gen><!--SW_VERSION = 1.101-->";
}

// Goes through a real file, as read takes a path. The file has just been written, so the optional
// is expected to hold a value.
Values readBytes(const QByteArray &bytes)
{
    TempExeDir dir;
    return read(dir.write(QStringLiteral("ParGen.xml"), bytes)).value();
}

} // namespace

class TestParGenDocument : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAreTheProjectDefaults();
    void missingFileGivesNothing();
    void missingElementTakesItsOwnDefault();
    void elementOrderAndExtraElementsDoNotMatter();
    void firstTopLevelNodeIsTheRoot_data();
    void firstTopLevelNodeIsTheRoot();
    void valuesKeptAsStored();
    void direction_data();
    void direction();
    void gatewayOnlyForExactlyOne_data();
    void gatewayOnlyForExactlyOne();
    void malformedFileThrows_data();
    void malformedFileThrows();
    void writesTheExactNodeStructure();
    void writeRewritesTheWholeDocument();
    void failedWriteThrowsFileError();
};

void TestParGenDocument::defaultsAreTheProjectDefaults()
{
    const Values d = Values::defaults();
    const QStringList expected {"192", "168", "0", "5", "255", "255", "255", "0", "192", "168", "0", "1", "0", "44818",
        "496", "496", "1", "496", "1"};
    QCOMPARE(QStringList(d.texts.begin(), d.texts.end()), expected);
}

void TestParGenDocument::missingFileGivesNothing()
{
    TempExeDir dir;
    QVERIFY(!read(dir.filePath(QStringLiteral("ParGen.xml"))).has_value());
}

void TestParGenDocument::missingElementTakesItsOwnDefault()
{
    // Every element but IP3 and Start_Channels, each holding a value unlike its default.
    QList<std::pair<QString, QString>> elements;
    // The index is part of each text, so a value that ends up in another element's place shows as
    // a mismatch.
    for (int e = 0; e < ElementCount; ++e) {
        if (e != IP3 && e != Start_Channels)
            elements.append({QString::fromUtf16(Elements[e].name), QStringLiteral("v%1").arg(e)});
    }
    const Values v = readBytes(document(elements));
    for (int e = 0; e < ElementCount; ++e) {
        const QString expected = (e == IP3 || e == Start_Channels) ? QString::fromUtf16(Elements[e].defaultText)
                                                                   : QStringLiteral("v%1").arg(e);
        QCOMPARE(v.texts[e], expected);
    }
}

void TestParGenDocument::elementOrderAndExtraElementsDoNotMatter()
{
    const Values v = readBytes(document({
        {"DMX_Start_Channels", "17"},
        {"Unknown", "x"},
        {"etherNetIP_IP1", "1"}, // the name is matched exactly
        {"EtherNetIP_IP1", "10"},
        {"EtherNetIP_IP1", "11"}, // only the first of a name counts
        {"DMX_Num_Channels", "100"},
    }));
    QCOMPARE(v[Start_Channels], QStringLiteral("17"));
    QCOMPARE(v[IP1], QStringLiteral("10"));
    QCOMPARE(v[Num_Channels], QStringLiteral("100"));
    // IP2 is not in the document, so it falls back to its own default even though its neighbour
    // IP1 was found.
    QCOMPARE(v[IP2], QStringLiteral("168"));
}

void TestParGenDocument::firstTopLevelNodeIsTheRoot_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("ip1");

    const QList<std::pair<QString, QString>> ip1 {{"EtherNetIP_IP1", "10"}};
    QTest::newRow("root of any name") << QByteArray("<Other><EtherNetIP_IP1>10</EtherNetIP_IP1></Other>") << "10";
    // The XML declaration does not count as a top-level node, so the element after it is still the
    // root.
    QTest::newRow("declaration ahead") << document(ip1, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") << "10";
    // Here the comment is the first top-level node and is taken as the root. It has no child
    // elements, so IP1 falls back to 192 although the document holds 10.
    QTest::newRow("comment ahead: all defaults") << document(ip1, "<!-- note -->") << "192";
    QTest::newRow("instruction ahead: all defaults") << document(ip1, "<?pi x?>") << "192";
    // The element holds a text and a child element, which gives no plain text; the default is used
    // rather than the "1".
    QTest::newRow("value not a plain text: default") << document({{"EtherNetIP_IP1", "1<b/>"}}) << "192";
}

void TestParGenDocument::firstTopLevelNodeIsTheRoot()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, ip1);
    const Values v = readBytes(bytes);
    QCOMPARE(v[IP1], ip1);
    // No row stores SM1, so its default must appear whichever node was taken as the root.
    QCOMPARE(v[SM1], QStringLiteral("255"));
}

void TestParGenDocument::valuesKeptAsStored()
{
    // The reader neither trims, checks nor normalises: a leading zero, blanks and letters come
    // through as they are.
    const Values v = readBytes(document({{"EtherNetIP_IP1", "0192"}, {"EtherNetIP_IP2", " 12 "},
        {"EtherNetIP_GAT1", "abc"}, {"EtherNetIP_GAT2", ""}, {"EtherNetIP_PORT", "1234"}}));
    QCOMPARE(v[IP1], QStringLiteral("0192"));
    QCOMPARE(v[IP2], QStringLiteral(" 12 "));
    QCOMPARE(v[GAT1], QStringLiteral("abc"));
    // An element that is present but empty gives an empty text. The default is for an element that
    // is missing or holds no plain text.
    QCOMPARE(v[GAT2], QString());
    QCOMPARE(v[PORT], QStringLiteral("1234")); // the reader keeps it; the dialog shows 44818
}

void TestParGenDocument::direction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    QTest::newRow("IN") << "0" << 0;
    QTest::newRow("OUT") << "1" << 1;
    // Text that is not a number gives 1. A plain conversion that yields 0 on failure would turn it
    // into IN.
    QTest::newRow("letters give OUT") << "abc" << 1;
    QTest::newRow("empty gives OUT") << "" << 1;
    QTest::newRow("other number kept") << "7" << 7;
    QTest::newRow("no selection") << "-1" << -1;
    // Tells hexadecimal reading apart from the fallback: if "0x0" were not understood as a number,
    // the result would be 1.
    QTest::newRow("hexadecimal") << "0x0" << 0;
}

void TestParGenDocument::direction()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    Values v = Values::defaults();
    v[DMX_DMX] = text;
    QCOMPARE(v.direction(), position);
}

void TestParGenDocument::gatewayOnlyForExactlyOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("true") << "true" << false;
    // As numbers "01" and " 1" would equal 1, so these rows hold the test to a comparison of the
    // exact text.
    QTest::newRow("01") << "01" << false;
    QTest::newRow(" 1") << " 1" << false;
}

void TestParGenDocument::gatewayOnlyForExactlyOne()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    Values v = Values::defaults();
    v[EN_GAT] = text;
    QCOMPARE(v.gatewayEnabled(), enabled);
}

void TestParGenDocument::malformedFileThrows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("unclosed root") << QByteArray("<Par_Gen><EtherNetIP_IP1>1</EtherNetIP_IP1>");
    QTest::newRow("not XML") << QByteArray("IP=192.168.0.5");
    // This document is well formed, yet it is refused because of its DTD.
    QTest::newRow("DTD") << QByteArray("<!DOCTYPE Par_Gen [<!ENTITY a \"1\">]><Par_Gen/>");
}

void TestParGenDocument::malformedFileThrows()
{
    QFETCH(QByteArray, bytes);
    TempExeDir dir;
    const QString path = dir.write(QStringLiteral("ParGen.xml"), bytes);
    // A damaged file must not look like a missing one, for which read returns an empty optional
    // without throwing.
    QVERIFY_THROWS_EXCEPTION(platform::XmlError, read(path));
}

void TestParGenDocument::writesTheExactNodeStructure()
{
    TempExeDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    Values v = Values::defaults();
    v[IP1] = QStringLiteral("0192");
    // Holds markup characters, which must be escaped on saving for the parsed child to give the
    // same text back.
    v[GAT1] = QStringLiteral("a<b&c");
    // An empty text must still produce its element; left out, it would read back as the default.
    v[GAT2] = QString();
    v[DMX_DMX] = QStringLiteral("-1");
    write(path, v, dir.path());

    const QByteArray bytes = testsupport::readFile(path);
    QVERIFY(!bytes.startsWith("<?xml"));
    const xml::Document doc = xml::Document::parse(bytes);
    // Exactly the root and the version comment after it. A node ahead of the root would be taken
    // for the root by read.
    QCOMPARE(doc.topLevel().size(), std::size_t(2));

    const xml::Node &root = doc.topLevel()[0];
    QVERIFY(root.isElement());
    QCOMPARE(root.name, QStringLiteral("Par_Gen"));
    QVERIFY(root.attributes.empty());
    QCOMPARE(root.children.size(), std::size_t(ElementCount));
    for (int e = 0; e < ElementCount; ++e) {
        // Children are compared by position, so the order of the Elements table is also the order
        // in the file.
        const xml::Node &child = root.children[std::size_t(e)];
        QVERIFY(child.isElement());
        QCOMPARE(child.name, QString::fromUtf16(Elements[e].name));
        QVERIFY(child.attributes.empty());
        QCOMPARE(child.text().value(), v.texts[e]);
    }

    const xml::Node &comment = doc.topLevel()[1];
    QCOMPARE(comment.type, xml::NodeType::Comment);
    // The blanks around the equals sign belong to the comment's value, and there are none next to
    // its delimiters.
    QCOMPARE(comment.value, QStringLiteral("SW_VERSION = 1.101"));

    // What is written reads back unchanged.
    QCOMPARE(read(path)->texts, v.texts);
}

void TestParGenDocument::writeRewritesTheWholeDocument()
{
    TempExeDir dir;
    const QString path
        = dir.write(QStringLiteral("ParGen.xml"), "<!--ahead--><Par_Gen a=\"1\"><Extra>x</Extra></Par_Gen><Tail/>");
    // Nothing of the old document may survive. Had the leading comment been kept, the next read
    // would take it as the root and return defaults.
    write(path, Values::defaults(), dir.path());
    const xml::Document doc = xml::Document::load(path);
    QCOMPARE(doc.topLevel().size(), std::size_t(2));
    QCOMPARE(doc.root()->name, QStringLiteral("Par_Gen"));
    QVERIFY(doc.root()->attributes.empty());
    QVERIFY(!doc.root()->firstChildElement(u"Extra"));
}

void TestParGenDocument::failedWriteThrowsFileError()
{
    TempExeDir dir;
    // A folder in the place of the file's folder: the save cannot succeed.
    const QString blocked = dir.write(QStringLiteral("notAFolder"), "keep");
    // The path runs through a regular file, so no ParGen.xml can be created below it. The check
    // after it shows that the file in the way keeps its content.
    QVERIFY_THROWS_EXCEPTION(
        platform::FileError, write(blocked + QStringLiteral("/ParGen.xml"), Values::defaults(), dir.path()));
    QCOMPARE(testsupport::readFile(blocked), QByteArray("keep"));

    // A document that links out of the project folder is refused, and the file outside kept.
    const QString outside = dir.write(QStringLiteral("outside.xml"), "keep");
    // outside.xml lies beside P, not in it. P is passed to write as the folder the document has to
    // stay in, so following the link would leave that folder.
    const QString project = dir.filePath(QStringLiteral("P"));
    QVERIFY(QDir().mkdir(project));
    QVERIFY(QFile::link(outside, project + QStringLiteral("/ParGen.xml")));
    QVERIFY_THROWS_EXCEPTION(
        platform::FileError, write(project + QStringLiteral("/ParGen.xml"), Values::defaults(), project));
    QCOMPARE(testsupport::readFile(outside), QByteArray("keep"));
}

// Runs with a core application and no GUI. The moc include below is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestParGenDocument)
#include "tst_pargen_document.moc"
