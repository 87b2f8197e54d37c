// The update tool's command line: what the Update Device dialog and veltrano-cli start.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

struct UComon;

namespace boottcp {

// The maker's update tool, in the data folder (beside the executable of a portable copy) or
// the maker's folder of an installed copy, and the firmware image it is given.
inline constexpr char16_t ToolName[] = u"TCP_40213_Update.exe";
inline constexpr char16_t FirmwareName[] = u"sim40213.sim";
// The converter's boot port.
inline constexpr char16_t BootPort[] = u"2007";

// The four options of page 2; all ticked when the dialog is created.
struct UpdateOptions
{
    bool firmware = true; // FW: write the firmware
    bool readFirmware = true; // FR: read it back after writing
    bool configuration = true; // PW: write the configuration
    bool readConfiguration = true; // PR: read it back after writing
};

struct ToolCommand
{
    QString program; // DataDir/TCP_40213_Update.exe, else the maker's (UComon::suppliedFile)
    QString firmwareImage; // MasterDir/sim40213.sim, else the maker's
    QString configurationImage; // ProjectDir/bin/bank.bin
    // The one string a person reads and copies: the address as typed, " 2007 ", the four
    // option tokens each followed by a blank ("NO " for a cleared one), then the two image
    // paths in double quotes, separated by a blank.
    QString parameters;
    // What the tool is started with: the address (each part trimmed), "2007", the four
    // tokens, the firmware image path, the configuration image path. A blank or quote in a
    // path stays inside its own argument.
    QStringList arguments;
};

// octets are the four boxes' texts as typed.
ToolCommand toolCommand(const UComon &state, const std::array<QString, 4> &octets, const UpdateOptions &options);

// The command's image files that do not exist, the firmware image first.
QStringList missingFiles(const ToolCommand &command);

} // namespace boottcp
