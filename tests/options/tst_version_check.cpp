// The version check: reading version texts and deciding (pure tables), the query against a
// server of the test's own on 127.0.0.1, the worker that runs it and the automatic check.
#include "app/UComon.h"
#include "options/VersionCheck.h"
#include "platform/CurlHttpGet.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

using testsupport::LocalHttpServer;
using Answer = LocalHttpServer::Answer;

namespace {

// An HTTP client that answers with a fixed body; when held it waits until released or
// stopped, and records which of the two ended the wait.
class FakeHttp : public platform::HttpGet
{
public:
    // When held is false get() answers at once; when true the call blocks, which lets a test look
    // at a query while it is in flight.
    explicit FakeHttp(QByteArray body, bool held = false)
        : m_body(std::move(body))
        , m_held(held)
    { }

    Response get(const QUrl &url, std::stop_token stop) override
    {
        // Counted before the wait, so a test can poll calls to learn that the worker has entered
        // get(). lastUrl is a plain QUrl without a lock: read it only after the query has ended.
        ++calls;
        lastUrl = url;
        Response r;
        if (m_held) {
            std::unique_lock lock(m_mutex);
            // This wait returns the value of the predicate: false means the stop came while
            // nothing was released. If release() ran earlier, it returns true without blocking.
            if (!m_wake.wait(lock, stop, [this] { return m_released; })) {
                ++stoppedCalls;
                r.error = QStringLiteral("stopped");
                return r;
            }
        }
        r.status = 200;
        r.body = m_body;
        return r;
    }

    // The release is lasting, since nothing sets m_released back: the waiting call goes on and
    // later calls no longer wait.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }

    // Atomic because get() may run on a worker thread while the test thread polls the counters.
    std::atomic_int calls = 0;
    std::atomic_int stoppedCalls = 0;
    QUrl lastUrl;

private:
    QByteArray m_body;
    bool m_held;
    bool m_released = false;
    std::mutex m_mutex;
    // The _any variant is needed: std::condition_variable has no wait that takes a stop_token.
    std::condition_variable_any m_wake;
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The names given to QFETCH must match the column names.
class TestVersionCheck : public QObject
{
    Q_OBJECT
private slots:
    void convVersion_data();
    void convVersion();
    void checkVersion_data();
    void checkVersion();
    void queryOverHttp_data();
    void queryOverHttp();
    void addresses();
    void resultComesBackOnTheCallingThread();
    void destroyingStopsAQueryInFlight();
    void cancelledQueryReportsNothing();
    void automaticCheck();
    void automaticCheckStopsWhenThePreferencesGoOff();
};

void TestVersionCheck::convVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("built-in version") << "1.101" << 1101;
    QTest::newRow("with the word") << "VER. 1.102" << 1102;
    // Only three characters follow the word, fewer than the five of "1.102", so the result is -1
    // and not 2000.
    QTest::newRow("too short") << "VER. 2.0" << -1;
    QTest::newRow("two-digit major") << "VER. 12.34" << -1; // joined "1.34" does not convert
    QTest::newRow("comma, not tested") << "VER. 1,200" << 1200;
    // Five characters count: "1.2345" is read as "1.234" and gives 1234.
    QTest::newRow("characters after the fifth ignored") << "VER. 1.2345" << 1234;
    QTest::newRow("two blanks") << "VER.  1.102" << 1102;
    QTest::newRow("blank inside the version") << "VER. 1. 02" << -1;
    QTest::newRow("letters") << "VER. a.bcd" << -1;
    // Zero is a readable version, distinct from the -1 of a text that cannot be read.
    QTest::newRow("no published version") << "VER. 0.000" << 0;
    QTest::newRow("empty") << "" << -1;
}

void TestVersionCheck::convVersion()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(options::Conv_Version(text), value);
}

void TestVersionCheck::checkVersion_data()
{
    // The rows turn on the built-in version 1.101 (1101): 1.102 gives 1102 and is newer, 1.101 is
    // equal and is not.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << "VER. 1.102" << true;
    QTest::newRow("equal") << "VER. 1.101" << false;
    QTest::newRow("lower") << "VER. 1.100" << false;
    QTest::newRow("none, lower case") << "ver. 0.000" << false;
    QTest::newRow("blanks and line breaks") << "\r\n  VER. 1.200 \r\n" << true;
    QTest::newRow("without the word") << "1.200" << true;
    QTest::newRow("comma") << "VER. 1,200" << true;
    // Read as a number 2.0 would be higher than 1.101, but a text that does not convert must never
    // announce an update.
    QTest::newRow("unreadable") << "VER. 2.0" << false;
    QTest::newRow("empty (any failure)") << "" << false;
    QTest::newRow("blanks only") << " \r\n\t" << false;
    // The explicit length of 10 keeps the closing zero byte in the text.
    QTest::newRow("binary") << QString::fromLatin1("\x01\x02\xff\xfe VER.\x00", 10) << false;
    QTest::newRow("a page instead of a version") << "<html><body>Not found</body></html>" << false;
}

void TestVersionCheck::checkVersion()
{
    QFETCH(QString, reply);
    QFETCH(bool, newer);
    QCOMPARE(options::Check_Version(reply), newer);
}

void TestVersionCheck::queryOverHttp_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("newer");
    // The body begins with a version that would count as newer, so the expected false shows that
    // an oversized reply is dropped whole and not cut to its readable start.
    const QByteArray tenMegabytes = "VER. 9.999" + QByteArray(10 * 1024 * 1024, ' ');
    QTest::newRow("newer") << LocalHttpServer::response(200, "VER. 1.102") << true << true;
    // The body alone would say newer; the 404 status has to overrule it.
    QTest::newRow("newer, HTTP error status") << LocalHttpServer::response(404, "VER. 1.102") << true << false;
    QTest::newRow("redirect to a newer one")
        << LocalHttpServer::response(302, "VER. 1.102", "Location: /elsewhere\r\n") << true << false;
    QTest::newRow("no body") << LocalHttpServer::response(200, "") << true << false;
    QTest::newRow("binary body") << LocalHttpServer::response(200, QByteArray("\x00\x9f\xff VER. 9", 10)) << true
                                 << false;
    // The last argument leaves the body length unannounced, so the limit has to act while the
    // bytes arrive.
    QTest::newRow("10 MB body") << LocalHttpServer::response(200, tenMegabytes, {}, false) << true << false;
    QTest::newRow("hung server") << QByteArray() << false << false;
}

void TestVersionCheck::queryOverHttp()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, answered);
    QFETCH(bool, newer);
    LocalHttpServer server(LocalHttpServer::always(reply, answered ? Answer::Now : Answer::Never));
    // A time-out of 500 ms keeps the hung-server row short; the 64 KiB cap is far below the 10 MB
    // body.
    platform::CurlHttpGet http(platform::CurlHttpGet::Limits {500, 64 * 1024});
    QCOMPARE(options::fetchAndCheck(http, server.host()), newer);
    // Exactly one request in each row: no retry after a failure and no second request for the
    // redirect.
    QCOMPARE(server.requestCount(), 1);
}

void TestVersionCheck::addresses()
{
    // The comparison is exact: the port stays in the address, and the two paths differ in case,
    // "home" here and "Home" below.
    QCOMPARE(options::versionQueryUrl(QStringLiteral("127.0.0.1:8080")).toString(),
        QStringLiteral("http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=PX40213"));
    QCOMPARE(options::downloadPageUrl(QStringLiteral("www.nordvane.invalid")).toString(),
        QStringLiteral("http://www.nordvane.invalid/Home/download/download.asp#DV40213"));
}

void TestVersionCheck::resultComesBackOnTheCallingThread()
{
    FakeHttp http("VER. 1.102");
    options::VersionQuery query;
    // Starts as null, so a finished signal that never arrives fails the thread comparison below.
    QThread *resultThread = nullptr;
    bool result = false;
    connect(&query, &options::VersionQuery::finished, this, [&](bool newer) {
        resultThread = QThread::currentThread();
        result = newer;
    });
    QVERIFY(query.start(http, QStringLiteral("nv.invalid:81")));
    // No event loop runs between start() and the next two checks, so the query has to count as
    // running until the loop gets its turn.
    QVERIFY(query.isRunning());
    QVERIFY(!query.start(http, QStringLiteral("nv.invalid:81"))); // one at a time
    // QTRY_VERIFY runs the event loop while it polls, which lets the result be delivered to this
    // thread.
    QTRY_VERIFY(!query.isRunning());
    QCOMPARE(resultThread, QThread::currentThread());
    QVERIFY(result);
    // One call in all: the refused second start() must not have reached the client.
    QCOMPARE(http.calls.load(), 1);
    QCOMPARE(http.lastUrl, options::versionQueryUrl(QStringLiteral("nv.invalid:81")));
}

void TestVersionCheck::destroyingStopsAQueryInFlight()
{
    // The client never answers by itself: the destructor returns only because it stops it.
    FakeHttp http("VER. 1.102", true);
    {
        options::VersionQuery query;
        query.start(http, QStringLiteral("nv.invalid"));
        // Wait until the worker is inside get(); otherwise the destructor might stop the query
        // before the client was called.
        QTRY_COMPARE(http.calls.load(), 1);
    }
    // Compared without polling: the destructor must have waited for the worker. The client is
    // declared outside the block because it has to outlive the query.
    QCOMPARE(http.stoppedCalls.load(), 1);
}

void TestVersionCheck::cancelledQueryReportsNothing()
{
    FakeHttp http("VER. 1.102", true);
    options::VersionQuery query;
    QSignalSpy finished(&query, &options::VersionQuery::finished);
    query.start(http, QStringLiteral("nv.invalid"));
    QTRY_COMPARE(http.calls.load(), 1);
    query.cancel();
    // The query counts as ended at once, although the worker may still be on its way out of get();
    // hence the polling below.
    QVERIFY(!query.isRunning());
    QTRY_COMPARE(http.stoppedCalls.load(), 1);
    // Runs the event loop a little longer, so that a result already queued would show up in the
    // spy.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);

    // The next query runs normally.
    http.release();
    QVERIFY(query.start(http, QStringLiteral("nv.invalid")));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
}

void TestVersionCheck::automaticCheck()
{
    testsupport::TempExeDir dir;
    UComon state(dir.path());
    state.EnableInternet = state.EnableUpdateCheck = true;
    FakeHttp http("VER. 1.102", true);
    // Makes the fake the client for the whole process, so it is uninstalled at the end, before the
    // local object goes away.
    platform::installHttpGet(&http);
    QTimer timer;
    timer.setInterval(options::FirstCheckDelayMs);
    timer.setTimerType(Qt::PreciseTimer); // its remaining time without the slack of a coarse one
    options::AutomaticCheck check(state, &timer);
    QSignalSpy checked(&check, &options::AutomaticCheck::checked);

    check.switchTimer();
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 60000);
    // Switching again (OK pressed again) does not start the minute over.
    QTest::qWait(100);
    check.switchTimer();
    // After the wait of 100 ms about 59900 ms should remain; a restarted timer would show nearly
    // 60000. The 50 ms are the margin between the two.
    QVERIFY(timer.remainingTime() <= 60000 - 50);
    // Changing the interval of a running timer restarts it, so the check comes after 1 ms instead
    // of a minute. The held client then keeps it in flight.
    timer.setInterval(1);
    QTRY_COMPARE(http.calls.load(), 1);
    // Off while the check runs; switching (as after OK) does not start it under the check.
    QVERIFY(!timer.isActive());
    check.switchTimer();
    QVERIFY(!timer.isActive());

    http.release();
    QTRY_COMPARE(checked.count(), 1);
    QCOMPARE(checked.first().first().toBool(), true);
    QVERIFY(timer.isActive());
    // The first check waits a minute, the following ones two hours (7200000 ms).
    QCOMPARE(timer.interval(), 2 * 60 * 60 * 1000);
    QCOMPARE(http.calls.load(), 1);
    platform::installHttpGet(nullptr);
}

void TestVersionCheck::automaticCheckStopsWhenThePreferencesGoOff()
{
    testsupport::TempExeDir dir;
    UComon state(dir.path());
    state.EnableInternet = state.EnableUpdateCheck = true;
    FakeHttp http("VER. 1.102", true);
    platform::installHttpGet(&http);
    QTimer timer;
    // The first check is due almost at once; switchTimer() starts the timer with the interval it
    // finds.
    timer.setInterval(1);
    options::AutomaticCheck check(state, &timer);
    QSignalSpy checked(&check, &options::AutomaticCheck::checked);
    check.switchTimer();
    QTRY_COMPARE(http.calls.load(), 1);

    // The user turns the update check off while the query runs: it is dropped, and the timer
    // stays off for good.
    state.EnableUpdateCheck = false;
    check.switchTimer();
    QTRY_COMPARE(http.stoppedCalls.load(), 1);
    QVERIFY(!timer.isActive());
    // With the 1 ms interval, a timer started again would have raised the call count to two by
    // now.
    QTest::qWait(50);
    QCOMPARE(checked.count(), 0);
    QVERIFY(!timer.isActive());
    QCOMPARE(http.calls.load(), 1);
    platform::installHttpGet(nullptr);
}

// Gives the tests a QCoreApplication, whose event loop the timers and queued signals need, but no
// GUI.
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_version_check.moc"
