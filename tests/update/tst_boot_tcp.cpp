#include "app/Startup.h"
#include "app/UComon.h"
#include "support/ProjectFixture.h"
#include "support/TestSupport.h"
#include "update/UBootTCP.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using Reply = platform::EchoClient::Reply;

Q_DECLARE_METATYPE(Reply)

// The Update Device dialog with a scripted echo client and a recording runner: nothing
// leaves the machine and nothing is started.
class TestBootTcp : public QObject
{
    Q_OBJECT
private slots:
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

private:
    TFBootTCP &open();
    // Pings with the script and presses Next.
    void goToPage2(const QString &address = QStringLiteral("10.0.0.7"));
    template<class T> T *control(const char *name) const
    {
        T *found = m_dialog->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void click(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    QString text(const char *label) const { return control<QLabel>(label)->text(); }
    void typeAddress(const QString &address);

    testsupport::RecordedServices m_services;
    std::unique_ptr<imagetest::ProjectFixture> m_project;
    std::unique_ptr<testsupport::ScriptedEchoClient> m_echo;
    std::unique_ptr<testsupport::RecordingRunner> m_runner;
    std::unique_ptr<TFBootTCP> m_dialog;
};

namespace {
const Reply Answered{17, QString()};
const Reply Silent{0, QString()};
const Reply Failed{0, QStringLiteral("\"x\" does not resolve")};
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
} // namespace

void TestBootTcp::init()
{
    m_services.reset();
    m_project = std::make_unique<imagetest::ProjectFixture>();
    app::setProductTexts(m_project->state);
    m_project->exeDir.write(QStringLiteral("PROJECTS/P1/bin/bank.bin"), QByteArray(2560, '\0'));
    m_echo = std::make_unique<testsupport::ScriptedEchoClient>();
    m_echo->script = {Answered};
    m_runner = std::make_unique<testsupport::RecordingRunner>();
    m_dialog = std::make_unique<TFBootTCP>(m_project->state);
}

void TestBootTcp::cleanup()
{
    m_dialog.reset();
    m_runner.reset();
    m_echo.reset();
    m_project.reset();
}

TFBootTCP &TestBootTcp::open()
{
    m_dialog->hide();
    m_dialog->show();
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
    QCOMPARE(d.size(), QSize(350, 233));
    QCOMPARE(d.windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    QCOMPARE(text("L_SW_Code"), QStringLiteral("PX40213"));
    QCOMPARE(text("L_SW_Desc"), QStringLiteral("Update Firmware from Etherner (UDP)"));
    QCOMPARE(text("L_IP_Address"), QStringLiteral("Insert the IP Address of  DV40213"));
    QCOMPARE(text("L_Ping"), QStringLiteral("Check the Connection the device"));
    QCOMPARE(control<QPushButton>("Btn_Ping")->text(), QStringLiteral("Ping"));
    QCOMPARE(control<QPushButton>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(control<QPushButton>("Btn_Next")->text(), QStringLiteral("Next"));
    QCOMPARE(control<QLineEdit>("E_IP3")->accessibleName(), QStringLiteral("Insert the IP Address of DV40213 3"));

    const std::pair<const char *, QPoint> page1[] = {
        {"L_IP_Address", {16, 75}}, {"E_IP1", {35, 97}},  {"E_IP2", {91, 97}},  {"E_IP3", {147, 97}},
        {"E_IP4", {203, 97}},       {"Label2", {83, 105}}, {"Label3", {139, 105}}, {"Label4", {195, 105}},
        {"L_Ping", {16, 136}},      {"Btn_Ping", {35, 155}}, {"LPing", {151, 163}}};
    for (const auto &[name, pos] : page1) {
        const QWidget *w = control<QWidget>(name);
        QVERIFY2(w->isVisible() && w->pos() == pos, name);
    }
    QCOMPARE(control<QLineEdit>("E_IP1")->width(), 41);
    const QWidget *bar = control<QWidget>("P_Buttons");
    QCOMPARE(bar->geometry(), QRect(0, 193, 350, 40));
    QCOMPARE(control<QPushButton>("Btn_Cancel")->geometry(), QRect(16, 6, 110, 28));
    QCOMPARE(control<QPushButton>("Btn_Next")->geometry(), QRect(134, 6, 110, 28));
    for (const char *hidden : {"L_Options", "CB_Firmware", "CB_Read_Conf", "Btn_Update", "E_Command_Line"})
        QVERIFY2(!control<QWidget>(hidden)->isVisible(), hidden);

    goToPage2();
    const std::pair<const char *, QPoint> page2[] = {{"L_Options", {16, 75}},    {"CB_Firmware", {36, 96}},
                                                     {"CB_Read_Firm", {56, 119}}, {"CB_Conf", {36, 142}},
                                                     {"CB_Read_Conf", {56, 165}}};
    for (const auto &[name, pos] : page2) {
        const QWidget *w = control<QWidget>(name);
        QVERIFY2(w->isVisible() && w->pos() == pos, name);
    }
    QCOMPARE(text("L_Options"), QStringLiteral("Update Device Options"));
    QCOMPARE(control<QCheckBox>("CB_Read_Firm")->text(), QStringLiteral("Read Firmware when finish"));
    QCOMPARE(control<QPushButton>("Btn_Update")->text(), QStringLiteral("Execute update firmware"));
    QCOMPARE(control<QPushButton>("Btn_Update")->geometry(), QRect(16, 6, 228, 28));
    for (const char *hidden : {"L_IP_Address", "E_IP1", "Label4", "Btn_Ping", "LPing", "Btn_Cancel", "Btn_Next"})
        QVERIFY2(!control<QWidget>(hidden)->isVisible(), hidden);
    // The band with the command line sits below the options; the bar moves down with it.
    QVERIFY(control<QWidget>("E_Command_Line")->y() > control<QWidget>("CB_Read_Conf")->geometry().bottom());
    QCOMPARE(bar->geometry().bottom() + 1, d.height());
}

void TestBootTcp::opensOnPage1WithTheLastAddress_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("boxes");
    const QStringList untouched{"0", "0", "0", "0"};
    QTest::newRow("plain") << "192.168.2.205" << QStringList{"192", "168", "2", "205"};
    QTest::newRow("blanks around the parts") << " 10 . 0 .0. 7 " << QStringList{"10", "0", "0", "7"};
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
    m_project->state.LastIpAddress = last;
    open();
    const QStringList shown{control<QLineEdit>("E_IP1")->text(), control<QLineEdit>("E_IP2")->text(),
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
    first->end(false);
    QTest::keyClick(first, Qt::Key_Period, Qt::NoModifier);
    QVERIFY(control<QLineEdit>("E_IP2")->hasFocus());
    QCOMPARE(first->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>("E_IP2")->text(), QStringLiteral("0"));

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
    QCOMPARE(m_services.messages.errors(), QStringList{QStringLiteral("Device not found in network")});
    m_services.reset();

    // Enter in an address box pings.
    control<QLineEdit>("E_IP4")->setFocus();
    QTest::keyClick(control<QLineEdit>("E_IP4"), Qt::Key_Return);
    QCOMPARE(m_echo->hosts.first(), QStringLiteral("10.0.0.7"));
    QCOMPARE(text("LPing"), verdict);
    QCOMPARE(control<QLabel>("LPing")->palette().color(QPalette::WindowText), colour);

    click("Btn_Next");
    const bool found = reply.bytesReceived > 0;
    QCOMPARE(control<QPushButton>("Btn_Update")->isVisible(), found);
    QCOMPARE(m_services.messages.errors(),
             found ? QStringList() : QStringList{QStringLiteral("Device not found in network")});
}

void TestBootTcp::aFailedPingAfterAFoundOneRefusesNext()
{
    testsupport::SteppingClock clock;
    open();
    typeAddress(QStringLiteral("10.0.0.7"));
    click("Btn_Ping");
    QCOMPARE(text("LPing"), QStringLiteral("Device Found!"));
    m_echo->script = {Silent};
    click("Btn_Ping");
    QCOMPARE(text("LPing"), QStringLiteral("Device Not Found!"));
    click("Btn_Next");
    QCOMPARE(m_services.messages.errors(), QStringList{QStringLiteral("Device not found in network")});
    QVERIFY(control<QLineEdit>("E_IP1")->isVisible());

    // A new opening needs a new ping too.
    m_echo->script = {Answered};
    click("Btn_Ping");
    open();
    click("Btn_Next");
    QCOMPARE(m_services.messages.errors().size(), 2);
}

void TestBootTcp::nextStoresTheAddressAsTyped()
{
    open();
    m_project->state.LastIpAddress = QStringLiteral("192.168.2.205");
    goToPage2(QStringLiteral(" 10.0.0.7"));
    QCOMPARE(m_project->state.LastIpAddress, QStringLiteral(" 10.0.0.7"));
    open();
    QCOMPARE(control<QLineEdit>("E_IP1")->text(), QStringLiteral("10"));
}

void TestBootTcp::optionsShapeTheCommandAndLastTheWholeRun()
{
    open();
    goToPage2();
    QTest::keyClick(control<QCheckBox>("CB_Read_Firm"), Qt::Key_Space);
    QTest::keyClick(control<QCheckBox>("CB_Read_Conf"), Qt::Key_Space);
    const QString exe = m_project->exeDir.path();
    const QString parameters = QStringLiteral("10.0.0.7 2007 FW NO PW NO \"%1/MASTER/sim40213.sim\" "
                                              "\"%1/PROJECTS/P1/bin/bank.bin\"")
                                   .arg(exe);
    auto *commandLine = control<QPlainTextEdit>("E_Command_Line");
    QCOMPARE(commandLine->toPlainText(), parameters);
    QVERIFY(commandLine->isReadOnly());
    QVERIFY(commandLine->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    // While the tool runs, the dialog says so and the cursor is busy.
    bool waitingShown = false;
    m_runner->during = [&] {
        waitingShown = control<QLabel>("L_Tool_Running")->isVisible() && QApplication::overrideCursor()
                       && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 1);
    QCOMPARE(m_runner->calls[0].program, exe + QStringLiteral("/TCP_40213_Update.exe"));
    QCOMPARE(m_runner->calls[0].arguments,
             (QStringList{"10.0.0.7", "2007", "FW", "NO", "PW", "NO", exe + "/MASTER/sim40213.sim",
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
    goToPage2();
    // The runner reports the failure inside the call; the dialog shows no wait meanwhile.
    m_runner->refuse = true;
    bool waitingShown = true;
    m_runner->during = [&] {
        waitingShown = control<QLabel>("L_Tool_Running")->isVisible() || QApplication::overrideCursor();
    };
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
    QVERIFY(missing->text().contains(m_project->exeDir.filePath(QStringLiteral("MASTER/sim40213.sim"))));
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 1);

    m_project->exeDir.write(QStringLiteral("MASTER/sim40213.sim"), "firmware");
    open();
    goToPage2();
    QVERIFY(!missing->isVisible());
}

void TestBootTcp::aDeletedProjectFolderStopsTheStart()
{
    open();
    goToPage2();
    QTest::keyClick(control<QCheckBox>("CB_Read_Firm"), Qt::Key_Space);
    QDir(m_project->state.ProjectDir).removeRecursively();
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 0);
    QCOMPARE(m_services.messages.errors().size(), 1);
    QVERIFY(m_services.messages.errors().first().contains(QStringLiteral("PROJECTS/P1/bin/bank.bin")));
    // Nothing is lost: still page 2, the options as they were, the file named there too.
    QVERIFY(control<QPushButton>("Btn_Update")->isVisible());
    QVERIFY(!control<QCheckBox>("CB_Read_Firm")->isChecked());
    QVERIFY(text("L_Missing_Files").contains(QStringLiteral("bank.bin")));

    // Without writing the configuration the tool needs no image.
    QTest::keyClick(control<QCheckBox>("CB_Conf"), Qt::Key_Space);
    click("Btn_Update");
    QCOMPARE(m_runner->calls.size(), 1);
}

QTEST_MAIN(TestBootTcp)
#include "tst_boot_tcp.moc"
