/*
 * Drives the program's main window as a user would, by mouse, keyboard and dialogs, and checks
 * what it shows, reports and leaves on disk. A test writes the settings, projects or language
 * files it needs into a new temporary folder, then calls start(), which builds the state on the
 * folder and the window on the state. Messages and opened addresses are collected in m_services
 * for comparison. A modal dialog blocks the click that opens it, so its handler is armed
 * beforehand. Calling start() again stands for a restart, with only the folder carried over.
 */
#include "app/Product.h"
#include "app/Settings.h"
#include "app/UComon.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/ui/Printing.h"
#include "shell/UVeltranoreFirmWare.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"
#include "support/SettingsFile.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

const QString ProjectNotValid = QStringLiteral("Error! Project not Valid");

// Every settings file of these tests holds this last device address.
const QString StoredAddress = QStringLiteral("10.0.0.9");

// Fixes the address, so a test names only what it varies; project may be empty for a start without
// one.
QByteArray settingsFile(const QString &project, const QString &language = QStringLiteral("English"),
    bool internet = false, bool update = false)
{
    return testsupport::settingsFile(project, StoredAddress, language, internet, update);
}

} // namespace

// Qt Test runs the slots in the order declared here, with init and cleanup around each and around
// each data row. Slots ending in _data supply the rows for the slot of the same name without that
// ending.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUpOnAnEmptyFolder();
    void projectStepsAreRefusedWithoutAProject_data();
    void projectStepsAreRefusedWithoutAProject();
    void projectsCreatedAndOpenedSurviveARestart();
    void openWithAnEmptyListLeavesNoProject();
    void projectStepsOpenTheirDialogs_data();
    void projectStepsOpenTheirDialogs();
    void updateDeviceWritesTheImageThenOpensTheDialog();
    void addressFoundInUpdateDeviceIsSavedOnClose();
    void updateDeviceStopsOnAMalformedDocument();
    void storedProjectIsRestoredWhileItsFolderExists();
    void storedNameOutsideProjectsActivatesNothing();
    void closingSavesTheSettings_data();
    void closingSavesTheSettings();
    void failedSaveOnCloseIsReportedAndTheWindowStillCloses();
    void settingsStayInsideTheUsersDataFolder();
    void unusableDataFolderIsReportedOnceByItsReason();
    void aLaterStartBringsTheWindowBack();
    void layout();
    void shortMakerAddressKeepsItsPlace();
    void keyboardFollowsTheLayout();
    void languageAtStartUp();
    void longTextsAreElidedInTheirPlaces();
    void changeLanguageReappliesTexts();
    void dialogsAreMadeAtFirstUseWithTheCurrentTexts();
    void updateTimerRule_data();
    void updateTimerRule();
    void makerAddressOpensTheHomePage();
    void printNeedsAProject();
    void printToFileFromThePrintDialog();
    void aMissingPrintModuleIsReported();

private:
    // Starts the configurator on the temporary executable folder, as the program does.
    // prepare runs on the fresh state before the window is made.
    TFVeltranoreFirmWare &start(const std::function<void(UComon &)> &prepare = {});
    // Looks in the present m_window, so it keeps working after start() has replaced the window,
    // while a reference from an earlier start() does not.
    template<class T> T *control(const char *name) const { return testsupport::control<T>(m_window.get(), name); }
    QString labelText(const char *name) const { return control<QLabel>(name)->text(); }
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("Veltrano.xml")); }

    testsupport::RecordedServices m_services;
    std::unique_ptr<testsupport::TempExeDir> m_dir;
    std::unique_ptr<UComon> m_state;
    std::unique_ptr<TFVeltranoreFirmWare> m_window;
};

// Gives each test empty recordings and a new folder. No window is made here, because a test may
// have to write files before the start.
void TestMainWindow::init()
{
    m_services.reset();
    m_dir = std::make_unique<testsupport::TempExeDir>();
}

void TestMainWindow::cleanup()
{
    // The window was built on *m_state and the state on the folder, so they go in this order;
    // deleting the folder first would leave both with paths that no longer exist.
    m_window.reset();
    m_state.reset();
    m_dir.reset();
}

// Calling this twice in one test acts as a restart: what was not saved to the folder is lost with
// the old state.
TFVeltranoreFirmWare &TestMainWindow::start(const std::function<void(UComon &)> &prepare)
{
    // The old window must be gone before its state is replaced on the next line.
    m_window.reset();
    m_state = std::make_unique<UComon>(m_dir->path());
    if (prepare)
        prepare(*m_state);
    // The window takes its texts and layout from the state as it is made, so changes by prepare
    // have to come before this.
    m_window = std::make_unique<TFVeltranoreFirmWare>(*m_state);
    m_window->show();
    // QVERIFY cannot be used here: it leaves with a plain return, which a function returning a
    // reference does not allow. qFatal ends the whole run instead.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qFatal("the main window was never shown");
    // Valid until the next start() or cleanup().
    return *m_window;
}

void TestMainWindow::startUpOnAnEmptyFolder()
{
    TFVeltranoreFirmWare &w = start();
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY2(QFileInfo(m_dir->filePath(QString::fromLatin1(folder))).isDir(), folder);

    QVERIFY(!m_state->projectActive());
    // With no settings file to read, the defaults stand, down to a device address that is not
    // empty.
    QCOMPARE(m_state->ProjectName, QString());
    QCOMPARE(m_state->LastIpAddress, QStringLiteral("192.168.2.205"));
    QCOMPARE(m_state->LanguageName, QStringLiteral("English"));
    QVERIFY(!m_state->EnableInternet && !m_state->EnableUpdateCheck);
    QVERIFY(!m_state->EnterJumpsToNextField && !m_state->DoubleClickAutoSize);

    QCOMPARE(w.windowTitle(), QStringLiteral("NordvaneCo - Veltrano PX40213 - EtherNet/IP / DMX "));
    QCOMPARE(labelText("L_SW_Code"), QStringLiteral("PX40213"));
    QCOMPARE(labelText("L_SW_Desc"), QStringLiteral("EtherNet/IP / DMX - Converter"));
    QCOMPARE(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    QCOMPARE(labelText("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    QCOMPARE(labelText("L_Begin"), QStringLiteral("Begin"));
    QCOMPARE(labelText("L_Step_3"), QStringLiteral("Step 3"));
    QCOMPARE(control<QPushButton>("Btn_Prm_Gen")->text(), QStringLiteral("Set Communication"));
    QCOMPARE(control<QPushButton>("Btn_Prm_Gen")->toolTip(), QStringLiteral("Set the main parameters of Protocols"));

    QTest::mouseClick(control<QPushButton>("Btn_Prm_Gen"), Qt::LeftButton);
    QCOMPARE(m_services.messages.errors(), QStringList {ProjectNotValid});

    // Nothing is written before the window closes.
    QVERIFY(!QFileInfo::exists(settingsPath()));
    QTest::mouseClick(control<QPushButton>("Btn_Close"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // Closing writes a file even when nothing was changed, and reading it back gives the defaults.
    QVERIFY(settings::read(settingsPath()) == settings::Values {});
    // Read as text, because a round trip through settings::read would not show that false is
    // stored as 0.
    QVERIFY(testsupport::readFile(settingsPath()).contains("<Double_Click_Auto_Size>0</Double_Click_Auto_Size>"));
}

// The first four buttons work without a project and open a dialog; the last three need one, so
// their rows expect a message and no dialog.
void TestMainWindow::projectStepsAreRefusedWithoutAProject_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("opens"); // the dialog the button shows, if any
    QTest::newRow("New") << "Btn_New" << false << "TFNew_Project";
    QTest::newRow("Open") << "Btn_Open" << false << "TFOpenConf";
    QTest::newRow("Info") << "Btn_Info" << false << "TFAbout";
    QTest::newRow("Options") << "Btn_Opz" << false << "TFSoftOptions";
    QTest::newRow("Set Communication") << "Btn_Prm_Gen" << true << "";
    QTest::newRow("DMX Default Value") << "Btn_DMX_Default" << true << "";
    QTest::newRow("Update Device") << "Btn_CreateBin" << true << "";
}

void TestMainWindow::projectStepsAreRefusedWithoutAProject()
{
    QFETCH(QString, button);
    QFETCH(bool, refused);
    QFETCH(QString, opens);
    TFVeltranoreFirmWare &w = start();
    auto *b = w.findChild<QPushButton *>(button);
    QVERIFY(b);
    QString opened;
    // Armed for the refused rows too. If a dialog came up there by mistake it would be rejected
    // and its name would show in opened, rather than hold up the click for good.
    testsupport::OnNextModal modal([&](QDialog *d) {
        opened = d->objectName();
        d->reject();
    });
    QTest::mouseClick(b, Qt::LeftButton);
    // Read after the click, which returns only once the dialog has closed.
    QCOMPARE(opened, opens);
    QVERIFY(!m_state->projectActive());
    QCOMPARE(m_services.messages.errors(), refused ? QStringList {ProjectNotValid} : QStringList {});
    // Counts boxes of each kind, so a message of another kind beside the expected one is caught as
    // well.
    QCOMPARE(m_services.messages.boxes().size(), refused ? 1 : 0);
    QVERIFY(w.isVisible());
}

void TestMainWindow::projectsCreatedAndOpenedSurviveARestart()
{
    TFVeltranoreFirmWare &w = start();
    // Finds the button through control(), not through w, so it can be used again after the restart
    // below.
    auto createProject = [&](const QString &name) {
        testsupport::OnNextModal modal([name](QDialog *d) {
            auto *box = d->findChild<QLineEdit *>(QStringLiteral("E_New_Proj"));
            box->setText(name);
            // Return in the name box confirms the dialog, which makes the folder and activates the
            // project.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(control<QPushButton>("Btn_New"), Qt::LeftButton);
    };
    createProject(QStringLiteral("Hall A"));
    QCOMPARE(labelText("L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(labelText("L_Name_Conf_L2"), QStringLiteral("Hall A"));
    createProject(QStringLiteral("Hall B"));
    QCOMPARE(labelText("L_Name_Conf_L2"), QStringLiteral("Hall B"));
    QCOMPARE(m_state->ParGenFile, m_dir->filePath(QStringLiteral("PROJECTS/Hall B/ParGen.xml")));

    // Open preselects the active project; the user picks the first one instead.
    QString preselected;
    testsupport::OnNextModal modal([&](QDialog *d) {
        auto *list = d->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        preselected = list->currentItem()->text();
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list. Item 0 is Hall A here.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::keyClick(d, Qt::Key_Return);
    });
    QTest::mouseClick(control<QPushButton>("Btn_Open"), Qt::LeftButton);
    QCOMPARE(preselected, QStringLiteral("Hall B"));
    QCOMPARE(labelText("L_Name_Conf_L2"), QStringLiteral("Hall A"));
    QCOMPARE(m_state->ProjectDir, m_dir->filePath(QStringLiteral("PROJECTS/Hall A")));
    QCOMPARE(m_state->DmxDefaultsFile, m_dir->filePath(QStringLiteral("PROJECTS/Hall A/DMX_Default_Values.xml")));
    // Nothing reaches the settings file before the window closes.
    QVERIFY(!QFileInfo::exists(settingsPath()));

    // This close is what saves; w must not be used past the next start(), which destroys its
    // window.
    w.close();
    QCOMPARE(settings::read(settingsPath()).ProjectName, QStringLiteral("Hall A"));

    // The next start, from the same folder, restores it.
    start();
    QVERIFY(m_state->projectActive());
    QCOMPARE(m_state->ProjectDir, m_dir->filePath(QStringLiteral("PROJECTS/Hall A")));
    QCOMPARE(labelText("L_Name_Conf_L2"), QStringLiteral("Hall A"));

    // A new project made in this run is not in the file until the window closes.
    createProject(QStringLiteral("Hall C"));
    // Still the name from the first run: Hall C is active in memory only.
    QCOMPARE(settings::read(settingsPath()).ProjectName, QStringLiteral("Hall A"));
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestMainWindow::openWithAnEmptyListLeavesNoProject()
{
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QStringLiteral("Gone")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/Gone")));
    start();
    QVERIFY(m_state->projectActive());
    QDir(m_dir->filePath(QStringLiteral("PROJECTS/Gone"))).removeRecursively();

    // Confirms the dialog with nothing in the list, which drops the active project and clears its
    // name.
    testsupport::OnNextModal modal([](QDialog *d) { d->accept(); });
    QTest::mouseClick(control<QPushButton>("Btn_Open"), Qt::LeftButton);
    QVERIFY(!m_state->projectActive());
    // Unlike a start with a missing folder, where the name is kept for the next save.
    QCOMPARE(m_state->ProjectName, QString());
    QCOMPARE(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    QTest::mouseClick(control<QPushButton>("Btn_Prm_Gen"), Qt::LeftButton);
    QCOMPARE(m_services.messages.errors(), QStringList {ProjectNotValid});
}

void TestMainWindow::projectStepsOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opens");
    QTest::newRow("Set Communication") << "Btn_Prm_Gen"
                                       << "TFParGen";
    QTest::newRow("DMX Default Value") << "Btn_DMX_Default"
                                       << "TFDMXDefVal";
}

void TestMainWindow::projectStepsOpenTheirDialogs()
{
    QFETCH(QString, button);
    QFETCH(QString, opens);
    QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/P/bin")));
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QStringLiteral("P")));
    start();
    QString opened;
    testsupport::OnNextModal modal([&](QDialog *d) {
        opened = d->objectName();
        d->reject();
    });
    QTest::mouseClick(control<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(opened, opens);
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestMainWindow::updateDeviceWritesTheImageThenOpensTheDialog()
{
    QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/P/bin")));
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QStringLiteral("P")));
    start();
    QByteArray imageWhenOpened;
    {
        testsupport::OnNextModal modal([&](QDialog *d) {
            // Read while the dialog is opening, so the image must already be complete on disk;
            // reading it after the click would not prove the order.
            imageWhenOpened = testsupport::readFile(m_dir->filePath(QStringLiteral("PROJECTS/P/bin/bank.bin")));
            QCOMPARE(d->objectName(), QStringLiteral("TFBootTCP"));
            d->reject();
        });
        QTest::mouseClick(control<QPushButton>("Btn_CreateBin"), Qt::LeftButton);
        QVERIFY(modal.happened());
    }
    QCOMPARE(imageWhenOpened.size(), 2560);
    // The length is given because the bytes contain zeros; without it the array would end after
    // two bytes.
    QCOMPARE(imageWhenOpened.mid(2044, 4), QByteArray("\x4A\x13\x00\x00", 4)); // a project without documents
    QVERIFY(m_services.messages.boxes().isEmpty());

    // Without its bin folder the write fails, says so, and the dialog does not open.
    QDir(m_dir->filePath(QStringLiteral("PROJECTS/P/bin"))).removeRecursively();
    // No dialog is expected, but the guard stays armed so that one opened in error is closed and
    // then reported by happened().
    testsupport::OnNextModal modal([](QDialog *d) { d->reject(); });
    QTest::mouseClick(control<QPushButton>("Btn_CreateBin"), Qt::LeftButton);
    QVERIFY(!modal.happened());
    QCOMPARE(m_services.messages.generalErrors().size(), 1);
    QVERIFY(m_services.messages.generalErrors().first().contains(QStringLiteral("bank.bin")));
}

void TestMainWindow::addressFoundInUpdateDeviceIsSavedOnClose()
{
    QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/P/bin")));
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QStringLiteral("P")));
    testsupport::ScriptedEchoClient echo;
    // Set before the window exists, so the scripted answer is in place before anything can ask for
    // it.
    echo.script = {platform::EchoClient::Reply {17, QString()}};
    start();
    // The settings file's 10.0.0.9 fills the boxes; the user pings 10.0.0.12 and goes on.
    QString shown;
    {
        testsupport::OnNextModal modal([&](QDialog *d) {
            shown = d->findChild<QLineEdit *>(QStringLiteral("E_IP4"))->text();
            d->findChild<QLineEdit *>(QStringLiteral("E_IP4"))->setText(QStringLiteral("12"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Btn_Ping")), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Btn_Next")), Qt::LeftButton);
            d->reject();
        });
        QTest::mouseClick(control<QPushButton>("Btn_CreateBin"), Qt::LeftButton);
    }
    QCOMPARE(shown, QStringLiteral("9"));
    // Ping and Next together cause two requests, both to the edited address and none to the stored
    // one.
    QCOMPARE(echo.hosts, QStringList(2, QStringLiteral("10.0.0.12")));
    // The state takes the address during the dialog, though the dialog is then rejected; the file
    // follows only when the window closes.
    QCOMPARE(m_state->LastIpAddress, QStringLiteral("10.0.0.12"));
    m_window->close();
    QCOMPARE(settings::read(settingsPath()).LastIpAddress, QStringLiteral("10.0.0.12"));
}

void TestMainWindow::updateDeviceStopsOnAMalformedDocument()
{
    QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/P/bin")));
    // Something recognisable in the image's place, to show below that a failed run leaves it
    // alone.
    m_dir->write(QStringLiteral("PROJECTS/P/bin/bank.bin"), "older image");
    // EtherNetIP_IP1 is never closed, so the XML cannot be parsed.
    m_dir->write(QStringLiteral("PROJECTS/P/ParGen.xml"), "<Par_Gen><EtherNetIP_IP1>10</Par_Gen>");
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QStringLiteral("P")));
    start();
    testsupport::OnNextModal modal([](QDialog *d) { d->reject(); });
    QTest::mouseClick(control<QPushButton>("Btn_CreateBin"), Qt::LeftButton);
    QVERIFY(!modal.happened());
    QCOMPARE(m_services.messages.generalErrors().size(), 1);
    QVERIFY(m_services.messages.generalErrors().first().contains(QStringLiteral("ParGen.xml")));
    // The old image survives byte for byte, as the error in the document ends the step before the
    // file is replaced.
    QCOMPARE(
        testsupport::readFile(m_dir->filePath(QStringLiteral("PROJECTS/P/bin/bank.bin"))), QByteArray("older image"));
    QVERIFY(m_window->isVisible());
}

void TestMainWindow::storedProjectIsRestoredWhileItsFolderExists()
{
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QStringLiteral("Hall A")));

    // The folder is gone: no project, the name lines say so, the name survives the run.
    start();
    QVERIFY(!m_state->projectActive());
    // The name is kept although no project is active, so a folder that is missing for a while,
    // such as on an unmounted drive, does not lose the setting at the next save.
    QCOMPARE(m_state->ProjectName, QStringLiteral("Hall A"));
    QCOMPARE(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    QCOMPARE(labelText("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    QTest::mouseClick(control<QPushButton>("Btn_DMX_Default"), Qt::LeftButton);
    QCOMPARE(m_services.messages.errors(), QStringList {ProjectNotValid});
    m_window->close();
    QCOMPARE(settings::read(settingsPath()).ProjectName, QStringLiteral("Hall A"));
    QCOMPARE(settings::read(settingsPath()).LastIpAddress, QStringLiteral("10.0.0.9"));

    // The folder is back: the project is active again.
    m_services.reset();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("PROJECTS/Hall A")));
    start();
    const QString projectDir = platform::joinPath(m_state->ProjectsDir, QStringLiteral("Hall A"));
    QCOMPARE(m_state->ProjectDir, projectDir);
    QCOMPARE(m_state->ParGenFile, platform::joinPath(projectDir, QStringLiteral("ParGen.xml")));
    QCOMPARE(m_state->DmxDefaultsFile, platform::joinPath(projectDir, QStringLiteral("DMX_Default_Values.xml")));
    QCOMPARE(labelText("L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(labelText("L_Name_Conf_L2"), QStringLiteral("Hall A"));
    testsupport::OnNextModal modal([](QDialog *d) { d->reject(); });
    QTest::mouseClick(control<QPushButton>("Btn_Prm_Gen"), Qt::LeftButton);
    QVERIFY(modal.happened());
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestMainWindow::storedNameOutsideProjectsActivatesNothing()
{
    // A hand-edited settings file must not make a folder outside PROJECTS the project.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("outside")));
    // Taken from PROJECTS, this name leads to the folder made above, so a refusal cannot be put
    // down to a missing folder.
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QStringLiteral("../outside")));
    start();
    QVERIFY(!m_state->projectActive());
    m_window->close();
    // The refused name is written back as it was, like that of a missing folder.
    QCOMPARE(settings::read(settingsPath()).ProjectName, QStringLiteral("../outside"));
}

void TestMainWindow::closingSavesTheSettings_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Close button") << false;
    QTest::newRow("close box") << true;
}

void TestMainWindow::closingSavesTheSettings()
{
    QFETCH(bool, byCloseBox);
    // A file with no known setting: the defaults apply, and the unknown element is there to be
    // looked for after the save.
    m_dir->write(QStringLiteral("Veltrano.xml"), "<Conf_Settings><unknown/></Conf_Settings>");
    TFVeltranoreFirmWare &w = start();
    // What the other windows change during a run reaches the file on close.
    m_state->LastIpAddress = QStringLiteral("10.20.30.40");
    m_state->EnableInternet = true;
    m_state->DoubleClickAutoSize = true;
    if (byCloseBox)
        w.close();
    else
        QTest::mouseClick(control<QPushButton>("Btn_Close"), Qt::LeftButton);

    QVERIFY(!w.isVisible());
    QVERIFY(m_services.messages.boxes().isEmpty());
    // Starts from the defaults, so a setting that changed without being asked to fails the
    // comparison as well.
    settings::Values expected;
    expected.LastIpAddress = QStringLiteral("10.20.30.40");
    expected.EnableInternet = true;
    expected.DoubleClickAutoSize = true;
    QVERIFY(settings::read(settingsPath()) == expected);
    QVERIFY(!testsupport::readFile(settingsPath()).contains("unknown"));
}

void TestMainWindow::failedSaveOnCloseIsReportedAndTheWindowStillCloses()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Veltrano.xml"))); // cannot be replaced by a file
    // Start-up has to cope with the folder in the file's place too; the single general error
    // counted below is the one from closing.
    TFVeltranoreFirmWare &w = start();
    QTest::mouseClick(control<QPushButton>("Btn_Close"), Qt::LeftButton);
    // A failed save does not keep the window open; the user is told and can still leave.
    QVERIFY(!w.isVisible());
    QCOMPARE(m_services.messages.generalErrors().size(), 1);
    QVERIFY(m_services.messages.generalErrors().first().contains(QStringLiteral("Veltrano.xml")));
}

void TestMainWindow::settingsStayInsideTheUsersDataFolder()
{
    // An installed copy saves into the user's data folder, away from its executable; the
    // settings file is confined to that folder, so one that links out of it is refused.
    const QString dataDir = m_dir->filePath(QStringLiteral("home/.local/share/veltrano"));
    const QString outside = m_dir->write(QStringLiteral("elsewhere.xml"), "not the settings");
    // Replaces the state that start() has just made, which is on the temporary folder itself,
    // before the window sees it.
    auto installed = [&](UComon &s) {
        s = UComon(app::DataFolders {m_dir->filePath(QStringLiteral("bin")), dataDir, {}});
    };
    TFVeltranoreFirmWare &w = start(installed);
    w.close();
    QVERIFY(m_services.messages.boxes().isEmpty());
    QCOMPARE(settings::read(dataDir + QStringLiteral("/Veltrano.xml")).LanguageName, QStringLiteral("English"));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("bin/Veltrano.xml"))));

    // The same path now leads to a file outside the data folder. The next start and close must
    // neither follow the link nor change what it points to.
    QVERIFY(QFile::remove(dataDir + QStringLiteral("/Veltrano.xml")));
    QVERIFY(QFile::link(outside, dataDir + QStringLiteral("/Veltrano.xml")));
    start(installed).close();
    // The first run left no boxes, so this error comes from the second.
    QCOMPARE(m_services.messages.generalErrors().size(), 1);
    QVERIFY2(m_services.messages.generalErrors().first().contains(QStringLiteral("Veltrano.xml")),
        qPrintable(m_services.messages.generalErrors().first()));
    QCOMPARE(testsupport::readFile(outside), QByteArray("not the settings"));
}

void TestMainWindow::unusableDataFolderIsReportedOnceByItsReason()
{
    // A file where the data folder would be made: nothing can be created or saved there.
    m_dir->write(QStringLiteral("blocked"), "a file");
    // The parent is a file, so making a folder under it fails with the system's text "Not a
    // directory", which the messages quote.
    const QString dataDir = m_dir->filePath(QStringLiteral("blocked/veltrano"));
    TFVeltranoreFirmWare &w = start([&](UComon &s) { s = UComon(app::DataFolders {m_dir->path(), dataDir, {}}); });
    // Retried while events run, since the report may come only after the window is up.
    QTRY_COMPARE(m_services.messages.errors(),
        QStringList {QStringLiteral("Cannot create the folder \"%1\": Not a directory\n"
                                    "Projects and settings cannot be saved until this is fixed.")
                         .arg(dataDir)});

    // A new project names the folder and the reason, not the name.
    testsupport::OnNextModal modal([](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Stage1"));
        QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("E_New_Proj")), Qt::Key_Return);
        // Ends the dialog in case the failed creation has left it open; otherwise the click would
        // not return.
        d->reject();
    });
    QTest::mouseClick(control<QPushButton>("Btn_New"), Qt::LeftButton);
    QVERIFY(modal.happened());
    QCOMPARE(m_services.messages.generalErrors(),
        QStringList {QStringLiteral("Cannot create the folder \"%1/PROJECTS\": Not a directory").arg(dataDir)});
    QVERIFY(!m_state->projectActive());

    // Closing does not say it again.
    w.close();
    // One box from the start and one from the new project. The close cannot save either, but adds
    // no third.
    QCOMPARE(m_services.messages.boxes().size(), 2);
}

void TestMainWindow::aLaterStartBringsTheWindowBack()
{
    TFVeltranoreFirmWare &w = start();
    w.showMinimized();
    // The window system may change the state later than the call, so both changes are waited for.
    QTRY_VERIFY(w.isMinimized());
    w.bringToFront();
    QTRY_VERIFY(!w.isMinimized());
    QVERIFY(w.isVisible());
}

void TestMainWindow::layout()
{
    TFVeltranoreFirmWare &w = start();
    QCOMPARE(w.size(), QSize(694, 396));
    // Equal limits make the size fixed, which the absolute positions below rely on.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w.windowFlags() & Qt::WindowSystemMenuHint);

    // Each rectangle is x, y, width and height in the parent's coordinates: Btn_New spans x 80 to
    // 249, and Btn_Open starts at 258.
    const struct
    {
        const char *name;
        QRect geometry;
    } placed[] = {
        {"LL_Update", {208, 19, 294, 17}},
        {"Btn_Info", {516, 8, 50, 50}},
        {"Btn_Opz", {574, 8, 50, 50}},
        {"Btn_Close", {632, 8, 50, 50}},
        {"Shape2", {80, 70, 348, 36}},
        {"Btn_New", {80, 112, 170, 36}},
        {"Btn_Open", {258, 112, 170, 36}},
        {"Btn_Prm_Gen", {80, 156, 170, 36}},
        {"Btn_DMX_Default", {80, 200, 170, 36}},
        {"Btn_CreateBin", {80, 244, 170, 36}},
        {"Shape1", {10, 295, 674, 1}},
    };
    for (const auto &p : placed)
        QCOMPARE(control<QWidget>(p.name)->geometry(), p.geometry);

    // Only the position is checked, as the width of a label depends on its text and the font.
    const struct
    {
        const char *name;
        QPoint pos;
    } labels[] = {
        {"L_SW_Code", {16, 8}},
        {"L_SW_Desc", {16, 42}},
        {"L_Begin", {16, 84}},
        {"L_Name_Conf", {87, 75}},
        {"L_Name_Conf_L2", {87, 88}},
        {"L_Step_1", {16, 128}},
        {"L_Step_2", {16, 172}},
        {"L_Step_3", {16, 216}},
        {"L_Step_4", {16, 260}},
    };
    for (const auto &l : labels) {
        QCOMPARE(control<QLabel>(l.name)->pos(), l.pos);
        QVERIFY2(control<QLabel>(l.name)->isVisible(), l.name);
    }

    // LL_Update has a place in the table above although nothing shows it at this start.
    QVERIFY(!control<QLabel>("LL_Update")->isVisible());
    // The maker's address stands at (565, top of Step 4), or further left when it is too long
    // to end inside the rule.
    auto *nordvane = control<QLabel>("L_Nordvane");
    QCOMPARE(nordvane->text(), m_state->MakerHost);
    QCOMPARE(nordvane->y(), 260);
    QVERIFY(nordvane->x() <= 565);
    // The rule starts at 10 and is 674 wide, so its last pixel is 683. At x 565 a label may thus
    // be 119 wide (565 + 119 - 1 = 683); a wider one has to start further left.
    QVERIFY(nordvane->geometry().right() < 10 + 674);
    QCOMPARE(nordvane->width(), nordvane->sizeHint().width());
    QCOMPARE(control<QLabel>("L_Nordvane")->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(control<QLabel>("L_Nordvane")->font().bold());
    QCOMPARE(control<QFrame>("Shape1")->frameShape(), QFrame::HLine);
    QCOMPARE(control<QFrame>("Shape2")->frameShape(), QFrame::Box);

    const struct
    {
        const char *name;
        const char *hint;
    } iconButtons[] = {{"Btn_Info", "Information"}, {"Btn_Opz", "Options"}, {"Btn_Close", "Close Configurator"}};
    for (const auto &b : iconButtons) {
        auto *button = control<QPushButton>(b.name);
        // With no text of their own, these buttons depend on the accessible name for screen
        // readers, so it must match the hint.
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->toolTip(), QString::fromLatin1(b.hint));
        QCOMPARE(button->accessibleName(), QString::fromLatin1(b.hint));
    }
    for (const char *step : {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_DMX_Default", "Btn_CreateBin"})
        QVERIFY2(!control<QPushButton>(step)->icon().isNull(), step);
}

void TestMainWindow::shortMakerAddressKeepsItsPlace()
{
    start([](UComon &s) { s.MakerHost = QStringLiteral("nv.example"); });
    QCOMPARE(control<QLabel>("L_Nordvane")->pos(), QPoint(565, 260));
    QCOMPARE(labelText("L_Nordvane"), QStringLiteral("nv.example"));
}

void TestMainWindow::keyboardFollowsTheLayout()
{
    TFVeltranoreFirmWare &w = start();
    w.activateWindow();
    // focusWidget() is null until a window of the program is active, so the order cannot be read
    // before.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The first step has the focus; Tab runs through the steps, then the top row.
    const char *order[] = {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_DMX_Default", "Btn_CreateBin", "Btn_Info",
        "Btn_Opz", "Btn_Close", "Btn_New"};
    // Each name is checked before Tab moves on, and Btn_New at the end of the list proves that the
    // chain closes into a ring.
    for (const char *name : order) {
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Space and Enter on a focused step press it.
    QTest::keyClick(control<QWidget>("Btn_New"), Qt::Key_Tab);
    QTest::keyClick(control<QWidget>("Btn_Open"), Qt::Key_Tab);
    QTest::keyClick(control<QWidget>("Btn_Prm_Gen"), Qt::Key_Space);
    QTest::keyClick(control<QWidget>("Btn_Prm_Gen"), Qt::Key_Return);
    // The keypad's Enter has its own key code, apart from Return, so it is pressed separately.
    QTest::keyClick(control<QWidget>("Btn_Prm_Gen"), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(m_services.messages.errors(), QStringList(3, ProjectNotValid));
}

void TestMainWindow::languageAtStartUp()
{
    // C2 B6 is the pilcrow in UTF-8. A pair of them marks where a text begins and ends, which
    // keeps the blank before the second: the label reads "Nessuna " with its last space.
    m_dir->write(QStringLiteral("LANGUAGE/Italiano.lng"), "STR0 =Inizio\nSTR9 =\xC2\xB6Nessuna \xC2\xB6\n");
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QString(), QStringLiteral("Italiano")));
    start();
    QCOMPARE(m_state->LanguageName, QStringLiteral("Italiano"));
    QCOMPARE(labelText("L_Begin"), QStringLiteral("Inizio"));
    QCOMPARE(labelText("L_Name_Conf"), QStringLiteral("Nessuna "));
    // STR1 is not in the file, and a text that is missing keeps its English wording.
    QCOMPARE(labelText("L_Step_1"), QStringLiteral("Step 1"));

    // A language whose file has vanished falls back to English, and is saved that way.
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QString(), QStringLiteral("Klingon")));
    // Klingon has no file in LANGUAGE. Falling back changes the name in the state too, which is
    // why the close below saves English.
    start();
    QCOMPARE(m_state->LanguageName, QStringLiteral("English"));
    QCOMPARE(labelText("L_Begin"), QStringLiteral("Begin"));
    m_window->close();
    QCOMPARE(settings::read(settingsPath()).LanguageName, QStringLiteral("English"));
}

void TestMainWindow::longTextsAreElidedInTheirPlaces()
{
    const QString name = QStringLiteral("Teatro comunale di Castelnuovo, palco principale, impianto luci di sala");
    // Without this folder the project would not be active, and the label would show the hint for
    // Step 1 instead of the name.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("PROJECTS"))).mkpath(name));
    m_dir->write(QStringLiteral("LANGUAGE/Lang.lng"),
        "STR1 =A first step whose caption runs far under the buttons\nSTR20 =Imposta comunicazione\n");
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(name, QStringLiteral("Lang")));
    start();

    // The name stays inside its frame, the step caption left of its button; each shows its
    // whole text as its tool tip.
    auto *nameLine = control<QLabel>("L_Name_Conf_L2");
    QVERIFY(control<QFrame>("Shape2")->geometry().contains(nameLine->geometry()));
    QVERIFY(nameLine->text().endsWith(u'\u2026'));
    QCOMPARE(nameLine->toolTip(), name);
    auto *step = control<QLabel>("L_Step_1");
    QVERIFY(step->geometry().right() < control<QPushButton>("Btn_New")->x());
    QCOMPARE(step->toolTip(), QStringLiteral("A first step whose caption runs far under the buttons"));

    // A step button keeps its size; its caption is elided, its hint stays in the tool tip.
    auto *button = control<QPushButton>("Btn_Prm_Gen");
    QCOMPARE(button->size(), QSize(170, 36));
    // The size hint is measured with the elided caption and the icon, so a hint within 170 means
    // that nothing is clipped.
    QVERIFY(button->sizeHint().width() <= button->width());
    QVERIFY(button->text().endsWith(u'\u2026'));
    // When the caption is elided, the tool tip carries it in full on the first line, with the hint
    // on the second.
    QCOMPARE(button->toolTip(), QStringLiteral("Imposta comunicazione\nSet the main parameters of Protocols"));
}

void TestMainWindow::changeLanguageReappliesTexts()
{
    m_dir->write(QStringLiteral("LANGUAGE/Italiano.lng"),
        "STR0 =Inizio\nSTR10 =Usa il passo 1\nSTR12 =Informazioni\nSTR15 =Nuova\n"
        "STR30 =Crea una nuova configurazione\nSTR18 =Errore! Progetto non valido\n"
        "STR19 =<b>Nuova</b> versione\n");
    TFVeltranoreFirmWare &w = start();

    // Stand-ins for the dialogs, enrolled out of order.
    using Order = TFVeltranoreFirmWare::LanguageOrder;
    QStringList calls;
    // Fills the slot for one dialog directly. Change_Language goes through the slots by the value
    // of Order, so the order of enrolling does not matter.
    auto enrol = [&w](Order order, std::function<void()> setLang) {
        w.m_dialogSetLang[static_cast<std::size_t>(order)] = std::move(setLang);
    };
    enrol(Order::ParGen, [&] { calls << "ParGen"; });
    // Also notes what L_Begin reads at this moment, which tells whether the main window was
    // translated before the dialogs.
    enrol(Order::BootTCP, [&] { calls << "BootTCP:" + labelText("L_Begin"); });
    enrol(Order::NewProject, [&] { calls << "NewProject"; });

    m_state->LanguageName = QStringLiteral("Italiano");
    Load_Language(m_state->Texts, m_state->LanguageDir, m_state->LanguageName);
    // Captions wait for Set_Lang; messages are fetched when shown, so they follow at once.
    QCOMPARE(labelText("L_Begin"), QStringLiteral("Begin"));
    QTest::mouseClick(control<QPushButton>("Btn_CreateBin"), Qt::LeftButton);
    QCOMPARE(m_services.messages.errors(), QStringList {QStringLiteral("Errore! Progetto non valido")});

    w.Change_Language();
    // The main window first, then the dialogs in their fixed order.
    QCOMPARE(calls,
        (QStringList {QStringLiteral("BootTCP:Inizio"), QStringLiteral("NewProject"), QStringLiteral("ParGen")}));
    QCOMPARE(labelText("L_Begin"), QStringLiteral("Inizio"));
    QCOMPARE(labelText("L_Name_Conf_L2"), QStringLiteral("Usa il passo 1"));
    QCOMPARE(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    QCOMPARE(control<QPushButton>("Btn_New")->text(), QStringLiteral("Nuova"));
    QCOMPARE(control<QPushButton>("Btn_New")->toolTip(), QStringLiteral("Crea una nuova configurazione"));
    QCOMPARE(control<QPushButton>("Btn_Info")->accessibleName(), QStringLiteral("Informazioni"));
    // The label shows rich text, so marks in a translation are escaped; otherwise a language file
    // could change the formatting.
    QVERIFY(control<QLabel>("LL_Update")->text().contains(QStringLiteral("&lt;b&gt;Nuova&lt;/b&gt; versione")));
    QCOMPARE(w.windowTitle(), product::AppTitle);
}

void TestMainWindow::dialogsAreMadeAtFirstUseWithTheCurrentTexts()
{
    m_dir->write(
        QStringLiteral("LANGUAGE/Italiano.lng"), "STR100 =Nuova configurazione\nSTR200 =Apri configurazione\n");
    TFVeltranoreFirmWare &w = start();
    QCoreApplication::processEvents(); // whatever the start-up queued has run
    QVERIFY(w.findChildren<QDialog *>().isEmpty());

    // Returns the dialog the button opened, or null if none came. The pointer can be used
    // afterwards because a rejected dialog is hidden and kept by the window, not deleted.
    auto pressAndCancel = [this](const char *button) {
        QDialog *shown = nullptr;
        testsupport::OnNextModal modal([&shown](QDialog *d) {
            shown = d;
            d->reject();
        });
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        return shown;
    };
    QDialog *newProject = pressAndCancel("Btn_New");
    QVERIFY(newProject);
    QCOMPARE(newProject->windowTitle(), QStringLiteral("Create New Configuration"));

    m_state->LanguageName = QStringLiteral("Italiano");
    Load_Language(m_state->Texts, m_state->LanguageDir, m_state->LanguageName);
    w.Change_Language();
    // A dialog made before the change follows it; one made after takes the new texts.
    QCOMPARE(newProject->windowTitle(), QStringLiteral("Nuova configurazione"));
    QDialog *openConf = pressAndCancel("Btn_Open");
    QVERIFY(openConf);
    QCOMPARE(openConf->windowTitle(), QStringLiteral("Apri configurazione"));

    // Each is made once, for the whole run.
    QCOMPARE(pressAndCancel("Btn_New"), newProject);
    QCOMPARE(pressAndCancel("Btn_Open"), openConf);
    QCOMPARE(w.findChildren<QDialog *>().size(), 2);
}

void TestMainWindow::updateTimerRule_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::newRow("both off") << false << false;
    QTest::newRow("internet only") << true << false;
    QTest::newRow("update check only") << false << true;
    QTest::newRow("both on") << true << true;
}

void TestMainWindow::updateTimerRule()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QString(), QStringLiteral("English"), internet, update));
    TFVeltranoreFirmWare &w = start();
    auto *timer = w.findChild<QTimer *>(QStringLiteral("Timer_Update"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 60000);
    // Both preferences are needed; either one alone leaves the timer stopped.
    QCOMPARE(timer->isActive(), internet && update);

    // As after a confirmed Options dialog: the rule follows the new preferences.
    m_state->EnableInternet = !internet;
    // Both are turned round, so the row "both off" now expects a running timer, while "internet
    // only" becomes update check only and still expects none.
    m_state->EnableUpdateCheck = !update;
    w.Set_Update_Timer();
    QCOMPARE(timer->isActive(), !internet && !update);
}

void TestMainWindow::makerAddressOpensTheHomePage()
{
    start();
    auto *link = control<QLabel>("L_Nordvane");
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QCOMPARE(m_services.urls.opened,
        QList<QUrl> {QUrl(QStringLiteral("http://%1/HOME/default.asp?frompg=PX40213").arg(m_state->MakerHost))});
    QVERIFY(m_services.messages.boxes().isEmpty());
}

QTEST_MAIN(TestMainWindow)
void TestMainWindow::printNeedsAProject()
{
    TFVeltranoreFirmWare &w = start();
    // Remembers where each control stands, including the nested ones, for the comparison at the
    // end.
    QHash<QWidget *, QRect> before;
    for (QWidget *child : w.findChildren<QWidget *>())
        before.insert(child, child->geometry());
    // Ctrl+P is a shortcut, and Qt matches a window's shortcuts only while that window is active.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    testsupport::OnNextModal modal([](QDialog *d) { d->reject(); });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_services.messages.errors(), QStringList {ProjectNotValid});
    QVERIFY(!modal.happened());
    // The key is all there is of it: no control moved.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(it.key()->geometry(), it.value());
}

void TestMainWindow::printToFileFromThePrintDialog()
{
    QDir().mkpath(m_dir->filePath(QStringLiteral("PROJECTS/P/bin")));
    // One channel has a value and a mnemonic; the mnemonic holds escaped angle brackets, to see
    // that the sheet prints the tag as text and does not apply it.
    m_dir->write(QStringLiteral("PROJECTS/P/DMX_Default_Values.xml"),
        "<DMX_Default_Values><Row Default_Value=\"255\" Mnemonic=\"Front &lt;b&gt;wash\"/></DMX_Default_Values>");
    m_dir->write(QStringLiteral("Veltrano.xml"), settingsFile(QStringLiteral("P")));
    TFVeltranoreFirmWare &w = start();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString pdf = m_dir->filePath(QStringLiteral("printed.pdf"));
    // The printing system is loaded by the first print, not before.
    const auto printingLoaded
        = [] { return testsupport::readFile(QStringLiteral("/proc/self/maps")).contains("libQt6PrintSupport"); };
    // The mapped files of the whole process are searched, so this holds only if no test run
    // earlier has printed. Slots declared above this one must not load the print library.
    QVERIFY(!printingLoaded());
    {
        // The desktop's dialog, as a user fills it: Print to File, a file name, Print.
        testsupport::OnNextModal modal([&](QDialog *d) {
            // Asked by class name. Using the type itself would link the print library into the
            // test and load it at start-up, which the check above forbids.
            QVERIFY(d->inherits("QPrintDialog"));
            auto *printers = d->findChild<QComboBox *>(QStringLiteral("printers"));
            QVERIFY(printers);
            // The PDF entry is the last one, after however many printers the machine has.
            printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
            auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(file);
            file->setText(pdf);
            // The print runs only after accept(); by the time keyClick returns the file is
            // complete, so it can be read without waiting.
            d->accept();
        });
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(modal.happened());
    }
    QVERIFY(m_services.messages.boxes().isEmpty());
    QVERIFY(printingLoaded());
    const QByteArray bytes = testsupport::readFile(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    // The sheet the command line writes: its text through pdftotext where that is installed.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A missing tool ends the test as skipped here, after the checks on the dialog and the file
    // have already passed.
    if (!text.waitForStarted())
        QSKIP("pdftotext is not installed (poppler-utils, scripts/install-deps.sh)");
    QVERIFY(text.waitForFinished());
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    // A DMX universe has 512 channels and the document sets one, to 255, which leaves 511 at 0.
    // The project has no ParGen.xml, so the sheet says that as well.
    for (const char *expected : {"Commissioning Sheet", "PX40213", "No ParGen.xml in the project", "Front <b>wash",
             "511 channels at 0 without a mnemonic"})
        QVERIFY2(shown.contains(QString::fromUtf8(expected)), expected);
}

void TestMainWindow::aMissingPrintModuleIsReported()
{
    bool drawn = false;
    look::PrintJob job;
    job.draw = [&](QPainter &, QPagedPaintDevice &) { drawn = true; };
    const QString missing = m_dir->filePath(QStringLiteral("lib/veltrano/plugins/veltrano-print.so"));
    try {
        // The third argument replaces the usual path, so the failure can be caused without
        // touching the installed module.
        look::printWithDialog(nullptr, job, missing);
        QFAIL("printing without the module did not fail");
    } catch (const platform::Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Cannot print: the print module could not be loaded")),
            qPrintable(e.text()));
    }
    // The module is loaded before the job is drawn, so a failure to load leaves draw uncalled.
    QVERIFY(!drawn);
    // The module the programs use is where they look for it.
    QVERIFY2(QFileInfo::exists(look::printModulePath()), qPrintable(look::printModulePath()));
}

#include "tst_main_window.moc"
