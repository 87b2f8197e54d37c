/*
 * Holds the level and mnemonic texts of the channels, serves them to the view and records each
 * edit for undo. edit() compares the wanted texts with the present ones and pushes the differences
 * as one DmxCellsCommand; the push runs the command's redo(), which writes them through
 * writeChanges. Text typed in a cell arrives by setData and takes the same path. setChannels is
 * the exception: it replaces the content directly and empties the stack.
 */
#include "dmx/DmxChannelModel.h"

#include "platform/ui/Palette.h"

#include <algorithm>

// One step of the undo stack: the texts of a set of cells before and after.
class DmxCellsCommand : public QUndoCommand
{
public:
    DmxCellsCommand(DmxChannelModel *model, QList<DmxChannelModel::Change> changes)
        : m_model(model)
        , m_changes(std::move(changes))
    { }
    void redo() override
    {
        // The first redo is the edit itself, which the view already shows where it happens.
        m_model->writeChanges(m_changes, true, !std::exchange(m_first, false));
    }
    void undo() override { m_model->writeChanges(m_changes, false, true); }

private:
    DmxChannelModel *m_model;
    QList<DmxChannelModel::Change> m_changes;
    // True until the first redo(), which QUndoStack::push runs itself; later ones pass restoring
    // as true, and the view then jumps to the cells.
    bool m_first = true;
};

void DmxChannelModel::setChannels(const std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels)
{
    // The rows stay: a change of every cell, not a reset, so the column widths the user set
    // survive.
    m_channels = channels;
    // The old steps hold texts of the replaced content; undoing one would write them into the new.
    m_undoStack.clear();
    emit dataChanged(index(0, 0), index(dmxdoc::ChannelCount - 1, ColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
}

// Each column but LevelColumn yields the mnemonic, even the channel column, and the row is not
// checked, so callers must pass a valid cell, as edit() makes sure.
QString &DmxChannelModel::cell(int row, int column)
{
    dmxdoc::Channel &channel = m_channels[std::size_t(row)];
    return column == LevelColumn ? channel.level : channel.mnemonic;
}

const QString &DmxChannelModel::cellText(int row, int column) const
{
    const dmxdoc::Channel &channel = m_channels[std::size_t(row)];
    return column == LevelColumn ? channel.level : channel.mnemonic;
}

int DmxChannelModel::edit(const QList<dmxgrid::Cell> &cells)
{
    QList<Change> changes;
    changes.reserve(cells.size());
    for (const dmxgrid::Cell &c : cells) {
        if (c.row < 0 || c.row >= dmxdoc::ChannelCount || c.column <= ChannelColumn || c.column >= ColumnCount)
            continue;
        // Nothing is written during this loop, so a cell listed twice is compared with the same
        // old text both times, and undo brings that text back.
        const QString &before = cell(c.row, c.column);
        if (before != c.text)
            changes.append(Change {c.row, c.column, before, c.text});
    }
    // Counted before the list is moved into the command, since its content cannot be relied on
    // afterwards.
    const int changed = int(changes.size());
    // The stack owns the command and runs its redo() within push, so the cells have their new
    // texts when edit() returns.
    if (changed > 0)
        m_undoStack.push(new DmxCellsCommand(this, std::move(changes)));
    return changed;
}

void DmxChannelModel::writeChanges(const QList<Change> &changes, bool after, bool restoring)
{
    // The bounds start inverted so that the first change sets them; bottom still at -1 after the
    // loop means an empty list and nothing to tell.
    int top = dmxdoc::ChannelCount, bottom = -1, left = ColumnCount, right = -1;
    for (const Change &c : changes) {
        cell(c.row, c.column) = after ? c.after : c.before;
        top = std::min(top, c.row);
        bottom = std::max(bottom, c.row);
        left = std::min(left, c.column);
        right = std::max(right, c.column);
    }
    if (bottom < 0)
        return;
    const QModelIndex topLeft = index(top, left);
    const QModelIndex bottomRight = index(bottom, right);
    // One signal covers the rectangle around the changes: edits in rows 2 and 90 announce rows 2
    // to 90, and the untouched cells between are merely read again.
    emit dataChanged(topLeft, bottomRight, {Qt::DisplayRole, Qt::EditRole});
    if (restoring)
        emit cellsRestored(topLeft, bottomRight);
}

void DmxChannelModel::setHeaderTexts(const QStringList &texts)
{
    // headerData indexes this list by column without looking at its size, so it needs one caption
    // for each column.
    Q_ASSERT(texts.size() == ColumnCount);
    m_headerTexts = texts;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int DmxChannelModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no rows beneath them.
    return parent.isValid() ? 0 : dmxdoc::ChannelCount;
}

int DmxChannelModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DmxChannelModel::data(const QModelIndex &index, int role) const
{
    // This also turns away an index of another model or one out of range, so the array access
    // below stays within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const dmxdoc::Channel &channel = m_channels[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case ChannelColumn:
            return QString::number(channelOfRow(index.row()));
        case LevelColumn:
            return channel.level;
        default:
            return channel.mnemonic;
        }
    case Qt::BackgroundRole:
        if (index.column() == ChannelColumn)
            return look::FixedCellGrey;
        if (index.column() == LevelColumn)
            return look::TintCyan;
        return {};
    case Qt::ForegroundRole:
        // Fixed backgrounds take fixed text; the mnemonics keep the desktop's colours.
        if (index.column() == ChannelColumn || index.column() == LevelColumn)
            return look::Ink;
        return {};
    default:
        return {};
    }
}

bool DmxChannelModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() == ChannelColumn)
        return false;
    // The result is true even if the text was the same and no undo step was made: the value was
    // accepted.
    edit({dmxgrid::Cell {index.row(), index.column(), value.toString()}});
    return true;
}

Qt::ItemFlags DmxChannelModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == ChannelColumn)
        return Qt::ItemIsEnabled; // the fixed column: neither selected nor edited
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QVariant DmxChannelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The header elides a caption that does not fit its column; the tool tip shows it whole.
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::ToolTipRole) && section >= 0
        && section < ColumnCount)
        return m_headerTexts[section];
    // Other roles, the row header and sections out of range get Qt's standard answer.
    return QAbstractTableModel::headerData(section, orientation, role);
}
