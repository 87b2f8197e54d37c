#include "update/UBootTCP.h"

#include "app/UComon.h"
#include "lang/texts/BootTexts.h"
#include "platform/GuardedConnect.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/Ipv4Edit.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PictureButtons.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"
#include "update/IpAddress.h"
#include "update/PingProcedure.h"
#include "update/UFindDevice.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <optional>

using namespace boottcp;

namespace {

constexpr int ClientWidth = 350;
// Page 1 grows downwards by a row under Ping for Find, and the identity line under the
// verdict; every control keeps its place, the button bar moves down with the row.
constexpr int Page1ClientHeight = 267;
// Page 2 grows downwards by a band under the options that shows the tool's command line;
// every control of the two pages keeps its place, the button bar moves down with the band.
constexpr int Page2ClientHeight = 362;

// The address boxes E_IP1 to E_IP4 and the dots Label2 to Label4 between them.
const look::Ipv4Edit::Layout AddressLayout {{35, 91, 147, 203}, {83, 139, 195}, 97, QSize(41, 21), 105,
    {"E_IP1", "E_IP2", "E_IP3", "E_IP4"}, {"Label2", "Label3", "Label4"}};
constexpr QSize OptionSize {290, 17};
constexpr int BandWidth = ClientWidth - 32;

constexpr QRect FindGeometry(35, 189, 110, 28);
constexpr QPoint VerdictPos(151, 163);
constexpr int VerdictWidth = ClientWidth - VerdictPos.x() - 8;
constexpr QPoint IdentityPos(151, 181);
constexpr QSize IdentitySize(ClientWidth - 151 - 8, 32);

// How often the dialog looks whether an update tool left running has ended.
constexpr int ToolWatchMs = 250;

QCheckBox *makeOption(QWidget *parent, const char *name, QPoint pos)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(QRect(pos, OptionSize));
    box->setChecked(true);
    return box;
}

// Shows that the configurator waits for the update tool (a line and the busy cursor) for as
// long as it lives.
class ToolRunningNotice
{
public:
    explicit ToolRunningNotice(QLabel *line)
        : m_line(line)
    {
        m_line->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~ToolRunningNotice()
    {
        QApplication::restoreOverrideCursor();
        m_line->hide();
    }
    ToolRunningNotice(const ToolRunningNotice &) = delete;
    ToolRunningNotice &operator=(const ToolRunningNotice &) = delete;

private:
    QLabel *m_line;
};

} // namespace

TFBootTCP::TFBootTCP(UComon &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("TFBootTCP"));
    look::setFixedDialogFlags(this);
    look::applyWindowLook(this);

    const look::Header header = look::makeHeader(this, ClientWidth, m_state.SoftwareCode);
    L_SW_Code = header.code;
    L_SW_Desc = header.desc;

    createPage1();
    createPage2();

    const look::ButtonBar bar = look::makeOkCancelBar(this, 134, 16);
    P_Buttons = bar.bar;
    Btn_Next = bar.ok;
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Cancel = bar.cancel;
    Btn_Update = look::makePictureButton(
        P_Buttons, "Btn_Update", QRect(16, 6, 228, 28), look::Icon::UpdateDevice, look::Hover::SkyBlue);
    look::onClicked(Btn_Ping, this, [this] { Btn_PingClick(); });
    // A verdict is for the address pinged: a typed change needs a new ping, as a pick from
    // Find does.
    for (QLineEdit *box : m_address->boxes())
        platform::connectGuarded(box, &QLineEdit::textEdited, this, [this] { clearVerdict(); });
    look::onClicked(Btn_Find, this, [this] { Btn_FindClick(); });
    m_finder = new TFFindDevice(m_state, this);
    platform::connectGuarded(m_finder, &QDialog::accepted, this, [this] { Device_Chosen(); });
    look::onClicked(Btn_Next, this, [this] { Btn_NextClick(); });
    look::onClicked(Btn_Cancel, this, [this] { reject(); });
    look::onClicked(Btn_Update, this, [this] { Btn_UpdateClick(); });
    m_toolWatch = new QTimer(this);
    m_toolWatch->setInterval(ToolWatchMs);
    platform::connectGuarded(m_toolWatch, &QTimer::timeout, this, [this] { Follow_Tool(); });

    const auto &box = m_address->boxes();
    QWidget *const order[] = {box[0], box[1], box[2], box[3], Btn_Ping, Btn_Find, Btn_Cancel, Btn_Next, CB_Firmware,
        CB_Read_Firm, CB_Conf, CB_Read_Conf, E_Command_Line, Btn_Update};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    showPage(1);
    Set_Lang();
}

void TFBootTCP::createPage1()
{
    L_IP_Address = look::makeLabel(this, "L_IP_Address", {16, 75});
    // A "." typed in the last box stays: the address check refuses it.
    m_address = new look::Ipv4Edit(this, AddressLayout, look::Ipv4Edit::LastDot::Typed);
    m_address->setOctets({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    L_Ping = look::makeLabel(this, "L_Ping", {16, 136});
    Btn_Ping = look::makePictureButton(this, "Btn_Ping", QRect(35, 155, 110, 28), look::Icon::Communication);
    LPing = look::makeLabel(this, "LPing", VerdictPos);

    Btn_Find = look::makePictureButton(this, "Btn_Find", FindGeometry, look::Icon::Web);
    L_Identity = look::makeLabel(this, "L_Identity", IdentityPos);
    L_Identity->setWordWrap(true);
    L_Identity->setFixedSize(IdentitySize);
    L_Identity->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TFBootTCP::createPage2()
{
    L_Options = look::makeLabel(this, "L_Options", {16, 75});
    CB_Firmware = makeOption(this, "CB_Firmware", {36, 96});
    CB_Read_Firm = makeOption(this, "CB_Read_Firm", {56, 119});
    CB_Conf = makeOption(this, "CB_Conf", {36, 142});
    CB_Read_Conf = makeOption(this, "CB_Read_Conf", {56, 165});
    for (QCheckBox *option : {CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf})
        platform::connectGuarded(option, &QCheckBox::toggled, this, [this] { showCommandLine(); });

    L_Command_Line = look::makeLabel(this, "L_Command_Line", {16, 190});
    E_Command_Line = new QPlainTextEdit(this);
    E_Command_Line->setObjectName(QStringLiteral("E_Command_Line"));
    E_Command_Line->setGeometry(16, 206, BandWidth, 62);
    E_Command_Line->setReadOnly(true);
    E_Command_Line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    E_Command_Line->setTabChangesFocus(true);
    E_Command_Line->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    L_Missing_Files = look::makeLabel(this, "L_Missing_Files", {16, 272});
    L_Missing_Files->setFixedSize(BandWidth, 30);
    L_Missing_Files->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    look::setTextColour(L_Missing_Files, look::BadRed);

    L_Tool_Running = look::makeLabel(this, "L_Tool_Running", {16, 304});
    QFont bold = L_Tool_Running->font();
    bold.setBold(true);
    L_Tool_Running->setFont(bold);
}

void TFBootTCP::Set_Lang()
{
    const UComon &s = m_state;
    setWindowTitle(s.text(TxtTitle));
    L_SW_Desc->setText(s.text(TxtTitle));
    const QString prompt = s.text(TxtInsertAddress) + QString::fromUtf16(DeviceCodeSuffix);
    look::fitLabel(L_SW_Desc);
    look::setFittedText(L_IP_Address, prompt, BandWidth);
    look::setFittedText(L_Ping, s.text(TxtCheckConnection), BandWidth);
    look::setFittedText(L_Options, s.text(TxtOptions), BandWidth);
    m_address->setCaption(prompt.simplified());

    look::setFittedText(Btn_Ping, s.text(TxtPing));
    look::setFittedText(Btn_Find, s.text(TxtFind), s.text(TxtFindHint));
    showIdentity();
    m_finder->Set_Lang();
    look::setFittedText(Btn_Cancel, s.text(TxtCancel));
    look::setFittedText(Btn_Next, s.text(TxtNext));
    look::setFittedText(CB_Firmware, s.text(TxtFirmware));
    look::setFittedText(CB_Read_Firm, s.text(TxtReadFirmware));
    look::setFittedText(CB_Conf, s.text(TxtConfiguration));
    look::setFittedText(CB_Read_Conf, s.text(TxtReadConfiguration));
    look::setFittedText(Btn_Update, s.text(TxtExecuteUpdate));
    const QString commandLine = s.text(TxtCommandLineOf).arg(QString::fromUtf16(ToolName));
    look::setFittedText(L_Command_Line, commandLine, BandWidth);
    E_Command_Line->setAccessibleName(commandLine);
    showToolState();
    if (Btn_Update->isVisible())
        showCommandLine();
}

void TFBootTCP::setVisible(bool visible)
{
    // Page 1 before the window is centred, which is done by the size of the page shown.
    if (visible && !isVisible())
        showPage(1);
    QDialog::setVisible(visible);
}

void TFBootTCP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show from the window system (a restore) is not an opening.
    if (!event->spontaneous())
        FormShow();
}

void TFBootTCP::FormShow()
{
    showPage(1);
    clearVerdict();
    const IpParts last = Valid_IP(m_state.LastIpAddress);
    if (!m_state.LastIpAddress.isEmpty() && last.valid) {
        m_address->setOctets(last.parts);
    }
    look::setFittedText(L_IP_Address, m_state.text(TxtInsertAddress) + QString::fromUtf16(DeviceCodeSuffix), BandWidth);
    // Enter pings (clearVerdict made Ping the default); once the device is found it goes on to
    // page 2.
    m_address->box(0)->setFocus(Qt::TabFocusReason);
    m_address->box(0)->selectAll();
}

void TFBootTCP::showPage(int page)
{
    const bool first = page == 1;
    m_address->setVisible(first);
    for (QWidget *w : std::initializer_list<QWidget *> {
             L_IP_Address, L_Ping, Btn_Ping, LPing, Btn_Find, L_Identity, Btn_Cancel, Btn_Next})
        w->setVisible(first);
    for (QWidget *w : std::initializer_list<QWidget *> {
             L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf, L_Command_Line, E_Command_Line, Btn_Update})
        w->setVisible(!first);
    L_Missing_Files->hide();
    showToolState();

    const int height = first ? Page1ClientHeight : Page2ClientHeight;
    setFixedSize(ClientWidth, height);
    P_Buttons->setGeometry(0, height - look::ButtonBarHeight, ClientWidth, look::ButtonBarHeight);
}

std::array<QString, 4> TFBootTCP::octets() const
{
    return m_address->octets();
}

UpdateOptions TFBootTCP::options() const
{
    return {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(), CB_Read_Conf->isChecked()};
}

ToolCommand TFBootTCP::command() const
{
    return toolCommand(m_state, octets(), options());
}

void TFBootTCP::Btn_PingClick()
{
    // The procedure processes messages: a second press meanwhile is not a second ping.
    if (m_pinging)
        return;
    m_pinging = true;
    Esegui_Ping = false;
    clearIdentity();
    setCursor(Qt::BusyCursor);
    const QString address = joinOctets(octets());
    const PingResult result = Ping_Device(address, [this] { return !isVisible(); });
    unsetCursor();
    m_pinging = false;
    if (!isVisible())
        return; // closed while pinging: the next opening starts afresh
    if (joinOctets(octets()) != address) {
        clearVerdict(); // the answer is for an address the boxes no longer hold
        return;
    }

    Esegui_Ping = result.verdict == PingVerdict::Found;
    // The verdict ends at the dialog's edge; the system's reason for an error follows in the
    // tool tip.
    look::setFittedText(LPing, m_state.text(verdictText(result.verdict)), VerdictWidth, result.error);
    look::setTextColour(LPing, Esegui_Ping ? look::GoodGreen : look::BadRed);
    if (Esegui_Ping) {
        Btn_Next->setDefault(true);
        Ask_Identity();
    } else {
        Btn_Ping->setDefault(true);
    }
}

void TFBootTCP::Btn_FindClick()
{
    if (m_pinging)
        return;
    m_finder->Find();
}

void TFBootTCP::Device_Chosen()
{
    const std::optional<platform::Ipv4Address> chosen = m_finder->chosenAddress();
    if (!chosen)
        return;
    const QStringList octets = platform::ipv4Text(*chosen).split(u'.');
    m_address->setOctets({octets[0], octets[1], octets[2], octets[3]});
    // Answering ListIdentity is not answering a ping: Next waits for one at this address.
    clearVerdict();
    Btn_Ping->setFocus(Qt::OtherFocusReason);
}

void TFBootTCP::clearVerdict()
{
    Esegui_Ping = false;
    look::setFittedText(LPing, QString(), VerdictWidth);
    clearIdentity();
    Btn_Ping->setDefault(true);
}

void TFBootTCP::Btn_NextClick()
{
    if (!Esegui_Ping) {
        platform::messages().showError(m_state.text(TxtNotFoundInNetwork));
        return;
    }
    showPage(2);
    m_state.LastIpAddress = joinOctets(octets());
    showCommandLine();
    CB_Firmware->setFocus(Qt::TabFocusReason);
}

void TFBootTCP::showCommandLine()
{
    const ToolCommand c = command();
    E_Command_Line->setPlainText(c.parameters);
    QStringList lines;
    for (const QString &file : missingFiles(c))
        lines << m_state.text(file == c.firmwareImage ? TxtFirmwareNotFound : TxtFileNotFound).arg(file);
    // One line a file, each cut with "…" where it is too long: a wrapped line would push the
    // next one out of the band.
    QStringList shown;
    const int room = L_Missing_Files->contentsRect().width();
    for (const QString &line : lines)
        shown << look::elide(line, L_Missing_Files->fontMetrics(), room);
    L_Missing_Files->setText(shown.join(u'\n'));
    L_Missing_Files->setToolTip(lines.join(u'\n'));
    L_Missing_Files->setAccessibleName(shown == lines ? QString() : lines.join(u'\n'));
    L_Missing_Files->setVisible(!lines.isEmpty() && Btn_Update->isVisibleTo(this));
}

void TFBootTCP::Btn_UpdateClick()
{
    if (m_toolPid >= 0)
        return;
    showCommandLine();
    const ToolCommand c = command();
    // The image was written when the dialog opened; without it the tool has no configuration
    // to write. The user rebuilds it by opening the dialog again.
    if (CB_Conf->isChecked() && !QFileInfo(c.configurationImage).isFile()) {
        platform::messages().showError(m_state.text(TxtImageGone).arg(c.configurationImage));
        return;
    }
    platform::ProgramStatus status;
    {
        // Shown only once the tool runs: a tool that cannot start is reported with nothing
        // busy behind the report.
        std::optional<ToolRunningNotice> notice;
        status = platform::programRunner().run(c.program, c.arguments, false, [&] { notice.emplace(L_Tool_Running); });
    }
    if (status.state == platform::ProgramStatus::State::Running) {
        m_toolPid = status.pid;
        m_toolWatch->start();
    }
    showToolState();
    showCommandLine();
}

void TFBootTCP::Follow_Tool()
{
    if (m_toolPid >= 0
        && platform::programRunner().follow(m_toolPid, false).state == platform::ProgramStatus::State::Running)
        return;
    m_toolPid = -1;
    m_toolWatch->stop();
    showToolState();
}

void TFBootTCP::showToolState()
{
    const bool running = m_toolPid >= 0;
    Btn_Update->setEnabled(!running);
    look::setFittedText(L_Tool_Running,
        running ? m_state.text(TxtToolStillRunning).arg(m_toolPid) : m_state.text(TxtWaitingForTool), BandWidth);
    L_Tool_Running->setVisible(running && Btn_Update->isVisibleTo(this));
}
