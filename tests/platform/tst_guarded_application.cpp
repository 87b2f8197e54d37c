#include "platform/Errors.h"
#include "platform/ui/GuardedApplication.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {

// An object whose handler fails, as a slot without its own guard would.
class Failing : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw platform::FileError(QStringLiteral("Cannot write \"bank.bin\""));
        return QObject::event(e);
    }
};

} // namespace

class TestGuardedApplication : public QObject
{
    Q_OBJECT
private slots:
    void errorEscapingAHandlerReachesTheGeneralErrorReport();
};

void TestGuardedApplication::errorEscapingAHandlerReachesTheGeneralErrorReport()
{
    testsupport::RecordedServices services;
    Failing failing;
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&failing, &event));
    QCOMPARE(services.messages.generalErrors(), QStringList {QStringLiteral("Cannot write \"bank.bin\"")});

    // The application goes on: the next event is delivered as usual.
    QEvent other(QEvent::None);
    QCoreApplication::sendEvent(&failing, &other);
    QCOMPARE(services.messages.boxes().size(), 1);
}

int main(int argc, char **argv)
{
    platform::GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guarded_application.moc"
