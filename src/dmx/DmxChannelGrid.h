// The grid of the DMX editor: a header row and the fixed channel column, 22-pixel rows,
// columns the user can widen, no rows added or removed.
#pragma once

#include <QTableView>

class DmxChannelGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;
    static constexpr int ColumnWidths[] = {100, 100, 250};

    explicit DmxChannelGrid(QWidget *parent = nullptr);

    // Also gives the columns their widths.
    void setModel(QAbstractItemModel *model) override;

    // Ends an edit in progress, keeping what was typed, so that OK sees it even when the
    // cell editor still has the focus.
    void commitOpenEditor();
    // Ends an edit in progress, dropping what was typed.
    void discardOpenEditor();

private:
    void endOpenEditor(bool keep);
};
