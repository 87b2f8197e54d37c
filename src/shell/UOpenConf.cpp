#include "shell/UOpenConf.h"

#include "app/ProjectStore.h"
#include "app/UComon.h"
#include "lang/texts/OpenConfTexts.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

using namespace openconf;

namespace {

constexpr int ClientWidth = 377;
constexpr int ClientHeight = 351;
// Keeps the list anchored to all four sides and the buttons to the bottom-right corner.
class OpenLayout : public QObject
{
public:
    OpenLayout(QWidget *dialog, QWidget *title, QWidget *list, QWidget *bar, QWidget *ok, QWidget *cancel)
        : QObject(dialog)
        , m_title(title)
        , m_list(list)
        , m_bar(bar)
        , m_ok(ok)
        , m_cancel(cancel)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            m_title->resize(size.width(), 69);
            m_list->setGeometry(16, 94, size.width() - 32, size.height() - 94 - 40 - 8);
            m_bar->setGeometry(0, size.height() - 40, size.width(), 40);
            m_cancel->move(size.width() - 16 - 110, 6);
            m_ok->move(size.width() - 16 - 110 - 8 - 110, 6);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_title, *m_list, *m_bar, *m_ok, *m_cancel;
};

} // namespace

TFOpenConf::TFOpenConf(UComon &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("TFOpenConf"));
    look::applyWindowLook(this);

    const look::Header header = look::makeHeader(this, ClientWidth, state.SoftwareCode);
    L_SW_Code = header.code;
    L_SW_Desc = header.desc;

    Label1 = look::makeLabel(this, "Label1", QPoint(16, 70));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row is one line of text in one font: laid out from the first row alone, a list of
    // thousands of projects opens as fast as a short one.
    ListBox1->setUniformItemSizes(true);

    const look::ButtonBar bar = look::makeOkCancelBar(this, 0, 0);
    Btn_OK = bar.ok;
    Btn_Cancel = bar.cancel;
    new OpenLayout(this, header.panel, ListBox1, bar.bar, Btn_OK, Btn_Cancel);
    setMinimumSize(2 * 110 + 8 + 32, 69 + 25 + 40 + 40);
    resize(ClientWidth, ClientHeight);

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &QDialog::accept); // double click or Enter
    look::onClicked(Btn_OK, this, [this] { accept(); });
    look::onClicked(Btn_Cancel, this, [this] { reject(); });
    setTabOrder(ListBox1, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(m_state.text(TxtTitle));
    L_SW_Desc->setText(m_state.text(TxtSubtitle));
    look::fitLabel(L_SW_Desc);
    Label1->setText(m_state.text(TxtListLabel));
    look::fitLabel(Label1);
    ListBox1->setAccessibleName(m_state.text(TxtListLabel));
    ListBox1->setToolTip(m_state.text(TxtListHint));
    look::setFittedText(Btn_OK, m_state.text(TxtOkCaption), m_state.text(TxtOkHint));
    look::setFittedText(Btn_Cancel, m_state.text(TxtCancelCaption), m_state.text(TxtCancelHint));
}

void TFOpenConf::Load_Existing_Configuration()
{
    m_list = projects::listProjects(m_state.ProjectsDir);
}

void TFOpenConf::showEvent(QShowEvent *event)
{
    Load_Existing_Configuration();
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(m_list);

    m_nameConf.clear();
    int preselect
        = projects::Search_Open_Conf(m_list, projects::projectNameOf(m_state.ProjectsDir, m_state.ProjectDir));
    if (preselect < 0 && !m_list.isEmpty())
        preselect = 0;
    if (preselect >= 0) {
        ListBox1->setCurrentRow(preselect);
        m_nameConf = m_list[preselect];
    }
    ListBox1->setFocus();
    QDialog::showEvent(event);
}

void TFOpenConf::ListBox1Click()
{
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (!selected.isEmpty())
        m_nameConf = selected.first()->text();
}
