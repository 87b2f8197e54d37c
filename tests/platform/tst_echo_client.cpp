#include "platform/IcmpEchoClient.h"
#include "support/PrivateNetwork.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>

using platform::EchoClient;
using platform::IcmpEchoClient;
using Path = IcmpEchoClient::Path;

Q_DECLARE_METATYPE(Path)

// The real echo client. Traffic goes only to loopback, here or in a network namespace that
// the test creates (where a silent host is loopback told to ignore echo requests).
class TestEchoClient : public QObject
{
    Q_OBJECT
private slots:
    void answersOnLoopback();
    void eachWay_data();
    void eachWay();
    void refusesWhatIsNotAnAddress_data();
    void refusesWhatIsNotAnAddress();
    void nameThatDoesNotResolveIsAnError();
    void pingProgramErrorsAreReported();
    void pendingEchoesGoWithTheClient();
};

namespace {

const QByteArray Data = "127.0.0.1";
constexpr int IcmpHeader = 8;

// Sends one echo and waits for its reply, checking that it never arrives inside the call.
EchoClient::Reply echo(EchoClient &client, const QString &host, int timeoutMs = 400)
{
    std::optional<EchoClient::Reply> reply;
    client.sendEcho(host, Data, timeoutMs, [&](const EchoClient::Reply &r) { reply = r; });
    if (reply)
        qFatal("the reply arrived inside sendEcho");
    QElapsedTimer waited;
    waited.start();
    while (!reply && waited.elapsed() < 5000)
        QTest::qWait(5);
    if (!reply)
        qFatal("no reply within 5 s");
    return *reply;
}

// A reply that says this user or machine cannot send this way: the test cannot run here.
bool refusedHere(const EchoClient::Reply &reply)
{
    return reply.error.contains(QStringLiteral("cannot send ICMP echo requests"));
}

} // namespace

void TestEchoClient::answersOnLoopback()
{
    // Whichever way this machine allows, as the configurator picks it.
    IcmpEchoClient client;
    const EchoClient::Reply reply = echo(client, QStringLiteral("127.0.0.1"));
    if (refusedHere(reply))
        QSKIP(qPrintable(reply.error));
    QCOMPARE(reply.error, QString());
    QCOMPARE(reply.bytesReceived, IcmpHeader + Data.size());
    QVERIFY(client.lastPath() != Path::Automatic);
    qInfo("answered through the %s", platform::pathName(client.lastPath()));
}

void TestEchoClient::eachWay_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<bool>("answering");
    const std::pair<const char *, Path> ways[] = {{"datagram socket", Path::DatagramSocket},
        {"raw socket", Path::RawSocket}, {"ping program", Path::PingProgram}};
    for (const auto &[name, path] : ways) {
        QTest::addRow("%s, answering", name) << path << true;
        QTest::addRow("%s, silent host", name) << path << false;
    }
}

void TestEchoClient::eachWay()
{
    QFETCH(Path, path);
    QFETCH(bool, answering);
    if (path == Path::PingProgram && QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
        QSKIP("the ping program is not installed (Debian's package iputils-ping)");

    testsupport::PrivateNetwork network;
    if (!network.isReady())
        QSKIP(qPrintable(network.failure()));
    // The datagram socket is open to every group here; loopback stops answering for the silent rows.
    QVERIFY(network.setSysctl("net/ipv4/ping_group_range", "0 2147483647"));
    if (!answering)
        QVERIFY(network.setSysctl("net/ipv4/icmp_echo_ignore_all", "1"));

    IcmpEchoClient client(path);
    QElapsedTimer clock;
    clock.start();
    const EchoClient::Reply reply = echo(client, QStringLiteral("127.0.0.1"));
    if (refusedHere(reply))
        QSKIP(qPrintable(reply.error));
    QCOMPARE(reply.error, QString());
    QCOMPARE(client.lastPath(), path);
    if (answering) {
        QCOMPARE(reply.bytesReceived, IcmpHeader + Data.size());
    } else {
        QCOMPARE(reply.bytesReceived, 0);
        QVERIFY2(clock.elapsed() >= 400, "the reply wait was cut short");
    }
}

void TestEchoClient::refusesWhatIsNotAnAddress_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("says");
    // None of these is looked up: no query leaves for a name server.
    QTest::newRow("empty") << ""
                           << "No address given";
    QTest::newRow("blanks") << "   "
                            << "No address given";
    QTest::newRow("octet out of range") << "300.1.1.1"
                                        << "not an IPv4 address";
    QTest::newRow("three numbers") << "1.2.3"
                                   << "not an IPv4 address";
    QTest::newRow("five numbers") << "1.2.3.4.5"
                                  << "not an IPv4 address";
}

void TestEchoClient::refusesWhatIsNotAnAddress()
{
    QFETCH(QString, host);
    QFETCH(QString, says);
    IcmpEchoClient client;
    const EchoClient::Reply reply = echo(client, host);
    QVERIFY(reply.failed());
    QVERIFY2(reply.error.contains(says), qPrintable(reply.error));
    QCOMPARE(reply.bytesReceived, 0);
}

void TestEchoClient::nameThatDoesNotResolveIsAnError()
{
    // Inside a namespace of its own, the lookup cannot reach any name server.
    testsupport::PrivateNetwork network;
    if (!network.isReady())
        QSKIP(qPrintable(network.failure()));
    IcmpEchoClient client;
    const EchoClient::Reply reply = echo(client, QStringLiteral("no-such-converter.invalid"));
    QVERIFY(reply.failed());
    QVERIFY2(reply.error.contains(QStringLiteral("does not resolve")), qPrintable(reply.error));

    // A name that does resolve (from the hosts file) is pinged like an address.
    const EchoClient::Reply local = echo(client, QStringLiteral("localhost"));
    if (refusedHere(local))
        QSKIP(qPrintable(local.error));
    QCOMPARE(local.bytesReceived, IcmpHeader + Data.size());
}

void TestEchoClient::pingProgramErrorsAreReported()
{
    // A ping that lacks its privilege says so and ends with 2.
    testsupport::TempExeDir dir;
    const QString standIn
        = dir.write(QStringLiteral("ping"), "#!/bin/sh\necho 'ping: socket: Operation not permitted' >&2\nexit 2\n");
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    IcmpEchoClient client(Path::PingProgram, standIn);
    const EchoClient::Reply reply = echo(client, QStringLiteral("127.0.0.1"));
    QVERIFY(reply.failed());
    QVERIFY2(reply.error.contains(QStringLiteral("Operation not permitted")), qPrintable(reply.error));
}

void TestEchoClient::pendingEchoesGoWithTheClient()
{
    auto client = std::make_unique<IcmpEchoClient>();
    int replies = 0;
    client->sendEcho(QStringLiteral("127.0.0.1"), Data, 400, [&](const EchoClient::Reply &) { ++replies; });
    client->sendEcho(QStringLiteral("300.1.1.1"), Data, 400, [&](const EchoClient::Reply &) { ++replies; });
    client.reset();
    QTest::qWait(600);
    QCOMPARE(replies, 0);
}

QTEST_GUILESS_MAIN(TestEchoClient)
#include "tst_echo_client.moc"
