// The Software Options dialog: the language (applied at once), internet use and the update
// check with its manual button, and the two table preferences, stored by OK.
#pragma once

#include <QDialog>
#include <QStringList>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
struct UComon;

namespace look {
class LinkLabel;
}
namespace options {
class VersionQuery;
}

class TFSoftOptions : public QDialog
{
    Q_OBJECT
public:
    // Creation: code label and texts.
    explicit TFSoftOptions(UComon &state, QWidget *parent = nullptr);
    ~TFSoftOptions() override;

    void Set_Lang();
    // Lists the language files and shows page 1.
    void Create_Lang_List();
    // Fills the language tab for page p (counted from 1).
    void Update_Lang_Page(int p);
    // The enabling rule of the Connection Options tab.
    void Update_CheckBox();

    int Show_Page() const { return m_showPage; }
    const QStringList &SL_Languages() const { return m_languages; }
    const QString &Language_In_Use() const { return m_languageInUse; }
    bool isCheckingVersion() const;

    void done(int result) override;

signals:
    // A language was picked and loaded into the text table: every window's texts are due
    // again (the main window's Change_Language, which includes this dialog's Set_Lang).
    void languageChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createLanguageTab();
    void createConnectionTab();
    void createSettingsTab();
    void setTabOrder();

    void FormShow();
    void LangClick(int entry);
    void Btn_PageClick(QPushButton *button);
    void Btn_OKClick();
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick();
    void showCheckResult(bool newer);
    void applyCheckResultText();
    void endBusyCursor();
    void showSelectedLanguage();
    void showPageLabel();

    UComon &m_state;
    int m_showPage = 1;
    QStringList m_languages;
    QString m_languageInUse;
    options::VersionQuery *m_check = nullptr;
    std::optional<bool> m_checkResult;
    bool m_busyCursor = false;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QTabWidget *PC_Options = nullptr;

    QWidget *TS_Language = nullptr;
    QLabel *L_Sel_Lang = nullptr;
    std::array<QPushButton *, 6> I_L {}; // the flags
    std::array<QPushButton *, 6> L_L {}; // the names
    QLabel *L_Page_Lang = nullptr;
    QPushButton *Btn_Prev = nullptr;
    QPushButton *Btn_Next = nullptr;

    QWidget *TS_Con_Options = nullptr;
    QCheckBox *CB_En_Con = nullptr;
    QCheckBox *CB_Update = nullptr;
    QPushButton *Btn_Check_Update = nullptr;
    look::LinkLabel *LL_Check_Update = nullptr;

    QWidget *TS_Soft_Settings = nullptr;
    QCheckBox *CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox *CB_DoubleClick_Auto_Size = nullptr;

    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};
