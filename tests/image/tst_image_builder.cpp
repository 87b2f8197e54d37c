// How the builder reads the project's documents: fallbacks, flags, direction rules, levels,
// clean state between builds, and what happens when a document is malformed or the image
// cannot be written.
#include "image/USaveBincc.h"
#include "platform/Errors.h"
#include "support/ProjectFixture.h"

#include <QFile>
#include <QTest>

using namespace imagetest;

namespace {

QByteArray build(const ProjectFixture &p)
{
    return image::buildImage(p.state.ParGenFile, p.state.DmxDefaultsFile);
}

QByteArray octets(const QByteArray &image, int offset)
{
    return image.mid(offset, 4).toHex('.');
}

} // namespace

// The tests build from documents written by the fixture and read the image at byte offsets: 40
// holds the address, 48 the gateway, 116 and 120 the channel counts of the two directions, 476 and
// 478 their last channels, 1904 the start channel less one, 2044 the sum of the parameter bytes,
// and 2048 onwards one byte per channel level.
class TestImageBuilder : public QObject
{
    Q_OBJECT
private slots:
    void emptyRootDiffersFromNoDocument();
    void addressFallbacks_data();
    void addressFallbacks();
    void gatewayFlag_data();
    void gatewayFlag();
    void direction_data();
    void direction();
    void startChannelZero();
    void levels_data();
    void levels();
    void levelsByPositionAtMost512();
    void unreadChangesLeaveImageIdentical();
    void everyBuildStartsClean();
    void malformedDocumentStopsTheBuild_data();
    void malformedDocumentStopsTheBuild();
    void missingBinFolderIsReported();
};

void TestImageBuilder::emptyRootDiffersFromNoDocument()
{
    ProjectFixture p;
    // The document exists but has no elements, so each value takes the fallback for a missing
    // element.
    p.writeParGen({});
    const QByteArray image = build(p);
    QCOMPARE(octets(image, 40), QByteArray("c0.a8.00.05"));
    QCOMPARE(octets(image, 44), QByteArray("ff.ff.ff.00"));
    QCOMPARE(octets(image, 48), QByteArray("ff.ff.ff.ff"));
    QCOMPARE(u16At(image, 54), 44818u);
    QCOMPARE(u16At(image, 56), 0u);
    QCOMPARE(u32At(image, 116), 1u);
    QCOMPARE(u32At(image, 120), 496u);
    QCOMPARE(u16At(image, 476), 0u);
    // Last channel: 496 channels from start channel 1 give 496 + 1 - 1.
    QCOMPARE(u16At(image, 478), 496u);
    QCOMPARE(u32At(image, 1904), 0u);
    QCOMPARE(u32At(image, 480), 428032u);
    QCOMPARE(u32At(image, 2044), sumOfParameterBytes(image));

    QFile::remove(p.state.ParGenFile);
    const QByteArray withoutFile = build(p);
    QCOMPARE(octets(withoutFile, 40), QByteArray("c0.a8.02.cd"));
    QCOMPARE(u16At(withoutFile, 54), 10001u);
    QCOMPARE(u16At(withoutFile, 56), 10001u);
    QCOMPARE(u32At(withoutFile, 116), 0u);
}

void TestImageBuilder::addressFallbacks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("address");
    // the text of EtherNetIP_IP2; its fallback is 168
    QTest::newRow("plain") << "10" << QByteArray("c0.0a.00.05");
    QTest::newRow("leading zero") << "010" << QByteArray("c0.0a.00.05");
    QTest::newRow("leading blank") << " 10" << QByteArray("c0.0a.00.05");
    QTest::newRow("hex") << "$0A" << QByteArray("c0.0a.00.05");
    // 300 is 0x12C, and only the byte 0x2C is kept. A number out of range is cut, while a text
    // that is no number gives the fallback.
    QTest::newRow("low 8 bits of 300") << "300" << QByteArray("c0.2c.00.05");
    QTest::newRow("negative") << "-1" << QByteArray("c0.ff.00.05");
    QTest::newRow("letters") << "abc" << QByteArray("c0.a8.00.05");
    // A trailing blank makes the text unreadable as a number, a leading one does not.
    QTest::newRow("trailing blank") << "10 " << QByteArray("c0.a8.00.05");
    QTest::newRow("empty") << "" << QByteArray("c0.a8.00.05");
}

void TestImageBuilder::addressFallbacks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, address);
    ProjectFixture p;
    // IP1 and IP3 present, IP4 missing: each element takes its own fallback.
    p.writeParGen({{"EtherNetIP_IP2", text}, {"EtherNetIP_IP1", "192"}, {"EtherNetIP_IP3", "0"}});
    QCOMPARE(octets(build(p), 40), address);
}

void TestImageBuilder::gatewayFlag_data()
{
    QTest::addColumn<Elements>("elements");
    QTest::addColumn<QByteArray>("gateway");
    // The four components without the flag; the rows below add the flag in different spellings.
    const Elements gateway {
        {"EtherNetIP_GAT1", "10"}, {"EtherNetIP_GAT2", "1"}, {"EtherNetIP_GAT3", "2"}, {"EtherNetIP_GAT4", "254"}};
    QTest::newRow("1 uses the stored gateway")
        << (gateway + Elements {{"EtherNetIP_EN_GAT", "1"}}) << QByteArray("0a.01.02.fe");
    QTest::newRow("0") << (gateway + Elements {{"EtherNetIP_EN_GAT", "0"}}) << QByteArray("ff.ff.ff.ff");
    // The flag is compared as text: "01" is not "1", although both read as the number one.
    QTest::newRow("01") << (gateway + Elements {{"EtherNetIP_EN_GAT", "01"}}) << QByteArray("ff.ff.ff.ff");
    QTest::newRow("true") << (gateway + Elements {{"EtherNetIP_EN_GAT", "true"}}) << QByteArray("ff.ff.ff.ff");
    QTest::newRow("missing flag") << gateway << QByteArray("ff.ff.ff.ff");
    // Components 1 and 3 are missing and give 192 and 0, "abc" gives 168, and 300 is cut to 44,
    // which is 0x2C.
    QTest::newRow("1 with fallbacks for missing and unreadable components") << Elements {{"EtherNetIP_EN_GAT", "1"},
        {"EtherNetIP_GAT2", "abc"}, {"EtherNetIP_GAT4", "300"}} << QByteArray("c0.a8.00.2c");
}

void TestImageBuilder::gatewayFlag()
{
    QFETCH(Elements, elements);
    QFETCH(QByteArray, gateway);
    ProjectFixture p;
    p.writeParGen(elements);
    QCOMPARE(octets(build(p), 48), gateway);
}

void TestImageBuilder::direction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("in");
    QTest::newRow("0 is IN") << "0" << true;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("-1") << "-1" << false;
    // An unreadable text does not count as 0, so it is not IN.
    QTest::newRow("abc") << "abc" << false;
}

void TestImageBuilder::direction()
{
    QFETCH(QString, text);
    QFETCH(bool, in);
    ProjectFixture p;
    p.writeParGenValues({{"DMX_DMX", text}, {"DMX_Num_Channels", "30"}, {"DMX_Start_Channels", "11"}});
    const QByteArray image = build(p);
    // 30 channels from channel 11 end at channel 40.
    const std::uint32_t last = 30 + 11 - 1;
    // The direction in use gets the channel count and the last channel; the other one gets a count
    // of 1 and a last channel of 0.
    QCOMPARE(u32At(image, 116), in ? 30u : 1u);
    QCOMPARE(u32At(image, 120), in ? 1u : 30u);
    QCOMPARE(u16At(image, 476), in ? last : 0u);
    QCOMPARE(u16At(image, 478), in ? 0u : last);
    // Start channel 11 is stored counting from zero.
    QCOMPARE(u32At(image, 1904), 10u);
}

void TestImageBuilder::startChannelZero()
{
    ProjectFixture p;
    p.writeParGenValues({{"DMX_Start_Channels", "0"}, {"DMX_Num_Channels", "24"}});
    const QByteArray image = build(p);
    // The stored value is start minus one, so 0 wraps round to all bits set.
    QCOMPARE(image.mid(1904, 4), QByteArray::fromHex("FFFFFFFF"));
    // 24 + 0 - 1 = 23, by the same formula as for any other start.
    QCOMPARE(u16At(image, 478), 23u);
    QCOMPARE(u32At(image, 2044), sumOfParameterBytes(image));
}

void TestImageBuilder::levels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    // 300 - 256 = 44. The build does not refuse a level out of range; it keeps the low byte.
    QTest::newRow("300 keeps its low 8 bits") << "300" << 44;
    QTest::newRow("-1") << "-1" << 255;
    // For levels an unreadable text gives 0.
    QTest::newRow("abc") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("hex") << "$FF" << 255;
    QTest::newRow("256") << "256" << 0;
}

void TestImageBuilder::levels()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    ProjectFixture p;
    p.writeLevels({{10, text}, {11, "9"}});
    const QByteArray image = build(p);
    // Channel n is at 2048 + n - 1, so channel 10 is at offset 2057.
    QCOMPARE(int(u8At(image, 2048 + 9)), level);
    QCOMPARE(int(u8At(image, 2048 + 10)), 9); // its neighbour is untouched
}

void TestImageBuilder::levelsByPositionAtMost512()
{
    ProjectFixture p;
    // Children by position whatever their name; a row without the attribute, a comment in
    // place of a row, and rows past 512 all give or take nothing.
    QByteArray xml = "<DMX_Default_Values>\n"
                     "  <Row Default_Value=\"1\" Mnemonic=\"a\"/>\n"
                     "  <Other Default_Value=\"2\"/>\n"
                     "  <Row Mnemonic=\"no level\"/>\n"
                     "  <!-- a comment holds a position -->\n"
                     "  <Row Default_Value=\"5\"/>\n";
    // Rows 6 to 512 carry their own position modulo 256. Those past 512 carry 77, which would make
    // the image longer or change a level if they were read.
    for (int channel = 6; channel <= 600; ++channel)
        xml += "  <Row Default_Value=\"" + QByteArray::number(channel <= 512 ? channel % 256 : 77) + "\"/>\n";
    // This comment follows the root element, so it is no child of it and takes no position.
    xml += "</DMX_Default_Values>\n<!--SW_VERSION = 1.101-->\n";
    ProjectFixture::writeRaw(p.state.DmxDefaultsFile, xml);

    const QByteArray levels = build(p).mid(2048);
    // The image ends with the level of channel 512, at 2560 bytes.
    QCOMPARE(levels.size(), 512);
    // Position 2 counts despite its other element name. Position 3 has no level and position 4 is
    // a comment; both give 0, and the row after them still lands on channel 5.
    QCOMPARE(levels.left(5), QByteArray::fromHex("0102000005"));
    for (int channel = 6; channel <= 512; ++channel)
        QCOMPARE(int(std::uint8_t(levels[channel - 1])), channel % 256);
}

void TestImageBuilder::unreadChangesLeaveImageIdentical()
{
    ProjectFixture p;
    p.writeParGenValues({{"DMX_Num_Channels", "100"}});
    p.writeLevels({{3, "33"}}, QStringLiteral("first"));
    const QByteArray before = build(p);

    // The channel count stays at 100, so that only the added elements differ. One of them is not
    // even a number, which must not matter.
    p.writeParGenValues({{"DMX_Num_Channels", "100"}, {"EtherNetIP_PORT", "1234"}, {"EtherNetIP_NB_Input", "8"},
        {"EtherNetIP_NB_Output", "abc"}});
    // Same level, other mnemonics: these do not go into the image.
    p.writeLevels({{3, "33"}}, QStringLiteral("other mnemonics"));
    QCOMPARE(build(p), before);

    // Elements of other protocols are not read either.
    const QByteArray parGen = testsupport::readFile(p.state.ParGenFile);
    // QByteArray::replace() changes its object in place, hence the copy of the const original.
    ProjectFixture::writeRaw(
        p.state.ParGenFile, QByteArray(parGen).replace("</Par_Gen>", "<Modbus_Baud>19200</Modbus_Baud></Par_Gen>"));
    QCOMPARE(build(p), before);
}

void TestImageBuilder::everyBuildStartsClean()
{
    ProjectFixture p;
    // One builder serves both builds and is made before the documents are written: it holds the
    // paths, and the files are read in Build_Bin().
    image::ImageBuilder builder(p.state.ParGenFile, p.state.DmxDefaultsFile);
    p.writeParGenValues({{"EtherNetIP_EN_GAT", "1"}, {"DMX_DMX", "0"}, {"DMX_Num_Channels", "24"}});
    p.writeLevels({{1, "200"}, {512, "100"}});
    builder.Build_Bin();
    // The flag is on but no component is given, so the gateway consists of fallbacks, 192.168.0.1.
    QCOMPARE(octets(builder.image(), 48), QByteArray("c0.a8.00.01"));

    // The second set of documents: no ParGen.xml at all, and other levels.
    QVERIFY(QFile::remove(p.state.ParGenFile));
    p.writeLevels({{2, "50"}});
    builder.Build_Bin();
    const QByteArray second = builder.image();
    // A used builder must give the same bytes as a new one.
    QCOMPARE(second, build(p));
    QCOMPARE(octets(second, 48), QByteArray("ff.ff.ff.ff"));
    QCOMPARE(u32At(second, 116), 0u);
    // Channels 1 and 512, set to 200 and 100 in the first build, must be back at 0; offset 2559 is
    // channel 512.
    QCOMPARE(u8At(second, 2048), 0u);
    QCOMPARE(u8At(second, 2049), 50u);
    QCOMPARE(u8At(second, 2559), 0u);
}

void TestImageBuilder::malformedDocumentStopsTheBuild_data()
{
    QTest::addColumn<bool>("parGen");
    QTest::newRow("ParGen.xml") << true;
    QTest::newRow("DMX_Default_Values.xml") << false;
}

void TestImageBuilder::malformedDocumentStopsTheBuild()
{
    QFETCH(bool, parGen);
    ProjectFixture p;
    const QByteArray older("an image from an earlier build");
    const QString imagePath = p.state.imagePath();
    // An older image is put in place first, so that a failed build that touched the file would
    // show.
    ProjectFixture::writeRaw(imagePath, older);
    // Both documents start out valid and only one is then broken, so the error can come from that
    // one alone.
    p.writeParGenValues({});
    p.writeLevels({});
    const QString broken = parGen ? p.state.ParGenFile : p.state.DmxDefaultsFile;
    ProjectFixture::writeRaw(broken, "<Root><Unclosed></Root>");

    try {
        image::buildAndSaveImage(p.state.ParGenFile, p.state.DmxDefaultsFile, p.state.imagePath(), p.state.ProjectDir);
        QFAIL("a malformed document was built");
    } catch (const platform::XmlError &e) {
        // The message has to name the broken document, as the user has two to look at.
        QVERIFY2(e.text().contains(QFileInfo(broken).fileName()), qPrintable(e.text()));
    }
    QCOMPARE(testsupport::readFile(imagePath), older);

    // A builder whose build failed holds no image to save.
    image::ImageBuilder builder(p.state.ParGenFile, p.state.DmxDefaultsFile);
    QVERIFY_THROWS_EXCEPTION(platform::XmlError, builder.Build_Bin());
    QVERIFY(builder.image().isEmpty());
    // Save_Bin() must throw without touching the file: the older image is still there afterwards.
    QVERIFY_THROWS_EXCEPTION(platform::Error, builder.Save_Bin(imagePath));
    QCOMPARE(testsupport::readFile(imagePath), older);
}

void TestImageBuilder::missingBinFolderIsReported()
{
    ProjectFixture p;
    // Only the folder is removed; the documents stay readable, so the failure comes from saving.
    QVERIFY(QDir(p.state.ProjectDir + QStringLiteral("/bin")).removeRecursively());
    try {
        image::buildAndSaveImage(p.state.ParGenFile, p.state.DmxDefaultsFile, p.state.imagePath(), p.state.ProjectDir);
        QFAIL("an image was saved into a missing folder");
    } catch (const platform::FileError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("bank.bin")), qPrintable(e.text()));
    }
    QVERIFY(!QFile::exists(p.state.imagePath()));

    // With the folder back the same call succeeds, and the saved bytes equal those of a build in
    // memory.
    QVERIFY(QDir().mkpath(p.state.ProjectDir + QStringLiteral("/bin")));
    image::buildAndSaveImage(p.state.ParGenFile, p.state.DmxDefaultsFile, p.state.imagePath(), p.state.ProjectDir);
    QCOMPARE(testsupport::readFile(p.state.imagePath()), build(p));
}

// Only files and values are used here, so no application object is created.
QTEST_APPLESS_MAIN(TestImageBuilder)
#include "tst_image_builder.moc"
