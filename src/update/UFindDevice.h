// The device chooser of the Update Device dialog: the EtherNet/IP devices that answer on the
// local networks, one of which the user picks to fill the address boxes.
#pragma once

#include "platform/UdpExchange.h"
#include "update/Discovery.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;
struct UComon;

class TFFindDevice : public QDialog
{
    Q_OBJECT
public:
    explicit TFFindDevice(UComon &state, QWidget *parent = nullptr);

    void Set_Lang();

    // Opens over the parent, which it blocks, and searches at once. accepted() follows a pick.
    void Find();

    // The address picked: valid once the dialog was accepted.
    std::optional<platform::Ipv4Address> chosenAddress() const { return m_chosen; }

    void done(int result) override;

private:
    void search();
    void showResult(const boottcp::DiscoveryResult &result);
    void showStatus();
    void pick();

    UComon &m_state;
    // Each search has a number; a result for an earlier one, or for a closed chooser, is dropped.
    unsigned m_search = 0;
    std::optional<boottcp::DiscoveryResult> m_result; // none while searching
    std::optional<platform::Ipv4Address> m_chosen;

    QLabel *L_SW_Desc = nullptr;
    QLabel *L_Status = nullptr;
    QTreeWidget *LV_Devices = nullptr;
    QLabel *L_Notes = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Search_Again = nullptr;
};
