#include "options/USoftOptions.h"

#include "app/UComon.h"
#include "lang/ULanguage.h"
#include "lang/texts/SoftOptionsTexts.h"
#include "options/LanguageEntries.h"
#include "options/LanguageList.h"
#include "options/VersionCheck.h"
#include "platform/GuardedConnect.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/UrlOpener.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PictureButtons.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>

using namespace softoptions;

namespace {
constexpr int ClientWidth = 509;
constexpr int ClientHeight = 373;
constexpr int HeaderHeight = 69;
using options::FlagSide;
constexpr int CheckBoxWidth = 460;

// Entries 1 to 3 form the left column, 4 to 6 the right one.
constexpr QPoint FlagPos[] = {{24, 40}, {26, 94}, {24, 148}, {254, 40}, {254, 94}, {254, 148}};
constexpr QPoint NamePos[] = {{80, 56}, {80, 110}, {80, 164}, {310, 56}, {310, 110}, {310, 164}};
// A name ends before the flags of the right column, or before the tab's edge.
constexpr int NameWidth[] = {170, 170, 170, 185, 185, 185};

const QString DefaultFlag = QStringLiteral("DefaultFlag.bmp");
const QString Language = QStringLiteral("LANGUAGE");

// A tab page; its caption comes with the texts.
QWidget *addPage(QTabWidget *tabs, const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, QString());
    return page;
}

QCheckBox *makeCheckBox(QWidget *parent, const char *name, QPoint pos)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(QRect(pos, QSize(CheckBoxWidth - pos.x(), 17)));
    return box;
}

void setCaption(QAbstractButton *control, const QString &text)
{
    look::setFittedText(control, text);
}

void setLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    look::fitLabel(label);
}

} // namespace

TFSoftOptions::TFSoftOptions(UComon &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_check(new options::VersionQuery(this))
{
    setObjectName(QStringLiteral("TFSoftOptions"));
    look::setFixedDialogFlags(this);
    look::applyWindowLook(this);
    setFixedSize(ClientWidth, ClientHeight);

    const look::Header header = look::makeHeader(this, ClientWidth, m_state.SoftwareCode);
    L_SW_Code = header.code;
    L_SW_Desc = header.desc;

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    look::useWindowColours(PC_Options);
    PC_Options->setGeometry(0, HeaderHeight, ClientWidth, ClientHeight - HeaderHeight - look::ButtonBarHeight);
    createLanguageTab();
    createConnectionTab();
    createSettingsTab();

    const look::ButtonBar bar = look::makeBottomOkCancelBar(this, QSize(ClientWidth, ClientHeight), 16, 134);
    Btn_OK = bar.ok;
    Btn_Cancel = bar.cancel;
    look::onClicked(Btn_OK, this, [this] { Btn_OKClick(); });
    look::onClicked(Btn_Cancel, this, [this] { reject(); });

    connect(m_check, &options::VersionQuery::finished, this, [this](bool newer) { showCheckResult(newer); });
    setTabOrder();
    Set_Lang();
}

TFSoftOptions::~TFSoftOptions()
{
    endBusyCursor();
}

void TFSoftOptions::createLanguageTab()
{
    TS_Language = addPage(PC_Options, "TS_Language");

    L_Sel_Lang = look::makeLabel(TS_Language, "L_Sel_Lang", {12, 11});
    for (std::size_t k = 0; k < I_L.size(); ++k) {
        const QByteArray number = QByteArray::number(qulonglong(k + 1));
        // The flag answers the mouse; the name is the entry that Tab reaches and Enter or
        // Space presses. Both are buttons, so a screen reader can press either.
        I_L[k] = options::makeEntryButton(TS_Language, "I_L" + number, QRect(FlagPos[k], QSize(FlagSide, FlagSide)));
        I_L[k]->setIconSize(QSize(FlagSide, FlagSide));
        I_L[k]->setFocusPolicy(Qt::NoFocus);
        L_L[k] = options::makeEntryButton(TS_Language, "L_L" + number, QRect(NamePos[k], QSize()));
        for (QPushButton *control : {I_L[k], L_L[k]})
            look::onClicked(control, this, [this, k] { LangClick(int(k) + 1); });
    }
    L_Page_Lang = look::makeLabel(TS_Language, "L_Page_Lang", {220, 212});
    Btn_Prev = look::makePictureButton(TS_Language, "Btn_Prev", QRect(12, 204, 110, 28), look::Icon::Previous);
    Btn_Next = look::makePictureButton(TS_Language, "Btn_Next", QRect(379, 205, 110, 28), look::Icon::Next);
    // The glyph stands on the right of the caption.
    Btn_Next->setLayoutDirection(Qt::RightToLeft);
    for (QPushButton *button : {Btn_Prev, Btn_Next})
        look::onClicked(button, this, [this, button] { Btn_PageClick(button); });
}

void TFSoftOptions::createConnectionTab()
{
    TS_Con_Options = addPage(PC_Options, "TS_Con_Options");

    CB_En_Con = makeCheckBox(TS_Con_Options, "CB_En_Con", {12, 16});
    CB_Update = makeCheckBox(TS_Con_Options, "CB_Update", {36, 47});
    Btn_Check_Update
        = look::makePictureButton(TS_Con_Options, "Btn_Check_Update", QRect(36, 78, 204, 28), look::Icon::Web);
    look::onClicked(Btn_Check_Update, this, [this] { Btn_Check_UpdateClick(); });
    LL_Check_Update = look::makeLinkLabel(TS_Con_Options, "LL_Check_Update", QRect(40, 120, CheckBoxWidth - 40, 17),
        [this] { LL_Check_UpdateLinkClick(); });
    LL_Check_Update->hide();
}

void TFSoftOptions::createSettingsTab()
{
    TS_Soft_Settings = addPage(PC_Options, "TS_Soft_Settings");

    CB_Soft_Set_Jump_Table = makeCheckBox(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", {12, 16});
    CB_DoubleClick_Auto_Size = makeCheckBox(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", {12, 39});

    // One handler for the four boxes; it fires on every change of state, also when a show
    // sets the boxes from the preferences.
    for (QCheckBox *box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        platform::connectGuarded(box, &QCheckBox::toggled, this, [this] { Update_CheckBox(); });
}

void TFSoftOptions::setTabOrder()
{
    // From the tab bar itself: counted from the tab control, the order would start after the
    // last control of its pages.
    QWidget *tabs = PC_Options->focusProxy() ? PC_Options->focusProxy() : PC_Options;
    QWidget *order[] = {tabs, L_L[0], L_L[1], L_L[2], L_L[3], L_L[4], L_L[5], Btn_Prev, Btn_Next, CB_En_Con, CB_Update,
        Btn_Check_Update, LL_Check_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size, Btn_OK, Btn_Cancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TFSoftOptions::Set_Lang()
{
    const UComon &s = m_state;
    setWindowTitle(s.text(TxtTitle));
    setLabel(L_SW_Desc, s.text(TxtSubtitle));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), s.text(TxtLanguageTab));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), s.text(TxtConnectionTab));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), s.text(TxtSettingsTab));
    showSelectedLanguage();
    showPageLabel();
    setCaption(Btn_Prev, s.text(TxtPrevious));
    setCaption(Btn_Next, s.text(TxtNext));
    setCaption(CB_En_Con, s.text(TxtEnableInternet));
    setCaption(CB_Update, s.text(TxtUpdateCheck));
    setCaption(Btn_Check_Update, s.text(TxtCheckUpdate));
    setCaption(Btn_OK, s.text(TxtOk));
    setCaption(Btn_Cancel, s.text(TxtCancel));
    setCaption(CB_Soft_Set_Jump_Table, s.text(TxtJumpTable));
    setCaption(CB_DoubleClick_Auto_Size, s.text(TxtAutoSize));
    applyCheckResultText();
}

void TFSoftOptions::showSelectedLanguage()
{
    setLabel(L_Sel_Lang, m_state.text(TxtSelectedLanguage) + m_languageInUse);
}

// The page shown and the page count. (A language change re-applies it for the page actually
// shown rather than as page 1 of 1.)
void TFSoftOptions::showPageLabel()
{
    const options::LanguagePage page = options::languagePage(int(m_languages.size()), m_showPage);
    setLabel(L_Page_Lang,
        m_state.text(TxtPage) + QString::number(m_showPage) + m_state.text(TxtPageOf)
            + QString::number(page.pageCount));
}

void TFSoftOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window coming back from being minimised: keep the visit.
    if (!event->spontaneous())
        FormShow();
}

void TFSoftOptions::FormShow()
{
    m_languageInUse = m_state.LanguageName;
    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->hide();
    m_checkResult.reset();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(m_state.EnableInternet);
    CB_Update->setChecked(m_state.EnableUpdateCheck);
    CB_Soft_Set_Jump_Table->setChecked(m_state.EnterJumpsToNextField);
    CB_DoubleClick_Auto_Size->setChecked(m_state.DoubleClickAutoSize);
    PC_Options->setFocus();
}

void TFSoftOptions::Create_Lang_List()
{
    m_languages = options::listLanguageFiles(m_state.languageFolders());
    Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(int p)
{
    m_showPage = p;
    showSelectedLanguage();
    showPageLabel();
    const options::LanguagePage page = options::languagePage(int(m_languages.size()), p);
    Btn_Prev->setVisible(page.previousShown);
    Btn_Next->setVisible(page.nextShown);

    // DefaultFlag.bmp is read once per page, and only when a language has no flag of its own.
    std::optional<QPixmap> defaultFlag;
    for (int k = 0; k < options::LanguagesPerPage; ++k) {
        QPushButton *flag = I_L[std::size_t(k)];
        QPushButton *name = L_L[std::size_t(k)];
        if (k >= page.entries) {
            flag->hide();
            name->hide();
            continue;
        }
        const QString language = options::languageNameOf(m_languages[page.first + k]);
        options::showLanguageName(name, language, NameWidth[k]);
        name->show();
        // The user's own flag, else the maker's.
        QPixmap picture
            = options::loadFlag(m_state.suppliedFile(platform::joinPath(Language, language + QStringLiteral(".bmp"))));
        if (picture.isNull()) {
            if (!defaultFlag)
                defaultFlag = options::loadFlag(m_state.suppliedFile(platform::joinPath(Language, DefaultFlag)));
            picture = *defaultFlag;
        }
        flag->setIcon(picture);
        flag->setAccessibleName(language);
        flag->setVisible(!picture.isNull());
    }
}

void TFSoftOptions::Btn_PageClick(QPushButton *button)
{
    const int languages = int(m_languages.size());
    Update_Lang_Page(button == Btn_Next ? options::nextPage(languages, m_showPage) : options::previousPage(m_showPage));
}

void TFSoftOptions::LangClick(int entry)
{
    const int position = (m_showPage - 1) * options::LanguagesPerPage + entry - 1;
    if (position >= m_languages.size())
        return;
    const QString chosen = options::languageNameOf(m_languages[position]);
    const UComon &s = m_state;
    if (!platform::messages().askYesNo(
            s.text(TxtChangeFrom) + m_languageInUse + s.text(TxtChangeTo) + chosen + s.text(TxtChangeEnd)))
        return;

    // The texts change now; LanguageName, and with it the settings file, only with OK. A file
    // gone since the listing loads English, and English is then the language in use.
    QString loaded = chosen;
    Load_Language(m_state.Texts, m_state.languageFolderFor(loaded), loaded);
    m_languageInUse = loaded;
    emit languageChanged();
    showSelectedLanguage();
}

void TFSoftOptions::Update_CheckBox()
{
    const bool internet = CB_En_Con->isChecked();
    CB_Update->setEnabled(internet);
    Btn_Check_Update->setEnabled(internet && CB_Update->isChecked() && !m_check->isRunning());
}

void TFSoftOptions::Btn_OKClick()
{
    m_state.LanguageName = m_languageInUse;
    m_state.EnableInternet = CB_En_Con->isChecked();
    m_state.EnableUpdateCheck = CB_Update->isChecked();
    // The main window switches its update-check timer after OK.
    m_state.EnterJumpsToNextField = CB_Soft_Set_Jump_Table->isChecked();
    m_state.DoubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

bool TFSoftOptions::isCheckingVersion() const
{
    return m_check->isRunning();
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // The query leaves the machine only while both boxes allow it.
    if (!CB_En_Con->isChecked() || !CB_Update->isChecked() || m_check->isRunning())
        return;
    m_check->start(platform::httpGet(), m_state.MakerHost);
    LL_Check_Update->hide();
    Update_CheckBox();
    if (!m_busyCursor) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_busyCursor = true;
    }
}

void TFSoftOptions::showCheckResult(bool newer)
{
    endBusyCursor();
    m_checkResult = newer;
    applyCheckResultText();
    LL_Check_Update->show();
    Update_CheckBox();
}

void TFSoftOptions::applyCheckResultText()
{
    if (!m_checkResult)
        return;
    if (*m_checkResult)
        LL_Check_Update->setLink(options::downloadPageUrl(m_state.MakerHost).toString(), m_state.text(TxtNewVersion));
    else
        LL_Check_Update->setPlainText(m_state.text(TxtNoUpdate));
}

void TFSoftOptions::LL_Check_UpdateLinkClick()
{
    platform::urlOpener().open(options::downloadPageUrl(m_state.MakerHost));
}

void TFSoftOptions::endBusyCursor()
{
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
}

void TFSoftOptions::done(int result)
{
    // A check nobody waits for any more ends here; the dialog is usable again at the next show.
    m_check->cancel();
    endBusyCursor();
    Update_CheckBox();
    QDialog::done(result);
}
