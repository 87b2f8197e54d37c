/*
 * Feeds literal documents to dmxdoc::read and channel arrays to dmxdoc::write and checks what
 * comes back. The reading tests compare the row count and a few sampled channels; the writing
 * tests examine the file with a plain stream reader, then by reading it back. Bad content must end
 * in platform::XmlError and an impossible write in platform::FileError, while a missing file is an
 * ordinary empty result. The tests share one temporary folder but use different names in it, so
 * they don't depend on each other's order.
 */
#include "dmx/DmxDefaultsDocument.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One channel as the reader should give it.
struct Probe
{
    // Counted from 1, as on the DMX side; at() turns it into an array index.
    int channel;
    // Kept as text and not as a number, because the reader must hand back entries such as " 7" or
    // "abc" unchanged.
    QString level;
    QString mnemonic;
};
using Probes = QList<Probe>;

// Builds a well-formed document of count rows. Levels wrap at 256, so row 511 has level 255 while
// rows 256 and 512 have 0, the same as the default. The mnemonic, "m" plus the row number, is what
// tells such a row from one that was not read.
QByteArray rows(int count)
{
    QByteArray out("<DMX_Default_Values>\n");
    for (int i = 1; i <= count; ++i)
        out += "  <Row Default_Value=\"" + QByteArray::number(i % 256) + "\" Mnemonic=\"m" + QByteArray::number(i)
            + "\"/>\n";
    return out + "</DMX_Default_Values>\n<!--SW_VERSION = 1.101-->\n";
}

// The caller must keep channel within 1 to 512; channel 512 reads index 511.
dmxdoc::Channel at(const dmxdoc::Channels &read, int channel)
{
    return read.channels[std::size_t(channel - 1)];
}

} // namespace

// Lets QTest carry a list of probes in a data column. The macro specializes a Qt template, so it
// has to stay outside the unnamed namespace.
Q_DECLARE_METATYPE(Probes)

class TestDmxDocument : public QObject
{
    Q_OBJECT
private slots:
    void readsChildrenByPosition_data();
    void readsChildrenByPosition();
    void noFileGivesNothing();
    void malformedOrDtdThrows_data();
    void malformedOrDtdThrows();
    void writtenDocumentStructure();
    void writeThenReadKeepsEveryTextAsTyped();
    void writeFailureThrows();

private:
    testsupport::TempExeDir dir;
};

// rowsRead counts the children of the root that took a position, up to 512. Channels past that
// count keep the defaults, level "0" and an empty mnemonic.
void TestDmxDocument::readsChildrenByPosition_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("rowsRead");
    QTest::addColumn<Probes>("probes");

    // Channels 4 and 512 lie past the last row and show that the defaults reach to the end of the
    // table.
    QTest::newRow("3 rows, the rest defaults")
        << QByteArray("<DMX_Default_Values><Row Default_Value=\"10\" Mnemonic=\"Dimmer\"/>"
                      "<Row Default_Value=\"20\" Mnemonic=\"\"/><Row Default_Value=\"255\" Mnemonic=\"Red\"/>"
                      "</DMX_Default_Values><!--SW_VERSION = 1.101-->")
        << 3 << Probes {{1, "10", "Dimmer"}, {2, "20", ""}, {3, "255", "Red"}, {4, "0", ""}, {512, "0", ""}};
    QTest::newRow("600 rows, the first 512 read")
        << rows(600) << 512 << Probes {{1, "1", "m1"}, {256, "0", "m256"}, {512, "0", "m512"}};
    QTest::newRow("60 000 rows, the first 512 read")
        << rows(60000) << 512 << Probes {{1, "1", "m1"}, {511, "255", "m511"}, {512, "0", "m512"}};
    // The comment counts towards rowsRead as well, and row "c" lands on channel 3, not 2.
    QTest::newRow("a comment takes a position and gives defaults")
        << QByteArray(
               "<R><Row Default_Value=\"1\" Mnemonic=\"a\"/><!--note--><Row Default_Value=\"3\" Mnemonic=\"c\"/></R>")
        << 3 << Probes {{1, "1", "a"}, {2, "0", ""}, {3, "3", "c"}};
    QTest::newRow("names of root and rows not checked")
        << QByteArray("<Other><Foo Default_Value=\"9\" Mnemonic=\"n\"/></Other>") << 1 << Probes {{1, "9", "n"}};
    QTest::newRow("each missing attribute defaults alone")
        << QByteArray("<R><Row Mnemonic=\"only name\"/><Row Default_Value=\"5\"/><Row/></R>") << 3
        << Probes {{1, "0", "only name"}, {2, "5", ""}, {3, "0", ""}};
    // An attribute that is present but empty stays empty; only a missing one becomes the default.
    // The entity is resolved, and the UTF-8 bytes C3 BC come back as one character.
    QTest::newRow("values shown as they stand")
        << QByteArray("<R><Row Default_Value=\"\" Mnemonic=\"\"/><Row Default_Value=\" 7\" Mnemonic=\"a &amp; b\"/>"
                      "<Row Default_Value=\"abc\" Mnemonic=\"B\xC3\xBChne\"/><Row Default_Value=\"$FF\"/></R>")
        << 4 << Probes {{1, "", ""}, {2, " 7", "a & b"}, {3, "abc", "B\u00FChne"}, {4, "$FF", ""}};
    QTest::newRow("whitespace between elements is no child")
        << QByteArray("<R>\n\t<Row Default_Value=\"1\"/>\n\n  <Row Default_Value=\"2\"/>\r\n</R>") << 2
        << Probes {{1, "1", ""}, {2, "2", ""}, {3, "0", ""}};
    QTest::newRow("declaration ahead of the root")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><Row Default_Value=\"4\"/></R>") << 1
        << Probes {{1, "4", ""}};
    // With a comment in first place the row is not found, yet this is no error: the result has 0
    // rows and channel 1 keeps its defaults.
    QTest::newRow("comment ahead of the root hides the rows")
        << QByteArray("<!--x--><R><Row Default_Value=\"4\"/></R>") << 0 << Probes {{1, "0", ""}};
    // Unlike a missing file, an empty root does give a result, with no rows read.
    QTest::newRow("empty root") << QByteArray("<R/>") << 0 << Probes {{1, "0", ""}, {512, "0", ""}};
}

void TestDmxDocument::readsChildrenByPosition()
{
    QFETCH(QByteArray, document);
    QFETCH(int, rowsRead);
    QFETCH(Probes, probes);

    const auto read = dmxdoc::read(dir.write(QStringLiteral("table.xml"), document));
    // A failed QVERIFY returns from the test, so the result is dereferenced below only when there
    // is one.
    QVERIFY(read);
    QCOMPARE(read->rowsRead, rowsRead);
    for (const Probe &p : probes) {
        QCOMPARE(at(*read, p.channel).level, p.level);
        QCOMPARE(at(*read, p.channel).mnemonic, p.mnemonic);
    }
}

void TestDmxDocument::noFileGivesNothing()
{
    QVERIFY(!dmxdoc::read(dir.filePath(QStringLiteral("missing.xml"))));
}

void TestDmxDocument::malformedOrDtdThrows_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("unclosed root") << QByteArray("<DMX_Default_Values><Row Default_Value=\"1\"/>");
    QTest::newRow("unquoted attribute") << QByteArray("<R><Row Default_Value=1/></R>");
    // A file without content is malformed, which sets it apart from a file that does not exist.
    QTest::newRow("empty file") << QByteArray();
    // Only the closing quote of row 599 is taken away. No more than 512 rows are kept, but the
    // rest must still be parsed for the error to be found.
    QTest::newRow("malformed past the 512th row") << QByteArray(rows(600)).replace("m599\"", "m599");
    QTest::newRow("malformed past the 512th of 60 000 rows")
        << QByteArray(rows(60000)).replace("\"m59999\"", "m59999\"");
    // Well-formed XML, refused for its DTD; with the entity resolved it would give a plain level
    // of 1.
    QTest::newRow("entity declarations") << QByteArray(
        "<!DOCTYPE R [<!ENTITY e \"1\">]><R><Row Default_Value=\"&e;\"/></R>");
}

void TestDmxDocument::malformedOrDtdThrows()
{
    QFETCH(QByteArray, document);
    const QString path = dir.write(QStringLiteral("bad.xml"), document);
    QVERIFY_THROWS_EXCEPTION(platform::XmlError, dmxdoc::read(path));
}

// Sets only the first and the last channel, so that the second row shows what an untouched channel
// writes. The token loop keeps depth as the number of open elements: what appears at depth 0 is
// collected in topLevel, and an element below the root must be a Row.
void TestDmxDocument::writtenDocumentStructure()
{
    dmxdoc::Channels channels;
    channels.channels[0] = {QStringLiteral("007"), QStringLiteral("Front \"wash\" <L>")};
    channels.channels[511] = {QStringLiteral("$FF"), QString()};
    const QString path = dir.filePath(QStringLiteral("written.xml"));
    dmxdoc::write(path, channels.channels, dir.path());

    const QByteArray bytes = testsupport::readFile(path);
    QVERIFY2(bytes.startsWith("<DMX_Default_Values>"), "no declaration, the root comes first");

    // Read back with a plain stream reader, independently of our own node model.
    QXmlStreamReader reader(bytes);
    QStringList topLevel;
    QList<QXmlStreamAttributes> rowAttributes;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0)
                topLevel << "element " + reader.name().toString();
            else {
                QCOMPARE(depth, 1); // rows have no children
                QCOMPARE(reader.name(), QStringLiteral("Row"));
                rowAttributes << reader.attributes();
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Comment) {
            QCOMPARE(depth, 0);
            topLevel << "comment " + reader.text().toString();
        } else if (token == QXmlStreamReader::Characters) {
            QVERIFY2(reader.isWhitespace(), "no text anywhere");
        } else if (token == QXmlStreamReader::StartDocument) {
            // Qt reports this token even when there is no XML declaration; the empty version is
            // the sign that none was written.
            QVERIFY(reader.documentVersion().isEmpty());
        } else {
            // A DTD, a processing instruction or a parse error ends up here and fails the test.
            QVERIFY2(token == QXmlStreamReader::EndDocument, qPrintable(reader.tokenString()));
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(topLevel, QStringList({"element DMX_Default_Values", "comment SW_VERSION = 1.101"}));
    QCOMPARE(rowAttributes.size(), 512);
    // The order of the attributes matters too, as the checks below pick them by index.
    for (const QXmlStreamAttributes &a : rowAttributes) {
        QCOMPARE(a.size(), 2);
        QCOMPARE(a[0].qualifiedName(), QStringLiteral("Default_Value"));
        QCOMPARE(a[1].qualifiedName(), QStringLiteral("Mnemonic"));
        QVERIFY(a[0].namespaceUri().isEmpty() && a[1].namespaceUri().isEmpty());
    }
    QCOMPARE(rowAttributes[0][0].value(), QStringLiteral("007"));
    QCOMPARE(rowAttributes[0][1].value(), QStringLiteral("Front \"wash\" <L>"));
    QCOMPARE(rowAttributes[1][0].value(), QStringLiteral("0"));
    QCOMPARE(rowAttributes[1][1].value(), QString());
    QCOMPARE(rowAttributes[511][0].value(), QStringLiteral("$FF"));
}

void TestDmxDocument::writeThenReadKeepsEveryTextAsTyped()
{
    dmxdoc::Channels written;
    const QStringList levels {"0", " 7", "$FF", "007", "", "abc", "255 ", "+12"};
    // XML parsers turn a raw tab or line break in an attribute into a blank, so these texts need
    // special care in writing. "&amp;" shows an escape that is applied or undone once too often.
    const QStringList mnemonics {
        "", "  two blanks  ", "tab\there", "line\nbreak", "&amp;", "\u00C9clairage \u2600", "'quoted'", "<>"};
    // Both lists hold eight texts, so channel index 9 gets pair 1, and the eight pairs repeat 64
    // times over the 512 channels.
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        written.channels[std::size_t(k)] = {levels[k % levels.size()], mnemonics[k % mnemonics.size()]};
    const QString path = dir.filePath(QStringLiteral("roundtrip.xml"));
    dmxdoc::write(path, written.channels, dir.path());

    const auto read = dmxdoc::read(path);
    QVERIFY(read);
    QCOMPARE(read->rowsRead, dmxdoc::ChannelCount);
    for (int k = 0; k < dmxdoc::ChannelCount; ++k) {
        QCOMPARE(read->channels[std::size_t(k)].level, written.channels[std::size_t(k)].level);
        QCOMPARE(read->channels[std::size_t(k)].mnemonic, written.channels[std::size_t(k)].mnemonic);
    }
}

void TestDmxDocument::writeFailureThrows()
{
    dmxdoc::Channels channels;
    // The missing folder is not created on the way; the write fails.
    QVERIFY_THROWS_EXCEPTION(platform::FileError,
        dmxdoc::write(dir.filePath(QStringLiteral("no such folder/DMX.xml")), channels.channels, dir.path()));

    // A document that links out of the project folder is refused, and the file outside kept.
    const QString outside = dir.write(QStringLiteral("outside.xml"), "keep");
    const QString project = dir.filePath(QStringLiteral("P"));
    QVERIFY(QDir().mkpath(project));
    const QString linked = project + QStringLiteral("/DMX_Default_Values.xml");
    QVERIFY(QFile::link(outside, linked));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, dmxdoc::write(linked, channels.channels, project));
    // The exception alone would not show that the link's target was left as it was.
    QCOMPARE(testsupport::readFile(outside), QByteArray("keep"));
}

// Nothing here needs a widget or a screen, so a core application is enough. The .moc include below
// is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDmxDocument)
#include "tst_dmx_document.moc"
