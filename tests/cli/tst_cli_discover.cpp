// veltrano-cli discover and ping --identify, run as a script runs them, against a responder
// the test starts on loopback (in a namespace of its own where the well-known port is needed).
#include "support/ListIdentityResponder.h"
#include "support/PrivateNetwork.h"
#include "support/RunProgram.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

using Result = testsupport::ProgramResult;

// VELTRANO_CLI has to be defined by the build as a string literal, because QStringLiteral accepts
// nothing else.
Result runCli(const QStringList &args)
{
    return testsupport::runProgram(QStringLiteral(VELTRANO_CLI), args);
}

// The first octet sits in the highest byte: 0x7F is 127 and the last byte is 1, so this is
// 127.0.0.1.
constexpr std::uint32_t Loopback = 0x7F000001;

// Compared whole, closing newline included. The quoted product name also serves as the search text
// in namesWithPlaceHoldersShowAsSent, so the two spellings must stay the same or the replacement
// there finds nothing.
const QString DeviceLine = QStringLiteral("127.0.0.1  \"PX40213 EtherNet/IP DMX\"  vendor 1234, device type 12, "
                                          "product code 40213, revision 1.101, serial number 00A1B2C3, state 3\n");

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once per row.
// QFETCH finds a column by its name and type, so both must agree between the two.
class TestCliDiscover : public QObject
{
    Q_OBJECT
private slots:
    void listsTheDeviceThatAnswers();
    void noAnswer();
    void wrongUse_data();
    void wrongUse();
    void pingIdentifies_data();
    void pingIdentifies();
    void namesWithPlaceHoldersShowAsSent_data();
    void namesWithPlaceHoldersShowAsSent();
};

void TestCliDiscover::listsTheDeviceThatAnswers()
{
    testsupport::ListIdentityResponder responder;
    QVERIFY2(responder.isReady(), qPrintable(responder.failure()));
    // The port is asked of the responder instead of being fixed here, so the program is sent to
    // the port this run really listens on.
    const QString port = QString::number(responder.port());

    const Result text = runCli({"discover", "--address", "127.0.0.1", "--port", port});
    QCOMPARE(text.out, DeviceLine);
    QCOMPARE(text.exitCode, 0);

    // The same question with the values joined by "=", so both ways of writing an option are
    // covered.
    const Result json = runCli({"discover", "--address=127.0.0.1", "--port=" + port, "--json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonArray devices = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // QCOMPARE leaves the function on a mismatch, so devices[0] below is reached only when there
    // is an element.
    QCOMPARE(devices.size(), 1);
    const QJsonObject expected {
        {"address", "127.0.0.1"},
        {"product_name", "PX40213 EtherNet/IP DMX"},
        {"vendor_id", 1234},
        {"device_type", 12},
        {"product_code", 40213},
        {"revision", "1.101"},
        {"serial_number", "00A1B2C3"},
        {"state", 3},
    };
    // Whole objects are compared, so an extra or a missing key fails as well as a wrong value.
    QCOMPARE(devices[0].toObject(), expected);
    // One request for the text run and one for the JSON run.
    QCOMPARE(responder.requests(), 2);
}

void TestCliDiscover::noAnswer()
{
    // It hears the request and never answers.
    testsupport::ListIdentityResponder silent(Loopback, 0, {}, [](const QByteArray &) { return QList<QByteArray>(); });
    QVERIFY2(silent.isReady(), qPrintable(silent.failure()));
    // The short wait keeps the test quick, since with no answer coming the program has to wait it
    // out.
    const Result r
        = runCli({"discover", "--address", "127.0.0.1", "--port", QString::number(silent.port()), "--wait", "300"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(QStringLiteral("no EtherNet/IP device answered (asked 127.0.0.1)")), qPrintable(r.err));
    // The request did arrive, so the failure reported above comes from the missing answer and not
    // from a request sent elsewhere.
    QCOMPARE(silent.requests(), 1);
}

void TestCliDiscover::wrongUse_data()
{
    QTest::addColumn<QStringList>("args");
    // Only a part of the message, searched for anywhere in standard error.
    QTest::addColumn<QString>("says");
    QTest::newRow("IPv6 address") << QStringList {"--address", "::1"} << "\"::1\" is not an IPv4 address";
    QTest::newRow("name") << QStringList {"--address", "converter.local"} << "is not an IPv4 address";
    QTest::newRow("octet above 255") << QStringList {"--address", "10.0.0.256"} << "is not an IPv4 address";
    QTest::newRow("address missing") << QStringList {"--address"} << "missing value after '--address'";
    // 0 and 65536 are the nearest values outside the accepted range of 1 to 65535.
    QTest::newRow("port 0") << QStringList {"--port", "0"} << "--port needs a port number from 1 to 65535";
    QTest::newRow("port 65536") << QStringList {"--port", "65536"} << "--port needs a port number";
    QTest::newRow("wait 0") << QStringList {"--wait", "0"} << "--wait needs milliseconds from 1 to 60000";
    QTest::newRow("wait not a number") << QStringList {"--wait", "2s"} << "--wait needs milliseconds";
    QTest::newRow("unknown option") << QStringList {"--broadcast"} << "unknown option \"--broadcast\"";
    QTest::newRow("address without --address") << QStringList {"127.0.0.1"} << "unexpected argument \"127.0.0.1\"";
}

void TestCliDiscover::wrongUse()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    const Result r = runCli(QStringList {"discover"} + args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
}

void TestCliDiscover::pingIdentifies_data()
{
    QTest::addColumn<bool>("answering");
    QTest::addColumn<QString>("identity");
    QTest::newRow("a converter") << true << DeviceLine;
    QTest::newRow("something else") << false << "no EtherNet/IP answer\n";
}

void TestCliDiscover::pingIdentifies()
{
    QFETCH(bool, answering);
    QFETCH(QString, identity);
    // ping --identify asks the well-known port, which only a namespace of our own can lend.
    testsupport::PrivateNetwork network;
    if (!network.isReady())
        QSKIP(qPrintable(network.failure()));
    // Linux lets a process open ICMP echo sockets without privileges only if its group lies in
    // this range; the widest range admits the group the test runs under.
    QVERIFY(network.setSysctl("net/ipv4/ping_group_range", "0 2147483647"));
    // Left empty until the namespace is ready, because a socket belongs to the network namespace
    // it is created in. In the row without an answer it stays empty and nothing listens on the
    // port.
    std::optional<testsupport::ListIdentityResponder> responder;
    if (answering) {
        responder.emplace(Loopback, 44818);
        QVERIFY2(responder->isReady(), qPrintable(responder->failure()));
    }
    const Result r = runCli({"ping", "127.0.0.1", "--identify"});
    if (r.exitCode == 3 && r.err.contains(QStringLiteral("cannot send ICMP echo requests")))
        QSKIP(qPrintable(r.err));
    QCOMPARE(r.out, "Device Found!\n" + identity);
    // Zero in both rows: the ping itself succeeded, and a missing identity is only reported in the
    // text.
    QCOMPARE(r.exitCode, 0);
}

void TestCliDiscover::namesWithPlaceHoldersShowAsSent_data()
{
    QTest::addColumn<QByteArray>("name");
    // QString::arg replaces markers such as %1, %L1 and %99 in whatever text it is given. A name
    // put in by one call would be altered by the next, which these rows would show.
    QTest::newRow("%1 and %2") << QByteArray("%1 dimmer %2");
    QTest::newRow("every field's number") << QByteArray("%3%4%5%6%7%8");
    QTest::newRow("%9 and %99") << QByteArray("100%9 %99");
    QTest::newRow("%L1") << QByteArray("%L1 x");
}

void TestCliDiscover::namesWithPlaceHoldersShowAsSent()
{
    QFETCH(QByteArray, name);
    testsupport::IdentityFields identity;
    identity.productName = name;
    testsupport::ListIdentityResponder responder(Loopback, 0, identity);
    QVERIFY2(responder.isReady(), qPrintable(responder.failure()));
    const Result r = runCli({"discover", "--address", "127.0.0.1", "--port", QString::number(responder.port())});
    QCOMPARE(r.exitCode, 0);
    // The replacement works in place, so it is done on a copy of the constant.
    QCOMPARE(r.out, QString(DeviceLine).replace(QStringLiteral("PX40213 EtherNet/IP DMX"), QString::fromLatin1(name)));
}

QTEST_GUILESS_MAIN(TestCliDiscover)
#include "tst_cli_discover.moc"
