#include "dmx/DmxDefaultsDocument.h"

#include "app/Product.h"

#include <QFileInfo>

#include <algorithm>

namespace dmxdoc {

Channels fromDocument(const xml::Document &document)
{
    Channels result;
    const xml::Node *root = document.root();
    if (!root)
        return result;
    // The smaller count is taken before the cast to int. A root with 3 children fills channels 1
    // to 3, and the rest keep level "0" and an empty mnemonic.
    result.rowsRead = int(std::min<std::size_t>(root->children.size(), ChannelCount));
    for (int i = 0; i < result.rowsRead; ++i) {
        const xml::Node &row = root->children[std::size_t(i)];
        Channel &channel = result.channels[std::size_t(i)];
        if (auto level = row.attribute(LevelAttribute))
            channel.level = *level;
        if (auto mnemonic = row.attribute(MnemonicAttribute))
            channel.mnemonic = *mnemonic;
    }
    return result;
}

std::optional<Channels> read(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // Rows past the 512th are checked but never built.
    return fromDocument(xml::Document::load(path, xml::ParseOptions {std::size_t(ChannelCount)}));
}

xml::Document toDocument(const std::array<Channel, ChannelCount> &channels)
{
    xml::Node root = xml::Node::element(QString::fromUtf16(RootName));
    root.children.reserve(ChannelCount);
    // Every channel is written, even an untouched one, since a skipped row would move all later
    // ones up.
    for (const Channel &c : channels) {
        xml::Node &row = root.appendElement(QString::fromUtf16(RowName));
        row.attributes.reserve(2);
        row.attributes.emplace_back(QString::fromUtf16(LevelAttribute), c.level);
        row.attributes.emplace_back(QString::fromUtf16(MnemonicAttribute), c.mnemonic);
    }
    return xml::Document::withRootAndComment(std::move(root), product::VersionComment);
}

void write(const QString &path, const std::array<Channel, ChannelCount> &channels, const QString &projectDir)
{
    toDocument(channels).save(path, projectDir);
}

} // namespace dmxdoc
