// The ListIdentity request and reply against bytes written out field by field.
#include "update/ListIdentity.h"

#include <QTest>

#include <initializer_list>

using boottcp::ReplyFault;

Q_DECLARE_METATYPE(ReplyFault)

namespace {

const boottcp::SenderContext Context {0x56, 0x65, 0x6C, 0x74, 0x01, 0x02, 0x03, 0xFE};

QByteArray bytes(std::initializer_list<std::uint8_t> values)
{
    QByteArray b;
    for (std::uint8_t v : values)
        b.append(char(v));
    return b;
}

// A converter's answer, as it appears on the wire.
const QByteArray WellFormed = bytes({
    // encapsulation header
    0x63, 0x00, // command ListIdentity
    0x35, 0x00, // length: 53 bytes follow
    0x00, 0x00, 0x00, 0x00, // session handle
    0x00, 0x00, 0x00, 0x00, // status: success
    0x56, 0x65, 0x6C, 0x74, 0x01, 0x02, 0x03, 0xFE, // sender context, as sent
    0x00, 0x00, 0x00, 0x00, // options
    // common packet format
    0x01, 0x00, // item count 1
    0x0C, 0x00, // item type: CIP Identity
    0x2F, 0x00, // item length: 47
    // CIP Identity item
    0x01, 0x00, // encapsulation protocol version 1
    0x00, 0x02, // sin_family 2 (IPv4), big-endian
    0xAF, 0x12, // sin_port 44818, big-endian
    0xC0, 0xA8, 0x02, 0xCD, // sin_addr 192.168.2.205, big-endian
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // sin_zero
    0xD2, 0x04, // vendor ID 1234
    0x0C, 0x00, // device type 12
    0x15, 0x9D, // product code 40213
    0x01, 0x65, // revision 1.101
    0x30, 0x00, // status word 0x0030
    0xC3, 0xB2, 0xA1, 0x00, // serial number 0x00A1B2C3
    0x0D, // product name: 13 characters
    'D', 'M', 'X', ' ', 'C', 'o', 'n', 'v', 'e', 'r', 't', 'e', 'r',
    0x03, // state 3
});

// Offsets in WellFormed that the malformed rows change.
constexpr int Length = 2;
constexpr int Status = 8;
constexpr int SenderContext = 12;
constexpr int ItemCount = 24;
constexpr int ItemType = 26;
constexpr int ItemLength = 28;
constexpr int NameLength = 62;
constexpr int Name = 63;

// WellFormed with the bytes from offset at replaced.
QByteArray changed(int at, std::initializer_list<std::uint8_t> values)
{
    QByteArray b = WellFormed;
    for (std::uint8_t v : values)
        b[at++] = char(v);
    return b;
}

} // namespace

class TestListIdentity : public QObject
{
    Q_OBJECT
private slots:
    void requestBytes();
    void wellFormedReply();
    void malformedReplies_data();
    void malformedReplies();
    void everyTruncationIsDropped();
};

void TestListIdentity::requestBytes()
{
    const QByteArray expected = bytes({
        0x63, 0x00, // command ListIdentity
        0x00, 0x00, // length: no data
        0x00, 0x00, 0x00, 0x00, // session handle
        0x00, 0x00, 0x00, 0x00, // status
        0x56, 0x65, 0x6C, 0x74, 0x01, 0x02, 0x03, 0xFE, // sender context, ours
        0x00, 0x00, 0x00, 0x00, // options
    });
    QCOMPARE(boottcp::listIdentityRequest(Context).toHex(' '), expected.toHex(' '));
}

void TestListIdentity::wellFormedReply()
{
    const boottcp::ParsedReply reply = boottcp::parseListIdentityReply(WellFormed, Context);
    QCOMPARE(reply.fault, ReplyFault::None);
    const boottcp::Identity &id = reply.identity;
    QCOMPARE(id.encapsulationVersion, 1);
    QCOMPARE(id.socketAddress, 0xC0A802CDu);
    QCOMPARE(id.socketPort, 44818);
    QCOMPARE(id.vendorId, 1234);
    QCOMPARE(id.deviceType, 12);
    QCOMPARE(id.productCode, 40213);
    QCOMPARE(id.revision(), QStringLiteral("1.101"));
    QCOMPARE(id.status, 0x0030);
    QCOMPARE(id.serialNumber, 0x00A1B2C3u);
    QCOMPARE(id.serialHex(), QStringLiteral("00A1B2C3"));
    QCOMPARE(id.productName, QStringLiteral("DMX Converter"));
    QCOMPARE(id.state, 3);

    // Characters that would steer a terminal are not passed on.
    const boottcp::ParsedReply escaped = boottcp::parseListIdentityReply(changed(Name, {0x1B, '[', '2', 'J'}), Context);
    QCOMPARE(escaped.fault, ReplyFault::None);
    QCOMPARE(escaped.identity.productName, QStringLiteral("\uFFFD[2JConverter"));
}

void TestListIdentity::malformedReplies_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<ReplyFault>("fault");
    QTest::newRow("shorter than the header") << WellFormed.left(20) << ReplyFault::ShorterThanHeader;
    QTest::newRow("another command") << changed(0, {0x64, 0x00}) << ReplyFault::NotListIdentity;
    QTest::newRow("length field larger than the datagram") << WellFormed.chopped(1) << ReplyFault::LengthPastEnd;
    QTest::newRow("length field 65535") << changed(Length, {0xFF, 0xFF}) << ReplyFault::LengthPastEnd;
    QTest::newRow("oversized: a byte after the length") << WellFormed + '\0' << ReplyFault::BytesAfterLength;
    QTest::newRow("error status") << changed(Status, {0x01}) << ReplyFault::ErrorStatus;
    QTest::newRow("reply to another sender context")
        << changed(SenderContext + 7, {0xFF}) << ReplyFault::OtherSenderContext;
    QTest::newRow("a request, no data") << boottcp::listIdentityRequest(Context) << ReplyFault::NoData;
    QTest::newRow("item count of 60000") << changed(ItemCount, {0x60, 0xEA}) << ReplyFault::ItemCountPastEnd;
    QTest::newRow("item length past the end") << changed(ItemLength, {0x30}) << ReplyFault::ItemPastEnd;
    QTest::newRow("a byte after the last item") << changed(ItemLength, {0x2E}) << ReplyFault::BytesAfterItems;
    QTest::newRow("no identity item") << changed(ItemType, {0x86}) << ReplyFault::NoIdentityItem;
    QTest::newRow("name length past the end") << changed(NameLength, {0x40}) << ReplyFault::NamePastEnd;
    QTest::newRow("no room for the state") << changed(NameLength, {0x0E}) << ReplyFault::NamePastEnd;

    // An identity item of 10 bytes, its lengths all consistent.
    QByteArray shortItem = WellFormed.left(ItemLength) + bytes({0x0A, 0x00}) + QByteArray(10, '\0');
    shortItem[Length] = char(2 + 4 + 10);
    QTest::newRow("identity item too short") << shortItem << ReplyFault::IdentityTooShort;
}

void TestListIdentity::malformedReplies()
{
    QFETCH(QByteArray, datagram);
    QFETCH(ReplyFault, fault);
    const boottcp::ParsedReply reply = boottcp::parseListIdentityReply(datagram, Context);
    QCOMPARE(reply.fault, fault);
    QCOMPARE(reply.identity, boottcp::Identity());
}

void TestListIdentity::everyTruncationIsDropped()
{
    // Each datagram is its own buffer, so a read past its end shows under a memory checker.
    for (qsizetype size = 0; size < WellFormed.size(); ++size) {
        const QByteArray cut(WellFormed.constData(), size);
        QVERIFY2(!boottcp::parseListIdentityReply(cut, Context).ok(), qPrintable(QString::number(size)));
    }
}

QTEST_APPLESS_MAIN(TestListIdentity)
#include "tst_list_identity.moc"
