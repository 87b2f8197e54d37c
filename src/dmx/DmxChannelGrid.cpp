/*
 * Builds the spreadsheet-like view over DmxChannelModel: its look, its actions and keys, and the
 * work behind copy, paste, clear, fill and ramp. Each operation that changes cells gathers them in
 * a list and passes it to the model's edit() in one call, so it makes at most one undo step. After
 * an undo or redo the model answers with cellsRestored, and the grid selects those cells and
 * scrolls to them. The operations use m_model directly, so setModel must come before them.
 */
#include "dmx/DmxChannelGrid.h"

#include "dmx/DmxChannelModel.h"
#include "dmx/DmxValidation.h"
#include "lang/ULanguage.h"
#include "platform/GuardedConnect.h"
#include "platform/MessageService.h"
#include "platform/ui/DialogParts.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Ctrl+Enter in a cell editor puts the typed text in every selected cell of its column;
// everything else is the standard editor's.
class FillingDelegate : public QStyledItemDelegate
{
public:
    explicit FillingDelegate(DmxChannelGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    { }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            auto *editor = qobject_cast<QLineEdit *>(object);
            if (editor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && key->modifiers().testFlag(Qt::ControlModifier)) {
                // The delegate just reports the text; the grid closes the editor and does the
                // filling. Returning true ends the key here, since the standard delegate would
                // take Enter as a commit of this one cell.
                emit m_grid->fillRequested(editor->text(), m_grid->currentIndex().column());
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DmxChannelGrid *m_grid;
};

// The grid keeps a pointer to its text table, so this one is static: it has to outlive the
// constructor that hands it to setTexts.
const TextTable &englishTexts()
{
    static const TextTable english;
    return english;
}

// The column header cuts a caption too long for its column with "…" (the model gives the whole
// caption as tool tip): the stock header clips it mid-letter.
class FittingHeader : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        // The base call fills in the caption that is cut below. The margin counts on both sides: a
        // section of 100 pixels with a margin of 4 leaves 92 for the text.
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        option->text = look::elide(option->text, option->fontMetrics, sectionSize(logicalIndex) - 2 * margin);
    }
};

} // namespace

DmxChannelGrid::DmxChannelGrid(QWidget *parent)
    : QTableView(parent)
{
    // The header is replaced before anything is set on it; a later swap would lose the settings
    // made through horizontalHeader() below.
    setHorizontalHeader(new FittingHeader(Qt::Horizontal, this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new FillingDelegate(this));
    platform::connectGuarded(this, &DmxChannelGrid::fillRequested, this, [this](const QString &text, int column) {
        // The editor is dropped before the fill, so its text is not committed as a separate edit
        // with an undo step of its own. Nothing typed is lost, because fillSelection also writes
        // the current cell.
        discardOpenEditor();
        fillSelection(text, column);
    });
    // Tab leaves the grid for the buttons, as in every other form.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    // The channel numbers are a column of their own, so the row header is not needed.
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(RowHeight);
    rows->setDefaultSectionSize(RowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *columns = horizontalHeader();
    columns->setFixedHeight(RowHeight);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionsClickable(true); // a click on a header selects its column
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Shortcuts of the grid itself: an open cell editor keeps its own Ctrl+Z, Ctrl+C, Delete.
    const QKeySequence ctrlShiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    m_undo = addGridAction("MI_Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { m_model->undoStack()->undo(); });
    m_redo = addGridAction(
        "MI_Redo", {ctrlShiftZ, QKeySequence(Qt::CTRL | Qt::Key_Y)}, [this] { m_model->undoStack()->redo(); });
    m_copy = addGridAction("MI_Copy", {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] { copySelection(); });
    m_paste = addGridAction("MI_Paste", {QKeySequence(Qt::CTRL | Qt::Key_V)}, [this] { pasteClipboard(); });
    m_clear = addGridAction("MI_Clear", {QKeySequence(Qt::Key_Delete)}, [this] { clearSelectedCells(); });
    // These three get no handler: their triggered signal is left to whoever fetches the action, as
    // they need an answer from the user before they can run.
    m_ramp = addGridAction("MI_Ramp", {}, nullptr);
    m_import = addGridAction("MI_Import_CSV", {}, nullptr);
    m_export = addGridAction("MI_Export_CSV", {}, nullptr);
    // Without a model there is no undo stack yet; setModel brings both actions in line with the
    // real one.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    // This has to follow the creation of the actions, since setTexts writes a caption on each of
    // them.
    setTexts(englishTexts());
}

QAction *DmxChannelGrid::addGridAction(const char *name, const QList<QKeySequence> &keys, std::function<void()> handler)
{
    auto *action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // Qt's default context is the whole window, where Delete or Ctrl+C would also fire while
    // another field has the focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    // Being the action's parent is not enough: a widget reacts to the shortcuts of an action once
    // it has been added to it.
    addAction(action);
    if (handler)
        platform::connectGuarded(action, &QAction::triggered, this, std::move(handler));
    return action;
}

void DmxChannelGrid::setModel(QAbstractItemModel *model)
{
    // The base call comes first because the header has no columns to size until it knows the
    // model.
    QTableView::setModel(model);
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column)
        setColumnWidth(column, ColumnWidths[column]);
    m_model = qobject_cast<DmxChannelModel *>(model);
    // The model must be a DmxChannelModel and not null: its undo stack is used from the next line
    // on.
    Q_ASSERT(m_model);
    QUndoStack *stack = m_model->undoStack();
    // The stack's signals report changes only, so the present state is copied once by hand before
    // they are connected.
    m_undo->setEnabled(stack->canUndo());
    m_redo->setEnabled(stack->canRedo());
    connect(stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    connect(m_model, &DmxChannelModel::cellsRestored, this, [this](const QModelIndex &from, const QModelIndex &to) {
        selectBlock(from, to);
        scrollTo(from);
    });
}

void DmxChannelGrid::setTexts(const TextTable &texts)
{
    // Just the address is kept, so the table must live as long as the grid uses it, or until
    // another call replaces it.
    m_texts = &texts;
    m_undo->setText(texts.text(dmxdoc::TxtUndo));
    m_redo->setText(texts.text(dmxdoc::TxtRedo));
    m_copy->setText(texts.text(dmxdoc::TxtCopy));
    m_paste->setText(texts.text(dmxdoc::TxtPaste));
    m_clear->setText(texts.text(dmxdoc::TxtClear));
    m_ramp->setText(texts.text(dmxdoc::TxtRamp));
    m_import->setText(texts.text(dmxdoc::TxtImportCsv));
    m_export->setText(texts.text(dmxdoc::TxtExportCsv));
}

void DmxChannelGrid::commitOpenEditor()
{
    endOpenEditor(true);
}

void DmxChannelGrid::discardOpenEditor()
{
    endOpenEditor(false);
}

void DmxChannelGrid::endOpenEditor(bool keep)
{
    // With no edit in progress there is nothing to end, so callers need not check first.
    if (state() != QAbstractItemView::EditingState)
        return;
    // Qt gives an open cell editor as the index widget of its cell, which is the current one
    // during an edit. The commit must come before the close, which by itself drops the text;
    // NoHint keeps the view from opening an editor on a neighbouring cell.
    if (QWidget *editor = indexWidget(currentIndex())) {
        if (keep)
            commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QModelIndexList DmxChannelGrid::selectedCells() const
{
    return selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
}

QList<int> DmxChannelGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectedCells())
        rows.append(index.row());
    if (rows.isEmpty() && currentIndex().isValid())
        rows.append(currentIndex().row());
    // A row with two selected cells is listed twice, and the selection comes in no dependable
    // order. Sorting and then dropping repeats turns 7, 3, 3 into 3, 7, so that a ramp runs from
    // top to bottom.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void DmxChannelGrid::selectBlock(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell and leaves the selection alone; the view's own
    // setCurrentIndex could shrink the block to a single cell.
    selectionModel()->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
}

void DmxChannelGrid::copySelection()
{
    QModelIndexList cells = selectedCells();
    if (cells.isEmpty() && currentIndex().isValid())
        cells.append(currentIndex());
    if (cells.isEmpty())
        return;
    // The bounds start the wrong way round so that the first cell sets them. Cells (2, 1) and (4,
    // 2) give a block of 3 rows by 2 columns, in which (4, 2) becomes block[2][1].
    int top = dmxgrid::RowCount, bottom = 0, left = dmxgrid::ColumnCount, right = 0;
    for (const QModelIndex &index : cells) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    // The block around the selection; cells inside it that are not selected copy empty.
    dmxgrid::Block block(bottom - top + 1, QStringList(right - left + 1));
    for (const QModelIndex &index : cells)
        block[index.row() - top][index.column() - left] = index.data(Qt::EditRole).toString();
    const QString text = dmxgrid::toClipboardText(block);
    auto *mime = new QMimeData;
    mime->setText(text);
    // The same text goes out twice: as plain text for other programs, and in the grid's own
    // format, which tells pasteClipboard that tabs are the separator. Copied cells such as "1,2"
    // above "3,4" therefore come back as one column, not as a table split at the commas.
    mime->setData(QString::fromLatin1(OwnMimeType), text.toUtf8());
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void DmxChannelGrid::pasteClipboard()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const QString own = QString::fromLatin1(OwnMimeType);
    const dmxgrid::Block block = mime->hasFormat(own)
        ? dmxgrid::fromOwnClipboardText(QString::fromUtf8(mime->data(own)))
        : dmxgrid::fromClipboardText(mime->text());
    const QModelIndex current = currentIndex();
    if (block.isEmpty() || !current.isValid())
        return;

    const QModelIndexList selected = selectedCells();
    // A single copied cell fills the selection. Each selected cell gets a plan of its own, but the
    // results are joined into one edit(), so one undo takes the whole fill back.
    if (block.size() == 1 && block.first().size() == 1 && selected.size() > 1) {
        QList<dmxgrid::Cell> cells;
        for (const QModelIndex &index : selected)
            cells += dmxgrid::planPaste(block, index.row(), index.column()).cells;
        m_model->edit(cells);
        return;
    }

    int row = current.row();
    int column = current.column();
    // The current cell can be any corner of a selected block, depending on how it was drawn. With
    // (3, 1) to (5, 2) selected and (5, 2) current, the paste starts at (3, 1). A current cell
    // outside the selection is itself the start.
    if (selected.size() > 1 && selectionModel()->isSelected(current)) {
        for (const QModelIndex &index : selected) {
            row = std::min(row, index.row());
            column = std::min(column, index.column());
        }
    }
    const dmxgrid::PastePlan plan = dmxgrid::planPaste(block, row, column);
    m_model->edit(plan.cells);
    if (!plan.cells.isEmpty()) {
        const dmxgrid::Cell &first = plan.cells.first();
        const dmxgrid::Cell &last = plan.cells.last();
        // The plan runs row by row, so its last cell has the lowest row but not always the
        // rightmost column: with a first row of two cells and a second of one, it lies in the left
        // column. The right edge is therefore sought over all cells.
        int right = first.column;
        for (const dmxgrid::Cell &c : plan.cells)
            right = std::max(right, c.column);
        selectBlock(m_model->index(first.row, first.column), m_model->index(last.row, right));
        scrollTo(m_model->index(first.row, first.column));
    }

    // What fitted has been written by now; both counts go into one message, so the user has a
    // single thing to close.
    QStringList leftOut;
    if (plan.rowsLeftOut > 0)
        leftOut << m_texts->text(dmxdoc::TxtPasteRowsLeftOut).arg(plan.rowsLeftOut);
    if (plan.columnsLeftOut > 0)
        leftOut << m_texts->text(dmxdoc::TxtPasteColumnsLeftOut).arg(plan.columnsLeftOut);
    if (!leftOut.isEmpty())
        platform::messages().showError(leftOut.join(u'\n'));
}

void DmxChannelGrid::clearSelectedCells()
{
    QModelIndexList cells = selectedCells();
    if (cells.isEmpty() && currentIndex().isValid())
        cells.append(currentIndex());
    QList<dmxgrid::Cell> edits;
    // Channel cells cannot be selected, but one can be the current cell. It passes both tests by,
    // the list stays empty and no undo step is made.
    for (const QModelIndex &index : cells) {
        if (index.column() == dmxgrid::LevelColumn)
            edits.append({index.row(), index.column(), QStringLiteral("0")});
        else if (index.column() == dmxgrid::MnemonicColumn)
            edits.append({index.row(), index.column(), QString()});
    }
    m_model->edit(edits);
}

void DmxChannelGrid::fillSelection(const QString &text, int column)
{
    QList<dmxgrid::Cell> edits;
    for (const QModelIndex &index : selectedCells()) {
        if (index.column() == column)
            edits.append({index.row(), column, text});
    }
    // The current cell may lie outside the selection, so it is added by itself. If it is selected
    // too it is listed twice with the same text, which does no harm to the write or its undo.
    if (currentIndex().isValid() && currentIndex().column() == column)
        edits.append({currentIndex().row(), column, text});
    m_model->edit(edits);
}

void DmxChannelGrid::rampSelectedRows(int first, int last)
{
    // The levels follow the position in the list, not the row number: rows 0, 4 and 5 ramped from
    // 0 to 100 get 0, 50 and 100. With no row at all the lists are empty and edit() pushes
    // nothing.
    const QList<int> rows = selectedRows();
    const QList<int> levels = dmxgrid::rampLevels(first, last, int(rows.size()));
    QList<dmxgrid::Cell> edits;
    for (qsizetype i = 0; i < rows.size(); ++i)
        edits.append({rows[i], dmxgrid::LevelColumn, QString::number(levels[i])});
    m_model->edit(edits);
}

void DmxChannelGrid::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 is the desktop's other key for a context menu, beside the menu key.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The positions may stay empty: for the reason Keyboard, contextMenuEvent works out the
        // place from the current cell.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&menuEvent);
        return;
    }
    // Enter belongs to the grid and never reaches the dialog's OK button: with a cell editor
    // open it keeps the edit (the editor's own handling), otherwise it opens the current cell
    // for editing, or moves down from a cell that cannot be edited.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (state() != QAbstractItemView::EditingState) {
            const QModelIndex current = currentIndex();
            // By the model's flags just the channel column is not editable, so that is where Enter
            // moves down; on the last row it stays put.
            if (current.isValid() && (current.flags() & Qt::ItemIsEditable))
                edit(current);
            else if (current.isValid() && current.row() + 1 < model()->rowCount())
                setCurrentIndex(current.siblingAtRow(current.row() + 1));
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DmxChannelGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu borrows the grid's own actions, so it shows their present enabled state, and they
    // outlive it when this local menu goes.
    QMenu menu(this);
    menu.addAction(m_undo);
    menu.addAction(m_redo);
    menu.addSeparator();
    menu.addAction(m_copy);
    menu.addAction(m_paste);
    menu.addAction(m_clear);
    menu.addSeparator();
    menu.addAction(m_ramp);
    menu.addSeparator();
    menu.addAction(m_import);
    menu.addAction(m_export);
    // From the keyboard (the menu key, Shift+F10) the menu opens under the current cell.
    QPoint at = event->globalPos();
    // Without a current cell the menu opens at the top-left corner of the viewport.
    if (event->reason() == QContextMenuEvent::Keyboard)
        at = viewport()->mapToGlobal(currentIndex().isValid() ? visualRect(currentIndex()).bottomLeft() : QPoint());
    menu.exec(at);
}
