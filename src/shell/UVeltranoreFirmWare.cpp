#include "shell/UVeltranoreFirmWare.h"

#include "app/Product.h"
#include "app/Startup.h"
#include "app/UComon.h"
#include "comm/UParGen.h"
#include "dmx/UDMXDefVal.h"
#include "image/USaveBincc.h"
#include "lang/ULanguage.h"
#include "lang/texts/MainWindowTexts.h"
#include "options/USoftOptions.h"
#include "options/VersionCheck.h"
#include "platform/Errors.h"
#include "platform/GuardedConnect.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/UrlOpener.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/FontConfigWarmUp.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PictureButtons.h"
#include "platform/ui/Printing.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WidgetServices.h"
#include "platform/ui/WindowConventions.h"
#include "report/SheetContent.h"
#include "report/SheetDrawing.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "update/UBootTCP.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

using namespace mainwindow;

namespace {

constexpr int ClientWidth = 694;
constexpr int StepButtonWidth = 170;
constexpr int StepButtonHeight = 36;
constexpr int IconButtonSide = 50;
constexpr int CreateBinTop = 244;
constexpr int ClientHeight = CreateBinTop + 152;
constexpr int RuleTop = CreateBinTop + 51;
constexpr int RuleLeft = 10;
constexpr int RuleWidth = 674;
constexpr int RuleRight = RuleLeft + RuleWidth;
constexpr int NordvaneLeft = 565;
// The name lines stay inside their frame Shape2 (80 to 428), as far from its right edge as
// from its left; the step captions stay left of the step buttons at 80.
constexpr QRect NameFrame(80, 70, 348, 36);
constexpr int NameLineLeft = 87;
constexpr int NameLineWidth = NameFrame.right() + 1 - (NameLineLeft - NameFrame.left()) - NameLineLeft;
constexpr int StepCaptionWidth = 80 - 16 - 4;

QRect stepButton(int left, int top)
{
    return QRect(left, top, StepButtonWidth, StepButtonHeight);
}

QPushButton *makeIconButton(QWidget *parent, const char *name, int left, look::Icon icon)
{
    return look::makePictureButton(parent, name, QRect(left, 8, IconButtonSide, IconButtonSide), icon);
}

QFrame *makeShape(QWidget *parent, const char *name, QRect geometry, QFrame::Shape shape, const QColor &pen)
{
    auto *frame = new look::DecorativeFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    look::setTextColour(frame, pen);
    frame->setGeometry(geometry);
    return frame;
}

void makeGreyBold(QLabel *label)
{
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    look::setTextColour(label, look::Grey);
}

void setStepButtonTexts(QPushButton *button, const QString &caption, const QString &hint)
{
    look::setFittedText(button, caption, hint);
}

// Icon buttons have no caption: the hint is what a screen reader says.
void setIconButtonHint(QPushButton *button, const QString &hint)
{
    button->setToolTip(hint);
    button->setAccessibleName(hint);
}

} // namespace

TFVeltranoreFirmWare::TFVeltranoreFirmWare(UComon &state, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_state(state)
{
    setObjectName(QStringLiteral("TFVeltranoreFirmWare"));
    FormCreate();
}

void TFVeltranoreFirmWare::FormCreate()
{
    // The text table is part of the shared state and already holds the English defaults.
    createControls();
    if (const auto problem = app::createFolders(m_state)) {
        // Reported once, over the window, when the window is up.
        m_state.DataDirProblem = *problem;
        QTimer::singleShot(0, this, [this] {
            platform::messages().showError(m_state.DataDirProblem
                + QStringLiteral("\nProjects and settings cannot be saved until this is fixed."));
        });
    }
    app::readSettings(m_state);
    Set_Update_Timer();

    app::setProductTexts(m_state);
    setWindowTitle(m_state.AppTitle);
    L_SW_Code->setText(m_state.SoftwareCode);
    L_SW_Desc->setText(m_state.SoftwareDescription);
    look::fitLabel(L_SW_Code);
    look::fitLabel(L_SW_Desc);

    Load_Language(m_state.Texts, m_state.languageFolderFor(m_state.LanguageName), m_state.LanguageName);
    app::restoreProject(m_state);
    Set_Lang();
    Set_Files();
}

void TFVeltranoreFirmWare::createControls()
{
    look::applyWindowLook(this);
    setFixedSize(ClientWidth, ClientHeight);

    // First what measures no text, which needs no font: it is made while the font
    // configuration may still be loading (FontConfigWarmUp).
    LL_Update = look::makeLinkLabel(this, "LL_Update", QRect(208, 19, 294, 17), [this] { LL_UpdateLinkClick(); });
    LL_Update->hide();

    // Buttons in reading order, which is also the Tab order.
    using look::Hover;
    using look::Icon;
    Btn_Info = makeIconButton(this, "Btn_Info", 516, Icon::Info);
    Btn_Opz = makeIconButton(this, "Btn_Opz", 574, Icon::Options);
    Btn_Close = makeIconButton(this, "Btn_Close", 632, Icon::Close);
    Shape2 = makeShape(this, "Shape2", NameFrame, QFrame::Box, look::Silver);
    Btn_New = look::makePictureButton(this, "Btn_New", stepButton(80, 112), Icon::New, Hover::SkyBlue);
    Btn_Open = look::makePictureButton(this, "Btn_Open", stepButton(258, 112), Icon::Open, Hover::SkyBlue);
    Btn_Prm_Gen = look::makePictureButton(this, "Btn_Prm_Gen", stepButton(80, 156), Icon::Communication);
    Btn_DMX_Default = look::makePictureButton(this, "Btn_DMX_Default", stepButton(80, 200), Icon::Dmx);
    Btn_CreateBin = look::makePictureButton(
        this, "Btn_CreateBin", stepButton(80, CreateBinTop), Icon::UpdateDevice, Hover::SkyBlue);
    Shape1 = makeShape(this, "Shape1", QRect(RuleLeft, RuleTop, RuleWidth, 1), QFrame::HLine, look::Grey);

    platform::FontConfigWarmUp::awaitLoaded();
    const look::Header header = look::makeHeader(this, ClientWidth, QString(), false);
    L_SW_Code = header.code;
    L_SW_Desc = header.desc;
    L_Begin = look::makeLabel(this, "L_Begin", QPoint(16, 84));
    makeGreyBold(L_Begin);
    L_Name_Conf = look::makeLabel(this, "L_Name_Conf", QPoint(NameLineLeft, 75));
    L_Name_Conf_L2 = look::makeLabel(this, "L_Name_Conf_L2", QPoint(NameLineLeft, 88));
    L_Step_1 = look::makeLabel(this, "L_Step_1", QPoint(16, 128));
    L_Step_2 = look::makeLabel(this, "L_Step_2", QPoint(16, 172));
    L_Step_3 = look::makeLabel(this, "L_Step_3", QPoint(16, 216));
    L_Step_4 = look::makeLabel(this, "L_Step_4", QPoint(16, 260));

    L_Nordvane = look::makeLinkLabel(
        this, "L_Nordvane", QRect(QPoint(NordvaneLeft, L_Step_4->y()), QSize()), [this] { L_NordvaneClick(); });
    L_Nordvane->setClickableText(m_state.MakerHost);
    makeGreyBold(L_Nordvane);
    look::fitLabel(L_Nordvane);
    // A longer address moves left rather than run out of the window: it ends where the rule does.
    L_Nordvane->move(std::min(NordvaneLeft, RuleRight - L_Nordvane->width()), L_Nordvane->y());

    // Stacked in reading order, as if made in it: a label that a long text widens stays under
    // the controls that follow it.
    for (QWidget *control : std::initializer_list<QWidget *> {L_SW_Code, L_SW_Desc, LL_Update, Btn_Info, Btn_Opz,
             Btn_Close, L_Begin, Shape2, L_Name_Conf, L_Name_Conf_L2, L_Step_1, Btn_New, Btn_Open, L_Step_2,
             Btn_Prm_Gen, L_Step_3, Btn_DMX_Default, L_Step_4, Btn_CreateBin, L_Nordvane, Shape1})
        control->raise();

    for (QPushButton *button :
        {Btn_Info, Btn_Opz, Btn_Close, Btn_New, Btn_Open, Btn_Prm_Gen, Btn_DMX_Default, Btn_CreateBin})
        look::onClicked(button, this, [this, button] { Btn_Click(button); });
    Btn_New->setFocus();
    platform::connectGuarded(this, &TFVeltranoreFirmWare::closing, this, [this] { FormClose(); });
    // A key only: no control of the window moves for it.
    auto *print = new QShortcut(QKeySequence::Print, this);
    print->setObjectName(QStringLiteral("Shortcut_Print"));
    platform::connectGuarded(print, &QShortcut::activated, this, [this] { Print_Sheet(); });

    // Its tick belongs to the update check, which runs the query on a worker thread.
    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(options::FirstCheckDelayMs);
    m_updateCheck = new options::AutomaticCheck(m_state, Timer_Update, this);
    connect(m_updateCheck, &options::AutomaticCheck::checked, this, &TFVeltranoreFirmWare::Show_Update_Link);
}

TFAbout &TFVeltranoreFirmWare::about()
{
    // Fixed English texts: the About box takes no part in a language change.
    if (!m_about)
        m_about = new TFAbout(m_state, this);
    return *m_about;
}

TFSoftOptions &TFVeltranoreFirmWare::softOptions()
{
    const bool made = m_softOptions;
    TFSoftOptions &options = dialog(m_softOptions, LanguageOrder::SoftOptions);
    if (!made)
        connect(&options, &TFSoftOptions::languageChanged, this, &TFVeltranoreFirmWare::Change_Language);
    return options;
}

void TFVeltranoreFirmWare::Set_Lang()
{
    const UComon &s = m_state;
    look::setFittedText(L_Begin, s.text(TxtBegin), StepCaptionWidth);
    const std::pair<QLabel *, Text> steps[]
        = {{L_Step_1, TxtStep1}, {L_Step_2, TxtStep2}, {L_Step_3, TxtStep3}, {L_Step_4, TxtStep4}};
    for (const auto &[label, text] : steps)
        look::setFittedText(label, s.text(text), StepCaptionWidth);

    setIconButtonHint(Btn_Info, s.text(TxtInfoHint));
    setIconButtonHint(Btn_Opz, s.text(TxtOptionsHint));
    setIconButtonHint(Btn_Close, s.text(TxtCloseHint));
    setStepButtonTexts(Btn_New, s.text(TxtNew), s.text(TxtNewHint));
    setStepButtonTexts(Btn_Open, s.text(TxtOpen), s.text(TxtOpenHint));
    setStepButtonTexts(Btn_Prm_Gen, s.text(TxtSetCommunication), s.text(TxtSetCommunicationHint));
    setStepButtonTexts(Btn_DMX_Default, s.text(TxtDmxDefault), s.text(TxtDmxDefaultHint));
    setStepButtonTexts(Btn_CreateBin, s.text(TxtUpdateDevice), s.text(TxtUpdateDeviceHint));

    // A link label: its text comes from a language file and must never act as markup.
    LL_Update->setLink(options::downloadPageUrl(s.MakerHost).toString(), s.text(TxtNewVersion));

    showNameLines();

    // The message boxes of every window: their titles, and Qt's own buttons (Yes, No, OK).
    platform::setMessageTitles({s.text(TxtConfirmTitle), s.text(TxtErrorTitle)});
    platform::useQtTranslationsFor(s.Texts.language());
}

void TFVeltranoreFirmWare::showNameLines()
{
    const UComon &s = m_state;
    if (s.projectActive()) {
        look::setFittedText(L_Name_Conf, s.text(TxtProjectOpened), NameLineWidth);
        look::setFittedText(L_Name_Conf_L2, s.ProjectName, NameLineWidth);
    } else {
        look::setFittedText(L_Name_Conf, s.text(TxtNoProject), NameLineWidth);
        look::setFittedText(L_Name_Conf_L2, s.text(TxtNoProjectHelp), NameLineWidth);
    }
}

void TFVeltranoreFirmWare::Change_Language()
{
    Set_Lang();
    for (const auto &setLang : m_dialogSetLang) {
        if (setLang)
            setLang();
    }
}

void TFVeltranoreFirmWare::Set_Files()
{
    m_state.Set_Files();
}

void TFVeltranoreFirmWare::Save_Setting()
{
    app::saveSettings(m_state);
}

void TFVeltranoreFirmWare::Set_Update_Timer()
{
    m_updateCheck->switchTimer();
}

void TFVeltranoreFirmWare::Btn_Click(QAbstractButton *button)
{
    // Checked in this order. New, Open, Close, Info and Options work without a project.
    if (button == Btn_New)
        Create_New_Project();
    else if (button == Btn_Open)
        Open_Project();
    else if (button == Btn_Close)
        close();
    else if (button == Btn_Info)
        about().exec();
    else if (button == Btn_Opz)
        Show_Options();
    else if (!m_state.projectActive())
        platform::messages().showError(m_state.text(TxtProjectNotValid));
    else if (button == Btn_Prm_Gen)
        dialog(m_parGen, LanguageOrder::ParGen).exec();
    else if (button == Btn_DMX_Default)
        dialog(m_dmxDefVal, LanguageOrder::DMXDefVal).exec();
    else if (button == Btn_CreateBin)
        Update_Device();
}

void TFVeltranoreFirmWare::Show_Options()
{
    if (softOptions().exec() != QDialog::Accepted)
        return;
    // The timer follows the new preferences even when the settings file cannot be written.
    Set_Update_Timer();
    Save_Setting();
}

void TFVeltranoreFirmWare::Show_Update_Link(bool newer)
{
    // Set_Lang keeps its link and text current.
    LL_Update->setVisible(newer);
}

void TFVeltranoreFirmWare::LL_UpdateLinkClick()
{
    platform::urlOpener().open(options::downloadPageUrl(m_state.MakerHost));
}

void TFVeltranoreFirmWare::Create_New_Project()
{
    // The dialog makes the new project active itself; the settings file learns of it on
    // close or when the options are confirmed.
    if (dialog(m_newProject, LanguageOrder::NewProject).exec() == QDialog::Accepted)
        showNameLines();
}

void TFVeltranoreFirmWare::Open_Project()
{
    TFOpenConf &openConf = dialog(m_openConf, LanguageOrder::OpenConf);
    if (openConf.exec() != QDialog::Accepted)
        return;
    // OK always replaces the active project, also by the same one; an empty list leaves
    // no project active.
    m_state.ProjectName = openConf.Name_Conf();
    m_state.ProjectDir
        = m_state.ProjectName.isEmpty() ? QString() : platform::joinPath(m_state.ProjectsDir, m_state.ProjectName);
    showNameLines();
    Set_Files();
}

void TFVeltranoreFirmWare::Update_Device()
{
    // A malformed document or a failed write ends the step here, through the guard: the
    // update never starts from a stale or missing image.
    image::buildAndSaveImage(m_state.ParGenFile, m_state.DmxDefaultsFile, m_state.imagePath(), m_state.ProjectDir);
    dialog(m_bootTcp, LanguageOrder::BootTCP).exec();
}

void TFVeltranoreFirmWare::Print_Sheet()
{
    if (!m_state.projectActive()) {
        platform::messages().showError(m_state.text(TxtProjectNotValid));
        return;
    }
    // Read before the dialog opens: a malformed document ends here, through the guard.
    const report::SheetContent content = report::sheetContent(
        m_state.ProjectName, m_state.ParGenFile, m_state.DmxDefaultsFile, QDateTime::currentDateTime());
    look::PrintJob job;
    job.layout = report::sheetPageLayout();
    job.documentName = report::sheetTitle(content, m_state.Texts);
    job.creator = report::sheetCreator();
    job.draw = [&](QPainter &painter, QPagedPaintDevice &printer) {
        report::drawSheet(painter, printer, content, m_state.Texts);
    };
    look::printWithDialog(this, job);
}

void TFVeltranoreFirmWare::closeEvent(QCloseEvent *event)
{
    // The program ends whatever the save said.
    emit closing();
    event->accept();
}

void TFVeltranoreFirmWare::FormClose()
{
    // A settings file that cannot be written is reported (by the guard of the closing), unless
    // start-up already said that its folder cannot be written.
    if (m_state.DataDirProblem.isEmpty()) {
        Save_Setting();
        return;
    }
    try {
        Save_Setting();
    } catch (const platform::Error &) { }
}

void TFVeltranoreFirmWare::bringToFront()
{
    // A dialog open over the window comes up with it; a minimised window is restored.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TFVeltranoreFirmWare::L_NordvaneClick()
{
    platform::urlOpener().open(product::homePageUrl(m_state.MakerHost));
}
