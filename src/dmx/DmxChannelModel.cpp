#include "dmx/DmxChannelModel.h"

void DmxChannelModel::setChannels(const std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels)
{
    // The rows stay: a change of every cell, not a reset, so the column widths the user set
    // survive.
    m_channels = channels;
    emit dataChanged(index(0, 0), index(dmxdoc::ChannelCount - 1, ColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
}

void DmxChannelModel::setHeaderTexts(const QStringList &texts)
{
    Q_ASSERT(texts.size() == ColumnCount);
    m_headerTexts = texts;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int DmxChannelModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dmxdoc::ChannelCount;
}

int DmxChannelModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DmxChannelModel::data(const QModelIndex &index, int role) const
{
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
            return FixedCellColour;
        if (index.column() == LevelColumn)
            return LevelTint;
        return {};
    default:
        return {};
    }
}

bool DmxChannelModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || index.column() == ChannelColumn)
        return false;
    dmxdoc::Channel &channel = m_channels[std::size_t(index.row())];
    QString &cell = index.column() == LevelColumn ? channel.level : channel.mnemonic;
    const QString text = value.toString();
    if (cell != text) {
        cell = text;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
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
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headerTexts[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}
