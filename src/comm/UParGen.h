// The Set Communication dialog: edits the converter's EtherNet/IP and DMX settings of the
// active project and writes them to ParGen.xml on OK.
#pragma once

#include "comm/ParGenDocument.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct UComon;

namespace look {
class CollapsibleGroup;
class Ipv4Edit;
} // namespace look

class TFParGen : public QDialog
{
    Q_OBJECT
public:
    // FormCreate: code label, both groups expanded, texts applied.
    explicit TFParGen(UComon &state, QWidget *parent = nullptr);

    // Applies the text table to the caption, labels, hints and the direction list, which
    // is rebuilt with OUT selected.
    void Set_Lang();
    // Places the groups and the buttons for the current collapse state and sizes the window.
    void Move_GroupBoxs();
    // Both groups expanded, the collapse buttons showing.
    void Collapse_Expand_Creation();
    // Checks the fields in order; shows the message of the first failure and returns false.
    bool Controllo_Dati();

signals:
    // Esc: answered as the Cancel button, question included (the close box does not ask).
    void cancelKeyPressed();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createEtherNetIpGroup();
    void createDmxGroup();
    QLineEdit *makeEdit(QWidget *parent, pargen::Element element, const char *name, QRect geometry);
    void registerEdit(QLineEdit *edit, pargen::Element element);
    void setTabOrder();

    void FormShow();
    void FormActivate();
    void Btn_OKClick();
    void Btn_CancelClick();
    void On_Change();
    void On_Click();
    void fillFields(const pargen::Values &fields);
    pargen::Values fields() const;
    // Focuses the box of a field that failed validation, its text selected.
    void showFailingField(pargen::Element field);

    UComon &m_state;

    bool Is_Change = false;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;

    look::CollapsibleGroup *GB_EtherNetIP = nullptr;
    QLabel *L_EtherNetIP_IP = nullptr;
    QLabel *L_EtherNetIP_SM = nullptr;
    QCheckBox *CB_EN_GAT = nullptr;
    QLabel *L_EtherNetIP_Port = nullptr;
    QLineEdit *E_PORT = nullptr;
    QLabel *L_EtherNetIP_NumIn = nullptr;
    QLineEdit *E_NB_Input = nullptr;
    QLabel *L_EtherNetIP_NumOut = nullptr;
    QLineEdit *E_NB_Output = nullptr;

    look::CollapsibleGroup *GB_DMX = nullptr;
    QLabel *L_DMX_DMX = nullptr;
    QComboBox *CB_DMX_DMX = nullptr;
    QLabel *L_DMX_Num_Channal = nullptr;
    QLineEdit *E_DMX_Num_Channel = nullptr;
    QLabel *L_DMX_Start_Channal = nullptr;
    QLineEdit *E_DMX_Start_Channel = nullptr;

    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;

    // The edit box of each element; none for the GATEWAY box and the direction list.
    std::array<QLineEdit *, pargen::ElementCount> m_edits {};
    // The IP address, the subnet mask and the gateway: the chain that the "." key follows.
    std::array<look::Ipv4Edit *, 3> m_addresses {};
};
