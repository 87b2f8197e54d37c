// ListIdentity discovery over the system's UDP exchange, against responders the test starts:
// on loopback, or on interfaces of a network namespace of its own for the broadcasts.
#include "platform/SocketUdpExchange.h"
#include "support/ListIdentityResponder.h"
#include "support/PrivateNetwork.h"
#include "update/Discovery.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using boottcp::DiscoveryQuery;
using boottcp::DiscoveryResult;
using testsupport::ListIdentityResponder;

namespace {

constexpr std::uint32_t Loopback = 0x7F000001;
constexpr std::uint32_t AnyAddress = 0;

// Runs `ip` with the arguments in the test's namespace; the failure, or nothing.
QString ip(const QString &arguments)
{
    QProcess p;
    p.start(QStringLiteral("ip"), arguments.split(u' '));
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("ip %1: %2").arg(arguments, QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return QString();
}

QStringList addresses(const DiscoveryResult &r)
{
    QStringList a;
    for (const boottcp::FoundDevice &d : r.devices)
        a << platform::ipv4Text(d.address);
    return a;
}

} // namespace

class TestDiscovery : public QObject
{
    Q_OBJECT
private slots:
    void init() { platform::installUdpExchange(&m_udp); }
    void cleanup() { platform::installUdpExchange(nullptr); }

    void malformedRepliesAreDroppedAndDuplicatesMerged();
    void broadcastOnEveryInterfaceThatIsUp();

private:
    platform::SocketUdpExchange m_udp;
};

void TestDiscovery::malformedRepliesAreDroppedAndDuplicatesMerged()
{
    testsupport::IdentityFields first;
    first.serialNumber = 0x11111111;
    testsupport::IdentityFields second;
    second.serialNumber = 0x22222222;
    // Each request gets a short datagram, a reply to another asker, then two good replies.
    ListIdentityResponder responder(Loopback, 0, {}, [&](const QByteArray &request) {
        const QByteArray context = request.mid(12, 8);
        return QList<QByteArray> {QByteArray(10, 'x'), testsupport::listIdentityReply("another", first),
            testsupport::listIdentityReply(context, first), testsupport::listIdentityReply(context, second)};
    });
    QVERIFY2(responder.isReady(), qPrintable(responder.failure()));

    DiscoveryQuery query;
    query.hosts = {Loopback};
    query.port = responder.port();
    const DiscoveryResult result = boottcp::discoverAndWait(query);
    QCOMPARE(result.error, QString());
    QCOMPARE(addresses(result), QStringList {QStringLiteral("127.0.0.1")});
    QCOMPARE(result.devices[0].identity.serialNumber, 0x11111111u);
    QCOMPARE(result.devices[0].identity.productName, QStringLiteral("PX40213 EtherNet/IP DMX"));
    QCOMPARE(responder.requests(), 1);
    // The short datagram is named; another asker's reply is nobody's concern.
    const QString notes = result.notes.join(u'\n');
    QVERIFY2(notes.contains(QStringLiteral("127.0.0.1 answered with a datagram that was dropped: shorter than an "
                                           "encapsulation header")),
        qPrintable(notes));
    QVERIFY2(!notes.contains(QStringLiteral("another request")), qPrintable(notes));
}

void TestDiscovery::broadcastOnEveryInterfaceThatIsUp()
{
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        QSKIP("the ip program is not installed (Debian's package iproute2)");
    testsupport::PrivateNetwork network;
    if (!network.isReady())
        QSKIP(qPrintable(network.failure()));
    // Two networks of this namespace: 10.213.0.0/24 and 10.213.1.0/24, each on a veth pair
    // whose far end holds no address. The system refuses broadcasts on the second (a
    // prohibit route in place of its broadcast route), as a firewall would.
    for (const char *command : {"link add dsa type veth peer name dsb", "link add dra type veth peer name drb",
             "address add 10.213.0.1/24 brd + dev dsa", "address add 10.213.1.1/24 brd + dev dra", "link set dsa up",
             "link set dsb up", "link set dra up", "link set drb up",
             "route del broadcast 10.213.1.255 dev dra table local", "route add prohibit 10.213.1.255/32"}) {
        const QString failure = ip(QString::fromLatin1(command));
        if (!failure.isEmpty())
            QSKIP(qPrintable(failure));
    }
    // Our own broadcast reaches a responder of this namespace on the well-known port; it
    // answers late, as adapters do, and twice.
    ListIdentityResponder responder(
        AnyAddress, 44818, {},
        [](const QByteArray &request) {
            const QByteArray reply = testsupport::listIdentityReply(request.mid(12, 8));
            return QList<QByteArray> {reply, reply};
        },
        200);
    QVERIFY2(responder.isReady(), qPrintable(responder.failure()));

    DiscoveryQuery query;
    query.waitMs = 1000;
    const DiscoveryResult result = boottcp::discoverAndWait(query);
    QCOMPARE(result.error, QString());
    QCOMPARE(addresses(result), QStringList {QStringLiteral("10.213.0.1")});
    QCOMPARE(result.askedWhere, (QStringList {QStringLiteral("10.213.0.255 (dsa)")}));
    const QString notes = result.notes.join(u'\n');
    QVERIFY2(
        notes.contains(QStringLiteral("The system refused the broadcast to 10.213.1.255 (dra)")), qPrintable(notes));
}

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
