// The configurator's main window: its creation brings the application into a usable state;
// afterwards it shows the numbered steps, refuses the project steps while no project is
// active, and saves the settings when it closes.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TFAbout;
class TFBootTCP;
class TFDMXDefVal;
class TFNew_Project;
class TFOpenConf;
class TFParGen;
class TFSoftOptions;
struct UComon;
namespace look {
class LinkLabel;
}
namespace options {
class AutomaticCheck;
}

class TFVeltranoreFirmWare : public QWidget
{
    Q_OBJECT
public:
    // Runs the start-up (FormCreate) on the shared state. The dialogs come at their first use.
    explicit TFVeltranoreFirmWare(UComon &state, QWidget *parent = nullptr);

    // Applies the texts of this window and the two name lines.
    void Set_Lang();
    // Re-applies the texts of this window, then of every dialog made so far, after a language
    // change.
    void Change_Language();
    // Recomputes the project document paths from ProjectDir.
    void Set_Files();
    // Writes the settings file; throws platform::FileError.
    void Save_Setting();
    // Starts the update-check timer when internet use and the update check are both on,
    // stops it otherwise (and drops a check in flight).
    void Set_Update_Timer();
    // Step 1: creates a project, or makes an existing one the active project.
    void Create_New_Project();
    void Open_Project();
    // Step 4: builds the active project's configuration image, writes bin/bank.bin and
    // shows the Update Device dialog.
    void Update_Device();
    // Ctrl+P: the active project's commissioning sheet, through the desktop's print dialog
    // (a printer, or Print to File as PDF).
    void Print_Sheet();
    // A later start on the same data folder asked for this window: restore it, bring it (and
    // any dialog open over it) to the front.
    void bringToFront();

signals:
    // The window is closing (close box, Close Configurator, the desktop): the settings are due.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class TestMainWindow;

    // The dialogs whose texts follow a language change, in the order Change_Language
    // re-applies them (not their creation order). The About box has fixed texts.
    enum class LanguageOrder { BootTCP, NewProject, OpenConf, ParGen, SoftOptions, DMXDefVal, Count };

    void FormCreate();
    void createControls();
    // The dialog in slot, made at its first use and kept for the whole run. It takes the
    // current texts as it is made and is enrolled in Change_Language from then on.
    template<class Dialog> Dialog &dialog(Dialog *&slot, LanguageOrder order)
    {
        if (!slot) {
            auto *made = new Dialog(m_state, this);
            m_dialogSetLang[static_cast<std::size_t>(order)] = [made] { made->Set_Lang(); };
            slot = made;
        }
        return *slot;
    }
    TFAbout &about();
    TFSoftOptions &softOptions();

    // The two name lines: the active project, or how to get one.
    void showNameLines();
    void Btn_Click(QAbstractButton *button);
    void FormClose();
    void L_NordvaneClick();
    // Software Options; after OK the preferences are stored and the timer follows them.
    void Show_Options();
    // The result of the automatic version check: the link to the download page, or none.
    void Show_Update_Link(bool newer);
    void LL_UpdateLinkClick();

    UComon &m_state;
    std::array<std::function<void()>, static_cast<std::size_t>(LanguageOrder::Count)> m_dialogSetLang;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    look::LinkLabel *LL_Update = nullptr;
    QPushButton *Btn_Info = nullptr;
    QPushButton *Btn_Opz = nullptr;
    QPushButton *Btn_Close = nullptr;
    QLabel *L_Begin = nullptr;
    QFrame *Shape2 = nullptr;
    QLabel *L_Name_Conf = nullptr;
    QLabel *L_Name_Conf_L2 = nullptr;
    QLabel *L_Step_1 = nullptr;
    QPushButton *Btn_New = nullptr;
    QPushButton *Btn_Open = nullptr;
    QLabel *L_Step_2 = nullptr;
    QPushButton *Btn_Prm_Gen = nullptr;
    QLabel *L_Step_3 = nullptr;
    QPushButton *Btn_DMX_Default = nullptr;
    QLabel *L_Step_4 = nullptr;
    QPushButton *Btn_CreateBin = nullptr;
    look::LinkLabel *L_Nordvane = nullptr;
    QFrame *Shape1 = nullptr;
    QTimer *Timer_Update = nullptr;
    options::AutomaticCheck *m_updateCheck = nullptr;

    TFNew_Project *m_newProject = nullptr;
    TFOpenConf *m_openConf = nullptr;
    TFAbout *m_about = nullptr;
    TFParGen *m_parGen = nullptr;
    TFSoftOptions *m_softOptions = nullptr;
    TFBootTCP *m_bootTcp = nullptr;
    TFDMXDefVal *m_dmxDefVal = nullptr;
};
