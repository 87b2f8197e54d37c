// The Open Configuration dialog: lists the projects and lets the user pick one.
#pragma once

#include <QDialog>
#include <QStringList>

struct UComon;
class QLabel;
class QListWidget;
class QPushButton;

class TFOpenConf : public QDialog
{
    Q_OBJECT
public:
    explicit TFOpenConf(UComon &state, QWidget *parent = nullptr);

    void Set_Lang();
    // Fills SL with the projects found under PROJECTS.
    void Load_Existing_Configuration();

    // The name that OK opens; empty when the list offers none.
    const QString &Name_Conf() const { return m_nameConf; }
    const QStringList &SL() const { return m_list; }
    QListWidget *list() const { return ListBox1; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ListBox1Click();

    UComon &m_state;
    QStringList m_list;
    QString m_nameConf;
    QLabel *L_SW_Code;
    QLabel *L_SW_Desc;
    QLabel *Label1;
    QListWidget *ListBox1;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
};
