/*
 * Shows the devices that answer a discovery query in a list and hands back the address of the row
 * the user picks. A search empties the list, locks the controls and starts an asynchronous query;
 * its callback fills the rows, writes the notes and unlocks what can be used. The search number
 * ties the two halves together: starting a search or closing the dialog raises it, so a callback
 * carrying an older number changes nothing. The optional result drives the status line and is
 * empty while a search runs.
 */
#include "update/UFindDevice.h"

#include "app/UComon.h"
#include "lang/texts/BootTexts.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PictureButtons.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using namespace boottcp;

namespace {

constexpr int ClientWidth = 420;
constexpr int ClientHeight = 330;
constexpr int ListTop = 95;
constexpr int ListHeight = 130;
// 95 + 130 + 6 = 231: the notes start 6 pixels below the list and move with it.
constexpr int NotesTop = ListTop + ListHeight + 6;
constexpr int BandWidth = ClientWidth - 32;
constexpr int ButtonGap = 8;
constexpr int ButtonWidth = 110;

// The order must match the header labels in Set_Lang() and the texts of each row in showResult().
// ColumnCount stays last, so that it equals the number of columns, 3.
enum Column { AddressColumn, ProductNameColumn, SerialNumberColumn, ColumnCount };

// The details of one device, beyond the columns; for its tooltip.
QString details(const FoundDevice &d)
{
    // The numbers are turned into text first because the one-pass form of arg() takes only
    // strings.
    const Identity &id = d.identity;
    return QStringLiteral("%1\nvendor %2, device type %3, product code %4, revision %5, serial number %6, state %7")
        // One pass: a name holding "%3" is never taken for a place-holder.
        .arg(id.productName, QString::number(id.vendorId), QString::number(id.deviceType),
            QString::number(id.productCode), id.revision(), id.serialHex(), QString::number(id.state));
}

} // namespace

TFFindDevice::TFFindDevice(UComon &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("TFFindDevice"));
    look::setFixedDialogFlags(this);
    setWindowModality(Qt::WindowModal);
    look::applyWindowLook(this);
    setFixedSize(ClientWidth, ClientHeight);

    const look::Header header = look::makeHeader(this, ClientWidth, m_state.SoftwareCode);
    L_SW_Desc = header.desc;

    L_Status = look::makeLabel(this, "L_Status", {16, 75});
    LV_Devices = new QTreeWidget(this);
    LV_Devices->setObjectName(QStringLiteral("LV_Devices"));
    LV_Devices->setGeometry(16, ListTop, BandWidth, ListHeight);
    LV_Devices->setColumnCount(ColumnCount);
    LV_Devices->setRootIsDecorated(false);
    LV_Devices->setUniformRowHeights(true);
    LV_Devices->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Devices->setAllColumnsShowFocus(true);
    LV_Devices->header()->setStretchLastSection(true);
    LV_Devices->setColumnWidth(AddressColumn, 100);
    LV_Devices->setColumnWidth(ProductNameColumn, 180);

    L_Notes = look::makeLabel(this, "L_Notes", {16, NotesTop});
    L_Notes->setWordWrap(true);
    L_Notes->setFixedSize(BandWidth, ClientHeight - look::ButtonBarHeight - NotesTop - 4);
    L_Notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    look::setTextColour(L_Notes, look::Grey);

    // Laid out from the right edge: Cancel starts at 420 - 16 - 110 = 294 and OK at 294 - 8 - 110
    // = 176, clear of the search button, which ends at 126.
    const int cancelLeft = ClientWidth - 16 - ButtonWidth;
    const look::ButtonBar bar = look::makeBottomOkCancelBar(
        this, QSize(ClientWidth, ClientHeight), cancelLeft - ButtonGap - ButtonWidth, cancelLeft);
    Btn_OK = bar.ok;
    Btn_Cancel = bar.cancel;
    Btn_Search_Again
        = look::makePictureButton(bar.bar, "Btn_Search_Again", QRect(16, 6, ButtonWidth, 28), look::Icon::Web);

    connect(LV_Devices, &QTreeWidget::itemActivated, this, [this] { pick(); }); // double click or Enter
    look::onClicked(Btn_OK, this, [this] { pick(); });
    look::onClicked(Btn_Cancel, this, [this] { reject(); });
    look::onClicked(Btn_Search_Again, this, [this] { search(); });
    setTabOrder(LV_Devices, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Search_Again);

    // Comes last because it writes to the labels, list and buttons created above.
    Set_Lang();
}

// Can run again at any time: the rows stay, and the status line is worked out afresh from the
// result held.
void TFFindDevice::Set_Lang()
{
    setWindowTitle(m_state.text(TxtChooserTitle));
    L_SW_Desc->setText(m_state.text(TxtChooserTitle));
    look::fitLabel(L_SW_Desc);
    LV_Devices->setHeaderLabels(
        {m_state.text(TxtColumnAddress), m_state.text(TxtColumnProductName), m_state.text(TxtColumnSerialNumber)});
    LV_Devices->setAccessibleName(m_state.text(TxtChooserTitle));
    look::setFittedText(Btn_OK, m_state.text(TxtUseAddress));
    look::setFittedText(Btn_Cancel, m_state.text(TxtCancel));
    look::setFittedText(Btn_Search_Again, m_state.text(TxtSearchAgain));
    showStatus();
}

void TFFindDevice::Find()
{
    // open() returns at once, unlike exec(), so the search starts with the chooser already
    // showing.
    open();
    search();
}

// QDialog's accept() and reject() both end here, so a pick and a cancel alike retire the running
// search.
void TFFindDevice::done(int result)
{
    ++m_search; // a search under way reports to nobody
    QDialog::done(result);
}

void TFFindDevice::search()
{
    // If search 1 is cut short by closing (2) and the chooser is opened again (3), the late answer
    // to 1 no longer matches and is dropped.
    const unsigned number = ++m_search;
    m_result.reset();
    // Forgets an earlier pick, so that cancelling this time leaves no old address behind.
    m_chosen.reset();
    LV_Devices->clear();
    LV_Devices->setEnabled(false);
    Btn_OK->setEnabled(false);
    Btn_Search_Again->setEnabled(false);
    L_Notes->clear();
    showStatus();
    setCursor(Qt::BusyCursor);
    // The answer may come after the dialog is destroyed; the guarded pointer is null by then.
    const QPointer<TFFindDevice> self(this);
    discovery().discover(DiscoveryQuery {}, [self, number](const DiscoveryResult &result) {
        if (self && self->m_search == number)
            self->showResult(result);
    });
}

void TFFindDevice::showResult(const DiscoveryResult &result)
{
    unsetCursor();
    m_result = result;
    for (const FoundDevice &d : result.devices) {
        auto *row = new QTreeWidgetItem(
            LV_Devices, {platform::ipv4Text(d.address), d.identity.productName, d.identity.serialHex()});
        // Keeps the address itself with the row, so pick() need not parse the displayed text.
        row->setData(AddressColumn, Qt::UserRole, QVariant::fromValue(d.address));
        for (int c = 0; c < ColumnCount; ++c)
            row->setToolTip(c, details(d));
    }
    QStringList notes;
    if (!result.error.isEmpty())
        notes << result.error;
    notes << result.notes;
    // Where nobody answered, the places asked help to tell a wrong network from a silent device.
    if (result.devices.isEmpty() && !result.askedWhere.isEmpty())
        notes << QStringLiteral("Asked: %1.").arg(result.askedWhere.join(QStringLiteral(", ")));
    L_Notes->setText(notes.join(u'\n'));
    L_Notes->setToolTip(notes.join(u'\n'));

    const bool any = !result.devices.isEmpty();
    // Enabled before the focus is set below, as a disabled widget cannot take it.
    LV_Devices->setEnabled(any);
    Btn_OK->setEnabled(any);
    Btn_Search_Again->setEnabled(true);
    if (any) {
        // With the first row current, Enter or OK works without selecting anything.
        LV_Devices->setCurrentItem(LV_Devices->topLevelItem(0));
        LV_Devices->setFocus(Qt::OtherFocusReason);
    } else {
        Btn_Search_Again->setFocus(Qt::OtherFocusReason);
    }
    showStatus();
}

void TFFindDevice::showStatus()
{
    // An error outranks devices: a result with both reads as failed, though its rows can still be
    // picked.
    int status = TxtSearching;
    if (m_result)
        status = !m_result->error.isEmpty() ? TxtSearchFailed
            : m_result->devices.isEmpty()   ? TxtNoDeviceAnswered
                                            : TxtPickDevice;
    L_Status->setText(m_state.text(status));
    look::fitLabel(L_Status);
}

void TFFindDevice::pick()
{
    // Enter in the list both activates the row and presses OK: the second one finds the
    // chooser closed.
    const QTreeWidgetItem *row = LV_Devices->currentItem();
    // No result means a search is still running; no row means the list is empty.
    if (!isVisible() || !m_result || !row)
        return;
    // Stored before accept(), whose accepted() signal lets a listener read chosenAddress()
    // straight away.
    m_chosen = row->data(AddressColumn, Qt::UserRole).value<platform::Ipv4Address>();
    accept();
}
