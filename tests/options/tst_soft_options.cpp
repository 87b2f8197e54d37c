// The Software Options dialog: its layout, the language pages and the language change, the
// enabling rule, OK and Cancel, and the manual version check against a local server.
#include "app/Startup.h"
#include "app/UComon.h"
#include "lang/ULanguage.h"
#include "options/USoftOptions.h"
#include "platform/CurlHttpGet.h"
#include "support/Controls.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using testsupport::LocalHttpServer;
using Answer = LocalHttpServer::Answer;

namespace {

// A partial translation: entries it does not name stay English, which the tests rely on. The
// literal is split before "Cambiare" because a hex escape takes in every hex digit that follows,
// so the C would become part of \xB6.
const QByteArray Italiano = "STR300 =Opzioni\nSTR302 =Lingua\nSTR304 =\xC2\xB6Lingua selezionata : \xC2\xB6\n"
                            "STR305 =\xC2\xB6Pagina \xC2\xB6\nSTR307 =Precedente\nSTR309 =Abilita Internet\n"
                            "STR312 =Conferma\nSTR316 =\xC2\xB6"
                            "Cambiare da \xC2\xB6\n";

// A flag: a square of `colour` on a white background, which is drawn transparent.
QByteArray flagBmp(const QColor &colour)
{
    // The square covers pixels 12 to 35 both ways, so (24, 24) has the colour and the corners stay
    // white.
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The temporary painter ends with this statement, so the drawing is finished before the image
    // is saved.
    QPainter(&image).fillRect(12, 12, 24, 24, colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

// QTest calls init() before and cleanup() after each test function and each row of its data table,
// so every run has its own folder, state and dialog. A test usually writes its files and sets the
// state first, then calls open(), since the dialog takes both in when it is shown.
class TestSoftOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutAndTexts();
    void languagePages_data();
    void languagePages();
    void thousandLanguagesTurnToTheLastPage();
    void flags();
    void languageChangeAskedNoAndYes();
    void englishIsOfferedBesideTheOnlyTranslation();
    void cancelAfterAPickKeepsTheTextsButNotTheSetting();
    void languageFileGoneBeforeTheClick();
    void enablingRule();
    void okWritesTheFivePreferencesAndCancelNone_data();
    void okWritesTheFivePreferencesAndCancelNone();
    void manualCheckShowsTheResult_data();
    void manualCheckShowsTheResult();
    void closingDuringACheckStopsIt();
    void nothingIsSentWithABoxClear_data();
    void nothingIsSentWithABoxClear();
    void keyboard();

private:
    // Writes LANGUAGE/<name>.lng for each name.
    void addLanguages(const QStringList &names, const QByteArray &content = "STR0 =x\n");
    // Shows the dialog (a fresh visit).
    TFSoftOptions &open();
    template<class T> T *control(const char *name) const { return testsupport::control<T>(m_dialog.get(), name); }
    QString text(const char *label) const { return control<QLabel>(label)->text(); }
    // The names of the entries shown, in place order.
    QStringList shownEntries() const;

    testsupport::RecordedServices m_services;
    // Each of these three builds on the one before it. Members are destroyed in reverse order, so
    // the dialog goes before the state and the state before the folder.
    std::unique_ptr<testsupport::TempExeDir> m_dir;
    std::unique_ptr<UComon> m_state;
    std::unique_ptr<TFSoftOptions> m_dialog;
    int m_languageChanges = 0;
};

// The order matters: the state needs the folder's path, and the dialog is built on a state that
// already has its folders and product texts.
void TestSoftOptions::init()
{
    // The recorder lives as long as the test object, so the boxes and answers of the run before
    // must be cleared here.
    m_services.reset();
    m_dir = std::make_unique<testsupport::TempExeDir>();
    m_state = std::make_unique<UComon>(m_dir->path());
    app::createFolders(*m_state);
    app::setProductTexts(*m_state);
    m_dialog = std::make_unique<TFSoftOptions>(*m_state);
    m_languageChanges = 0;
    // Stands in for the main window's Change_Language, which re-applies this dialog's texts.
    connect(m_dialog.get(), &TFSoftOptions::languageChanged, m_dialog.get(), [this] {
        // The dialog is also the context object of this connection, so the connection ends with
        // it. A test that builds a new dialog has to connect again.
        ++m_languageChanges;
        m_dialog->Set_Lang();
    });
}

// Takes things down in the reverse order of init(), so the dialog never outlives the state it was
// given.
void TestSoftOptions::cleanup()
{
    m_dialog.reset();
    // Some tests install a CurlHttpGet from their own stack, and it is gone once the test function
    // returns. Clearing the pointer keeps the next run from reaching it.
    platform::installHttpGet(nullptr);
    m_state.reset();
    m_dir.reset();
}

// Every name gets the same content. Call it before open(): the files become entries when the
// dialog is shown.
void TestSoftOptions::addLanguages(const QStringList &names, const QByteArray &content)
{
    for (const QString &name : names)
        m_dir->write(QStringLiteral("LANGUAGE/%1.lng").arg(name), content);
}

TFSoftOptions &TestSoftOptions::open()
{
    // Hiding first makes show() a real new showing even when the dialog is already open, so the
    // lists, boxes and labels are set up afresh.
    m_dialog->hide();
    m_dialog->show();
    // QVERIFY cannot be used here, because it leaves the function with a plain return and this one
    // returns a reference.
    if (!QTest::qWaitForWindowExposed(m_dialog.get()))
        qFatal("the dialog was never shown");
    return *m_dialog;
}

// Goes through the six places of a page and skips the hidden ones, so a last page with four
// languages gives four names. isVisible() also needs every parent to be shown, so the language tab
// must be in front.
QStringList TestSoftOptions::shownEntries() const
{
    QStringList names;
    for (int k = 1; k <= 6; ++k) {
        const auto *label = m_dialog->findChild<QAbstractButton *>(QStringLiteral("L_L%1").arg(k));
        if (label->isVisible())
            names.append(label->text());
    }
    return names;
}

void TestSoftOptions::layoutAndTexts()
{
    TFSoftOptions &d = open();
    QCOMPARE(d.size(), QSize(509, 373));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QCOMPARE(d.windowTitle(), QStringLiteral("Software Options"));
    QCOMPARE(text("L_SW_Code"), QStringLiteral("PX40213"));
    QCOMPARE(text("L_SW_Desc"), QStringLiteral("Software Options"));

    // Places are relative to the parent widget: Btn_OK at y = 6 lies in P_Buttons, which starts at
    // 333, and so at 339 in the dialog.
    const struct
    {
        const char *name;
        QRect geometry; // a null size: only the place is fixed
    } placed[] = {
        {"P_Title", {0, 0, 509, 69}},
        {"P_Buttons", {0, 333, 509, 40}},
        {"Btn_OK", {16, 6, 110, 28}},
        {"Btn_Cancel", {134, 6, 110, 28}},
        {"L_Sel_Lang", {12, 11, 0, 0}},
        {"I_L1", {24, 40, 48, 48}},
        {"I_L2", {26, 94, 48, 48}},
        {"I_L3", {24, 148, 48, 48}},
        {"I_L4", {254, 40, 48, 48}},
        {"I_L5", {254, 94, 48, 48}},
        {"I_L6", {254, 148, 48, 48}},
        {"L_L1", {80, 56, 0, 0}},
        {"L_L2", {80, 110, 0, 0}},
        {"L_L3", {80, 164, 0, 0}},
        {"L_L4", {310, 56, 0, 0}},
        {"L_L5", {310, 110, 0, 0}},
        {"L_L6", {310, 164, 0, 0}},
        {"L_Page_Lang", {220, 212, 0, 0}},
        {"Btn_Prev", {12, 204, 110, 28}},
        {"Btn_Next", {379, 205, 110, 28}},
        {"CB_En_Con", {12, 16, 0, 0}},
        {"CB_Update", {36, 47, 0, 0}},
        {"Btn_Check_Update", {36, 78, 204, 28}},
        {"LL_Check_Update", {40, 120, 0, 0}},
        {"CB_Soft_Set_Jump_Table", {12, 16, 0, 0}},
        {"CB_DoubleClick_Auto_Size", {12, 39, 0, 0}},
    };
    // A QRect without width or height counts as empty. For such rows the position alone is
    // compared, so the size of a label or check box may follow the font.
    for (const auto &p : placed) {
        const QWidget *w = control<QWidget>(p.name);
        if (p.geometry.isEmpty())
            QCOMPARE(w->pos(), p.geometry.topLeft());
        else
            QCOMPARE(w->geometry(), p.geometry);
    }
    // The tab control fills the space between the header and the button bar.
    auto *tabs = control<QTabWidget>("PC_Options");
    // The heights add up: the header ends at 69, 69 + 264 = 333 is the top of the button bar, and
    // 333 + 40 = 373 is the height of the dialog.
    QCOMPARE(tabs->geometry(), QRect(0, 69, 509, 264));
    QCOMPARE(tabs->count(), 3);
    const char *pages[] = {"TS_Language", "TS_Con_Options", "TS_Soft_Settings"};
    const QString tabTexts[] = {"Language", "Connection Options", "Software Settings"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), QString::fromLatin1(pages[i]));
        QCOMPARE(tabs->tabText(i), tabTexts[i]);
        // Every control fits inside its page.
        for (const QWidget *child : tabs->widget(i)->findChildren<QWidget *>())
            QVERIFY2(tabs->widget(i)->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TS_Language"));

    const struct
    {
        const char *name;
        const char *caption;
    } captions[] = {
        {"Btn_Prev", "Previous"},
        {"Btn_Next", "Next"},
        {"CB_En_Con", "Enable Internet Connection"},
        {"CB_Update", "Check Software Update at Start of Program"},
        {"Btn_Check_Update", "Check Available Update"},
        {"Btn_OK", "OK"},
        {"Btn_Cancel", "Cancel"},
        {"CB_Soft_Set_Jump_Table", "Jump into next field in the tables by pressing the Enter Key"},
        {"CB_DoubleClick_Auto_Size", "Enable Auto Size of Table Columns by Double Click"},
    };
    // QAbstractButton covers push buttons and check boxes alike. The comparison is exact, so an
    // "&" added to a caption for a shortcut key would fail it.
    for (const auto &c : captions) {
        auto *button = control<QAbstractButton>(c.name);
        QCOMPARE(button->text(), QString::fromLatin1(c.caption));
        QCOMPARE(button->accessibleName(), QString::fromLatin1(c.caption));
    }
    QCOMPARE(text("L_Sel_Lang"), QStringLiteral("Selected Language : English"));
    QVERIFY(!control<QLabel>("LL_Check_Update")->isVisible());
}

void TestSoftOptions::languagePages_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QStringList>("firstEntries");
    QTest::addColumn<bool>("nextShown");
    QTest::addColumn<QString>("afterNextLabel"); // after pressing Next (when shown)
    QTest::addColumn<QStringList>("afterNextEntries");

    const QStringList six {"Lang1", "Lang2", "Lang3", "Lang4", "Lang5", "Lang6"};
    // With no files there are no entries, not even English, and the count is 0 pages. Next is
    // visible all the same, and pressing it changes nothing.
    QTest::newRow("no files") << 0 << "Page 1 / 0" << QStringList {} << true << "Page 1 / 0" << QStringList {};
    QTest::newRow("six files") << 6 << "Page 1 / 1" << six << false << "" << QStringList {};
    // Six entries fill one page, so the seventh opens a second one.
    QTest::newRow("seven files") << 7 << "Page 1 / 2" << six << true << "Page 2 / 2" << QStringList {"Lang7"};
}

void TestSoftOptions::languagePages()
{
    QFETCH(int, files);
    QFETCH(QString, firstLabel);
    QFETCH(QStringList, firstEntries);
    QFETCH(bool, nextShown);
    QFETCH(QString, afterNextLabel);
    QFETCH(QStringList, afterNextEntries);
    for (int i = 1; i <= files; ++i)
        addLanguages({QStringLiteral("Lang%1").arg(i)});
    TFSoftOptions &d = open();
    auto *previous = control<QPushButton>("Btn_Prev");
    auto *next = control<QPushButton>("Btn_Next");

    QCOMPARE(d.Show_Page(), 1);
    QCOMPARE(text("L_Page_Lang"), firstLabel);
    QCOMPARE(shownEntries(), firstEntries);
    QVERIFY(!previous->isVisible());
    QCOMPARE(next->isVisible(), nextShown);
    // With a single page there is no Next to press, and the two "after" columns are only fillers.
    if (!nextShown)
        return;

    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(text("L_Page_Lang"), afterNextLabel);
    QCOMPARE(shownEntries(), afterNextEntries);
    // In the row without files the label stays "Page 1 / 0", so turned is false: Previous must
    // stay hidden and Next visible. With seven files both are the other way round.
    const bool turned = afterNextLabel != firstLabel;
    QCOMPARE(previous->isVisible(), turned);
    QCOMPARE(next->isVisible(), !turned);
    if (turned) {
        // The single entry of the last page stands in the top-left place.
        QVERIFY(control<QAbstractButton>("L_L1")->isVisible());
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(text("L_Page_Lang"), firstLabel);
        QCOMPARE(shownEntries(), firstEntries);
    }
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestSoftOptions::thousandLanguagesTurnToTheLastPage()
{
    // The numbers are padded to four digits so that sorting by name keeps them in numeric order;
    // without this L10 would come before L2.
    for (int i = 1; i <= 1000; ++i)
        addLanguages({QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'))});
    TFSoftOptions &d = open();
    QCOMPARE(d.SL_Languages().size(), 1000);
    QCOMPARE(text("L_Page_Lang"), QStringLiteral("Page 1 / 167"));
    // Page 1 is already shown, so 166 clicks lead to page 167. The pages before it hold 166 * 6 =
    // 996 entries, which leaves L0997 to L1000 for the last.
    for (int page = 2; page <= 167; ++page)
        QTest::mouseClick(control<QPushButton>("Btn_Next"), Qt::LeftButton);
    QCOMPARE(text("L_Page_Lang"), QStringLiteral("Page 167 / 167"));
    QCOMPARE(shownEntries(), (QStringList {"L0997", "L0998", "L0999", "L1000"}));
    QVERIFY(!control<QPushButton>("Btn_Next")->isVisible());
}

void TestSoftOptions::flags()
{
    // Sorted without regard to case these become Broken 1, Deutsch 2, english 3 and Italiano 4,
    // the numbers used for the controls below.
    addLanguages({"Deutsch", "english", "Italiano", "Broken"});
    m_dir->write(QStringLiteral("LANGUAGE/Italiano.bmp"), flagBmp(Qt::red));
    m_dir->write(QStringLiteral("LANGUAGE/DefaultFlag.bmp"), flagBmp(Qt::blue));
    m_dir->write(QStringLiteral("LANGUAGE/Broken.bmp"), "this is not a picture");
    open();
    QCOMPARE(shownEntries(), (QStringList {"Broken", "Deutsch", "english", "Italiano"}));

    // Reads the middle of the flag, which lies inside the coloured square, so the colour tells
    // which file the picture came from.
    auto centreOf = [this](int entry) {
        const QPixmap flag = control<QAbstractButton>(QStringLiteral("I_L%1").arg(entry).toLatin1())->icon().pixmap(48);
        return flag.toImage().pixelColor(24, 24);
    };
    QCOMPARE(centreOf(4), QColor(Qt::red)); // its own flag
    QCOMPARE(centreOf(2), QColor(Qt::blue)); // no flag of its own: the default one
    QCOMPARE(centreOf(1), QColor(Qt::blue)); // a flag that is not a picture: the default one
    // Drawn transparent: the background colour of the bottom-left pixel is not painted.
    const QImage own = control<QAbstractButton>("I_L4")->icon().pixmap(48).toImage();
    // Pixel (0, 47) is the bottom-left corner, in the white margin around the square.
    QCOMPARE(own.pixelColor(0, 47).alpha(), 0);

    // Without the default flag, an entry without a picture shows its name alone.
    QFile::remove(m_dir->filePath(QStringLiteral("LANGUAGE/DefaultFlag.bmp")));
    // The removed file is noticed because open() is a new visit. Entry 4 keeps its picture, since
    // Italiano has a file of its own.
    open();
    QVERIFY(!control<QAbstractButton>("I_L1")->isVisible());
    QVERIFY(control<QAbstractButton>("L_L1")->isVisible());
    QVERIFY(control<QAbstractButton>("I_L4")->isVisible());
    QVERIFY(m_services.messages.boxes().isEmpty());
}

void TestSoftOptions::languageChangeAskedNoAndYes()
{
    addLanguages({"Italiano"}, Italiano);
    TFSoftOptions &d = open();
    auto *entry = control<QAbstractButton>("L_L1");

    // No answer is queued, and a question without one counts as No. The texts, the language in use
    // and the signal count must therefore stay as they were.
    QTest::mouseClick(entry, Qt::LeftButton); // answered No
    QCOMPARE(m_services.messages.questions(),
        QStringList {QStringLiteral("Do you want to change the Language from English to Italiano?")});
    QCOMPARE(d.windowTitle(), QStringLiteral("Software Options"));
    QCOMPARE(d.Language_In_Use(), QStringLiteral("English"));
    QCOMPARE(m_languageChanges, 0);

    // The picture answers like the name.
    m_services.messages.queueAnswer(true);
    QTest::mouseClick(control<QAbstractButton>("I_L1"), Qt::LeftButton);
    // The recorder keeps earlier questions, so the one answered No is still counted.
    QCOMPARE(m_services.messages.questions().size(), 2);
    QCOMPARE(m_languageChanges, 1);
    QCOMPARE(d.windowTitle(), QStringLiteral("Opzioni"));
    QCOMPARE(control<QTabWidget>("PC_Options")->tabText(0), QStringLiteral("Lingua"));
    QCOMPARE(text("L_Sel_Lang"), QStringLiteral("Lingua selezionata : Italiano"));
    QCOMPARE(text("L_Page_Lang"), QStringLiteral("Pagina 1 / 1"));
    QCOMPARE(control<QPushButton>("Btn_OK")->text(), QStringLiteral("Conferma"));
    QCOMPARE(d.Language_In_Use(), QStringLiteral("Italiano"));
    // A pick changes the texts and the dialog's language in use at once. The stored setting waits
    // for OK.
    QCOMPARE(m_state->LanguageName, QStringLiteral("English"));

    // The next question starts from the language now in use, in its own words.
    QTest::mouseClick(entry, Qt::LeftButton);
    // The file translates entry 316, the start of the question, but not the words between the two
    // names, so " to " stays English. Here the language in use is also the one clicked, and the
    // question is asked nevertheless.
    QCOMPARE(m_services.messages.questions().last(), QStringLiteral("Cambiare da Italiano to Italiano?"));
}

void TestSoftOptions::englishIsOfferedBesideTheOnlyTranslation()
{
    // An installed copy: the user's folder holds only German, the maker's folder the English.lng
    // that the build wrote.
    const QString maker = m_dir->filePath(QStringLiteral("share/veltrano"));
    QDir().mkpath(maker + QStringLiteral("/LANGUAGE"));
    QVERIFY(QFile::copy(QStringLiteral(VELTRANO_ENGLISH_LNG), maker + QStringLiteral("/LANGUAGE/English.lng")));
    // The dialog from init() has to go before the state it was built on is replaced in the next
    // statement.
    m_dialog.reset();
    m_state
        = std::make_unique<UComon>(app::DataFolders {m_dir->path(), m_dir->filePath(QStringLiteral("user")), maker});
    app::createFolders(*m_state);
    m_dir->write(QStringLiteral("user/LANGUAGE/Deutsch.lng"),
        "STR300 =Software-Optionen\nSTR304 =\xC2\xB6Gew\xC3\xA4hlte Sprache : \xC2\xB6\n");
    // Puts the state where a program with German stored would be: the name is set, and the texts
    // are loaded from the folder that holds that language. This happens before the dialog is
    // built, so that it starts in German.
    m_state->LanguageName = QStringLiteral("Deutsch");
    Load_Language(m_state->Texts, m_state->languageFolderFor(m_state->LanguageName), m_state->LanguageName);
    m_dialog = std::make_unique<TFSoftOptions>(*m_state);
    // The connection made in init() went with the old dialog. Without this one the texts on screen
    // would stay German after the pick.
    connect(m_dialog.get(), &TFSoftOptions::languageChanged, m_dialog.get(), [this] { m_dialog->Set_Lang(); });

    TFSoftOptions &d = open();
    QCOMPARE(d.windowTitle(), QStringLiteral("Software-Optionen"));
    // The list joins both folders: Deutsch comes from the user's and English from the maker's, so
    // L_L2 below is English.
    QCOMPARE(shownEntries(), (QStringList {"Deutsch", "English"}));
    m_services.messages.queueAnswer(true);
    QTest::mouseClick(control<QAbstractButton>("L_L2"), Qt::LeftButton);
    QCOMPARE(d.Language_In_Use(), QStringLiteral("English"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Software Options"));
    QCOMPARE(text("L_Sel_Lang"), QStringLiteral("Selected Language : English"));
    // The text table itself must have switched too, and not just the labels of the dialog.
    QCOMPARE(m_state->Texts.language(), QStringLiteral("English"));
}

void TestSoftOptions::cancelAfterAPickKeepsTheTextsButNotTheSetting()
{
    addLanguages({"Italiano"}, Italiano);
    TFSoftOptions &d = open();
    m_services.messages.queueAnswer(true);
    QTest::mouseClick(control<QAbstractButton>("L_L1"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // Cancel does not undo the pick in the loaded texts: entry 300 stays Italian while the setting
    // is still English.
    QCOMPARE(m_state->LanguageName, QStringLiteral("English"));
    QCOMPARE(m_state->text(300), QStringLiteral("Opzioni"));

    // The next visit starts from the stored language; OK after a pick stores it.
    open();
    // The words come from the texts still loaded, the name from the stored setting, hence an
    // Italian sentence that says English.
    QCOMPARE(text("L_Sel_Lang"), QStringLiteral("Lingua selezionata : English"));
    m_services.messages.queueAnswer(true);
    QTest::mouseClick(control<QAbstractButton>("L_L1"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("Btn_OK"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(m_state->LanguageName, QStringLiteral("Italiano"));
}

void TestSoftOptions::languageFileGoneBeforeTheClick()
{
    addLanguages({"Klingon"}, "STR300 =Klingon options\n");
    TFSoftOptions &d = open();
    // The list was read when the dialog was shown, so the entry can still be clicked although its
    // file is gone. Loading it then falls back to English.
    QFile::remove(m_dir->filePath(QStringLiteral("LANGUAGE/Klingon.lng")));
    m_services.messages.queueAnswer(true);
    QTest::mouseClick(control<QAbstractButton>("L_L1"), Qt::LeftButton);
    // English, and it says so; OK then stores English.
    QCOMPARE(d.windowTitle(), QStringLiteral("Software Options"));
    QCOMPARE(text("L_Sel_Lang"), QStringLiteral("Selected Language : English"));
    QCOMPARE(m_services.messages.boxes().size(), 1); // the question, nothing else
    QTest::mouseClick(control<QPushButton>("Btn_OK"), Qt::LeftButton);
    QCOMPARE(m_state->LanguageName, QStringLiteral("English"));
}

// The update box is enabled while the internet box is ticked, and the check button while both are
// ticked. The steps walk through this with the space bar and compare both controls after each
// change.
void TestSoftOptions::enablingRule()
{
    // These have to be set before open(), which fills the boxes from the state.
    m_state->EnableInternet = true;
    m_state->EnableUpdateCheck = false;
    open();
    auto *internet = control<QCheckBox>("CB_En_Con");
    auto *update = control<QCheckBox>("CB_Update");
    auto *check = control<QPushButton>("Btn_Check_Update");
    // The three controls are on the second tab, which must be in front before they can take keys.
    control<QTabWidget>("PC_Options")->setCurrentIndex(1);

    // internet, update, then: update box enabled, check button enabled
    auto expect = [&](bool updateEnabled, bool checkEnabled) {
        QCOMPARE(update->isEnabled(), updateEnabled);
        QCOMPARE(check->isEnabled(), checkEnabled);
    };
    expect(true, false); // as stored: internet on, update check off
    QTest::keyClick(update, Qt::Key_Space);
    expect(true, true);
    QTest::keyClick(internet, Qt::Key_Space); // clear: both disabled, the update box keeps its tick
    expect(false, false);
    QVERIFY(update->isChecked());
    QTest::keyClick(internet, Qt::Key_Space);
    expect(true, true);
    QTest::keyClick(update, Qt::Key_Space);
    expect(true, false);

    // A disabled update box keeps its tick, and OK stores it.
    QTest::keyClick(update, Qt::Key_Space);
    // Both boxes were ticked after the line above. This clears the internet box, which disables
    // the update box with its tick still in it, so OK must store false and true.
    QTest::keyClick(internet, Qt::Key_Space);
    QTest::mouseClick(control<QPushButton>("Btn_OK"), Qt::LeftButton);
    QVERIFY(!m_state->EnableInternet);
    QVERIFY(m_state->EnableUpdateCheck);
}

void TestSoftOptions::okWritesTheFivePreferencesAndCancelNone_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestSoftOptions::okWritesTheFivePreferencesAndCancelNone()
{
    QFETCH(bool, ok);
    // Starts this preference opposite to the other three, so the test sees a box being cleared as
    // well as boxes being ticked. With OK it goes from true to false and the others from false to
    // true; with Cancel all four stay.
    m_state->DoubleClickAutoSize = true;
    open();
    // toggle() also works on a disabled box or one on a hidden tab, where a simulated click would
    // do nothing.
    for (const char *box : {"CB_En_Con", "CB_Update", "CB_Soft_Set_Jump_Table", "CB_DoubleClick_Auto_Size"})
        control<QCheckBox>(box)->toggle();
    QTest::mouseClick(control<QPushButton>(ok ? "Btn_OK" : "Btn_Cancel"), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_state->EnableInternet, ok);
    QCOMPARE(m_state->EnableUpdateCheck, ok);
    QCOMPARE(m_state->EnterJumpsToNextField, ok);
    QCOMPARE(m_state->DoubleClickAutoSize, !ok);
    // The language is the fifth preference. No pick was made, so OK writes back the same name.
    QCOMPARE(m_state->LanguageName, QStringLiteral("English"));

    // The next visit shows the stored preferences.
    open();
    QCOMPARE(control<QCheckBox>("CB_En_Con")->isChecked(), ok);
    QCOMPARE(control<QCheckBox>("CB_DoubleClick_Auto_Size")->isChecked(), !ok);
}

void TestSoftOptions::manualCheckShowsTheResult_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("newer");
    // The program counts 1.102 as newer than itself and 1.101 as not newer.
    QTest::newRow("newer") << QByteArray("VER. 1.102") << true;
    QTest::newRow("the same") << QByteArray("VER. 1.101") << false;
}

void TestSoftOptions::manualCheckShowsTheResult()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, newer);
    // The server holds its answer back until release(), which leaves time to look at the dialog
    // while the query is still running.
    LocalHttpServer server(LocalHttpServer::always(LocalHttpServer::response(200, version), Answer::OnRelease));
    platform::CurlHttpGet http;
    platform::installHttpGet(&http);
    m_state->MakerHost = server.host();
    // Both settings are needed, or the check button would be disabled and the click below would do
    // nothing.
    m_state->EnableInternet = m_state->EnableUpdateCheck = true;
    open();
    control<QTabWidget>("PC_Options")->setCurrentIndex(1);
    auto *check = control<QPushButton>("Btn_Check_Update");
    auto *result = control<QLabel>("LL_Check_Update");

    QTest::mouseClick(check, Qt::LeftButton);
    // While the query runs the window stays alive: the button is off and the cursor busy.
    QTRY_COMPARE(server.requestCount(), 1);
    QVERIFY(m_dialog->isCheckingVersion());
    QVERIFY(!check->isEnabled());
    // Checks the pointer before the next line uses it: overrideCursor() returns null when no
    // override is set.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QVERIFY(!result->isVisible());

    server.release();
    // The QTRY macros keep the event loop running while they wait, so the answer can arrive and be
    // handled.
    QTRY_VERIFY(result->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(check->isEnabled());
    const QString page = QStringLiteral("http://%1/Home/download/download.asp#DV40213").arg(server.host());
    if (newer) {
        QCOMPARE(result->textFormat(), Qt::RichText);
        QCOMPARE(result->text(),
            QStringLiteral("<a href=\"%1\">New Version Available. Click Here for more Details</a>").arg(page));
        // The signal is emitted directly, because where the link stands inside the label depends
        // on the font. The address is then found in the recorder.
        emit result->linkActivated(page);
        QCOMPARE(m_services.urls.opened, QList<QUrl> {QUrl(page)});
    } else {
        QCOMPARE(result->textFormat(), Qt::PlainText);
        QCOMPARE(result->text(), QStringLiteral("No Update Available"));
    }
    QCOMPARE(server.requestCount(), 1);
    QVERIFY(m_services.messages.boxes().isEmpty());

    // The result is hidden again at the next visit.
    open();
    QVERIFY(!control<QLabel>("LL_Check_Update")->isVisible());
}

void TestSoftOptions::closingDuringACheckStopsIt()
{
    // This server takes the request and never answers, so the check can end only by being stopped
    // or by timing out.
    LocalHttpServer server(LocalHttpServer::always({}, Answer::Never));
    // The time limit is 10 * 60 * 1000 ms, ten minutes. QTRY_COMPARE waits five seconds by
    // default, so a connection dropped within that time was ended by closing the dialog and not by
    // the limit.
    platform::CurlHttpGet http(platform::CurlHttpGet::Limits {10 * 60 * 1000, 64 * 1024});
    platform::installHttpGet(&http);
    m_state->MakerHost = server.host();
    m_state->EnableInternet = m_state->EnableUpdateCheck = true;
    open();
    control<QTabWidget>("PC_Options")->setCurrentIndex(1);
    QTest::mouseClick(control<QPushButton>("Btn_Check_Update"), Qt::LeftButton);
    QTRY_COMPARE(server.requestCount(), 1);

    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    // These three are checked right after the key, without waiting: closing must end the check and
    // restore the cursor at once.
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(!m_dialog->isCheckingVersion());
    QVERIFY(!QApplication::overrideCursor());
    QTRY_COMPARE(server.abandonedCount(), 1); // the connection was dropped, not left to time out

    open();
    QVERIFY(control<QPushButton>("Btn_Check_Update")->isEnabled());
}

void TestSoftOptions::nothingIsSentWithABoxClear_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::newRow("internet off") << false << true;
    QTest::newRow("update check off") << true << false;
    QTest::newRow("both off") << false << false;
}

void TestSoftOptions::nothingIsSentWithABoxClear()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    // The answer would be a newer version and is sent without delay, so a query that did go out
    // would show in the request count and in the result label.
    LocalHttpServer server(LocalHttpServer::always(LocalHttpServer::response(200, "VER. 1.102")));
    platform::CurlHttpGet http;
    platform::installHttpGet(&http);
    m_state->MakerHost = server.host();
    m_state->EnableInternet = internet;
    m_state->EnableUpdateCheck = update;
    open();
    control<QTabWidget>("PC_Options")->setCurrentIndex(1);
    auto *check = control<QPushButton>("Btn_Check_Update");
    QVERIFY(!check->isEnabled());
    // Tries the mouse, the keyboard and a call from code. A disabled button ignores all three.
    QTest::mouseClick(check, Qt::LeftButton);
    QTest::keyClick(check, Qt::Key_Space);
    check->click();
    QVERIFY(!m_dialog->isCheckingVersion());
    // That something does not happen cannot be waited for with QTRY, so a stray request gets a
    // fixed 100 ms to arrive.
    QTest::qWait(100);
    QCOMPARE(server.requestCount(), 0);
    QVERIFY(!control<QLabel>("LL_Check_Update")->isVisible());
}

void TestSoftOptions::keyboard()
{
    addLanguages({"Deutsch", "Italiano"});
    TFSoftOptions &d = open();
    d.activateWindow();
    // Qt reports a focus widget only while one of the program's windows is active, so the checks
    // below need this.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // From the tabs, Tab reaches the languages; Enter on one asks to switch to it.
    QVERIFY(qobject_cast<QTabBar *>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("L_L1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("L_L2"));
    // L_L2 is Italiano. The question counts as answered No, and the dialog must stay open: Enter
    // on a language must not also work as OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_services.messages.questions(),
        QStringList {QStringLiteral("Do you want to change the Language from English to Italiano?")});
    QVERIFY(d.isVisible());

    // Enter elsewhere is OK; Esc is Cancel.
    control<QCheckBox>("CB_Soft_Set_Jump_Table")->toggle();
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!m_state->EnterJumpsToNextField);
    open();
    control<QTabWidget>("PC_Options")->setCurrentIndex(2);
    control<QCheckBox>("CB_Soft_Set_Jump_Table")->toggle();
    // A check box does not use Enter itself, so the key goes on to the dialog and presses OK,
    // which stores the new tick.
    QTest::keyClick(control<QWidget>("CB_Soft_Set_Jump_Table"), Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(m_state->EnterJumpsToNextField);
}

// Widgets need a QApplication, and this main creates one.
QTEST_MAIN(TestSoftOptions)
#include "tst_soft_options.moc"
