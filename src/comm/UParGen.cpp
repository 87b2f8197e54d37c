/*
 * Builds a fixed-size dialog over the ParGen.xml elements, loads them each time the program opens
 * it and writes them back on OK. m_edits maps an element to its edit box, so filling and
 * collecting are loops, while the gateway check box and the direction list are handled separately.
 * Changes set Is_Change, which decides whether Cancel asks first. The constructor creates the
 * groups and buttons before it sets the tab order, the layout and the texts, since those steps use
 * the widgets. Folding a group runs Move_GroupBoxs, which stacks the groups and buttons again.
 */
#include "comm/UParGen.h"

#include "app/UComon.h"
#include "comm/ParGenValidation.h"
#include "lang/texts/ParGenTexts.h"
#include "platform/GuardedConnect.h"
#include "platform/MessageService.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/CollapsibleGroup.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/Ipv4Edit.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using namespace pargen;

namespace {

// 8 + 296 leaves the same 8 pixels free to the right of the groups.
constexpr int ClientWidth = 312;
constexpr int GroupLeft = 8;
constexpr int GroupWidth = 296;
constexpr int FirstGroupTop = 70;
constexpr int GroupGap = 6;
// The last row ends at 89 + 21 = 110, which leaves 15 pixels below it, as under the port row.
constexpr int DmxExpandedHeight = 125;
constexpr int ButtonsBelowGroups = 13;
// 13 pixels above the buttons, 28 for their height and 13 below them.
constexpr int ClientBelowGroups = 54;
constexpr int PortRowMargin = 15;
constexpr QPoint GroupButtonPos {280, 10};
constexpr int GroupButtonSide = 11;

// The octet rows: box lefts, the "." labels between them, and the tops of each row.
constexpr std::array<int, 4> OctetLefts = {16, 82, 148, 214};
// A dot starts 1 pixel after the box before it: the first box ends at 16 + 60 = 76, its dot stands
// at 77 and the next box at 82.
constexpr std::array<int, 3> DotLefts = {77, 143, 209};
constexpr QSize OctetSize {60, 21};
constexpr int DotBelowBoxTop = 3;

// Room for the captions in front of a box: up to the box, 4 pixels short of it.
constexpr int CaptionGap = 4;
// 214 + 60 - 16 = 258 pixels, from the caption's left edge to the right edge of the last octet
// box.
constexpr int RowCaptionWidth = OctetLefts[3] + OctetSize.width() - 16; // above the octet rows
// 82 - 16 - 4 = 62 pixels. The literals repeat the positions given to the labels and boxes below,
// so they have to change together.
constexpr int ShortCaptionWidth = 82 - 16 - CaptionGap; // before a box at 82
constexpr int LongCaptionWidth = 148 - 16 - CaptionGap; // before a box at 148

// The bottom of a widget as the layout counts it: top + height.
int bottomOf(const QWidget *w)
{
    // QRect::bottom() would give top + height - 1, one pixel less than the gaps here are counted
    // from.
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
    platform::connectGuarded(this, &TFParGen::cancelKeyPressed, this, [this] { Btn_CancelClick(); });

    setTabOrder();

    // A fold change runs Move_GroupBoxs, which moves Btn_OK and Btn_Cancel, so the groups are
    // expanded only after both buttons exist.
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
    // The port is fixed: shown, never edited.
    QLineEdit *edit = element == PORT ? new look::FixedValueEdit(parent) : new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    registerEdit(edit, element);
    return edit;
}

void TFParGen::registerEdit(QLineEdit *edit, Element element)
{
    // A box in this table is found by fillFields, fields and showFailingField; an element without
    // one has to be handled there by hand.
    m_edits[element] = edit;
    // textChanged also fires when setText changes the text, so filling the dialog sets Is_Change
    // too and FormShow has to clear it afterwards.
    connect(edit, &QLineEdit::textChanged, this, [this] { On_Change(); });
}

void TFParGen::createEtherNetIpGroup()
{
    GB_EtherNetIP = new look::CollapsibleGroup(this, "GB_EtherNetIP", "Btn_EtherNetIP_Collapse",
        "Btn_EtherNetIP_Expande", QRect(GroupButtonPos, QSize(GroupButtonSide, GroupButtonSide)));
    // Height 0 is a placeholder: the expanded height is worked out from the port row and passed to
    // setContent at the end.
    GB_EtherNetIP->setGeometry(GroupLeft, FirstGroupTop, GroupWidth, 0);
    look::CollapsibleGroup *g = GB_EtherNetIP;

    L_EtherNetIP_IP = look::makeLabel(g, "L_EtherNetIP_IP", {16, 24});
    L_EtherNetIP_SM = look::makeLabel(g, "L_EtherNetIP_SM", {16, 79});
    CB_EN_GAT = new QCheckBox(g);
    CB_EN_GAT->setObjectName(QStringLiteral("CB_EN_GAT"));
    CB_EN_GAT->setGeometry(16, 134, 258, 17);
    // clicked comes from the user's action and not from setChecked, so filling the box does not
    // mark the dialog as changed.
    platform::connectGuarded(CB_EN_GAT, &QCheckBox::clicked, this, [this] { On_Click(); });

    std::vector<QWidget *> content {L_EtherNetIP_IP, L_EtherNetIP_SM, CB_EN_GAT};

    struct Row
    {
        int top;
        Element first;
        std::array<const char *, 4> boxNames;
        std::array<const char *, 3> dotNames;
    };
    // The order of the rows is the order of m_addresses, which setTabOrder and Set_Lang rely on:
    // IP address, subnet mask, gateway.
    const Row rows[] = {
        {43, IP1, {"E_IP1", "E_IP2", "E_IP3", "E_IP4"},
            {"L_EtherNetIP_IP_Dot1", "L_EtherNetIP_IP_Dot2", "L_EtherNetIP_IP_Dot3"}},
        {98, SM1, {"E_SM1", "E_SM2", "E_SM3", "E_SM4"},
            {"L_EtherNetIP_SM_Dot1", "L_EtherNetIP_SM_Dot2", "L_EtherNetIP_SM_Dot3"}},
        {154, GAT1, {"E_GAT1", "E_GAT2", "E_GAT3", "E_GAT4"},
            {"L_EtherNetIP_GAT_Dot1", "L_EtherNetIP_GAT_Dot2", "L_EtherNetIP_GAT_Dot3"}},
    };
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const Row &row = rows[r];
        auto *address = new look::Ipv4Edit(
            g, {OctetLefts, DotLefts, row.top, OctetSize, row.top + DotBelowBoxTop, row.boxNames, row.dotNames});
        m_addresses[r] = address;
        // Links the row above to this one; the gateway row, being last, gets no successor.
        if (r > 0)
            m_addresses[r - 1]->setNext(address);
        for (int i = 0; i < 4; ++i) {
            QLineEdit *box = address->box(i);
            // Relies on the four octets of a row being consecutive in Element: IP1 + 2 is IP3.
            registerEdit(box, Element(row.first + i));
            content.push_back(box);
        }
        content.insert(content.end(), address->dots().begin(), address->dots().end());
    }

    L_EtherNetIP_Port = look::makeLabel(g, "L_EtherNetIP_Port", {16, 191});
    E_PORT = makeEdit(g, PORT, "E_PORT", QRect(82, 188, 192, 21));
    // The byte counts are carried in the document but never shown: the group ends just below
    // the port row.
    L_EtherNetIP_NumIn = look::makeLabel(g, "L_EtherNetIP_NumIn", {16, 225});
    E_NB_Input = makeEdit(g, NB_Input, "E_NB_Input", QRect(148, 222, 126, 21));
    L_EtherNetIP_NumOut = look::makeLabel(g, "L_EtherNetIP_NumOut", {16, 259});
    E_NB_Output = makeEdit(g, NB_Output, "E_NB_Output", QRect(148, 256, 126, 21));
    // These four stay out of content, so the group is not given them to manage. The two boxes are
    // still registered, which lets the stored byte counts pass through fillFields and fields and
    // be written back.
    for (QWidget *w :
        std::initializer_list<QWidget *> {L_EtherNetIP_NumIn, E_NB_Input, L_EtherNetIP_NumOut, E_NB_Output})
        w->hide();
    content.insert(content.end(), {L_EtherNetIP_Port, E_PORT});
    // 188 + 21 + 15 gives an expanded height of 224.
    g->setContent(std::move(content), bottomOf(E_PORT) + PortRowMargin);
    connect(g, &look::CollapsibleGroup::foldChanged, this, &TFParGen::Move_GroupBoxs);
}

void TFParGen::createDmxGroup()
{
    GB_DMX = new look::CollapsibleGroup(this, "GB_DMX", "Btn_DMX_Collapse", "Btn_DMX_Expande",
        QRect(GroupButtonPos, QSize(GroupButtonSide, GroupButtonSide)));
    // The top of 0 is provisional; Move_GroupBoxs puts the group below the EtherNet/IP one.
    GB_DMX->setGeometry(GroupLeft, 0, GroupWidth, DmxExpandedHeight);
    look::CollapsibleGroup *g = GB_DMX;

    L_DMX_DMX = look::makeLabel(g, "L_DMX_DMX", {16, 24});
    CB_DMX_DMX = new QComboBox(g);
    CB_DMX_DMX->setObjectName(QStringLiteral("CB_DMX_DMX"));
    CB_DMX_DMX->setEditable(false);
    CB_DMX_DMX->setGeometry(82, 21, 192, 22);
    // This signal fires for changes made by code as well, including the rebuilding of the list in
    // Set_Lang.
    connect(CB_DMX_DMX, &QComboBox::currentIndexChanged, this, [this] { On_Change(); });

    L_DMX_Num_Channal = look::makeLabel(g, "L_DMX_Num_Channal", {16, 58});
    E_DMX_Num_Channel = makeEdit(g, Num_Channels, "E_DMX_Num_Channel", QRect(148, 55, 126, 21));
    L_DMX_Start_Channal = look::makeLabel(g, "L_DMX_Start_Channal", {16, 92});
    E_DMX_Start_Channel = makeEdit(g, Start_Channels, "E_DMX_Start_Channel", QRect(148, 89, 126, 21));

    g->setContent(
        {L_DMX_DMX, CB_DMX_DMX, L_DMX_Num_Channal, E_DMX_Num_Channel, L_DMX_Start_Channal, E_DMX_Start_Channel},
        DmxExpandedHeight);
    connect(g, &look::CollapsibleGroup::foldChanged, this, &TFParGen::Move_GroupBoxs);
}

void TFParGen::setTabOrder()
{
    std::vector<QWidget *> order {GB_EtherNetIP->collapseButton(), GB_EtherNetIP->expandButton()};
    for (const look::Ipv4Edit *address : m_addresses) {
        // The last row holds the gateway octets, so the check box that governs them comes just
        // before it.
        if (address == m_addresses.back())
            order.push_back(CB_EN_GAT);
        order.insert(order.end(), address->boxes().begin(), address->boxes().end());
    }
    order.insert(order.end(),
        {E_PORT, GB_DMX->collapseButton(), GB_DMX->expandButton(), CB_DMX_DMX, E_DMX_Num_Channel, E_DMX_Start_Channel,
            Btn_OK, Btn_Cancel});
    // QWidget::setTabOrder links two widgets at a time, so the chain is laid from front to back,
    // each pair starting where the previous one ended.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TFParGen::Collapse_Expand_Creation()
{
    for (look::CollapsibleGroup *g : {GB_EtherNetIP, GB_DMX})
        g->expand();
}

void TFParGen::Move_GroupBoxs()
{
    GB_EtherNetIP->move(GroupLeft, FirstGroupTop);
    GB_EtherNetIP->show();

    // With a first group 224 high, this one starts at 70 + 224 + 6 = 300 and ends at 425; the
    // buttons then stand at 438 and the window is 479 high.
    GB_DMX->move(GroupLeft, bottomOf(GB_EtherNetIP) + GroupGap);
    GB_DMX->show();

    const int buttonsTop = bottomOf(GB_DMX) + ButtonsBelowGroups;
    Btn_OK->move(Btn_OK->x(), buttonsTop);
    Btn_Cancel->move(Btn_Cancel->x(), buttonsTop);

    // The fixed size is set again after each fold, since the user cannot resize the window to fit.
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

    for (look::CollapsibleGroup *g : {GB_EtherNetIP, GB_DMX})
        g->setButtonTexts(s.text(TxtCollapse), s.text(TxtExpand));

    // Each octet box is named after its row's caption and its place in the row.
    const Text rowCaption[] = {TxtIpAddress, TxtSubnetMask, TxtGateway};
    // rowCaption has to keep the row order used in createEtherNetIpGroup, or a box would be
    // announced under the wrong caption.
    for (std::size_t i = 0; i < m_addresses.size(); ++i)
        m_addresses[i]->setCaption(s.text(rowCaption[i]));
    E_PORT->setAccessibleName(s.text(TxtPort));
    E_NB_Input->setAccessibleName(s.text(TxtBytesIn));
    E_NB_Output->setAccessibleName(s.text(TxtBytesOut));
    CB_DMX_DMX->setAccessibleName(s.text(TxtDirection));
    E_DMX_Num_Channel->setAccessibleName(s.text(TxtChannelCount));
    E_DMX_Start_Channel->setAccessibleName(s.text(TxtStartChannel));

    // Rebuilding the list loses the current choice and sets Is_Change. After a later call,
    // fillFields is needed to show a stored direction again.
    CB_DMX_DMX->clear();
    // The position in the list is the value stored in the document, so IN has to be item 0 and OUT
    // item 1.
    CB_DMX_DMX->addItem(s.text(TxtDirectionIn));
    CB_DMX_DMX->addItem(s.text(TxtDirectionOut));
    CB_DMX_DMX->setCurrentIndex(DirectionOut);
}

bool TFParGen::Controllo_Dati()
{
    // The gateway octets are checked only while the box is ticked, so wrong texts there do not
    // stop a save with the gateway off.
    const std::optional<ValidationFailure> failure = firstFailingField(fields());
    if (!failure)
        return true;
    platform::messages().showError(m_state.text(failure->message));
    showFailingField(failure->field);
    return false;
}

void TFParGen::showFailingField(Element field)
{
    // The gateway check box and the direction list have no entry here, and no validation rule
    // names either of them.
    QLineEdit *box = m_edits[field];
    if (!box)
        return;
    // A box of a collapsed group is shown: the user has to see what to correct.
    for (look::CollapsibleGroup *g : {GB_EtherNetIP, GB_DMX}) {
        if (!g->isExpanded() && g->isAncestorOf(box))
            g->expand();
    }
    look::Ipv4Edit::showRefused(box);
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
    // The activation is only observed: the base class has handled the event already and its result
    // is returned unchanged.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TFParGen::keyPressEvent(QKeyEvent *event)
{
    // Esc behaves as the Cancel button, question included; the close box does not ask.
    if (event->matches(QKeySequence::Cancel)) {
        // The key is not passed on, because QDialog answers Esc with reject() and would close the
        // window without the question.
        emit cancelKeyPressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFParGen::FormShow()
{
    // These defaults remain both when the file does not exist and when reading throws, since
    // stored is assigned only after a complete read.
    Values stored = Values::defaults();
    // A malformed document is reported; the dialog then opens with the defaults.
    platform::runGuarded([&] {
        if (std::optional<Values> read = pargen::read(m_state.ParGenFile))
            stored = *read;
    });
    // Replaces whatever an earlier opening left in the fields, so cancelled edits do not come
    // back.
    fillFields(asDialogFields(stored));
    // Filling fires the change handlers: a freshly opened dialog counts as unchanged.
    Is_Change = false;

    // Each opening starts at the first field that can be seen.
    std::vector<QWidget *> fieldsInOrder;
    for (const look::Ipv4Edit *address : m_addresses)
        fieldsInOrder.insert(fieldsInOrder.end(), address->boxes().begin(), address->boxes().end());
    // The port is left out because its box is disabled. Btn_OK stands last, as the choice when
    // neither group offers a field.
    fieldsInOrder.insert(fieldsInOrder.end(), {CB_DMX_DMX, E_DMX_Num_Channel, E_DMX_Start_Channel, Btn_OK});
    const auto first = std::find_if(fieldsInOrder.begin(), fieldsInOrder.end(), look::canTakeFocus);
    if (first != fieldsInOrder.end()) {
        (*first)->setFocus(Qt::TabFocusReason);
        // The cast gives null for the direction list and the OK button, which have no text to
        // select.
        if (auto *edit = qobject_cast<QLineEdit *>(*first))
            edit->selectAll();
    }
}

void TFParGen::FormActivate()
{
    // A negative top can hide the title bar, by which the user would move the window; the
    // horizontal position is kept.
    if (y() < 0)
        move(x(), 0);
}

void TFParGen::fillFields(const Values &fields)
{
    for (int e = 0; e < ElementCount; ++e) {
        // The slots of EN_GAT and DMX_DMX are null; those two elements are set below.
        if (m_edits[e])
            m_edits[e]->setText(fields.texts[e]);
    }
    CB_EN_GAT->setChecked(fields.gatewayEnabled());
    // A stored position outside the list leaves it without a selection.
    const int direction = fields.direction();
    // A stored "0" selects IN, "abc" selects OUT through the fallback in direction(), and "7"
    // selects nothing.
    CB_DMX_DMX->setCurrentIndex(direction == DirectionIn || direction == DirectionOut ? direction : -1);
}

Values TFParGen::fields() const
{
    // Starts from empty texts, not from the defaults: 17 elements come from edit boxes and two are
    // set by hand below. A new element needs a box or a line here, or it would be written empty.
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
    // A failed check has already shown its message and marked the field; the dialog stays open for
    // the correction.
    if (!Controllo_Dati())
        return;
    // If write throws, accept() is not reached and the dialog keeps its fields.
    pargen::write(m_state.ParGenFile, fields(), m_state.ProjectDir);
    accept();
}

void TFParGen::Btn_CancelClick()
{
    // The question is asked only after a change; answering no returns to the dialog with the
    // fields untouched.
    if (Is_Change && !platform::messages().askYesNo(m_state.text(TxtExitWithoutSaving)))
        return;
    reject();
}

void TFParGen::On_Change()
{
    // No comparison with the loaded values is made: typing a digit and deleting it again still
    // counts as a change.
    Is_Change = true;
}

void TFParGen::On_Click()
{
    Is_Change = true;
}
