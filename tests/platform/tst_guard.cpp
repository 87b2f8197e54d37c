/*
 * Checks that an action run under the guard yields true when it ends normally and false when it
 * throws, with the text of each throw recorded as a general error, in order.
 */
#include "platform/Errors.h"
#include "platform/Guard.h"
#include "support/TestSupport.h"

#include <QTest>

#include <stdexcept>

class TestGuard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function; both tests share the one recorder, so it
    // starts afresh for each.
    void init() { services.reset(); }
    void actionWithoutErrorShowsNothing();
    void errorsReachTheGeneralReport();

private:
    testsupport::RecordedServices services;
};

void TestGuard::actionWithoutErrorShowsNothing()
{
    int runs = 0;
    QVERIFY(platform::runGuarded([&] { ++runs; }));
    QCOMPARE(runs, 1);
    QVERIFY(services.messages.boxes().isEmpty());
}

void TestGuard::errorsReachTheGeneralReport()
{
    QVERIFY(!platform::runGuarded([] { throw platform::XmlError(QStringLiteral("bad \u00E9 document")); }));
    QVERIFY(!platform::runGuarded([] { throw std::runtime_error("plain failure"); }));
    // An int carries no text of its own, so the fixed "Unexpected error." stands for it below.
    QVERIFY(!platform::runGuarded([] { throw 42; }));
    QCOMPARE(services.messages.generalErrors(),
        QStringList({QStringLiteral("bad \u00E9 document"), QStringLiteral("plain failure"),
            QStringLiteral("Unexpected error.")}));
    QVERIFY(services.messages.errors().isEmpty());
}

QTEST_APPLESS_MAIN(TestGuard)
#include "tst_guard.moc"
