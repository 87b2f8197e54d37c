/*
 * Drives the firmware update dialog through simulated clicks and keys and checks its labels,
 * pages, message boxes and the command it hands to the program runner. init() builds a fresh
 * project, the fake services and the dialog for each test, and cleanup() takes them down in
 * reverse. The usual path is open(), an address in the four boxes, Ping answered from the echo
 * script, Next to page 2, and then Execute, which ends in the recording runner. Identity and
 * search questions go to the fake discovery and stay open until a test answers them.
 */
#include "app/StartProgram.h"
#include "app/Startup.h"
#include "app/UComon.h"
#include "support/Controls.h"
#include "support/ProjectFixture.h"
#include "support/TestSupport.h"
#include "update/UBootTCP.h"
#include "update/UFindDevice.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <optional>
#include <signal.h>
#include <utility>

using Reply = platform::EchoClient::Reply;

// Needed for these types to travel through QTest::addColumn and QFETCH, which store the values as
// meta types.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(boottcp::DiscoveryResult)

// A discovery service that records each question and answers when the test says.
class FakeDiscovery : public boottcp::Discovery
{
public:
    FakeDiscovery() { boottcp::installDiscovery(this); }
    ~FakeDiscovery() override { boottcp::installDiscovery(nullptr); }
    // Returns without calling onDone, so a test can look at the dialog while the question is still
    // open, and can close or reopen it before the answer comes.
    void discover(const boottcp::DiscoveryQuery &query, DoneHandler onDone) override
    {
        queries.append(query);
        m_pending.append(std::move(onDone));
    }
    // Answers the latest question with result, as the real service would, later.
    void answer(const boottcp::DiscoveryResult &result) { m_pending.last()(result); }

    QList<boottcp::DiscoveryQuery> queries;

private:
    // Handlers are kept after use, in step with queries. answer() takes the last one, so it needs
    // at least one earlier discover(), and an older question can no longer be answered once a
    // newer one was asked.
    QList<DoneHandler> m_pending;
};

// The Update Device dialog with a scripted echo client, a fake discovery and a recording
// runner: nothing leaves the machine and nothing is started.
class TestBootTcp : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function, and for a data-driven
    // test around each row. The slots ending in _data are not tests themselves; they supply the
    // rows for the slot of the same name.
    void init();
    void cleanup();

    void bothPagesHaveTheirControlsInPlace();
    void opensOnPage1WithTheLastAddress_data();
    void opensOnPage1WithTheLastAddress();
    void dotKeyMovesToTheNextBox();
    void pingVerdictDecidesNext_data();
    void pingVerdictDecidesNext();
    void aFailedPingAfterAFoundOneRefusesNext();
    void nextStoresTheAddressAsTyped();
    void optionsShapeTheCommandAndLastTheWholeRun();
    void nothingWaitsBehindAToolThatCannotStart();
    void aMissingFirmwareImageIsShownAndTheToolStillStarts();
    void aDeletedProjectFolderStopsTheStart();
    void findFillsTheBoxesButIsNoPing();
    void editingAnOctetNeedsANewPing();
    void chooserSaysWhyNothingIsListed_data();
    void chooserSaysWhyNothingIsListed();
    void identityUnderTheVerdict_data();
    void identityUnderTheVerdict();
    void chooserHintShowsNamesWithPlaceHoldersAsSent_data();
    void chooserHintShowsNamesWithPlaceHoldersAsSent();
    void aToolThatOutlivesTheWaitKeepsExecuteDisabled();

private:
    TFBootTCP &open();
    // Pings with the script and presses Next.
    void goToPage2(const QString &address = QStringLiteral("10.0.0.7"));
    template<class T> T *control(const char *name) const { return testsupport::control<T>(m_dialog.get(), name); }
    void click(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    QString text(const char *label) const { return control<QLabel>(label)->text(); }
    void typeAddress(const QString &address);

    // Lives as long as the test object, unlike the pointers below, so init() clears its records
    // instead of building it anew.
    testsupport::RecordedServices m_services;
    std::unique_ptr<imagetest::ProjectFixture> m_project;
    std::unique_ptr<testsupport::ScriptedEchoClient> m_echo;
    std::unique_ptr<testsupport::RecordingRunner> m_runner;
    std::unique_ptr<FakeDiscovery> m_discovery;
    std::unique_ptr<TFBootTCP> m_dialog;
};

namespace {
// The three outcomes of an echo: bytes received, nothing received and no error text, and nothing
// received with an error text. The tests count a reply as a found device when its byte count is
// above 0.
const Reply Answered {17, QString()};
const Reply Silent {0, QString()};
const Reply Failed {0, QStringLiteral("\"x\" does not resolve")};
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

// The address has to be a valid dotted one, since the parse result is dereferenced at once.
// Identity fields that are not set here keep their defaults; the tool tip test expects to see them
// as 0.
boottcp::FoundDevice device(const char *address, const char *name, std::uint32_t serial)
{
    boottcp::FoundDevice d;
    d.address = *platform::parseIpv4(QString::fromLatin1(address));
    d.identity.productName = QString::fromLatin1(name);
    d.identity.serialNumber = serial;
    d.identity.vendorId = 1234;
    return d;
}
} // namespace

// The order matters: the fakes are installed and the project state is filled before the dialog is
// built on them.
void TestBootTcp::init()
{
    m_services.reset();
    m_project = std::make_unique<imagetest::ProjectFixture>();
    app::setProductTexts(m_project->state);
    // The configuration image is there from the start, but the firmware image MASTER/sim40213.sim
    // is not; the test for a missing image relies on that.
    m_project->exeDir.write(QStringLiteral("PROJECTS/P1/bin/bank.bin"), QByteArray(2560, '\0'));
    m_echo = std::make_unique<testsupport::ScriptedEchoClient>();
    // One reply is enough for any number of echoes, because the last one repeats. Pings therefore
    // succeed unless a test changes the script.
    m_echo->script = {Answered};
    m_runner = std::make_unique<testsupport::RecordingRunner>();
    m_discovery = std::make_unique<FakeDiscovery>();
    m_dialog = std::make_unique<TFBootTCP>(m_project->state);
}

// The dialog goes first, while the services and the project state it was built on still exist. The
// project goes last, and its files with it.
void TestBootTcp::cleanup()
{
    m_dialog.reset();
    m_discovery.reset();
    m_runner.reset();
    m_echo.reset();
    m_project.reset();
}

// Hiding first makes this a new opening even when the dialog is already on screen, which is how
// tests get back to page 1. The dialog object stays the same, so pointers to its controls remain
// valid across openings.
TFBootTCP &TestBootTcp::open()
{
    m_dialog->hide();
    m_dialog->show();
    // Visibility and focus checks depend on the window being on screen. A QVERIFY in a helper
    // would only leave the helper and let the test run on, hence qFatal.
    if (!QTest::qWaitForWindowExposed(m_dialog.get()))
        qFatal("the dialog was never shown");
    return *m_dialog;
}

void TestBootTcp::typeAddress(const QString &address)
{
    const QStringList octets = address.split(u'.');
    const char *boxes[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i)
        control<QLineEdit>(boxes[i])->setText(octets.value(i));
}

// Expects the dialog to be open on page 1 and the script to answer. Next is pressed straight after
// Ping without waiting, so the verdict has to be in by the time the click on Ping returns.
void TestBootTcp::goToPage2(const QString &address)
{
    typeAddress(address);
    click("Btn_Ping");
    click("Btn_Next");
    if (!control<QPushButton>("Btn_Update")->isVisible())
        qFatal("page 2 did not open");
}

void TestBootTcp::bothPagesHaveTheirControlsInPlace()
{
    TFBootTCP &d = open();
    // Page 1 is 34 pixels taller than 350 x 233 for Find and the identity line.
    QCOMPARE(d.size(), QSize(350, 267));
    QCOMPARE(d.windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    QCOMPARE(text("L_SW_Code"), QStringLiteral("PX40213"));
    QCOMPARE(text("L_SW_Desc"), QStringLiteral("Update Firmware from Etherner (UDP)"));
    QCOMPARE(text("L_IP_Address"), QStringLiteral("Insert the IP Address of  DV40213"));
    QCOMPARE(text("L_Ping"), QStringLiteral("Check the Connection the device"));
    QCOMPARE(control<QPushButton>("Btn_Ping")->text(), QStringLiteral("Ping"));
    QCOMPARE(control<QPushButton>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(control<QPushButton>("Btn_Next")->text(), QStringLiteral("Next"));
    // The accessible name has one blank before DV40213 where the label has two, and ends with the
    // number of the box.
    QCOMPARE(control<QLineEdit>("E_IP3")->accessibleName(), QStringLiteral("Insert the IP Address of DV40213 3"));

    const std::pair<const char *, QPoint> page1[]
        = {{"L_IP_Address", {16, 75}}, {"E_IP1", {35, 97}}, {"E_IP2", {91, 97}}, {"E_IP3", {147, 97}},
            {"E_IP4", {203, 97}}, {"Label2", {83, 105}}, {"Label3", {139, 105}}, {"Label4", {195, 105}},
            {"L_Ping", {16, 136}}, {"Btn_Ping", {35, 155}}, {"LPing", {151, 163}}, {"L_Identity", {151, 181}}};
    // Positions are relative to each control's parent. The name is passed as the message because a
    // failure inside the loop would otherwise not tell which control was wrong.
    for (const auto &[name, pos] : page1) {
        const QWidget *w = control<QWidget>(name);
        QVERIFY2(w->isVisible() && w->pos() == pos, name);
    }
    // The boxes start 56 pixels apart (35, 91, 147, 203), so a width of 41 leaves gaps of 15.
    // Label2 at 83 sits in the first gap, 7 pixels after the box that ends at 76.
    QCOMPARE(control<QLineEdit>("E_IP1")->width(), 41);
    QCOMPARE(control<QPushButton>("Btn_Find")->geometry(), QRect(35, 189, 110, 28));
    QVERIFY(control<QPushButton>("Btn_Find")->isVisible());
    QCOMPARE(control<QPushButton>("Btn_Find")->text(), QStringLiteral("Find"));
    const QWidget *bar = control<QWidget>("P_Buttons");
    // 227 + 40 = 267, so the bar ends exactly at the lower edge of page 1. Buttons 28 high at y 6
    // leave 6 pixels above and below.
    QCOMPARE(bar->geometry(), QRect(0, 227, 350, 40));
    QCOMPARE(control<QPushButton>("Btn_Cancel")->geometry(), QRect(16, 6, 110, 28));
    QCOMPARE(control<QPushButton>("Btn_Next")->geometry(), QRect(134, 6, 110, 28));
    for (const char *hidden : {"L_Options", "CB_Firmware", "CB_Read_Conf", "Btn_Update", "E_Command_Line"})
        QVERIFY2(!control<QWidget>(hidden)->isVisible(), hidden);

    goToPage2();
    const std::pair<const char *, QPoint> page2[] = {{"L_Options", {16, 75}}, {"CB_Firmware", {36, 96}},
        {"CB_Read_Firm", {56, 119}}, {"CB_Conf", {36, 142}}, {"CB_Read_Conf", {56, 165}}};
    for (const auto &[name, pos] : page2) {
        const QWidget *w = control<QWidget>(name);
        QVERIFY2(w->isVisible() && w->pos() == pos, name);
    }
    QCOMPARE(text("L_Options"), QStringLiteral("Update Device Options"));
    QCOMPARE(control<QCheckBox>("CB_Read_Firm")->text(), QStringLiteral("Read Firmware when finish"));
    QCOMPARE(control<QPushButton>("Btn_Update")->text(), QStringLiteral("Execute update firmware"));
    // Execute takes the place of both page 1 buttons: from Cancel's left edge at 16 to Next's
    // right edge at 134 + 110 = 244, which makes 228.
    QCOMPARE(control<QPushButton>("Btn_Update")->geometry(), QRect(16, 6, 228, 28));
    for (const char *hidden :
        {"L_IP_Address", "E_IP1", "Label4", "Btn_Ping", "LPing", "Btn_Find", "L_Identity", "Btn_Cancel", "Btn_Next"})
        QVERIFY2(!control<QWidget>(hidden)->isVisible(), hidden);
    // The band with the command line sits below the options; the bar moves down with it.
    QVERIFY(control<QWidget>("E_Command_Line")->y() > control<QWidget>("CB_Read_Conf")->geometry().bottom());
    // QRect::bottom() is y + height - 1, hence the 1 added to reach the dialog's height. The same
    // bar widget serves both pages.
    QCOMPARE(bar->geometry().bottom() + 1, d.height());
}

void TestBootTcp::opensOnPage1WithTheLastAddress_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("boxes");
    const QStringList untouched {"0", "0", "0", "0"};
    QTest::newRow("plain") << "192.168.2.205" << QStringList {"192", "168", "2", "205"};
    QTest::newRow("blanks around the parts") << " 10 . 0 .0. 7 " << QStringList {"10", "0", "0", "7"};
    QTest::newRow("octet above 255") << "300.1.1.1" << untouched;
    QTest::newRow("three parts") << "1.2.3" << untouched;
    QTest::newRow("five parts") << "1.2.3.4.5" << untouched;
    QTest::newRow("letters") << "a.b.c.d" << untouched;
    QTest::newRow("empty") << "" << untouched;
}

void TestBootTcp::opensOnPage1WithTheLastAddress()
{
    QFETCH(QString, last);
    QFETCH(QStringList, boxes);
    // Set after init() has built the dialog, so the row passes only if the address is read at each
    // opening and not just at construction.
    m_project->state.LastIpAddress = last;
    open();
    const QStringList shown {control<QLineEdit>("E_IP1")->text(), control<QLineEdit>("E_IP2")->text(),
        control<QLineEdit>("E_IP3")->text(), control<QLineEdit>("E_IP4")->text()};
    QCOMPARE(shown, boxes);
    QVERIFY(control<QLineEdit>("E_IP1")->hasFocus());
    QCOMPARE(text("LPing"), QString());
}

void TestBootTcp::dotKeyMovesToTheNextBox()
{
    open();
    typeAddress(QStringLiteral("10.0.0.7"));
    auto *first = control<QLineEdit>("E_IP1");
    auto *last = control<QLineEdit>("E_IP4");
    first->setFocus();
    // Puts the cursor at the end with nothing selected; a dot that got through would then show up
    // as \"10.\" in the check below.
    first->end(false);
    QTest::keyClick(first, Qt::Key_Period, Qt::NoModifier);
    QVERIFY(control<QLineEdit>("E_IP2")->hasFocus());
    QCOMPARE(first->text(), QStringLiteral("10"));
    // The dot moves the focus and nothing more: the next box keeps its text.
    QCOMPARE(control<QLineEdit>("E_IP2")->text(), QStringLiteral("0"));

    // There is no box after the fourth, so here the dot is ordinary input and \"7\" becomes
    // \"7.\".
    last->setFocus();
    last->end(false);
    QTest::keyClick(last, Qt::Key_Period, Qt::NoModifier);
    QCOMPARE(last->text(), QStringLiteral("7."));
}

void TestBootTcp::pingVerdictDecidesNext_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("found") << Answered << "Device Found!" << Green;
    QTest::newRow("not found") << Silent << "Device Not Found!" << Red;
    QTest::newRow("error") << Failed << "Error!!! Check the Ip Address" << Red;
}

void TestBootTcp::pingVerdictDecidesNext()
{
    QFETCH(Reply, reply);
    QFETCH(QString, verdict);
    QFETCH(QColor, colour);
    testsupport::SteppingClock clock; // ten seconds of silence pass at once
    m_echo->script = {reply};
    open();
    typeAddress(QStringLiteral("10.0.0.7"));

    // Next before any ping is refused.
    click("Btn_Next");
    // The whole list is compared, so a second box would fail as well. The reset after it lets the
    // later check count only the second press of Next.
    QCOMPARE(m_services.messages.errors(), QStringList {QStringLiteral("Device not found in network")});
    m_services.reset();

    // Enter in an address box pings.
    control<QLineEdit>("E_IP4")->setFocus();
    QTest::keyClick(control<QLineEdit>("E_IP4"), Qt::Key_Return);
    QCOMPARE(m_echo->hosts.first(), QStringLiteral("10.0.0.7"));
    QCOMPARE(text("LPing"), verdict);
    QCOMPARE(control<QLabel>("LPing")->palette().color(QPalette::WindowText), colour);

    // One flag settles three expectations: whether an identity question went out, whether page 2
    // opens, and whether Next complains. In the \"not found\" row, 0 bytes mean no question, no
    // page 2 and one error.
    const bool found = reply.bytesReceived > 0;
    // Only a device that answered is asked who it is.
    QCOMPARE(m_discovery->queries.size(), found ? 1 : 0);
    click("Btn_Next");
    QCOMPARE(control<QPushButton>("Btn_Update")->isVisible(), found);
    QCOMPARE(m_services.messages.errors(),
        found ? QStringList() : QStringList {QStringLiteral("Device not found in network")});
}

void TestBootTcp::aFailedPingAfterAFoundOneRefusesNext()
{
    testsupport::SteppingClock clock;
    open();
    typeAddress(QStringLiteral("10.0.0.7"));
    click("Btn_Ping");
    QCOMPARE(text("LPing"), QStringLiteral("Device Found!"));
    // The echo client is already past its first reply, but with a script of one entry the index is
    // held at 0, so the next echo gets Silent.
    m_echo->script = {Silent};
    click("Btn_Ping");
    QCOMPARE(text("LPing"), QStringLiteral("Device Not Found!"));
    click("Btn_Next");
    QCOMPARE(m_services.messages.errors(), QStringList {QStringLiteral("Device not found in network")});
    QVERIFY(control<QLineEdit>("E_IP1")->isVisible());

    // A new opening needs a new ping too.
    m_echo->script = {Answered};
    click("Btn_Ping");
    // The ping just before was answered, yet reopening drops that verdict. The messages were not
    // reset in between, so the refusal here is the second of two.
    open();
    click("Btn_Next");
    QCOMPARE(m_services.messages.errors().size(), 2);
}

void TestBootTcp::nextStoresTheAddressAsTyped()
{
    open();
    // Set after the opening, so the boxes do not show it and the value found below must have been
    // written by Next.
    m_project->state.LastIpAddress = QStringLiteral("192.168.2.205");
    goToPage2(QStringLiteral(" 10.0.0.7"));
    QCOMPARE(m_project->state.LastIpAddress, QStringLiteral(" 10.0.0.7"));
    open();
    // The stored text keeps the typed blank; it is dropped only when the next opening splits the
    // address into the boxes.
    QCOMPARE(control<QLineEdit>("E_IP1")->text(), QStringLiteral("10"));
}

void TestBootTcp::optionsShapeTheCommandAndLastTheWholeRun()
{
    open();
    goToPage2();
    // Both read-back options start ticked, so one Space turns each off, and the command then
    // carries NO twice.
    QTest::keyClick(control<QCheckBox>("CB_Read_Firm"), Qt::Key_Space);
    QTest::keyClick(control<QCheckBox>("CB_Read_Conf"), Qt::Key_Space);
    const QString exe = m_project->exeDir.path();
    // A single arg() call fills both places, since it replaces each occurrence of the lowest
    // marker.
    const QString parameters = QStringLiteral("10.0.0.7 2007 FW NO PW NO \"%1/MASTER/sim40213.sim\" "
                                              "\"%1/PROJECTS/P1/bin/bank.bin\"")
                                   .arg(exe);
    auto *commandLine = control<QPlainTextEdit>("E_Command_Line");
    QCOMPARE(commandLine->toPlainText(), parameters);
    QVERIFY(commandLine->isReadOnly());
    QVERIFY(commandLine->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    // While the tool runs, the dialog says so and the cursor is busy.
    bool waitingShown = false;
    // The runner calls this from inside the click on Execute, after onStarted, which is the only
    // moment at which the busy state can be seen. The flag starts as false, so the test also fails
    // if this never runs.
    m_runner->during = [&] {
        waitingShown = control<QLabel>("L_Tool_Running")->isVisible() && QApplication::overrideCursor()
            && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 1);
    QCOMPARE(m_runner->calls[0].program, exe + QStringLiteral("/TCP_40213_Update.exe"));
    // The quotes belong to the displayed text alone. The runner gets each path as an argument of
    // its own, without them.
    QCOMPARE(m_runner->calls[0].arguments,
        (QStringList {"10.0.0.7", "2007", "FW", "NO", "PW", "NO", exe + "/MASTER/sim40213.sim",
            exe + "/PROJECTS/P1/bin/bank.bin"}));
    QVERIFY(!m_runner->calls[0].hidden);
    QVERIFY(waitingShown);
    QVERIFY(!control<QLabel>("L_Tool_Running")->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    // It stays on page 2.
    QVERIFY(control<QPushButton>("Btn_Update")->isVisible());

    // The options stay as the user left them at the next opening.
    open();
    goToPage2();
    QVERIFY(control<QCheckBox>("CB_Firmware")->isChecked());
    QVERIFY(!control<QCheckBox>("CB_Read_Firm")->isChecked());
    QVERIFY(control<QCheckBox>("CB_Conf")->isChecked());
    QVERIFY(!control<QCheckBox>("CB_Read_Conf")->isChecked());
}

void TestBootTcp::nothingWaitsBehindAToolThatCannotStart()
{
    open();
    // A refusing runner still calls during but not onStarted, so the test shows that the wait
    // display hangs on onStarted and not on the press of the button.
    goToPage2();
    // The runner reports the failure inside the call; the dialog shows no wait meanwhile.
    m_runner->refuse = true;
    // Starts as true, so the test fails if the lambda is never called.
    bool waitingShown = true;
    m_runner->during
        = [&] { waitingShown = control<QLabel>("L_Tool_Running")->isVisible() || QApplication::overrideCursor(); };
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 1);
    QVERIFY(!waitingShown);
}

void TestBootTcp::aMissingFirmwareImageIsShownAndTheToolStillStarts()
{
    open();
    goToPage2();
    auto *missing = control<QLabel>("L_Missing_Files");
    QVERIFY(missing->isVisible());
    // Whole in the tool tip; the line itself may be cut.
    QVERIFY(missing->toolTip().contains(m_project->exeDir.filePath(QStringLiteral("MASTER/sim40213.sim"))));
    // A missing firmware image is a warning only, unlike a missing configuration image, which
    // stops the start in aDeletedProjectFolderStopsTheStart().
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 1);

    m_project->exeDir.write(QStringLiteral("MASTER/sim40213.sim"), "firmware");
    // The label is checked after a fresh way to page 2, once the file exists. The pointer taken
    // earlier is still good because open() reuses the dialog.
    open();
    goToPage2();
    QVERIFY(!missing->isVisible());
}

void TestBootTcp::aDeletedProjectFolderStopsTheStart()
{
    open();
    goToPage2();
    // Moves one option away from its starting state, so that the later check can tell options that
    // were kept from options that were reset.
    QTest::keyClick(control<QCheckBox>("CB_Read_Firm"), Qt::Key_Space);
    // Takes bank.bin away after page 2 has opened, so the file has to be looked for again when
    // Execute is pressed.
    QDir(m_project->state.ProjectDir).removeRecursively();
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 0);
    QCOMPARE(m_services.messages.errors().size(), 1);
    QVERIFY(m_services.messages.errors().first().contains(QStringLiteral("PROJECTS/P1/bin/bank.bin")));
    // Nothing is lost: still page 2, the options as they were, the file named there too.
    QVERIFY(control<QPushButton>("Btn_Update")->isVisible());
    QVERIFY(!control<QCheckBox>("CB_Read_Firm")->isChecked());
    QVERIFY(control<QLabel>("L_Missing_Files")->toolTip().contains(QStringLiteral("bank.bin")));

    // Without writing the configuration the tool needs no image.
    QTest::keyClick(control<QCheckBox>("CB_Conf"), Qt::Key_Space);
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 1);
}

void TestBootTcp::findFillsTheBoxesButIsNoPing()
{
    open();
    typeAddress(QStringLiteral("10.0.0.7"));
    // Gives the dialog a verdict first, so that there is one to lose when the chooser changes the
    // address.
    click("Btn_Ping");
    QCOMPARE(text("LPing"), QStringLiteral("Device Found!"));

    click("Btn_Find");
    // The chooser is found as a child of the dialog right after the click, so opening it must not
    // block until it closes.
    auto *chooser = m_dialog->findChild<TFFindDevice *>();
    QVERIFY(chooser && chooser->isVisible());
    QCOMPARE(chooser->windowTitle(), QStringLiteral("EtherNet/IP devices on the local networks"));
    QCOMPARE(chooser->findChild<QLabel *>(QStringLiteral("L_Status"))->text(),
        QStringLiteral("Searching the local networks\u2026"));
    auto *use = chooser->findChild<QPushButton *>(QStringLiteral("Btn_OK"));
    QVERIFY(!use->isEnabled());
    // The local networks are asked on the EtherNet/IP port, for the adapters' two seconds.
    const boottcp::DiscoveryQuery &asked = m_discovery->queries.last();
    QVERIFY(asked.hosts.isEmpty());
    QCOMPARE(boottcp::effectivePort(asked), 44818);
    QCOMPARE(asked.waitMs, 2000);

    boottcp::DiscoveryResult result;
    result.devices = {device("10.0.0.9", "DMX Converter", 0x00A1B2C3), device("10.0.0.12", "PLC", 0x42)};
    m_discovery->answer(result);
    auto *list = chooser->findChild<QTreeWidget *>(QStringLiteral("LV_Devices"));
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("10.0.0.12"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("PLC"));
    // Serial numbers are shown as eight hexadecimal digits, with leading zeros kept.
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("00A1B2C3"));
    QCOMPARE(
        chooser->findChild<QLabel *>(QStringLiteral("L_Status"))->text(), QStringLiteral("Pick the device to update:"));
    QCOMPARE(chooser->focusWidget(), list);

    // Down and Enter pick the second.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!chooser->isVisible());
    const QStringList boxes {control<QLineEdit>("E_IP1")->text(), control<QLineEdit>("E_IP2")->text(),
        control<QLineEdit>("E_IP3")->text(), control<QLineEdit>("E_IP4")->text()};
    QCOMPARE(boxes, (QStringList {"10", "0", "0", "12"}));
    // The verdict was for the address before; Next needs a ping of this one.
    QCOMPARE(text("LPing"), QString());
    QCOMPARE(text("L_Identity"), QString());
    // With the verdict gone, Enter should ping again instead of trying Next.
    QVERIFY(control<QPushButton>("Btn_Ping")->isDefault());
    click("Btn_Next");
    QCOMPARE(m_services.messages.errors(), QStringList {QStringLiteral("Device not found in network")});
}

void TestBootTcp::editingAnOctetNeedsANewPing()
{
    open();
    typeAddress(QStringLiteral("10.0.0.7"));
    for (const char *name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"}) {
        click("Btn_Ping");
        QCOMPARE(text("LPing"), QStringLiteral("Device Found!"));
        QVERIFY(control<QPushButton>("Btn_Next")->isDefault());

        // One digit more, then taken back: the verdict was for the address pinged.
        auto *box = control<QLineEdit>(name);
        const QString before = box->text();
        box->setFocus();
        // Typing at the end turns \"10\" into \"101\" and back. The text ends up equal to what was
        // pinged, so comparing texts would miss the edit; the verdict has to go as soon as a key
        // changes the box.
        box->end(false);
        QTest::keyClick(box, Qt::Key_1);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), before);
        QCOMPARE(text("LPing"), QString());
        QCOMPARE(text("L_Identity"), QString());
        QVERIFY(control<QPushButton>("Btn_Ping")->isDefault());
        click("Btn_Next");
        QCOMPARE(m_services.messages.errors(), QStringList {QStringLiteral("Device not found in network")});
        QVERIFY(!control<QPushButton>("Btn_Update")->isVisible());
        // Each round expects exactly one error, so the list is emptied before the next box.
        m_services.reset();
    }

    // An edit while the echoes are out: the answer no longer speaks for the boxes.
    bool typed = false;
    // onSend runs inside sendEcho(), before the reply is queued, so the edit falls between
    // question and answer. exchange() lets only the first echo type the 8; a ping that sends more
    // would otherwise add one each time.
    m_echo->onSend = [&](const Reply &) {
        if (!std::exchange(typed, true))
            QTest::keyClick(control<QLineEdit>("E_IP4"), Qt::Key_8);
    };
    click("Btn_Ping");
    QCOMPARE(control<QLineEdit>("E_IP4")->text(), QStringLiteral("78"));
    QCOMPARE(text("LPing"), QString());
    click("Btn_Next");
    QCOMPARE(m_services.messages.errors().size(), 1);
}

void TestBootTcp::chooserSaysWhyNothingIsListed_data()
{
    QTest::addColumn<boottcp::DiscoveryResult>("result");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("notes");
    boottcp::DiscoveryResult none;
    // The expected notes are the result's own notes followed by a line made from askedWhere. The
    // failed row below has no askedWhere, so its notes hold the error alone.
    none.askedWhere = {QStringLiteral("10.0.0.255 (eth0)")};
    none.notes = {QStringLiteral("The system refused the broadcast to 10.1.0.255 (eth1): Permission denied.")};
    QTest::newRow("nobody answered") << none << "No EtherNet/IP device answered."
                                     << "The system refused the broadcast to 10.1.0.255 (eth1): Permission denied.\n"
                                        "Asked: 10.0.0.255 (eth0).";
    boottcp::DiscoveryResult failed;
    failed.error = QStringLiteral("No network interface with an IPv4 broadcast address is up.");
    QTest::newRow("no interface up") << failed << "The search could not be made."
                                     << "No network interface with an IPv4 broadcast address is up.";
}

void TestBootTcp::chooserSaysWhyNothingIsListed()
{
    QFETCH(boottcp::DiscoveryResult, result);
    QFETCH(QString, status);
    QFETCH(QString, notes);
    open();
    typeAddress(QStringLiteral("10.0.0.7"));
    click("Btn_Find");
    auto *chooser = m_dialog->findChild<TFFindDevice *>();
    QVERIFY(chooser && chooser->isVisible());
    m_discovery->answer(result);
    QCOMPARE(chooser->findChild<QLabel *>(QStringLiteral("L_Status"))->text(), status);
    QCOMPARE(chooser->findChild<QLabel *>(QStringLiteral("L_Notes"))->text(), notes);
    QVERIFY(!chooser->findChild<QPushButton *>(QStringLiteral("Btn_OK"))->isEnabled());

    // Search again asks afresh; Esc leaves the boxes as they were.
    auto *again = chooser->findChild<QPushButton *>(QStringLiteral("Btn_Search_Again"));
    // With nothing to pick, the focus goes to Search again and not to the empty list.
    QCOMPARE(chooser->focusWidget(), again);
    QTest::mouseClick(again, Qt::LeftButton);
    // No ping is made in this test, so the count covers the chooser's searches alone.
    QCOMPARE(m_discovery->queries.size(), 2);
    QTest::keyClick(chooser, Qt::Key_Escape);
    QVERIFY(!chooser->isVisible());
    // A search still under way when the chooser closed reports to nobody.
    boottcp::DiscoveryResult late;
    late.devices = {device("10.0.0.9", "DMX Converter", 1)};
    // Answers the second search, which was still open when Esc closed the chooser. The chooser
    // object must outlive its closing, as its list is read once more below.
    m_discovery->answer(late);
    QCOMPARE(control<QLineEdit>("E_IP4")->text(), QStringLiteral("7"));
    QCOMPARE(chooser->findChild<QTreeWidget *>(QStringLiteral("LV_Devices"))->topLevelItemCount(), 0);
}

void TestBootTcp::identityUnderTheVerdict_data()
{
    QTest::addColumn<boottcp::DiscoveryResult>("result");
    QTest::addColumn<QString>("identity");
    boottcp::DiscoveryResult converter;
    converter.devices = {device("10.0.0.7", "DMX Converter", 0x00A1B2C3)};
    QTest::newRow("a converter") << converter << "DMX Converter\nSerial number: 00A1B2C3";
    // A default result has neither devices nor an error: the device was asked and stayed silent.
    QTest::newRow("no answer") << boottcp::DiscoveryResult() << "no EtherNet/IP answer";
    boottcp::DiscoveryResult elsewhere;
    elsewhere.devices = {device("10.0.0.8", "Another", 1)};
    QTest::newRow("another address answered") << elsewhere << "no EtherNet/IP answer";
    boottcp::DiscoveryResult failed;
    failed.error = QStringLiteral("Cannot open a UDP socket: Too many open files.");
    // The label reads the same as for silence; the reason is looked for in the tool tip instead.
    QTest::newRow("cannot ask") << failed << "no EtherNet/IP answer";
}

void TestBootTcp::identityUnderTheVerdict()
{
    QFETCH(boottcp::DiscoveryResult, result);
    QFETCH(QString, identity);
    open();
    typeAddress(QStringLiteral("10.0.0.7"));
    click("Btn_Ping");
    QCOMPARE(m_discovery->queries.size(), 1);
    // The address is a number with the first octet highest: 10 is 0x0A, then 0, 0 and 7. The
    // question goes to the pinged device alone.
    QCOMPARE(m_discovery->queries[0].hosts, QList<platform::Ipv4Address> {0x0A000007});
    QCOMPARE(text("L_Identity"), QStringLiteral("Asking for its EtherNet/IP identity\u2026"));
    m_discovery->answer(result);
    QCOMPARE(text("L_Identity"), identity);
    if (!result.error.isEmpty())
        QVERIFY(control<QLabel>("L_Identity")->toolTip().contains(result.error));

    // Information only: Next goes on either way.
    click("Btn_Next");
    QVERIFY(control<QPushButton>("Btn_Update")->isVisible());
    QVERIFY(m_services.messages.errors().isEmpty());

    // An answer that comes after a new opening is dropped.
    open();
    // The address is not typed again: Next stored it, and the opening has filled the boxes from
    // it. This ping asks a second question, which is still open when the dialog is reopened.
    click("Btn_Ping");
    open();
    m_discovery->answer(result);
    QCOMPARE(text("L_Identity"), QString());
}

void TestBootTcp::chooserHintShowsNamesWithPlaceHoldersAsSent_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("%1 and %2") << "%1 dimmer %2";
    // If the tool tip were filled by one arg() call after another, a marker inside the name would
    // swallow a later field. These names hold such markers, and 99 is the highest number that
    // arg() recognises.
    QTest::newRow("every field's number") << "%2%3%4%5%6%7";
    QTest::newRow("%9 and %99") << "100%9 %99";
}

void TestBootTcp::chooserHintShowsNamesWithPlaceHoldersAsSent()
{
    QFETCH(QString, name);
    open();
    click("Btn_Find");
    boottcp::DiscoveryResult result;
    result.devices = {device("10.0.0.9", "", 0x00A1B2C3)};
    // Set directly rather than through device(), which takes a plain C string. The zeros in the
    // expected tool tip are the identity fields left at their defaults.
    result.devices[0].identity.productName = name;
    m_discovery->answer(result);
    auto *list = m_dialog->findChild<TFFindDevice *>()->findChild<QTreeWidget *>(QStringLiteral("LV_Devices"));
    QCOMPARE(list->topLevelItem(0)->toolTip(0),
        name
            + QStringLiteral("\nvendor 1234, device type 0, product code 0, revision 0.0, serial number 00A1B2C3, "
                             "state 0"));
}

void TestBootTcp::aToolThatOutlivesTheWaitKeepsExecuteDisabled()
{
    // The real runner and a tool that runs on; the clock passes the 150 s in three readings.
    m_runner.reset();
    app::ProgramStarter starter;
    platform::installProgramRunner(&starter);
    // exec replaces the shell with sleep, so the process number that the dialog shows is that of
    // the sleeping process itself, and killing it leaves no child behind.
    const QString tool = m_project->exeDir.write(QStringLiteral("TCP_40213_Update.exe"), "#!/bin/sh\nexec sleep 60\n");
    // write() creates a plain file, which could not be started without the execute permission.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    open();
    goToPage2();
    // Held in an optional so that the clock can be uninstalled in the middle of the test. It is
    // built in place because its own address is what gets registered, and only after the ping,
    // which therefore does not use it.
    std::optional<testsupport::SteppingClock> clock(std::in_place);
    // Three steps of 50000 ms make the 150 s. The clock starts 4096 ms before the 32-bit wrap, so
    // the first step already crosses it.
    clock->stepPerReading = 50000;
    click("Btn_Update");
    clock.reset();

    // The dialog says that the tool still runs, and which one; Execute stays disabled.
    auto *execute = control<QPushButton>("Btn_Update");
    QVERIFY(!execute->isEnabled());
    QVERIFY(control<QLabel>("L_Tool_Running")->isVisible());
    const QRegularExpressionMatch pid
        = QRegularExpression(QStringLiteral("^The update tool \\(process (\\d+)\\) is still running"))
              .match(text("L_Tool_Running"));
    QVERIFY2(pid.hasMatch(), qPrintable(text("L_Tool_Running")));
    // Signal 0 delivers nothing; a return of 0 only shows that a process with this number exists.
    QCOMPARE(::kill(pid.captured(1).toInt(), 0), 0);
    // Even after a new opening.
    open();
    goToPage2();
    QVERIFY(!execute->isEnabled());
    QVERIFY(control<QLabel>("L_Tool_Running")->isVisible());

    // Once it has ended, Execute is back and the line goes.
    ::kill(pid.captured(1).toInt(), SIGKILL);
    // The dialog learns of the end some time after the signal, so the check is repeated while
    // events are processed, until it holds or the time limit is reached.
    QTRY_VERIFY(execute->isEnabled());
    QVERIFY(!control<QLabel>("L_Tool_Running")->isVisible());
    // This covers boxes of all kinds since init(): a tool that outlasts the wait is reported on
    // the page, not in a message box.
    QVERIFY(m_services.messages.boxes().isEmpty());
    // The starter is a local object, so it is uninstalled before it goes out of scope; cleanup()
    // destroys the dialog only after that.
    platform::installProgramRunner(nullptr);
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBootTcp)
#include "tst_boot_tcp.moc"
