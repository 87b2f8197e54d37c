// The image builder: turns a project's two documents into its configuration image and
// writes bin/bank.bin. The main window's Update Device step and veltrano-cli share it.
#pragma once

#include "image/ImageLayout.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace image {

// What the builder reads where ParGen.xml exists but an element is missing or unreadable.
namespace fallback {
inline constexpr std::int32_t IpAddress[4] = {192, 168, 0, 5};
inline constexpr std::int32_t SubnetMask[4] = {255, 255, 255, 0};
inline constexpr std::int32_t Gateway[4] = {192, 168, 0, 1};
inline constexpr std::int32_t ChannelCount = 496;
inline constexpr std::int32_t StartChannel = 1;
inline constexpr std::int32_t Level = 0;
} // namespace fallback

// index k is the default level of DMX channel k + 1
using DmxDefaultTable = std::array<std::uint8_t, DmxTableSize>;

// One builder holds the state of one build; every Build_Bin starts from a clean state, so
// an object may be reused. A document that is not well-formed stops the build with
// platform::XmlError (an unreadable one with platform::FileError) and leaves no image.
class ImageBuilder
{
public:
    ImageBuilder(QString parGenFile, QString dmxDefaultsFile);

    // Resets everything, reads both documents and serialises the image (2560 bytes).
    void Build_Bin();

    void Set_Default_Parameters();
    void Clear_DMX_Table();
    // Nothing changes when the file does not exist.
    void Load_ParGen_Parameters();
    void Load_DMX_Default_Values();
    // Each writes its region at position in buffer and returns the position after it.
    std::size_t Write_Parameter_Block(std::size_t position, std::span<std::uint8_t> buffer) const;
    std::size_t Write_DMX_Table(std::size_t position, std::span<std::uint8_t> buffer) const;
    // Replaces the file atomically with the image; throws platform::FileError (a missing
    // folder included) and leaves any earlier file as it was.
    void Save_Bin(const QString &path) const;
    // The same, for a file that must stay inside folder (the project's): a path that leads
    // out of it through a symbolic link is refused and nothing is written.
    void Save_Bin(const QString &path, const QString &folder) const;

    const ParameterRecord &parameters() const { return m_parameters; }
    const DmxDefaultTable &dmxTable() const { return m_dmxTable; }
    // The image of the last successful build; empty before one.
    QByteArray image() const;

private:
    QString m_parGenFile;
    QString m_dmxDefaultsFile;
    ParameterRecord m_parameters {};
    DmxDefaultTable m_dmxTable {};
    std::array<std::uint8_t, ImageBufferCapacity> m_imageBuffer {};
    std::size_t m_imageLength = 0;
};

// The image of the documents at these paths (either may be missing).
QByteArray buildImage(const QString &parGenFile, const QString &dmxDefaultsFile);

// The Update Device build step: builds the image of the two documents and writes it to
// imageFile, which must stay inside projectDir. Throws platform::XmlError or
// platform::FileError; nothing is written then.
void buildAndSaveImage(
    const QString &parGenFile, const QString &dmxDefaultsFile, const QString &imageFile, const QString &projectDir);

} // namespace image
