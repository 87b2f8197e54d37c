#include "comm/UParGen.h"

#include "app/UComon.h"
#include "comm/ParGenTexts.h"
#include "comm/ParGenValidation.h"
#include "platform/Guard.h"
#include "platform/MessageService.h"
#include "platform/ui/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using namespace pargen;

namespace {

constexpr int ClientWidth = 312;
constexpr int GroupLeft = 8;
constexpr int GroupWidth = 296;
constexpr int FirstGroupTop = 70;
constexpr int GroupGap = 6;
constexpr int CollapsedHeight = 26;
constexpr int DmxExpandedHeight = 125;
constexpr int ButtonsBelowGroups = 13;
constexpr int ClientBelowGroups = 54;
constexpr int PortRowMargin = 15;
constexpr QPoint GroupButtonPos {280, 10};
constexpr int GroupButtonSide = 11;

// The octet rows: box lefts, the "." labels between them, and the tops of each row.
constexpr int OctetLefts[] = {16, 82, 148, 214};
constexpr int DotLefts[] = {77, 143, 209};
constexpr QSize OctetSize {60, 21};
constexpr int DotBelowBoxTop = 3;

// Room for the captions in front of a box: up to the box, 4 pixels short of it.
constexpr int CaptionGap = 4;
constexpr int RowCaptionWidth = OctetLefts[3] + OctetSize.width() - 16; // above the octet rows
constexpr int ShortCaptionWidth = 82 - 16 - CaptionGap; // before a box at 82
constexpr int LongCaptionWidth = 148 - 16 - CaptionGap; // before a box at 148

// The caption stands in the frame's top line, as the group's 26-pixel collapsed height expects.
const QString GroupStyle = QStringLiteral("QGroupBox { border: 1px solid rgb(190,190,180); border-radius: 2px;"
                                          " margin-top: 6px; }"
                                          "QGroupBox::title { subcontrol-origin: margin; left: 8px; }");
// What stands on the groups' fixed background and keeps its text colour under their style sheet.
const QString GroupCaptions = QStringLiteral("QGroupBox, QLabel, QCheckBox");

// The bottom of a widget as the layout counts it: top + height.
int bottomOf(const QWidget *w)
{
    return w->y() + w->height();
}

} // namespace

TFParGen::TFParGen(UComon &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("TFParGen"));
    look::setFixedDialogFlags(this);
    look::applyWindowLook(this);

    const look::Header header = look::makeHeader(this, ClientWidth, m_state.SoftwareCode, false);
    L_SW_Code = header.code;
    L_SW_Desc = header.desc;

    createEtherNetIpGroup();
    createDmxGroup();

    // The buttons stand on the dialog itself, below the groups (Move_GroupBoxs places them).
    const look::OkCancel buttons = look::makeOkCancel(this, QRect(71, 0, 112, 28), QRect(192, 0, 112, 28));
    Btn_OK = buttons.ok;
    Btn_Cancel = buttons.cancel;
    look::onClicked(Btn_OK, this, [this] { Btn_OKClick(); });
    look::onClicked(Btn_Cancel, this, [this] { Btn_CancelClick(); });

    setTabOrder();

    Collapse_Expand_Creation();
    // The port is fixed: shown, never edited.
    L_EtherNetIP_Port->setText(m_state.text(TxtPort));
    E_PORT->setEnabled(false);
    E_PORT->setGeometry(82, 188, 192, 21);
    Move_GroupBoxs();
    Set_Lang();
}

QLineEdit *TFParGen::makeEdit(QWidget *parent, Element element, const char *name, QRect geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    m_edits[element] = edit;
    connect(edit, &QLineEdit::textChanged, this, [this] { On_Change(); });
    return edit;
}

QToolButton *TFParGen::makeCollapseButton(QGroupBox *box, const char *name, bool expand)
{
    QToolButton *button
        = look::makeIconButton(box, name, QRect(GroupButtonPos, QSize(GroupButtonSide, GroupButtonSide)),
            expand ? look::Icon::Expand : look::Icon::Collapse);
    if (expand)
        connect(button, &QToolButton::clicked, this, [this, button] { Btn_GB_Expande(button); });
    else
        connect(button, &QToolButton::clicked, this, [this, button] { Btn_GB_Collapse(button); });
    return button;
}

void TFParGen::createEtherNetIpGroup()
{
    GB_EtherNetIP = new QGroupBox(this);
    GB_EtherNetIP->setObjectName(QStringLiteral("GB_EtherNetIP"));
    GB_EtherNetIP->setStyleSheet(GroupStyle + look::inkRules(GroupCaptions) + look::windowFontRules());
    GB_EtherNetIP->setGeometry(GroupLeft, FirstGroupTop, GroupWidth, 0);
    QGroupBox *g = GB_EtherNetIP;

    L_EtherNetIP_IP = look::makeLabel(g, "L_EtherNetIP_IP", {16, 24});
    L_EtherNetIP_SM = look::makeLabel(g, "L_EtherNetIP_SM", {16, 79});
    CB_EN_GAT = new QCheckBox(g);
    CB_EN_GAT->setObjectName(QStringLiteral("CB_EN_GAT"));
    CB_EN_GAT->setGeometry(16, 134, 258, 17);
    connect(CB_EN_GAT, &QCheckBox::clicked, this, [this] { On_Click(); });

    std::vector<QWidget *> content {L_EtherNetIP_IP, L_EtherNetIP_SM, CB_EN_GAT};

    struct Row
    {
        int top;
        Element first;
        const char *boxNames[4];
        const char *dotNames[3];
    };
    const Row rows[] = {
        {43, IP1, {"E_IP1", "E_IP2", "E_IP3", "E_IP4"},
            {"L_EtherNetIP_IP_Dot1", "L_EtherNetIP_IP_Dot2", "L_EtherNetIP_IP_Dot3"}},
        {98, SM1, {"E_SM1", "E_SM2", "E_SM3", "E_SM4"},
            {"L_EtherNetIP_SM_Dot1", "L_EtherNetIP_SM_Dot2", "L_EtherNetIP_SM_Dot3"}},
        {154, GAT1, {"E_GAT1", "E_GAT2", "E_GAT3", "E_GAT4"},
            {"L_EtherNetIP_GAT_Dot1", "L_EtherNetIP_GAT_Dot2", "L_EtherNetIP_GAT_Dot3"}},
    };
    int chain = 0;
    for (const Row &row : rows) {
        for (int i = 0; i < 4; ++i) {
            QLineEdit *box = makeEdit(
                g, Element(row.first + i), row.boxNames[i], QRect(QPoint(OctetLefts[i], row.top), OctetSize));
            box->installEventFilter(this);
            m_octets[std::size_t(chain++)] = box;
            content.push_back(box);
        }
        for (int i = 0; i < 3; ++i)
            content.push_back(
                look::makeLabel(g, row.dotNames[i], {DotLefts[i], row.top + DotBelowBoxTop}, QStringLiteral(".")));
    }

    L_EtherNetIP_Port = look::makeLabel(g, "L_EtherNetIP_Port", {16, 191});
    E_PORT = makeEdit(g, PORT, "E_PORT", QRect(82, 188, 192, 21));
    L_EtherNetIP_NumIn = look::makeLabel(g, "L_EtherNetIP_NumIn", {16, 225});
    E_NB_Input = makeEdit(g, NB_Input, "E_NB_Input", QRect(148, 222, 126, 21));
    L_EtherNetIP_NumOut = look::makeLabel(g, "L_EtherNetIP_NumOut", {16, 259});
    E_NB_Output = makeEdit(g, NB_Output, "E_NB_Output", QRect(148, 256, 126, 21));
    content.insert(content.end(), {L_EtherNetIP_Port, E_PORT});

    m_ethernetIp = Group {g, makeCollapseButton(g, "Btn_EtherNetIP_Collapse", false),
        makeCollapseButton(g, "Btn_EtherNetIP_Expande", true), std::move(content), &GB_EtherNetIP_Visible};
}

void TFParGen::createDmxGroup()
{
    GB_DMX = new QGroupBox(this);
    GB_DMX->setObjectName(QStringLiteral("GB_DMX"));
    GB_DMX->setStyleSheet(GroupStyle + look::inkRules(GroupCaptions) + look::windowFontRules());
    GB_DMX->setGeometry(GroupLeft, 0, GroupWidth, DmxExpandedHeight);
    QGroupBox *g = GB_DMX;

    L_DMX_DMX = look::makeLabel(g, "L_DMX_DMX", {16, 24});
    CB_DMX_DMX = new QComboBox(g);
    CB_DMX_DMX->setObjectName(QStringLiteral("CB_DMX_DMX"));
    CB_DMX_DMX->setEditable(false);
    CB_DMX_DMX->setGeometry(82, 21, 192, 22);
    connect(CB_DMX_DMX, &QComboBox::currentIndexChanged, this, [this] { On_Change(); });

    L_DMX_Num_Channal = look::makeLabel(g, "L_DMX_Num_Channal", {16, 58});
    E_DMX_Num_Channel = makeEdit(g, Num_Channels, "E_DMX_Num_Channel", QRect(148, 55, 126, 21));
    L_DMX_Start_Channal = look::makeLabel(g, "L_DMX_Start_Channal", {16, 92});
    E_DMX_Start_Channel = makeEdit(g, Start_Channels, "E_DMX_Start_Channel", QRect(148, 89, 126, 21));

    m_dmx = Group {g, makeCollapseButton(g, "Btn_DMX_Collapse", false), makeCollapseButton(g, "Btn_DMX_Expande", true),
        {L_DMX_DMX, CB_DMX_DMX, L_DMX_Num_Channal, E_DMX_Num_Channel, L_DMX_Start_Channal, E_DMX_Start_Channel},
        &GB_DMX_Visible};
}

void TFParGen::setTabOrder()
{
    std::vector<QWidget *> order {m_ethernetIp.collapse, m_ethernetIp.expand};
    order.insert(order.end(), m_octets.begin(), m_octets.begin() + 8);
    order.push_back(CB_EN_GAT);
    order.insert(order.end(), m_octets.begin() + 8, m_octets.end());
    order.insert(order.end(),
        {E_PORT, m_dmx.collapse, m_dmx.expand, CB_DMX_DMX, E_DMX_Num_Channel, E_DMX_Start_Channel, Btn_OK, Btn_Cancel});
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TFParGen::Collapse_Expand_Creation()
{
    for (Group *g : {&m_ethernetIp, &m_dmx}) {
        *g->visible = true;
        g->collapse->move(GroupButtonPos);
        g->expand->move(GroupButtonPos);
        g->collapse->show();
        g->expand->hide();
    }
}

void TFParGen::Move_GroupBoxs()
{
    if (GB_EtherNetIP_Visible) {
        // The byte counts are carried in the document but never shown: the group ends
        // just below the port row.
        for (QWidget *w :
            std::initializer_list<QWidget *> {L_EtherNetIP_NumIn, E_NB_Input, L_EtherNetIP_NumOut, E_NB_Output})
            w->hide();
        GB_EtherNetIP->resize(GroupWidth, bottomOf(E_PORT) + PortRowMargin);
    }
    GB_EtherNetIP->move(GroupLeft, FirstGroupTop);
    GB_EtherNetIP->show();

    GB_DMX->move(GroupLeft, bottomOf(GB_EtherNetIP) + GroupGap);
    GB_DMX->show();

    const int buttonsTop = bottomOf(GB_DMX) + ButtonsBelowGroups;
    Btn_OK->move(Btn_OK->x(), buttonsTop);
    Btn_Cancel->move(Btn_Cancel->x(), buttonsTop);

    setFixedSize(ClientWidth, bottomOf(GB_DMX) + ClientBelowGroups);
}

void TFParGen::Set_Lang()
{
    const UComon &s = m_state;
    setWindowTitle(s.text(TxtTitle));
    L_SW_Desc->setText(s.text(TxtSubtitle));
    Btn_OK->setText(s.text(TxtOk));
    Btn_Cancel->setText(s.text(TxtCancel));
    GB_EtherNetIP->setTitle(s.text(TxtEtherNetIpGroup));
    look::fitLabel(L_SW_Desc);
    look::setFittedText(L_EtherNetIP_IP, s.text(TxtIpAddress), RowCaptionWidth);
    look::setFittedText(L_EtherNetIP_SM, s.text(TxtSubnetMask), RowCaptionWidth);
    look::setFittedText(CB_EN_GAT, s.text(TxtGateway));
    look::setFittedText(L_EtherNetIP_Port, s.text(TxtPort), ShortCaptionWidth);
    look::setFittedText(L_EtherNetIP_NumIn, s.text(TxtBytesIn), LongCaptionWidth);
    look::setFittedText(L_EtherNetIP_NumOut, s.text(TxtBytesOut), LongCaptionWidth);
    GB_DMX->setTitle(s.text(TxtDmxGroup));
    look::setFittedText(L_DMX_DMX, s.text(TxtDirection), ShortCaptionWidth);
    look::setFittedText(L_DMX_Num_Channal, s.text(TxtChannelCount), LongCaptionWidth);
    look::setFittedText(L_DMX_Start_Channal, s.text(TxtStartChannel), LongCaptionWidth);

    for (Group *g : {&m_ethernetIp, &m_dmx}) {
        g->collapse->setToolTip(s.text(TxtCollapse));
        g->collapse->setAccessibleName(s.text(TxtCollapse));
        g->expand->setToolTip(s.text(TxtExpand));
        g->expand->setAccessibleName(s.text(TxtExpand));
    }

    // Each octet box is named after its row's caption and its place in the row.
    const int rowCaption[] = {TxtIpAddress, TxtSubnetMask, TxtGateway};
    for (std::size_t i = 0; i < m_octets.size(); ++i)
        m_octets[i]->setAccessibleName(s.text(rowCaption[i / 4]) + u' ' + QString::number(i % 4 + 1));
    E_PORT->setAccessibleName(s.text(TxtPort));
    E_NB_Input->setAccessibleName(s.text(TxtBytesIn));
    E_NB_Output->setAccessibleName(s.text(TxtBytesOut));
    CB_DMX_DMX->setAccessibleName(s.text(TxtDirection));
    E_DMX_Num_Channel->setAccessibleName(s.text(TxtChannelCount));
    E_DMX_Start_Channel->setAccessibleName(s.text(TxtStartChannel));

    CB_DMX_DMX->clear();
    CB_DMX_DMX->addItem(s.text(TxtDirectionIn));
    CB_DMX_DMX->addItem(s.text(TxtDirectionOut));
    CB_DMX_DMX->setCurrentIndex(DirectionOut);
}

bool TFParGen::Controllo_Dati()
{
    const std::optional<ValidationFailure> failure = firstFailingField(fields());
    if (!failure)
        return true;
    platform::messages().showError(m_state.text(failure->message));
    showFailingField(failure->field);
    return false;
}

void TFParGen::showFailingField(Element field)
{
    QLineEdit *box = m_edits[field];
    if (!box)
        return;
    // A box of a collapsed group is shown: the user has to see what to correct.
    for (Group *g : {&m_ethernetIp, &m_dmx}) {
        if (!*g->visible && g->box->isAncestorOf(box))
            Btn_GB_Expande(g->expand);
    }
    if (!look::canTakeFocus(box))
        return;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void TFParGen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show from the window system (a restore) is not an opening: the fields stay as typed.
    if (!event->spontaneous())
        FormShow();
}

bool TFParGen::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TFParGen::keyPressEvent(QKeyEvent *event)
{
    // Esc behaves as the Cancel button, question included; the close box does not ask.
    if (event->matches(QKeySequence::Cancel)) {
        platform::runGuarded([this] { Btn_CancelClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit *box : m_octets) {
            if (box == watched)
                return KeyPress(box, static_cast<QKeyEvent *>(event));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFParGen::FormShow()
{
    Values stored = Values::defaults();
    // A malformed document is reported; the dialog then opens with the defaults.
    platform::runGuarded([&] {
        if (std::optional<Values> read = pargen::read(m_state.ParGenFile))
            stored = *read;
    });
    fillFields(asDialogFields(stored));
    // Filling fires the change handlers: a freshly opened dialog counts as unchanged.
    Is_Change = false;

    // Each opening starts at the first field that can be seen.
    std::vector<QWidget *> fieldsInOrder(m_octets.begin(), m_octets.end());
    fieldsInOrder.insert(fieldsInOrder.end(), {CB_DMX_DMX, E_DMX_Num_Channel, E_DMX_Start_Channel, Btn_OK});
    const auto first = std::find_if(fieldsInOrder.begin(), fieldsInOrder.end(), look::canTakeFocus);
    if (first != fieldsInOrder.end()) {
        (*first)->setFocus(Qt::TabFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(*first))
            edit->selectAll();
    }
}

void TFParGen::FormActivate()
{
    if (y() < 0)
        move(x(), 0);
}

void TFParGen::fillFields(const Values &fields)
{
    for (int e = 0; e < ElementCount; ++e) {
        if (m_edits[e])
            m_edits[e]->setText(fields.texts[e]);
    }
    CB_EN_GAT->setChecked(fields.gatewayEnabled());
    // A stored position outside the list leaves it without a selection.
    const int direction = fields.direction();
    CB_DMX_DMX->setCurrentIndex(direction == DirectionIn || direction == DirectionOut ? direction : -1);
}

Values TFParGen::fields() const
{
    Values v;
    for (int e = 0; e < ElementCount; ++e) {
        if (m_edits[e])
            v.texts[e] = m_edits[e]->text();
    }
    v[EN_GAT] = CB_EN_GAT->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    v[DMX_DMX] = QString::number(CB_DMX_DMX->currentIndex());
    return v;
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati())
        return;
    pargen::write(m_state.ParGenFile, fields(), m_state.ProjectDir);
    accept();
}

void TFParGen::Btn_CancelClick()
{
    if (Is_Change && !platform::messages().askYesNo(m_state.text(TxtExitWithoutSaving)))
        return;
    reject();
}

TFParGen::Group &TFParGen::groupOf(const QToolButton *button)
{
    return (button == m_dmx.collapse || button == m_dmx.expand) ? m_dmx : m_ethernetIp;
}

void TFParGen::Btn_GB_Collapse(QToolButton *button)
{
    Group &g = groupOf(button);
    const bool hadFocus = g.collapse->hasFocus();
    g.box->resize(GroupWidth, CollapsedHeight);
    // The first row would show through the caption line. The rows below are clipped anyway;
    // hiding them too keeps Tab from landing on a box nobody can see.
    for (QWidget *w : g.content)
        w->hide();
    g.collapse->hide();
    g.expand->show();
    if (hadFocus)
        g.expand->setFocus(Qt::OtherFocusReason);
    *g.visible = false;
    Move_GroupBoxs();
}

void TFParGen::Btn_GB_Expande(QToolButton *button)
{
    Group &g = groupOf(button);
    const bool hadFocus = g.expand->hasFocus();
    if (g.box == GB_DMX)
        g.box->resize(GroupWidth, DmxExpandedHeight);
    for (QWidget *w : g.content)
        w->show();
    g.collapse->show();
    g.expand->hide();
    if (hadFocus)
        g.collapse->setFocus(Qt::OtherFocusReason);
    *g.visible = true;
    Move_GroupBoxs();
}

void TFParGen::On_Change()
{
    Is_Change = true;
}

void TFParGen::On_Click()
{
    Is_Change = true;
}

bool TFParGen::KeyPress(QLineEdit *box, const QKeyEvent *event)
{
    return look::dotJumpsToNextBox(event, box, m_octets);
}
