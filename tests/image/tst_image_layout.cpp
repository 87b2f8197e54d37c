// The bytes of whole images, compared with golden images written out field by field.
#include "image/USaveBincc.h"
#include "support/ProjectFixture.h"

#include <QTest>

#include <initializer_list>

using namespace imagetest;

namespace {

struct Bytes
{
    int offset;
    std::initializer_list<std::uint8_t> bytes;
};

// A 2560-byte image that is 0 everywhere but at the given bytes.
QByteArray golden(std::initializer_list<std::initializer_list<Bytes>> groups)
{
    QByteArray image(2560, '\0');
    for (const auto &group : groups) {
        for (const Bytes &b : group) {
            int at = b.offset;
            for (std::uint8_t v : b.bytes)
                image[at++] = char(v);
        }
    }
    return image;
}

// The fields whose bytes no project changes.
const std::initializer_list<Bytes> FixedFields = {
    {0, {0x48, 0xE8, 0x01, 0x00}}, // u32 125000
    {12, {0x80, 0x25, 0x00, 0x00}}, // u32 9600
    {16, {0x08, 0x00}}, // u16 8
    {52, {0x10, 0x27}}, // u16 10000
    {60, {0x80, 0x25, 0x00, 0x00}}, // u32 9600
    {64, {0x08, 0x00}}, // u16 8
    {404, {0x00, 0x96, 0x00, 0x00}}, // u32 38400
    {431, {0x01}}, // u8 1
    {436, {8, 8, 8, 8, 8, 8, 8, 8}}, // 8 x u8 8
    {460, {0x57, 0x0E}}, // u16 3671
    {468, {0x50, 0xC3}}, // u16 50000
    {470, {0x51, 0xC3}}, // u16 50001
    {472, {0x52, 0xC3}}, // u16 50002
    {480, {0x00, 0x88, 0x06, 0x00}}, // u32 428032
};

void compareImages(const QByteArray &actual, const QByteArray &expected)
{
    QCOMPARE(actual.size(), 2560);
    for (int i = 0; i < 2560; ++i) {
        if (actual[i] != expected[i])
            QFAIL(qPrintable(
                QStringLiteral("byte %1 is %2, expected %3").arg(i).arg(u8At(actual, i)).arg(u8At(expected, i))));
    }
}

} // namespace

class TestImageLayout : public QObject
{
    Q_OBJECT
private slots:
    void withoutDocuments();
    void fromDocumentOut();
    void fromDocumentWithGatewayIn();
    void startChannel();
    void levelsFollowTheChecksum();
    void recordOffsetsMatchTheImage();
};

void TestImageLayout::withoutDocuments()
{
    ProjectFixture p;
    const QByteArray expected = golden({FixedFields,
        {
            {40, {0xC0, 0xA8, 0x02, 0xCD}}, // address 192.168.2.205
            {44, {0xFF, 0xFF, 0xFF, 0x00}}, // mask 255.255.255.0
            {48, {0xFF, 0xFF, 0xFF, 0xFF}}, // gateway not used
            {54, {0x11, 0x27}}, // port 10001
            {56, {0x11, 0x27}}, // u16 10001
        },
        {
            {116, {0x00, 0x00, 0x00, 0x00}}, // input size 0
            {120, {0xF0, 0x01, 0x00, 0x00}}, // output size 496
            {476, {0x00, 0x00}}, // last received channel 0
            {478, {0xF0, 0x01}}, // last transmitted channel 496
            {1904, {0x00, 0x00, 0x00, 0x00}} // first channel 1, from 0
        },
        {
            {2044, {0x4A, 0x13, 0x00, 0x00}}, // checksum 4938
        }});
    compareImages(image::buildImage(p.state.ParGenFile, p.state.DmxDefaultsFile), expected);
    QCOMPARE(sumOfParameterBytes(expected), 4938u);
}

void TestImageLayout::fromDocumentOut()
{
    ProjectFixture p;
    p.writeParGenValues({}); // the dialog's defaults: 192.168.0.5, no gateway, OUT, 496 from 1
    const QByteArray expected = golden({FixedFields,
        {
            {40, {0xC0, 0xA8, 0x00, 0x05}}, // address 192.168.0.5
            {44, {0xFF, 0xFF, 0xFF, 0x00}}, // mask 255.255.255.0
            {48, {0xFF, 0xFF, 0xFF, 0xFF}}, // gateway not used
            {54, {0x12, 0xAF}}, // port 44818
            {56, {0x00, 0x00}}, // u16 0
        },
        {
            {116, {0x01, 0x00, 0x00, 0x00}}, // input size 1
            {120, {0xF0, 0x01, 0x00, 0x00}}, // output size N = 496
            {476, {0x00, 0x00}}, // last received channel 0
            {478, {0xF0, 0x01}}, // last transmitted 496 + 1 - 1
            {1904, {0x00, 0x00, 0x00, 0x00}} // S - 1 = 0
        },
        {
            {2044, {0xD2, 0x12, 0x00, 0x00}}, // checksum 4818
        }});
    compareImages(image::buildImage(p.state.ParGenFile, p.state.DmxDefaultsFile), expected);
    QCOMPARE(sumOfParameterBytes(expected), 4818u);
}

void TestImageLayout::fromDocumentWithGatewayIn()
{
    ProjectFixture p;
    p.writeParGenValues({{"EtherNetIP_EN_GAT", "1"}, {"DMX_DMX", "0"}, {"DMX_Num_Channels", "24"}});
    const QByteArray expected = golden({FixedFields,
        {
            {40, {0xC0, 0xA8, 0x00, 0x05}}, // address 192.168.0.5
            {44, {0xFF, 0xFF, 0xFF, 0x00}}, // mask 255.255.255.0
            {48, {0xC0, 0xA8, 0x00, 0x01}}, // gateway 192.168.0.1
            {54, {0x12, 0xAF}}, // port 44818
            {56, {0x00, 0x00}}, // u16 0
        },
        {
            {116, {0x18, 0x00, 0x00, 0x00}}, // input size N = 24
            {120, {0x01, 0x00, 0x00, 0x00}}, // output size 1
            {476, {0x18, 0x00}}, // last received 24 + 1 - 1
            {478, {0x00, 0x00}}, // last transmitted channel 0
            {1904, {0x00, 0x00, 0x00, 0x00}} // S - 1 = 0
        },
        {
            {2044, {0x8D, 0x0E, 0x00, 0x00}}, // checksum 3725
        }});
    compareImages(image::buildImage(p.state.ParGenFile, p.state.DmxDefaultsFile), expected);
    QCOMPARE(sumOfParameterBytes(expected), 3725u);
}

void TestImageLayout::startChannel()
{
    ProjectFixture p;
    p.writeParGenValues({{"DMX_Start_Channels", "100"}, {"DMX_Num_Channels", "24"}, {"DMX_DMX", "1"}});
    const QByteArray image = image::buildImage(p.state.ParGenFile, p.state.DmxDefaultsFile);
    QCOMPARE(image.mid(478, 2), QByteArray::fromHex("7B00")); // 24 + 100 - 1 = 123
    QCOMPARE(image.mid(1904, 4), QByteArray::fromHex("63000000")); // 99
    QCOMPARE(image.mid(476, 2), QByteArray::fromHex("0000"));
    QCOMPARE(image.mid(116, 8), QByteArray::fromHex("0100000018000000"));
    QCOMPARE(u32At(image, 2044), sumOfParameterBytes(image));
}

void TestImageLayout::levelsFollowTheChecksum()
{
    ProjectFixture p;
    p.writeParGenValues({});
    p.writeLevels({{1, "255"}, {2, "7"}, {512, "128"}});
    const QByteArray before = image::buildImage(p.state.ParGenFile, p.state.DmxDefaultsFile);
    QCOMPARE(before.mid(2048, 2), QByteArray::fromHex("FF07"));
    QCOMPARE(u8At(before, 2559), 128u);
    QCOMPARE(before.mid(2050, 509), QByteArray(509, '\0'));

    p.writeLevels({{1, "255"}, {2, "7"}, {300, "1"}, {512, "128"}});
    const QByteArray after = image::buildImage(p.state.ParGenFile, p.state.DmxDefaultsFile);
    QByteArray expected = before;
    expected[2048 + 299] = 1; // channel 300 only; the checksum does not cover the levels
    compareImages(after, expected);
    QCOMPARE(u32At(after, 2044), 4818u);
}

void TestImageLayout::recordOffsetsMatchTheImage()
{
    // Each field written through the record lands at its offset, least significant byte first.
    image::ParameterRecord r {};
    r.port.set(0x1234);
    r.firstChannel.set(0xA1B2C3D4);
    r.at480.set(0xFFFFFFFF);
    r.lastTxChannel.set(0x10005); // keeps the low 16 bits
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(&r);
    QCOMPARE(bytes[54], std::uint8_t(0x34));
    QCOMPARE(bytes[55], std::uint8_t(0x12));
    QCOMPARE(bytes[1904], std::uint8_t(0xD4));
    QCOMPARE(bytes[1907], std::uint8_t(0xA1));
    QCOMPARE(bytes[478], std::uint8_t(0x05));
    QCOMPARE(bytes[479], std::uint8_t(0x00));
    QCOMPARE(image::checksumOf(std::span(bytes, image::ParameterSize)),
        0x34u + 0x12u + 0xD4u + 0xC3u + 0xB2u + 0xA1u + 4 * 0xFFu + 0x05u);
}

QTEST_APPLESS_MAIN(TestImageLayout)
#include "tst_image_layout.moc"
