// The 512 channels as the DMX editor's grid shows them: the channel number (fixed), the
// level as typed (tinted) and the mnemonic, edited in place without copies per cell.
#pragma once

#include "dmx/DmxDefaultsDocument.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

class DmxChannelModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ChannelColumn, LevelColumn, MnemonicColumn, ColumnCount };

    inline static const QColor FixedCellColour{240, 240, 240};
    inline static const QColor LevelTint{224, 250, 254};

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the content of every row at once.
    void setChannels(const std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels);
    const std::array<dmxdoc::Channel, dmxdoc::ChannelCount> &channels() const { return m_channels; }

    // The captions of the header row, one a column.
    void setHeaderTexts(const QStringList &texts);

    // Grid row r (from 0) is channel r + 1.
    static int channelOfRow(int row) { return row + 1; }
    static int rowOfChannel(int channel) { return channel - 1; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> m_channels;
    QStringList m_headerTexts{QString(), QString(), QString()};
};
