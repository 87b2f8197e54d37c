// The Create New Configuration dialog: asks for a name and creates the project folder.
#pragma once

#include <QDialog>

struct UComon;
class QLabel;
class QLineEdit;
class QPushButton;

class TFNew_Project : public QDialog
{
    Q_OBJECT
public:
    explicit TFNew_Project(UComon &state, QWidget *parent = nullptr);

    void Set_Lang();

    QLineEdit *nameBox() const { return E_New_Proj; }

public slots:
    // Creates the project and closes with OK, or shows why the name is refused.
    void Btn_OKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    UComon &m_state;
    QLabel *L_SW_Code;
    QLabel *L_SW_Desc;
    QLabel *Label1;
    QLineEdit *E_New_Proj;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
