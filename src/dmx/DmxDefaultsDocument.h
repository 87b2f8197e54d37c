// The DMX default values document DMX_Default_Values.xml: a level and a mnemonic for each
// of the 512 channels, read and written by the DMX editor and read by the image builder.
#pragma once

#include "platform/Xml.h"

#include <QString>

#include <array>
#include <optional>

namespace dmxdoc {

inline constexpr int ChannelCount = 512; // channels of one DMX universe
inline constexpr char16_t RootName[] = u"DMX_Default_Values";
inline constexpr char16_t RowName[] = u"Row";
inline constexpr char16_t LevelAttribute[] = u"Default_Value";
inline constexpr char16_t MnemonicAttribute[] = u"Mnemonic";

struct Channel
{
    QString level = QStringLiteral("0"); // as typed; a whole integer 0 to 255 when valid
    QString mnemonic;
};

struct Channels
{
    std::array<Channel, ChannelCount> channels; // index k is channel k + 1
    int rowsRead = 0; // how many of them the document gave (at most 512)
};

// The channels of a parsed document: the root's children by position (element names are
// not checked, at most 512), each attribute read by itself with its own default.
Channels fromDocument(const xml::Document &document);

// Reads the file: nothing when it does not exist. A malformed document throws
// platform::XmlError, an unreadable file platform::FileError.
std::optional<Channels> read(const QString &path);

// The whole document: 512 Row elements (Default_Value, then Mnemonic), then the version
// comment.
xml::Document toDocument(const std::array<Channel, ChannelCount> &channels);

// Replaces the file atomically; throws platform::FileError, also where the file would land
// outside projectDir (through a symbolic link).
void write(const QString &path, const std::array<Channel, ChannelCount> &channels, const QString &projectDir);

} // namespace dmxdoc
