// The DMX Default Value dialog: the level and mnemonic of each of the 512 channels,
// checked and written to DMX_Default_Values.xml on OK.
#pragma once

#include "platform/ui/DialogParts.h"

#include <QDialog>

class DmxChannelGrid;
class DmxChannelModel;
class QPushButton;
struct UComon;

class TFDMXDefVal : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 475;
    static constexpr int ClientHeight = 337;
    static constexpr int HeaderHeight = 69;
    static constexpr int ButtonBarHeight = 40;

    explicit TFDMXDefVal(UComon &state, QWidget *parent = nullptr);

    void Set_Lang();
    // True when every level is valid; otherwise shows the message for the first bad row,
    // selects its cell and returns false.
    bool Controllo_dati();

    // Reads a CSV file of levels and mnemonics into the grid as one undo step; a file that
    // breaks a rule is refused with the reader's message and changes nothing.
    bool Import_CSV(const QString &path);
    // Writes the grid, as it stands, to a CSV file (replaced atomically).
    void Export_CSV(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void Btn_OKClick();
    void placeControls();
    // Asks for the file of Import CSV… or Export CSV…; empty when the user cancels.
    QString askForCsvFile(bool forImport);

    UComon &m_state;
    look::Header m_header;
    DmxChannelModel *m_model = nullptr;
    DmxChannelGrid *ACG_DMX_Def_Val = nullptr;
    QWidget *m_buttonBar = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};
