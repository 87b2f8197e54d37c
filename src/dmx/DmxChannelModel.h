// The 512 channels as the DMX editor's grid shows them: the channel number (fixed), the
// level as typed (tinted) and the mnemonic, edited in place without copies per cell. Every
// edit is a step of the model's undo stack.
#pragma once

#include "dmx/DmxCellEdits.h"
#include "dmx/DmxDefaultsDocument.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QUndoStack>

class DmxChannelModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ChannelColumn = dmxgrid::ChannelColumn,
        LevelColumn = dmxgrid::LevelColumn,
        MnemonicColumn = dmxgrid::MnemonicColumn,
        ColumnCount = dmxgrid::ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the content of every row at once and forgets every undo step: what the
    // dialog shows on opening.
    void setChannels(const std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels);
    const std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels() const { return m_channels; }

    // One undo step that gives these cells their texts. Cells of the channel column, and
    // cells that already hold their text, are left out; nothing is pushed when no cell
    // changes. Returns how many cells changed.
    int edit(const QList<dmxgrid::Cell> &cells);
    QUndoStack *undoStack() { return &m_undoStack; }

    // The text of a level or mnemonic cell.
    const QString &cellText(int row, int column) const;

    // The captions of the header row, one a column.
    void setHeaderTexts(const QStringList &texts);

    // Grid row r (from 0) is channel r + 1.
    static int channelOfRow(int row) { return row + 1; }
    static int rowOfChannel(int channel) { return channel - 1; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // An edit typed in a cell: one undo step.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // An undo or a redo changed the cells from topLeft to bottomRight back, so that the view
    // can show them.
    void cellsRestored(const QModelIndex &topLeft, const QModelIndex &bottomRight);

private:
    friend class DmxCellsCommand;
    struct Change
    {
        int row;
        int column;
        QString before;
        QString after;
    };
    // Puts each change's text (after or before) into its cell and tells the views once.
    void writeChanges(const QList<Change> &changes, bool after, bool restoring);
    QString &cell(int row, int column);

    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> m_channels;
    QStringList m_headerTexts {QString(), QString(), QString()};
    QUndoStack m_undoStack;
};
