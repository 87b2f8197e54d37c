// The DMX editor's ramp prompt: the first and the last level of a ramp over the selected rows.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
struct UComon;

class TFDMXRamp : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 300;
    static constexpr int ClientHeight = 190;

    explicit TFDMXRamp(const UComon &state, QWidget *parent = nullptr);

    int firstLevel() const;
    int lastLevel() const;
    void setLevels(int first, int last);

private:
    QLabel *L_First_Level;
    QLabel *L_Last_Level;
    QSpinBox *E_First_Level;
    QSpinBox *E_Last_Level;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
