/*
 * Builds the 2560-byte configuration image in memory and saves it. Build_Bin fills a parameter
 * record and a level table with defaults, lets the two documents overwrite them, and then
 * serialises both into one buffer. m_imageLength ties building to saving: it is 0 until a build
 * has run to its end, and both Save_Bin overloads refuse any length but ImageSize. The loaders
 * change only the record and the table, so calling one alone does not alter an image already
 * built.
 */
#include "image/USaveBincc.h"

#include "comm/ParGenDocument.h"
#include "dmx/DmxDefaultsDocument.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "platform/WholeInteger.h"

#include <algorithm>
#include <cstring>

namespace image {
namespace {

std::int32_t numberOr(const pargen::Values &values, pargen::Element e, std::int32_t fallbackValue)
{
    return platform::wholeIntegerOr(values[e], fallbackValue);
}

// Components keep the low 8 bits of their number.
void readOctets(std::uint8_t (&target)[4], const pargen::Values &values, pargen::Element first,
    const std::int32_t (&fallbackValues)[4])
{
    // Relies on the four components of an address having consecutive enumerators from first on. A
    // component of 300 is stored as 44, and -1 as 255.
    for (int i = 0; i < 4; ++i)
        target[i] = std::uint8_t(numberOr(values, pargen::Element(first + i), fallbackValues[i]));
}

} // namespace

ImageBuilder::ImageBuilder(QString parGenFile, QString dmxDefaultsFile)
    : m_parGenFile(std::move(parGenFile))
    , m_dmxDefaultsFile(std::move(dmxDefaultsFile))
{ }

void ImageBuilder::Build_Bin()
{
    // A build that stops half-way must not leave the previous image to be saved.
    m_imageLength = 0;
    // The defaults go first because each loader returns early when its document is absent, and
    // whatever it leaves alone goes into the image.
    Set_Default_Parameters();
    Clear_DMX_Table();
    Load_ParGen_Parameters();
    Load_DMX_Default_Values();
    // The positions run 0, 2048, 2560. The length is set by the last step, so an exception in a
    // loader leaves it 0.
    const std::size_t afterParameters = Write_Parameter_Block(0, m_imageBuffer);
    m_imageLength = Write_DMX_Table(afterParameters, m_imageBuffer);
}

void ImageBuilder::Set_Default_Parameters()
{
    ParameterRecord &r = m_parameters;
    // Clears the gaps as well: they are copied into the image and counted in the checksum.
    r = ParameterRecord {};
    r.at0.set(value::At0);
    r.at12.set(value::At12);
    r.at16.set(value::At16);
    std::copy_n(value::IpAddress, 4, r.ipAddress);
    std::copy_n(value::SubnetMask, 4, r.subnetMask);
    std::copy_n(value::GatewayNotUsed, 4, r.gateway);
    r.at52.set(value::At52);
    r.port.set(value::Port);
    r.at56.set(value::At56);
    r.at60.set(value::At60);
    r.at64.set(value::At64);
    r.inputSize.set(value::InputSize);
    r.outputSize.set(value::OutputSize);
    r.at404.set(value::At404);
    r.at431 = value::At431;
    std::fill_n(r.at436, 8, value::At436);
    r.at460.set(value::At460);
    r.at468.set(value::At468);
    r.at470.set(value::At470);
    r.at472.set(value::At472);
    r.lastRxChannel.set(value::LastRxChannel);
    r.lastTxChannel.set(value::LastTxChannel);
    r.at480.set(value::At480);
    r.firstChannel.set(value::FirstChannel);
}

void ImageBuilder::Clear_DMX_Table()
{
    m_dmxTable.fill(0);
}

void ImageBuilder::Load_ParGen_Parameters()
{
    const std::optional<pargen::Values> document = pargen::read(m_parGenFile);
    if (!document)
        return;
    const pargen::Values &v = *document;
    ParameterRecord &r = m_parameters;

    r.at480.set(value::At480);
    readOctets(r.ipAddress, v, pargen::IP1, fallback::IpAddress);
    readOctets(r.subnetMask, v, pargen::SM1, fallback::SubnetMask);
    readOctets(r.gateway, v, pargen::GAT1, fallback::Gateway);
    if (!v.gatewayEnabled())
        std::copy_n(value::GatewayNotUsed, 4, r.gateway);
    r.port.set(value::EtherNetIpPort);
    r.at56.set(value::At56WithDocument);

    const std::int32_t count = numberOr(v, pargen::Num_Channels, fallback::ChannelCount);
    const std::int32_t start = numberOr(v, pargen::Start_Channels, fallback::StartChannel);
    // Unsigned arithmetic: the fields keep the low bits, whatever the numbers were.
    const std::uint32_t lastChannel = std::uint32_t(count) + std::uint32_t(start) - 1u;
    // With start 10 and count 20 the first channel is stored as 9 and the last as 29, since the
    // last one is counted from 1.
    r.firstChannel.set(std::uint32_t(start) - 1u);
    // Direction 0 is IN (the converter receives DMX); any other value is OUT.
    if (v.direction() == pargen::DirectionIn) {
        // The other direction's last channel is zeroed explicitly, because the defaults hold 496
        // for transmit and directionIn() tests for 0.
        r.lastRxChannel.set(lastChannel);
        r.lastTxChannel.set(0);
        r.inputSize.set(std::uint32_t(count));
        r.outputSize.set(1);
    } else {
        r.lastRxChannel.set(0);
        r.lastTxChannel.set(lastChannel);
        r.inputSize.set(1);
        r.outputSize.set(std::uint32_t(count));
    }
}

void ImageBuilder::Load_DMX_Default_Values()
{
    const std::optional<dmxdoc::Channels> document = dmxdoc::read(m_dmxDefaultsFile);
    if (!document)
        return;
    // Channels the document does not have keep their reader default "0".
    for (std::size_t k = 0; k < DmxTableSize; ++k)
        m_dmxTable[k] = std::uint8_t(platform::wholeIntegerOr(document->channels[k].level, fallback::Level));
}

std::size_t ImageBuilder::Write_Parameter_Block(std::size_t position, std::span<std::uint8_t> buffer) const
{
    // subspan does not check its range: the caller must provide ParameterBlockSize bytes from
    // position on.
    const auto block = buffer.subspan(position, ParameterBlockSize);
    // The record is made of bytes in image order: its object representation is the image.
    std::memcpy(block.data(), &m_parameters, ParameterSize);
    Le32 checksum {};
    // Summed after the copy and over the first 2044 bytes only, so the checksum never includes
    // itself. A sum of 4660 (hex 1234) is stored as 34 12 00 00.
    checksum.set(checksumOf(block.first(ParameterSize)));
    std::copy_n(checksum.bytes, ChecksumSize, block.begin() + ChecksumOffset);
    return position + ParameterBlockSize;
}

std::size_t ImageBuilder::Write_DMX_Table(std::size_t position, std::span<std::uint8_t> buffer) const
{
    std::copy(m_dmxTable.begin(), m_dmxTable.end(), buffer.subspan(position, DmxTableSize).begin());
    return position + DmxTableSize;
}

QByteArray ImageBuilder::image() const
{
    // Copies the bytes, so the result outlives the builder, as buildImage needs.
    return QByteArray(reinterpret_cast<const char *>(m_imageBuffer.data()), qsizetype(m_imageLength));
}

namespace {

void requireImage(std::size_t length)
{
    if (length != ImageSize)
        throw platform::Error(QStringLiteral("No configuration image has been built."));
}

} // namespace

void ImageBuilder::Save_Bin(const QString &path) const
{
    requireImage(m_imageLength);
    platform::replaceFile(path, image());
}

void ImageBuilder::Save_Bin(const QString &path, const QString &folder) const
{
    requireImage(m_imageLength);
    platform::replaceFileInside(path, image(), folder);
}

QByteArray buildImage(const QString &parGenFile, const QString &dmxDefaultsFile)
{
    ImageBuilder builder(parGenFile, dmxDefaultsFile);
    builder.Build_Bin();
    return builder.image();
}

void buildAndSaveImage(
    const QString &parGenFile, const QString &dmxDefaultsFile, const QString &imageFile, const QString &projectDir)
{
    ImageBuilder builder(parGenFile, dmxDefaultsFile);
    builder.Build_Bin();
    builder.Save_Bin(imageFile, projectDir);
}

} // namespace image
