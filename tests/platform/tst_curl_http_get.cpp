// The libcurl client against a server of the test's own on 127.0.0.1: what goes on the wire,
// and every way a reply can go wrong.
#include "platform/CurlHttpGet.h"
#include "support/LocalHttpServer.h"

#include <QRegularExpression>
#include <QTest>

#include <thread>

using testsupport::LocalHttpServer;
using Answer = LocalHttpServer::Answer;

namespace {

// host is "address:port", as the test server gives it.
QUrl queryUrl(const QString &host)
{
    return QUrl(QStringLiteral("http://%1/home/download/GetversionSW.asp?nomesw=PX40213").arg(host));
}

// The header names of a request head, in order, without the request line.
QList<QByteArray> headerNames(const QByteArray &head)
{
    QList<QByteArray> names;
    const QList<QByteArray> lines = head.split('\n');
    // Starts at 1 to pass over the request line. The blank line that ends the head has no colon
    // and is left out as well.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            names.append(lines[i].left(colon));
    }
    return names;
}

// Sets environment variables for the life of the object.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const QList<QByteArray> &names, const QByteArray &value)
        : m_names(names)
    {
        for (const QByteArray &name : names)
            qputenv(name.constData(), value);
    }
    // Unsets the variables, so that later tests in the same process do not see them.
    ~EnvironmentOverride()
    {
        for (const QByteArray &name : m_names)
            qunsetenv(name.constData());
    }

private:
    QList<QByteArray> m_names;
};

} // namespace

// Each test starts a server of its own and checks the client's answer against the requests that
// server counted, so a request too many or one that should not have been sent shows up too.
class TestCurlHttpGet : public QObject
{
    Q_OBJECT
private slots:
    void sendsOnePlainHttp10RequestWithNoCookies();
    void ignoresProxyVariables();
    void failures_data();
    void failures();
    void onlyHttpLeavesTheMachine_data();
    void onlyHttpLeavesTheMachine();
    void stopEndsARequestAtOnce();
    void missingLibraryFailsEveryRequestAndSaysWhy();
};

void TestCurlHttpGet::sendsOnePlainHttp10RequestWithNoCookies()
{
    // Each reply sets a cookie for the whole site; a client that kept it would send it back in the
    // second round.
    LocalHttpServer server(
        LocalHttpServer::always(LocalHttpServer::response(200, "VER. 1.102", "Set-Cookie: session=abc; Path=/\r\n")));
    // One client serves both rounds, since state carried from one request to the next is what the
    // test is after.
    platform::CurlHttpGet http;
    for (int round = 0; round < 2; ++round) {
        const platform::HttpGet::Response r = http.get(queryUrl(server.host()));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray("VER. 1.102"));
    }
    const QList<QByteArray> requests = server.requests();
    QCOMPARE(requests.size(), 2);
    for (const QByteArray &head : requests) {
        // The query string must arrive unchanged, and the version in the request line must be 1.0.
        QVERIFY2(head.startsWith("GET /home/download/GetversionSW.asp?nomesw=PX40213 HTTP/1.0\r\n"), head.constData());
        // The client's defaults only: no cookie sent back, no agent, no proxy or keep-alive line.
        QCOMPARE(headerNames(head), (QList<QByteArray> {"Host", "Accept"}));
        QVERIFY(head.contains("Host: " + server.host().toLatin1() + "\r\n"));
    }
}

void TestCurlHttpGet::ignoresProxyVariables()
{
    LocalHttpServer server(LocalHttpServer::always(LocalHttpServer::response(200, "VER. 1.102")));
    // Answers with another version than the real server, so the body shows which of the two was
    // asked.
    LocalHttpServer proxy(LocalHttpServer::always(LocalHttpServer::response(200, "VER. 9.999")));
    // Set before the client is created, so the variables are in place whenever it might read them.
    // Both spellings are covered.
    const EnvironmentOverride proxyVariables(
        {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"}, "http://" + proxy.host().toLatin1());
    platform::CurlHttpGet http;
    const platform::HttpGet::Response r = http.get(queryUrl(server.host()));
    QCOMPARE(r.body, QByteArray("VER. 1.102"));
    QCOMPARE(server.requestCount(), 1);
    QCOMPARE(proxy.requestCount(), 0);
}

void TestCurlHttpGet::failures_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("answered"); // false: the server accepts and never answers
    // A status of 0 stands for a reply that never gave one.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // part of the error text; empty for none
    QTest::addColumn<int>("bodySize");

    const QByteArray tenMegabytes(10 * 1024 * 1024, 'V');
    const QByteArray cap(64 * 1024, 'V');
    // An error status is no error of the client: the text stays empty and all 10 bytes of the body
    // are handed over. Judging the status is left to the caller.
    QTest::newRow("HTTP error status") << LocalHttpServer::response(404, "VER. 9.999") << true << 404 << "" << 10;
    QTest::newRow("server error") << LocalHttpServer::response(500, "") << true << 500 << "" << 0;
    QTest::newRow("redirect, not followed")
        << LocalHttpServer::response(302, "", "Location: /elsewhere\r\n") << true << 302 << "" << 0;
    QTest::newRow("no body") << LocalHttpServer::response(200, "") << true << 200 << "" << 0;
    // The cap itself is still allowed: 64 * 1024 = 65536 bytes arrive whole.
    QTest::newRow("body of exactly the cap") << LocalHttpServer::response(200, cap) << true << 200 << "" << cap.size();
    // The status 200 was already read when the body is refused, so it is kept, while the body
    // comes back empty.
    QTest::newRow("10 MB announced") << LocalHttpServer::response(200, tenMegabytes) << true << 200
                                     << "longer than 65536 bytes" << 0;
    // Without an announced length the excess shows only as the bytes arrive; what was received
    // until then must be dropped too.
    QTest::newRow("10 MB unannounced") << LocalHttpServer::response(200, tenMegabytes, {}, false) << true << 200
                                       << "longer than 65536 bytes" << 0;
    // The explicit length is needed because the data begins with a zero byte, where a plain string
    // would end.
    QTest::newRow("not HTTP at all") << QByteArray("\x00\x01\x02garbage\r\n\r\n", 14) << true << 0 << "failed" << 0;
    QTest::newRow("hung server, default time-out") << QByteArray() << false << 0 << "failed" << 0;
}

void TestCurlHttpGet::failures()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, answered);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(int, bodySize);
    LocalHttpServer server(LocalHttpServer::always(reply, answered ? Answer::Now : Answer::Never));
    // Built with the default limits, so the hung-server row lasts as long as the default time-out.
    platform::CurlHttpGet http;
    const platform::HttpGet::Response r = http.get(queryUrl(server.host()));
    QCOMPARE(r.status, status);
    if (error.isEmpty())
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    else
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
    QCOMPARE(r.body.size(), bodySize);
    // The server was reached exactly once even in the rows that fail, so a failure is not followed
    // by another try.
    QCOMPARE(server.requestCount(), 1);
}

void TestCurlHttpGet::onlyHttpLeavesTheMachine_data()
{
    QTest::addColumn<QString>("url"); // %1 is the server's host:port
    QTest::newRow("https") << "https://%1/home/download/GetversionSW.asp";
    QTest::newRow("ftp") << "ftp://%1/";
    QTest::newRow("file") << "file:///etc/hostname";
    // The scheme is right but the host is empty; this is refused with the same text as a wrong
    // scheme.
    QTest::newRow("no host") << "http:///home/download/GetversionSW.asp";
}

void TestCurlHttpGet::onlyHttpLeavesTheMachine()
{
    QFETCH(QString, url);
    LocalHttpServer server(LocalHttpServer::always(LocalHttpServer::response(200, "VER. 1.102")));
    platform::CurlHttpGet http;
    // The https and ftp rows point at the running server, so a connection tried in spite of the
    // scheme has somewhere to go.
    const platform::HttpGet::Response r = http.get(QUrl(url.arg(server.host())));
    QVERIFY(!r.ok());
    QVERIFY(r.error.contains(QStringLiteral("only http")));
    QCOMPARE(server.requestCount(), 0);
}

void TestCurlHttpGet::stopEndsARequestAtOnce()
{
    LocalHttpServer server(LocalHttpServer::always({}, Answer::Never));
    // A time-out far longer than the test may take: only the stop can end the request.
    platform::CurlHttpGet http(platform::CurlHttpGet::Limits {10 * 60 * 1000, 64 * 1024});
    // Declared before the worker, which writes to it; it may be read only after join().
    platform::HttpGet::Response r;
    // std::jthread passes its own stop token to the function, so request_stop() below reaches the
    // running get().
    std::jthread worker([&](std::stop_token stop) { r = http.get(queryUrl(server.host()), stop); });
    // The request must have arrived before the stop is asked for, or the test would not cover a
    // request in flight.
    QTRY_COMPARE(server.requestCount(), 1);
    worker.request_stop();
    worker.join();
    QVERIFY2(r.error.contains(QStringLiteral("was stopped")), qPrintable(r.error));
    // The connection was closed, not left for the server to time out.
    QTRY_COMPARE(server.abandonedCount(), 1);

    // A stop requested before the call sends nothing at all.
    std::stop_source stopped;
    stopped.request_stop();
    QVERIFY(!http.get(queryUrl(server.host()), stopped.get_token()).ok());
    // Still the one request from the first part: the stopped token kept the second from being
    // sent.
    QCOMPARE(server.requestCount(), 1);
}

void TestCurlHttpGet::missingLibraryFailsEveryRequestAndSaysWhy()
{
    LocalHttpServer server(LocalHttpServer::always(LocalHttpServer::response(200, "VER. 1.102")));
    // The second argument names the library to load; no such library exists, so loading fails.
    platform::CurlHttpGet http(platform::CurlHttpGet::Limits(), "libcurl-not-installed.so.4");
    // Must be registered before the warning is issued, and the test fails if none comes. It stands
    // after the constructor, so the warning has to come from a request.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^The version check is off: .*not-installed")));
    // The second round shows that the reason is still given in full after the first failure.
    for (int round = 0; round < 2; ++round) {
        const platform::HttpGet::Response r = http.get(queryUrl(server.host()));
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(QStringLiteral("no HTTP client is available (libcurl-not-installed.so.4")),
            qPrintable(r.error));
    }
    QCOMPARE(server.requestCount(), 0);
}

QTEST_GUILESS_MAIN(TestCurlHttpGet)
#include "tst_curl_http_get.moc"
