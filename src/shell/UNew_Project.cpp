#include "shell/UNew_Project.h"

#include "app/DataFolders.h"
#include "app/ProjectStore.h"
#include "app/UComon.h"
#include "lang/texts/NewProjectTexts.h"
#include "platform/Errors.h"
#include "platform/MessageService.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace newproject;

namespace {

constexpr int ClientWidth = 331;
constexpr int ClientHeight = 162;
} // namespace

TFNew_Project::TFNew_Project(UComon &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("TFNew_Project"));
    look::setFixedDialogFlags(this);
    look::applyWindowLook(this);
    setFixedSize(ClientWidth, ClientHeight);

    const look::Header header = look::makeHeader(this, ClientWidth, state.SoftwareCode);
    L_SW_Code = header.code;
    L_SW_Desc = header.desc;

    Label1 = look::makeLabel(this, "Label1", QPoint(16, 70));
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 94, 297, 21);

    // Enter in the name box presses OK, with the same refusals.
    const look::ButtonBar bar = look::makeBottomOkCancelBar(this, QSize(ClientWidth, ClientHeight), 85, 203);
    Btn_OK = bar.ok;
    Btn_Cancel = bar.cancel;
    look::onClicked(Btn_OK, this, [this] { Btn_OKClick(); });
    look::onClicked(Btn_Cancel, this, [this] { reject(); });
    setTabOrder(E_New_Proj, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(m_state.text(TxtTitle));
    L_SW_Desc->setText(m_state.text(TxtSubtitle));
    look::fitLabel(L_SW_Desc);
    look::setFittedText(Label1, m_state.text(TxtNameLabel), ClientWidth - 32);
    E_New_Proj->setAccessibleName(m_state.text(TxtNameLabel));
    E_New_Proj->setToolTip(m_state.text(TxtNameHint));
    look::setFittedText(Btn_OK, m_state.text(TxtOkCaption), m_state.text(TxtOkHint));
    look::setFittedText(Btn_Cancel, m_state.text(TxtCancelCaption), m_state.text(TxtCancelHint));
}

void TFNew_Project::showEvent(QShowEvent *event)
{
    E_New_Proj->clear();
    E_New_Proj->setFocus();
    QDialog::showEvent(event);
}

void TFNew_Project::Btn_OKClick()
{
    // A PROJECTS folder that cannot take a new project is named with the system's reason,
    // never blamed on the name.
    if (const auto problem = app::prepareFolder(m_state.ProjectsDir))
        throw platform::FileError(*problem);
    QString folder;
    if (const auto refusal = projects::createProject(m_state.ProjectsDir, E_New_Proj->text(), &folder)) {
        platform::messages().showError(m_state.text(*refusal));
        return;
    }
    m_state.ProjectName = E_New_Proj->text();
    m_state.ProjectDir = folder;
    m_state.Set_Files();
    accept();
}
