#include "platform/Clock.h"
#include "platform/EchoClient.h"
#include "platform/Errors.h"
#include "platform/HttpGet.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "platform/UrlOpener.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

// Before anything is installed, and again after an installation is taken back, every service
// has a default that fails clearly instead of a null pointer.
class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void defaultsFailClearly();
    void installingReplacesAndNullRestoresTheDefault();
};

void TestServices::defaultsFailClearly()
{
    QVERIFY(!platform::messages().askYesNo(QStringLiteral("Overwrite?")));
    QVERIFY_THROWS_EXCEPTION(platform::Error, platform::urlOpener().open(QUrl(QStringLiteral("http://x.invalid/"))));

    const platform::HttpGet::Response response = platform::httpGet().get(QUrl(QStringLiteral("http://127.0.0.1:1/")));
    QVERIFY(!response.ok());
    QVERIFY(!response.error.isEmpty());

    // The echo default answers later, on the event loop, never inside the call.
    std::optional<platform::EchoClient::Reply> reply;
    platform::echoClient().sendEcho(QStringLiteral("127.0.0.1"), "x", 400, [&](const auto &r) { reply = r; });
    QVERIFY(!reply);
    QTRY_VERIFY(reply.has_value());
    QVERIFY(reply->failed());
    QCOMPARE(reply->bytesReceived, 0);

    const std::uint32_t before = platform::clock().tickCount();
    platform::clock().sleep(5);
    QVERIFY(std::uint32_t(platform::clock().tickCount() - before) >= 5);

    // The runner's default reaches the general error report, naming the program.
    testsupport::RecordedServices services;
    platform::programRunner().run(QStringLiteral("/opt/tool with blanks"), {}, false);
    QCOMPARE(services.messages.generalErrors().size(), 1);
    QVERIFY(services.messages.generalErrors().first().contains(QStringLiteral("/opt/tool with blanks")));
}

void TestServices::installingReplacesAndNullRestoresTheDefault()
{
    {
        testsupport::RecordedServices services;
        services.messages.queueAnswer(true);
        QVERIFY(platform::messages().askYesNo(QStringLiteral("Overwrite?")));
        platform::urlOpener().open(QUrl(QStringLiteral("http://x.invalid/")));
        QCOMPARE(services.urls.opened.size(), 1);
    }
    QVERIFY(!platform::messages().askYesNo(QStringLiteral("Overwrite?")));
    QVERIFY_THROWS_EXCEPTION(platform::Error, platform::urlOpener().open(QUrl(QStringLiteral("http://x.invalid/"))));
}

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
