/*
 * Resolves the tool and image paths and lays out the same values twice: as one quoted string for
 * reading and as a separate argument list for starting the tool. Both forms share the tokens and
 * paths, so a change in order must be made in both.
 */
#include "update/ToolCommand.h"

#include "app/UComon.h"
#include "platform/Paths.h"
#include "update/IpAddress.h"

#include <QDir>
#include <QFileInfo>

namespace boottcp {

ToolCommand toolCommand(const UComon &state, const std::array<QString, 4> &octets, const UpdateOptions &options)
{
    using platform::joinPath;
    ToolCommand c;
    // The user's own tool and firmware image, else the maker's of an installed copy.
    c.program = QDir::toNativeSeparators(state.suppliedFile(QString::fromUtf16(ToolName)));
    c.firmwareImage = QDir::toNativeSeparators(
        state.suppliedFile(joinPath(QStringLiteral("MASTER"), QString::fromUtf16(FirmwareName))));
    c.configurationImage = QDir::toNativeSeparators(state.imagePath());

    // A cleared option keeps its place as "NO": with only readFirmware cleared the tokens are FW
    // NO PW PR.
    const QString tokens[] = {
        options.firmware ? QStringLiteral("FW") : QStringLiteral("NO"),
        options.readFirmware ? QStringLiteral("FR") : QStringLiteral("NO"),
        options.configuration ? QStringLiteral("PW") : QStringLiteral("NO"),
        options.readConfiguration ? QStringLiteral("PR") : QStringLiteral("NO"),
    };
    const QString port = QString::fromUtf16(BootPort);

    c.parameters = joinOctets(octets) + u' ' + port + u' ';
    for (const QString &token : tokens)
        c.parameters += token + u' ';
    c.parameters += u'"' + c.firmwareImage + QStringLiteral("\" \"") + c.configurationImage + u'"';

    std::array<QString, 4> trimmed;
    // Trimmed box by box, since blanks beside the inner dots would survive trimming the joined
    // address.
    for (std::size_t i = 0; i < 4; ++i)
        trimmed[i] = octets[i].trimmed();
    c.arguments << joinOctets(trimmed) << port;
    for (const QString &token : tokens)
        c.arguments << token;
    // No quotes here: each path is already one list element.
    c.arguments << c.firmwareImage << c.configurationImage;
    return c;
}

QStringList missingFiles(const ToolCommand &command)
{
    QStringList missing;
    for (const QString &file : {command.firmwareImage, command.configurationImage}) {
        // A folder of that name counts as missing too.
        if (!QFileInfo(file).isFile())
            missing << file;
    }
    return missing;
}

} // namespace boottcp
