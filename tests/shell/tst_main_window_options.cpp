// The main window's side of the options and the update check: the Options button, the
// timer and its link, against a server of the test's own on 127.0.0.1.
#include "app/Settings.h"
#include "app/UComon.h"
#include "platform/CurlHttpGet.h"
#include "platform/ui/WidgetServices.h"
#include "shell/UVeltranoreFirmWare.h"
#include "support/Controls.h"
#include "support/LocalHttpServer.h"
#include "support/ModalDriver.h"
#include "support/SettingsFile.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

using testsupport::LocalHttpServer;
using Answer = LocalHttpServer::Answer;

namespace {

// Where a query would fail at once without leaving the machine, for tests that send none.
const QString NoServer = QStringLiteral("127.0.0.1:1");

} // namespace

// The functions below run in declaration order, each between an init() and a cleanup() of its own.
// A test that needs stored preferences writes Veltrano.xml first and calls start() afterwards,
// since start() builds both the state and the window.
class TestMainWindowOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void okStoresThePreferencesAndSwitchesTheTimer();
    void cancelWritesNothing();
    void nothingIsSentWhileEitherPreferenceIsOff_data();
    void nothingIsSentWhileEitherPreferenceIsOff();
    void automaticCheckShowsAndHidesTheLink();
    void closingDuringACheckNeitherWaitsNorCrashes();
    void languagePickedInTheOptionsChangesEveryWindowUntilTheNextStart();

private:
    // Starts the configurator on the temporary folder with the maker's host on the server.
    TFVeltranoreFirmWare &start(const QString &host);
    // Searches the current m_window, so start() must have run, and a pointer obtained from it dies
    // with that window when start() is called again.
    template<class T> T *control(const char *name) const { return testsupport::control<T>(m_window.get(), name); }
    QTimer *timer() const { return control<QTimer>("Timer_Update"); }
    // Opens Options, sets the two connection boxes, and presses OK or Cancel.
    void answerOptions(bool internet, bool update, bool ok);
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("Veltrano.xml")); }

    testsupport::RecordedServices m_services;
    // Members are destroyed in reverse order, so even without cleanup() the window would go before
    // the state, the folder and the client.
    std::unique_ptr<platform::CurlHttpGet> m_http;
    std::unique_ptr<testsupport::TempExeDir> m_dir;
    std::unique_ptr<UComon> m_state;
    std::unique_ptr<TFVeltranoreFirmWare> m_window;
};

void TestMainWindowOptions::init()
{
    // The recorder is a plain member that outlives the single test; without the reset, boxes and
    // opened pages of one test would count in the next.
    m_services.reset();
    m_dir = std::make_unique<testsupport::TempExeDir>();
    m_http = std::make_unique<platform::CurlHttpGet>();
    // A bare pointer is handed over and m_http stays the owner, which is why cleanup() withdraws
    // it before freeing the client.
    platform::installHttpGet(m_http.get());
}

void TestMainWindowOptions::cleanup()
{
    // The window goes first, because it is built on the state and may still have a check running
    // through the client. The client is uninstalled before it is freed, and the folder goes last.
    m_window.reset();
    platform::installHttpGet(nullptr);
    m_http.reset();
    m_state.reset();
    m_dir.reset();
}

TFVeltranoreFirmWare &TestMainWindowOptions::start(const QString &host)
{
    // A test may start twice. The old window must be gone before the next line replaces the state
    // it was built on.
    m_window.reset();
    m_state = std::make_unique<UComon>(m_dir->path());
    // Set before the window exists, so that no check of the window can go to the host the state
    // came with.
    m_state->MakerHost = host;
    m_window = std::make_unique<TFVeltranoreFirmWare>(*m_state);
    m_window->show();
    // QVERIFY cannot stand here: it leaves with a plain return, and this function has to return a
    // reference.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qFatal("the main window was never shown");
    return *m_window;
}

// The handler is set up before the click, because the click opens a modal dialog and comes back
// only once that is closed. If no dialog appears, opened stays empty and the comparison fails. A
// failure here leaves only this helper; the calling test runs on.
void TestMainWindowOptions::answerOptions(bool internet, bool update, bool ok)
{
    QString opened;
    testsupport::OnNextModal modal([&](QDialog *d) {
        opened = d->objectName();
        d->findChild<QCheckBox *>(QStringLiteral("CB_En_Con"))->setChecked(internet);
        d->findChild<QCheckBox *>(QStringLiteral("CB_Update"))->setChecked(update);
        QTest::mouseClick(
            d->findChild<QPushButton *>(ok ? QStringLiteral("Btn_OK") : QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>("Btn_Opz"), Qt::LeftButton);
    QCOMPARE(opened, QStringLiteral("TFSoftOptions"));
}

void TestMainWindowOptions::okStoresThePreferencesAndSwitchesTheTimer()
{
    // The folder has no settings file yet, so both preferences begin as off. After OK the first
    // tick is 60000 ms away, far beyond the end of the test, so no query is sent.
    start(NoServer);
    QVERIFY(!timer()->isActive());
    answerOptions(true, true, true);
    QVERIFY(timer()->isActive());
    QCOMPARE(timer()->interval(), 60000);
    // Read back from the file, not from m_state, to show that OK has written it.
    settings::Values stored = settings::read(settingsPath());
    QVERIFY(stored.EnableInternet && stored.EnableUpdateCheck);

    // Internet on, update check off: the timer stops, and the file says so.
    answerOptions(true, false, true);
    QVERIFY(!timer()->isActive());
    stored = settings::read(settingsPath());
    QVERIFY(stored.EnableInternet && !stored.EnableUpdateCheck);
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestMainWindowOptions::cancelWritesNothing()
{
    start(NoServer);
    answerOptions(true, true, false);
    // The file must be missing, not merely unchanged: neither the start nor the cancelled dialog
    // may create it.
    QVERIFY(!QFileInfo::exists(settingsPath()));
    QVERIFY(!m_state->EnableInternet && !m_state->EnableUpdateCheck);
    QVERIFY(!timer()->isActive());
}

// The fourth combination, both on, is left out because there the check does run;
// automaticCheckShowsAndHidesTheLink covers it.
void TestMainWindowOptions::nothingIsSentWhileEitherPreferenceIsOff_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::newRow("internet off") << false << true;
    QTest::newRow("update check off") << true << false;
    QTest::newRow("both off") << false << false;
}

void TestMainWindowOptions::nothingIsSentWhileEitherPreferenceIsOff()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    // The reply offers a version that makes the link appear, so a query slipping through would
    // show in the link as well as in the request count.
    LocalHttpServer server(LocalHttpServer::always(LocalHttpServer::response(200, "VER. 1.102")));

    // At start.
    m_dir->write(
        QStringLiteral("Veltrano.xml"), testsupport::settingsFile({}, {}, QStringLiteral("English"), internet, update));
    start(server.host());
    QVERIFY(!timer()->isActive());
    // QTimer::setInterval does not start a stopped timer. One that was running would tick many
    // times at 1 ms during the 100 ms wait.
    timer()->setInterval(1); // a timer that was off stays off
    QTest::qWait(100);

    // After OK, from a start with both on: the running timer stops before its first tick.
    m_dir->write(
        QStringLiteral("Veltrano.xml"), testsupport::settingsFile({}, {}, QStringLiteral("English"), true, true));
    start(server.host());
    QVERIFY(timer()->isActive());
    answerOptions(internet, update, true);
    QVERIFY(!timer()->isActive());
    timer()->setInterval(1);
    QTest::qWait(100);

    // The same server stood behind both starts, so this one count covers the start with a
    // preference off and the change made through OK.
    QCOMPARE(server.requestCount(), 0);
    QVERIFY(!control<QLabel>("LL_Update")->isVisible());
}

void TestMainWindowOptions::automaticCheckShowsAndHidesTheLink()
{
    // The first reply names 1.102 and later ones 1.101. The atomic count stays correct even if the
    // server calls the handler on another thread.
    std::atomic_int replies = 0;
    LocalHttpServer server([&](const QByteArray &) {
        return Answer {LocalHttpServer::response(200, replies++ == 0 ? "VER. 1.102" : "VER. 1.101")};
    });
    m_dir->write(
        QStringLiteral("Veltrano.xml"), testsupport::settingsFile({}, {}, QStringLiteral("English"), true, true));
    start(server.host());
    auto *link = control<QLabel>("LL_Update");
    QCOMPARE(timer()->interval(), 60000);
    QVERIFY(timer()->isActive());

    timer()->setInterval(1); // the first tick now instead of in a minute
    QTRY_VERIFY(link->isVisible());
    // Exactly one, although the interval was 1 ms: the timer rests while its check runs and comes
    // back with the long interval.
    QCOMPARE(server.requestCount(), 1);
    const QString page = QStringLiteral("http://%1/Home/download/download.asp#DV40213").arg(server.host());
    QCOMPARE(link->text(),
        QStringLiteral("<a href=\"%1\">New Version Available. Click Here for more Details</a>").arg(page));
    // Back on, with the two-hour interval.
    QVERIFY(timer()->isActive());
    QCOMPARE(timer()->interval(), 2 * 60 * 60 * 1000);

    // The signal is emitted directly, since a real click would have to hit the anchor inside the
    // text, whose place depends on the font.
    emit link->linkActivated(page);
    QCOMPARE(m_services.urls.opened, QList<QUrl> {QUrl(page)});
    QVERIFY(link->isVisible());

    // A later tick that finds no newer version hides it.
    timer()->setInterval(1);
    // Waiting for the second request first ties the vanishing of the link to the second reply.
    QTRY_COMPARE(server.requestCount(), 2);
    QTRY_VERIFY(!link->isVisible());
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestMainWindowOptions::closingDuringACheckNeitherWaitsNorCrashes()
{
    LocalHttpServer server(LocalHttpServer::always({}, Answer::Never));
    // A time-out far beyond the test's: only stopping the query lets the window go.
    m_http = std::make_unique<platform::CurlHttpGet>(platform::CurlHttpGet::Limits {10 * 60 * 1000, 64 * 1024});
    platform::installHttpGet(m_http.get());
    m_dir->write(
        QStringLiteral("Veltrano.xml"), testsupport::settingsFile({}, {}, QStringLiteral("English"), true, true));
    start(server.host());
    timer()->setInterval(1);
    // The request must have reached the server before the window closes, or no check would be
    // under way to be stopped.
    QTRY_COMPARE(server.requestCount(), 1);
    QVERIFY(!timer()->isActive()); // off while its check runs

    m_window->close();
    m_window.reset();
    // The server sees the dropped connection within the few seconds QTRY_COMPARE allows, so it was
    // the closing that ended the query and not the time-out.
    QTRY_COMPARE(server.abandonedCount(), 1);
    QVERIFY(settings::read(settingsPath()).EnableUpdateCheck);
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestMainWindowOptions::languagePickedInTheOptionsChangesEveryWindowUntilTheNextStart()
{
    m_dir->write(QStringLiteral("LANGUAGE/Italiano.lng"),
        "STR0 =Inizio\nSTR15 =Nuova configurazione\nSTR50 =Conferma\nSTR51 =Errore\nSTR100 =Nuovo progetto\n"
        "STR300 =Opzioni\n");
    TFVeltranoreFirmWare &w = start(NoServer);
    QString inDialog;
    testsupport::OnNextModal modal([&](QDialog *d) {
        // Picking a language asks a question, and the yes must be queued beforehand because it is
        // needed while the click is still being handled.
        m_services.messages.queueAnswer(true);
        QTest::mouseClick(d->findChild<QAbstractButton *>(QStringLiteral("L_L1")), Qt::LeftButton);
        // Read while the dialog is still open, to show that it changes its own texts in place. The
        // reject() that follows does not take the language back.
        inDialog = d->windowTitle();
        d->reject();
    });
    QTest::mouseClick(control<QPushButton>("Btn_Opz"), Qt::LeftButton);
    QCOMPARE(inDialog, QStringLiteral("Opzioni"));
    // Every window follows at once: this one, and a dialog first opened afterwards.
    QCOMPARE(control<QLabel>("L_Begin")->text(), QStringLiteral("Inizio"));
    QCOMPARE(control<QPushButton>("Btn_New")->text(), QStringLiteral("Nuova configurazione"));
    // The titles of the message boxes too.
    QCOMPARE(platform::messageTitles().confirm, QStringLiteral("Conferma"));
    QCOMPARE(platform::messageTitles().error, QStringLiteral("Errore"));
    QString newProjectTitle;
    testsupport::OnNextModal newProject([&](QDialog *d) {
        newProjectTitle = d->windowTitle();
        d->reject();
    });
    QTest::mouseClick(control<QPushButton>("Btn_New"), Qt::LeftButton);
    QCOMPARE(newProjectTitle, QStringLiteral("Nuovo progetto"));

    // Cancelled: the next start has English again.
    w.close();
    QCOMPARE(settings::read(settingsPath()).LanguageName, QStringLiteral("English"));
    start(NoServer);
    QCOMPARE(control<QLabel>("L_Begin")->text(), QStringLiteral("Begin"));
    // These titles are reached through a free function and do not belong to a window, so the new
    // start has to set them back itself.
    QCOMPARE(platform::messageTitles().confirm, QStringLiteral("Confirm"));
    QCOMPARE(platform::messageTitles().error, QStringLiteral("Error"));
}

QTEST_MAIN(TestMainWindowOptions)
#include "tst_main_window_options.moc"
