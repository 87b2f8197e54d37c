// The system's UDP exchange. Traffic goes only to loopback, or inside a network namespace
// that the test creates.
#include "platform/SocketUdpExchange.h"
#include "support/ListIdentityResponder.h"
#include "support/PrivateNetwork.h"

#include <QElapsedTimer>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

using platform::Ipv4Address;
using platform::UdpExchange;

namespace {

constexpr Ipv4Address Loopback = 0x7F000001; // 127.0.0.1
constexpr Ipv4Address Loopback2 = 0x7F000002; // 127.0.0.2
constexpr int LongWindowMs = 10000;

struct Run
{
    UdpExchange::Outcome outcome;
    QList<QByteArray> datagrams;
    qint64 elapsedMs = 0;
};

// One exchange of "ping", waited for; an answer is "pong".
Run exchange(QList<Ipv4Address> hosts, std::uint16_t port, int windowMs = LongWindowMs)
{
    platform::SocketUdpExchange udp;
    Run run;
    std::optional<UdpExchange::Outcome> outcome;
    UdpExchange::Query query;
    query.payload = "ping";
    query.hosts = std::move(hosts);
    query.port = port;
    query.windowMs = windowMs;
    query.onDatagram = [&](Ipv4Address, const QByteArray &d) {
        run.datagrams.append(d);
        return d == "pong";
    };
    QElapsedTimer clock;
    clock.start();
    udp.exchange(query, [&](const UdpExchange::Outcome &o) { outcome = o; });
    if (outcome)
        qFatal("the outcome arrived inside exchange()");
    while (!outcome && clock.elapsed() < windowMs + 5000)
        QTest::qWait(5);
    if (!outcome)
        qFatal("the exchange never ended");
    run.outcome = *outcome;
    run.elapsedMs = clock.elapsed();
    return run;
}

// A socket on address:port (port 0 takes a free one) that never answers, closed with the object.
class Holder
{
public:
    explicit Holder(Ipv4Address address, std::uint16_t port = 0)
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(address);
        socklen_t size = sizeof a;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &size) != 0)
            qFatal("cannot bind a UDP socket");
        m_port = ntohs(a.sin_port);
    }
    ~Holder() { ::close(m_socket); }
    std::uint16_t port() const { return m_port; }

private:
    int m_socket = -1;
    std::uint16_t m_port = 0;
};

// A port that was free a moment ago, on every address.
std::uint16_t freePort()
{
    return Holder(INADDR_ANY).port();
}

} // namespace

class TestUdpExchange : public QObject
{
    Q_OBJECT
private slots:
    void parseIpv4_data();
    void parseIpv4();
    void hostsEndTheExchangeOnceTheyHaveAnswered();
    void theAnswerAfterAFloodIsHeard();
    void hostsThatCannotAnswerEndItAtOnce_data();
    void hostsThatCannotAnswerEndItAtOnce();
    void noInterfaceUpIsSaid();
};

void TestUdpExchange::parseIpv4_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("address"); // -1: not an IPv4 address
    QTest::newRow("plain") << "192.168.2.205" << qint64(0xC0A802CD);
    QTest::newRow("blanks around the parts") << " 10 . 0 .0. 7 " << qint64(0x0A000007);
    QTest::newRow("leading zeros are decimal") << "010.000.000.010" << qint64(0x0A00000A);
    QTest::newRow("octet above 255") << "300.1.1.1" << qint64(-1);
    QTest::newRow("three parts") << "1.2.3" << qint64(-1);
    QTest::newRow("five parts") << "1.2.3.4.5" << qint64(-1);
    QTest::newRow("empty part") << "1..3.4" << qint64(-1);
    QTest::newRow("hexadecimal") << "0x0A.0.0.1" << qint64(-1);
    QTest::newRow("sign") << "+1.2.3.4" << qint64(-1);
    QTest::newRow("IPv6") << "::1" << qint64(-1);
    QTest::newRow("name") << "converter.local" << qint64(-1);
}

void TestUdpExchange::parseIpv4()
{
    QFETCH(QString, text);
    QFETCH(qint64, address);
    const std::optional<Ipv4Address> parsed = platform::parseIpv4(text);
    QCOMPARE(parsed ? qint64(*parsed) : qint64(-1), address);
    if (parsed)
        QCOMPARE(platform::ipv4Text(*parsed),
            QStringLiteral("%1.%2.%3.%4")
                .arg(address >> 24)
                .arg(address >> 16 & 0xff)
                .arg(address >> 8 & 0xff)
                .arg(address & 0xff));
}

void TestUdpExchange::hostsEndTheExchangeOnceTheyHaveAnswered()
{
    // Noise first, then the answer: only the answer ends the exchange.
    testsupport::ListIdentityResponder responder(Loopback, 0, {}, [](const QByteArray &) {
        return QList<QByteArray> {"noise", "pong"};
    });
    QVERIFY2(responder.isReady(), qPrintable(responder.failure()));
    // 127.0.0.2 reports the port closed before the second question goes: that report is not
    // taken for a failure to send the second.
    const Run run = exchange({Loopback2, Loopback}, responder.port());
    QCOMPARE(run.outcome.error, QString());
    QCOMPARE(run.datagrams, (QList<QByteArray> {"noise", "pong"}));
    QCOMPARE(run.outcome.askedWhere, (QStringList {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1")}));
    QVERIFY2(run.elapsedMs < LongWindowMs / 2, "the exchange waited for its whole window");
    // The responder holds the port on loopback, so the answers came to another port.
    const QStringList expected {
        QStringLiteral("UDP port %1 is not free on this computer").arg(responder.port()),
        QStringLiteral("127.0.0.2 does not listen on UDP port %1").arg(responder.port()),
    };
    QCOMPARE(run.outcome.notes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(run.outcome.notes[i].startsWith(expected[i]), qPrintable(run.outcome.notes[i]));
}

void TestUdpExchange::theAnswerAfterAFloodIsHeard()
{
    // 10 000 answers of other devices at once, as a broadcast on a large network may bring,
    // sent faster than the event loop reads them, and the one that matters last.
    constexpr int Flood = 10000;
    testsupport::ListIdentityResponder responder(Loopback, 0, {}, [](const QByteArray &) {
        QList<QByteArray> answers(Flood, QByteArray(100, 'n'));
        answers.append("pong");
        return answers;
    });
    QVERIFY2(responder.isReady(), qPrintable(responder.failure()));
    const Run run = exchange({Loopback}, responder.port(), 3000);
    QVERIFY2(!run.datagrams.isEmpty() && run.datagrams.last() == "pong",
        qPrintable(QStringLiteral("%1 of %2 datagrams heard, the answer not among them")
                       .arg(run.datagrams.size())
                       .arg(Flood + 1)));
}

void TestUdpExchange::hostsThatCannotAnswerEndItAtOnce_data()
{
    QTest::addColumn<bool>("portHeldElsewhere");
    QTest::addColumn<QString>("says");
    // Another program holds the port on 127.0.0.1 only: 127.0.0.2 reports it closed.
    QTest::newRow("port closed") << true << "127.0.0.2 does not listen on UDP port";
    // The port is free: the socket takes it, and the question comes back to us.
    QTest::newRow("this computer") << false << "127.0.0.2 is this computer";
}

void TestUdpExchange::hostsThatCannotAnswerEndItAtOnce()
{
    QFETCH(bool, portHeldElsewhere);
    QFETCH(QString, says);
    std::optional<Holder> other;
    if (portHeldElsewhere)
        other.emplace(Loopback);
    const std::uint16_t port = other ? other->port() : freePort();
    const Run run = exchange({Loopback2}, port);
    QCOMPARE(run.outcome.error, QString());
    QVERIFY(run.datagrams.isEmpty());
    QVERIFY2(run.outcome.notes.join(u'\n').contains(says), qPrintable(run.outcome.notes.join(u'\n')));
    QVERIFY2(run.elapsedMs < LongWindowMs / 2, "the exchange waited for its whole window");
}

void TestUdpExchange::noInterfaceUpIsSaid()
{
    testsupport::PrivateNetwork network; // loopback alone, which has no broadcast address
    if (!network.isReady())
        QSKIP(qPrintable(network.failure()));
    const Run run = exchange({}, freePort());
    QVERIFY2(run.outcome.error.contains(QStringLiteral("No network interface with an IPv4 broadcast address is up")),
        qPrintable(run.outcome.error));
    QVERIFY(run.outcome.askedWhere.isEmpty());
}

QTEST_GUILESS_MAIN(TestUdpExchange)
#include "tst_udp_exchange.moc"
