// The Update Device dialog: finds the converter by ICMP echo, or by EtherNet/IP among the
// devices on the local networks, and shows who answered (page 1), then starts the maker's
// update tool with the chosen options (page 2).
#pragma once

#include "update/Discovery.h"
#include "update/ToolCommand.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TFFindDevice;
struct UComon;

namespace look {
class Ipv4Edit;
}

class TFBootTCP : public QDialog
{
    Q_OBJECT
public:
    // FormCreate: code label, client size, all four options ticked, texts applied.
    explicit TFBootTCP(UComon &state, QWidget *parent = nullptr);

    void Set_Lang();

    // The tool's command for the boxes and options as they stand.
    boottcp::ToolCommand command() const;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createPage1();
    void createPage2();
    void FormShow();
    void Btn_PingClick();
    void Btn_FindClick();
    // Fills the boxes with the address picked in the chooser.
    void Device_Chosen();
    // No verdict and no device found: Next needs a new ping.
    void clearVerdict();
    // Asks the address that answered the ping for its EtherNet/IP identity.
    void Ask_Identity();
    // The identity line under the verdict, for the answer as it stands.
    void showIdentity();
    void clearIdentity();
    void Btn_NextClick();
    void Btn_UpdateClick();
    void showPage(int page);
    // The command line and the missing files on page 2, for the options as they stand.
    void showCommandLine();
    // Execute and the waiting line for the update tool that outlived the runner's wait, if any.
    void showToolState();
    void Follow_Tool();
    std::array<QString, 4> octets() const;
    boottcp::UpdateOptions options() const;

    UComon &m_state;
    // True once the last ping found the device; Next is refused while it is false.
    bool Esegui_Ping = false;
    bool m_pinging = false;
    // Each identity question has a number; an answer to an earlier one is dropped.
    unsigned m_identityQuestion = 0;
    enum class IdentityLine { Empty, Asking, Answered };
    IdentityLine m_identityLine = IdentityLine::Empty;
    platform::Ipv4Address m_identityHost = 0;
    boottcp::DiscoveryResult m_identity;
    // The update tool that still runs after the runner stopped waiting for it: a second one
    // must not write to the converter at the same time.
    qint64 m_toolPid = -1;
    QTimer *m_toolWatch = nullptr;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QWidget *P_Buttons = nullptr;

    QLabel *L_IP_Address = nullptr;
    look::Ipv4Edit *m_address = nullptr; // E_IP1 ... E_IP4, with Label2 to Label4 between them
    QLabel *L_Ping = nullptr;
    QPushButton *Btn_Ping = nullptr;
    QLabel *LPing = nullptr;
    QPushButton *Btn_Find = nullptr;
    QLabel *L_Identity = nullptr;
    TFFindDevice *m_finder = nullptr;

    QLabel *L_Options = nullptr;
    QCheckBox *CB_Firmware = nullptr;
    QCheckBox *CB_Read_Firm = nullptr;
    QCheckBox *CB_Conf = nullptr;
    QCheckBox *CB_Read_Conf = nullptr;
    QLabel *L_Command_Line = nullptr;
    QPlainTextEdit *E_Command_Line = nullptr;
    QLabel *L_Missing_Files = nullptr;
    QLabel *L_Tool_Running = nullptr;

    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Next = nullptr;
    QPushButton *Btn_Update = nullptr;
};
