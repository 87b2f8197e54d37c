// The About box: which configurator this is, with a link to the maker's page, and the folders
// it keeps its files in.
#pragma once

#include <QDialog>

struct UComon;
class QLabel;
namespace look {
class LinkLabel;
}
class QPushButton;

class TFAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFAbout(const UComon &state, QWidget *parent = nullptr);

    // Opens the maker's home page; the picture and the web address both lead there.
    void Label4Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const UComon &m_state;
    look::LinkLabel *Image2;
    QLabel *Label1, *Label2, *Label3, *Label6, *Label8, *Label9, *Label10, *Label12;
    look::LinkLabel *Label4;
    QPushButton *LbButton1;
    QLabel *L_Data_Dir = nullptr;
    QLabel *L_Maker_Dir = nullptr;
    int m_clientHeight = 0;
};
