/*
 * Drives the dialogs for creating a project, opening one and showing the program's details, each
 * on its own without the main window. Every test gets a new temporary folder and a state built on
 * it; the dialog is constructed from a state and its widgets are found through accessors or object
 * names. Results are read from the dialog, from the state's paths, from the disk and from the
 * recorder that takes the place of message boxes and browser. The dialogs are local to the tests,
 * so they are gone before cleanup() frees the state.
 */
#include "app/UComon.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using testsupport::TempExeDir;

// The dialogs are opened with show() instead of exec(), so the test keeps control while they are
// open and reads the outcome from result() afterwards.
class TestProjectDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newProjectLayoutAndTexts();
    void newProjectEnterActsAsOk();
    void newProjectShowEmptiesTheName();
    void newProjectCancelChangesNothing();
    void openListsProjectsAndPreselects_data();
    void openListsProjectsAndPreselects();
    void openSelectionBecomesNameConf();
    void openEmptyListGivesNoName();
    void aboutShowsFixedTextsAndOpensMakerPage();
    void aboutNamesTheFoldersInUse();

private:
    // Taken from the state, so it can be used only after init() has built m_state.
    QString projectsDir() const { return m_state->ProjectsDir; }
    void makeProjects(const QStringList &names);

    testsupport::RecordedServices m_services;
    std::unique_ptr<TempExeDir> m_exe;
    std::unique_ptr<UComon> m_state;
};

void TestProjectDialogs::init()
{
    m_services.reset();
    m_exe = std::make_unique<TempExeDir>();
    m_state = std::make_unique<UComon>(m_exe->path());
    // The dialogs are expected to show this code, and the maker's page carries it in its address.
    // It is set here, before any dialog is built.
    m_state->SoftwareCode = QStringLiteral("PX40213");
    QDir().mkpath(projectsDir());
}

void TestProjectDialogs::cleanup()
{
    m_state.reset();
    m_exe.reset();
}

// Bare folders without any file in them are enough, both to be listed as projects and to make a
// new name clash.
void TestProjectDialogs::makeProjects(const QStringList &names)
{
    for (const QString &n : names)
        QDir().mkpath(projectsDir() + u'/' + n);
}

void TestProjectDialogs::newProjectLayoutAndTexts()
{
    TFNew_Project dialog(*m_state);
    dialog.show();
    QCOMPARE(dialog.size(), QSize(331, 162));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Create New Configuration"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("L_SW_Code"))->text(), QStringLiteral("PX40213"));
    QCOMPARE(
        dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Name of the new Configuration"));
    // The box ends at y = 94 + 21 = 115, above the button strip, which begins at 162 - 40 = 122.
    QCOMPARE(dialog.nameBox()->geometry(), QRect(16, 94, 297, 21));
    QCOMPARE(dialog.nameBox()->toolTip(), QStringLiteral("Insert here the name of new configuration"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Btn_OK"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("Btn_Cancel"));
    // Both buttons sit 6 pixels below the top of the 40 pixel strip, at y = 128. mapTo gives the
    // place within the dialog even if a button lies in a panel of its own, where pos() would count
    // from that panel.
    QCOMPARE(ok->mapTo(&dialog, QPoint(0, 0)), QPoint(85, 162 - 40 + 6));
    QCOMPARE(cancel->mapTo(&dialog, QPoint(0, 0)), QPoint(203, 162 - 40 + 6));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->toolTip(), QStringLiteral("Cancel the New Configuration"));
}

void TestProjectDialogs::newProjectEnterActsAsOk()
{
    makeProjects({QStringLiteral("Demo")});
    TFNew_Project dialog(*m_state);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Empty, existing (other letter case), unsafe: each refused with its box, dialog open.
    QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
    // The refused empty name left the box empty, so the typed text is the whole name. It differs
    // from the folder Demo only in case and still counts as existing.
    QTest::keyClicks(dialog.nameBox(), QStringLiteral("demo"));
    QTest::keyClick(dialog.nameBox(), Qt::Key_Enter);
    // setText replaces the refused "demo"; typed keys would have been added to it.
    dialog.nameBox()->setText(QStringLiteral("../x"));
    QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
    // The three texts are nearly alike, so the whole list is compared in order: a swapped reason
    // would show.
    QCOMPARE(m_services.messages.errors(),
        QStringList({QStringLiteral("Error! Name Project is not valid"),
            QStringLiteral("Error! Name project is not valid because directory already exists"),
            QStringLiteral("Error! Name project is not valid")}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.nameBox()->text(), QStringLiteral("../x")); // the name is kept
    QVERIFY(!m_state->projectActive());

    // A space within the name is allowed and goes into the folder name unchanged.
    dialog.nameBox()->setText(QStringLiteral("Hall B"));
    QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_state->ProjectName, QStringLiteral("Hall B"));
    QCOMPARE(m_state->ProjectDir, projectsDir() + QStringLiteral("/Hall B"));
    QCOMPARE(m_state->ParGenFile, projectsDir() + QStringLiteral("/Hall B/ParGen.xml"));
    QCOMPARE(m_state->DmxDefaultsFile, projectsDir() + QStringLiteral("/Hall B/DMX_Default_Values.xml"));
    // Looks at the disk: accepting has created the project folder and its bin folder, not just set
    // the paths.
    QVERIFY(QDir(m_state->ProjectDir + QStringLiteral("/bin")).exists());
    // Still the three refusals from before, so accepting brought up no box.
    QCOMPARE(m_services.messages.boxes().size(), 3);
}

void TestProjectDialogs::newProjectShowEmptiesTheName()
{
    TFNew_Project dialog(*m_state);
    // Set before show(), because it is the showing that empties the box, not the constructor.
    dialog.nameBox()->setText(QStringLiteral("left over"));
    dialog.show();
    QCOMPARE(dialog.nameBox()->text(), QString());
    // focusWidget() gives null as long as no window of the program is active, so the focus can be
    // checked only after this wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.nameBox());
}

void TestProjectDialogs::newProjectCancelChangesNothing()
{
    TFNew_Project dialog(*m_state);
    dialog.show();
    QTest::keyClicks(dialog.nameBox(), QStringLiteral("Never"));
    // Sent to the dialog itself; QDialog takes Escape as reject(). The name typed before must
    // leave no folder behind.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!m_state->projectActive());
    QVERIFY(QDir(projectsDir()).isEmpty());
}

// An empty active name stands for no project. In the third row BETA selects beta: case is ignored
// in the search, and the result has the spelling of the folder.
void TestProjectDialogs::openListsProjectsAndPreselects_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("preselected");

    QTest::newRow("no project active: first") << ""
                                              << "Alpha";
    QTest::newRow("active project") << "gamma"
                                    << "gamma";
    QTest::newRow("active in other letter case") << "BETA"
                                                 << "beta";
    QTest::newRow("active project vanished: first") << "Gone"
                                                    << "Alpha";
}

void TestProjectDialogs::openListsProjectsAndPreselects()
{
    QFETCH(QString, active);
    QFETCH(QString, preselected);

    // Created out of order, so the sorted result cannot come from the order of creation. Of these
    // four folders and the file below, three entries remain: the hidden folder and the file are
    // left out.
    makeProjects({QStringLiteral("gamma"), QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral(".hidden")});
    m_exe->write(QStringLiteral("PROJECTS/file.xml"), "x");
    // Only the path is set and no folder is made for it, which is how "Gone" becomes a project
    // that has vanished.
    if (!active.isEmpty())
        m_state->ProjectDir = projectsDir() + u'/' + active;

    TFOpenConf dialog(*m_state);
    dialog.show();
    QCOMPARE(dialog.SL(), QStringList({"Alpha", "beta", "gamma"}));
    QCOMPARE(dialog.list()->count(), 3);
    QCOMPARE(dialog.list()->currentItem()->text(), preselected);
    QCOMPARE(dialog.Name_Conf(), preselected);
}

void TestProjectDialogs::openSelectionBecomesNameConf()
{
    makeProjects({QStringLiteral("Alpha"), QStringLiteral("beta")});
    TFOpenConf dialog(*m_state);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(377, 351));

    QListWidget *list = dialog.list();
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(dialog.Name_Conf(), QStringLiteral("beta"));
    // Moves from the second row to the first: the name follows the current item with the keyboard
    // as it does with the mouse.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(dialog.Name_Conf(), QStringLiteral("Alpha"));

    // A list made anew at the next show: a project added meanwhile appears.
    dialog.hide();
    makeProjects({QStringLiteral("Zeta")});
    dialog.show();
    // Two old projects and one new make 3; a list that was added to without being emptied would
    // hold 2 + 3 = 5.
    QCOMPARE(dialog.SL().size(), 3);

    // The list grows with the window.
    const QSize before = list->size();
    dialog.resize(500, 450);
    // 500 - 377 = 123 and 450 - 351 = 99: the list takes up the whole growth of the window.
    QCOMPARE(list->size(), before + QSize(123, 99));
}

void TestProjectDialogs::openEmptyListGivesNoName()
{
    // The active project has no folder and there is no first entry to fall back on, so the name
    // must come out empty.
    m_state->ProjectDir = projectsDir() + QStringLiteral("/Old");
    TFOpenConf dialog(*m_state);
    dialog.show();
    QCOMPARE(dialog.list()->count(), 0);
    QCOMPARE(dialog.Name_Conf(), QString());
}

void TestProjectDialogs::aboutShowsFixedTextsAndOpensMakerPage()
{
    m_state->Texts.setText(15, QStringLiteral("Nuova")); // another language changes nothing here
    TFAbout about(*m_state);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The box of 406 x 148 and, below it, the folder in use.
    QCOMPARE(about.size(), QSize(406, 148 + 15 + 8));
    QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
    auto label = [&](const char *name) { return about.findChild<QLabel *>(QString::fromLatin1(name)); };
    QCOMPARE(label("Label1")->text(), QStringLiteral("Software Veltrano "));
    QCOMPARE(label("Label2")->text(), QStringLiteral("EtherNet/IP / DMX - Converter"));
    QCOMPARE(label("Label9")->text(), QStringLiteral("PX40213"));
    QCOMPARE(label("Label10")->text(), QStringLiteral("1.101"));
    QCOMPARE(label("Label12")->text(), QStringLiteral("DM40213"));
    QCOMPARE(label("Label9")->pos(), QPoint(240, 62));
    QVERIFY(about.rect().contains(label("Label4")->geometry()));

    QTest::mouseClick(label("Image2"), Qt::LeftButton);
    QTest::mouseClick(label("Label4"), Qt::LeftButton);
    const QUrl page(QStringLiteral("http://%1/HOME/default.asp?frompg=PX40213").arg(m_state->MakerHost));
    // The picture and the label lead to the same address, so two clicks record it twice.
    QCOMPARE(m_services.urls.opened, QList<QUrl>({page, page}));

    QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("LbButton1")), Qt::LeftButton);
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void TestProjectDialogs::aboutNamesTheFoldersInUse()
{
    auto folderLine = [](const TFAbout &about, const char *name) {
        const auto *label = about.findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->toolTip() : QStringLiteral("<none>");
    };
    // A portable copy: its own folder only.
    TFAbout portable(*m_state);
    QCOMPARE(folderLine(portable, "L_Data_Dir"), m_state->DataDir);
    QCOMPARE(folderLine(portable, "L_Maker_Dir"), QStringLiteral("<none>"));

    // An installed copy: the user's folder, and the maker's; a long path is shortened in the
    // middle to fit the box.
    const QString deep
        = QStringLiteral("/home/technician") + QString(20, u'x') + QStringLiteral("/.local/share/veltrano");
    // The second folder is expected as the data folder and the third as the maker's. Declared
    // before the dialog, so this state outlives it.
    const UComon installed(app::DataFolders {QStringLiteral("/usr/bin"), deep, QStringLiteral("/usr/share/veltrano")});
    TFAbout about(installed);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Two folder lines instead of one: 148 + 30 + 8 = 186.
    QCOMPARE(about.size(), QSize(406, 148 + 2 * 15 + 8));
    QCOMPARE(folderLine(about, "L_Data_Dir"), deep);
    QCOMPARE(folderLine(about, "L_Maker_Dir"), QStringLiteral("/usr/share/veltrano"));
    // Captions and paths alike must lie inside the dialog, the long path included. QVERIFY2
    // reports the name of the label that does not.
    for (const char *name : {"L_Data_Dir", "L_Maker_Dir", "L_Data_Dir_Caption", "L_Maker_Dir_Caption"})
        QVERIFY2(about.rect().contains(about.findChild<QLabel *>(QString::fromLatin1(name))->geometry()), name);
}

QTEST_MAIN(TestProjectDialogs)
#include "tst_project_dialogs.moc"
