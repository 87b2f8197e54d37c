// The grid of the DMX editor: a header row and the fixed channel column, 22-pixel rows,
// columns the user can widen, no rows added or removed. It works like a spreadsheet:
// extended selection, copy and paste of blocks, Delete, Ctrl+Enter to fill, a ramp, and
// undo and redo of every change, from the keyboard and from its context menu.
#pragma once

#include "dmx/DmxCellEdits.h"

#include <QTableView>

#include <functional>

class DmxChannelModel;
class QAction;
class TextTable;

class DmxChannelGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;
    static constexpr int ColumnWidths[] = {100, 100, 250};
    // The clipboard format of a block copied here: tab-separated whatever the cells hold.
    static constexpr char OwnMimeType[] = "application/x-veltrano-dmx-cells";

    explicit DmxChannelGrid(QWidget *parent = nullptr);

    // Also gives the columns their widths. The model is a DmxChannelModel.
    void setModel(QAbstractItemModel *model) override;

    // The menu captions and the messages; the table is read again whenever a message shows.
    void setTexts(const TextTable &texts);

    // Ends an edit in progress, keeping what was typed, so that OK sees it even when the
    // cell editor still has the focus.
    void commitOpenEditor();
    // Ends an edit in progress, dropping what was typed.
    void discardOpenEditor();

    // The actions of the keyboard and the context menu; the dialog handles those that ask
    // something first (Ramp…, Import CSV…, Export CSV…).
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }
    QAction *copyAction() const { return m_copy; }
    QAction *pasteAction() const { return m_paste; }
    QAction *clearAction() const { return m_clear; }
    QAction *rampAction() const { return m_ramp; }
    QAction *importAction() const { return m_import; }
    QAction *exportAction() const { return m_export; }

    // The selected cells (or the current one) as the clipboard text of a block.
    void copySelection();
    // Pastes the clipboard at the current cell (the top-left one of a selected block); a
    // single copied cell goes into every selected cell. Says what did not fit.
    void pasteClipboard();
    // Levels "0" and empty mnemonics in the selected cells.
    void clearSelectedCells();
    // The text in every selected cell of the column, and in the current cell.
    void fillSelection(const QString &text, int column);
    // Levels from first to last over the selected rows (or the current one).
    void rampSelectedRows(int first, int last);

signals:
    // Ctrl+Enter in a cell editor: its text is due in every selected cell of the column.
    void fillRequested(const QString &text, int column);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void endOpenEditor(bool keep);
    // An action of the grid with its shortcuts (while the grid has the focus); the handler
    // runs inside the user-action guard.
    QAction *addGridAction(const char *name, const QList<QKeySequence> &keys, std::function<void()> handler);
    QList<int> selectedRows() const;
    QModelIndexList selectedCells() const;
    void selectBlock(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    DmxChannelModel *m_model = nullptr;
    const TextTable *m_texts = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_clear = nullptr;
    QAction *m_ramp = nullptr;
    QAction *m_import = nullptr;
    QAction *m_export = nullptr;
};
