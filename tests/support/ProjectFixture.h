// A project folder in a temporary executable folder, with documents written as the tests
// need them: whole (through the shared writers) or as raw XML holding only some elements.
#pragma once

#include "app/UComon.h"
#include "comm/ParGenDocument.h"
#include "dmx/DmxDefaultsDocument.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QList>
#include <QPair>

#include <cstdint>

namespace imagetest {

using Elements = QList<QPair<QString, QString>>; // element name, text
using Levels = QList<QPair<int, QString>>; // channel, level text

class ProjectFixture
{
public:
    ProjectFixture()
        : state(exeDir.path())
    {
        state.ProjectName = QStringLiteral("P1");
        state.ProjectDir = exeDir.filePath(QStringLiteral("PROJECTS/P1"));
        state.Set_Files();
        QDir().mkpath(state.ProjectDir + QStringLiteral("/bin"));
    }

    // ParGen.xml holding exactly these elements, in this order.
    void writeParGen(const Elements &elements) const
    {
        QByteArray xml = "<Par_Gen>";
        for (const auto &[name, text] : elements)
            xml += "<" + name.toUtf8() + ">" + text.toHtmlEscaped().toUtf8() + "</" + name.toUtf8() + ">";
        xml += "</Par_Gen>\n<!--SW_VERSION = 1.101-->\n";
        writeRaw(state.ParGenFile, xml);
    }
    // ParGen.xml as the Set Communication dialog writes it: the defaults with these changes.
    void writeParGenValues(const Elements &changes) const
    {
        pargen::Values v = pargen::Values::defaults();
        for (const auto &[name, text] : changes) {
            for (int e = 0; e < pargen::ElementCount; ++e) {
                if (name == QString::fromUtf16(pargen::Elements[e].name))
                    v[pargen::Element(e)] = text;
            }
        }
        pargen::write(state.ParGenFile, v, state.ProjectDir);
    }
    // DMX_Default_Values.xml as the editor writes it: 512 rows, levels "0" but for these.
    void writeLevels(const Levels &levels, const QString &mnemonic = QString()) const
    {
        std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
        for (auto &c : channels)
            c.mnemonic = mnemonic;
        for (const auto &[channel, level] : levels)
            channels[std::size_t(channel - 1)].level = level;
        dmxdoc::write(state.DmxDefaultsFile, channels, state.ProjectDir);
    }
    static void writeRaw(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    testsupport::TempExeDir exeDir;
    UComon state;
};

// Little-endian reads done here, independently of the image code.
inline std::uint32_t u8At(const QByteArray &image, int offset)
{
    return std::uint8_t(image.at(offset));
}
inline std::uint32_t u16At(const QByteArray &image, int offset)
{
    return u8At(image, offset) | u8At(image, offset + 1) << 8;
}
inline std::uint32_t u32At(const QByteArray &image, int offset)
{
    return u16At(image, offset) | u16At(image, offset + 2) << 16;
}
inline std::uint32_t sumOfParameterBytes(const QByteArray &image)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < 2044; ++i)
        sum += u8At(image, i);
    return sum;
}

} // namespace imagetest
