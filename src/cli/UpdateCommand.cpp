// veltrano-cli update: Update Device from a script: the image written, the converter pinged
// and the maker's update tool started, with the dialog's own code.
#include "app/StartProgram.h"
#include "app/UComon.h"
#include "cli/Command.h"
#include "cli/ProjectFolder.h"
#include "image/USaveBincc.h"
#include "lang/ULanguage.h"
#include "lang/texts/BootTexts.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "platform/UdpExchange.h"
#include "update/IpAddress.h"
#include "update/PingProcedure.h"
#include "update/ToolCommand.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cstring>
#include <optional>

namespace cli {
namespace {

extern const Command Update;

// The tool ran but did not end with status 0, or a signal ended it.
constexpr int ToolFailed = 3;

// The runner reports a tool it cannot start through the general error report; here that is
// a line on standard error, and the command fails.
class ReportingMessages : public platform::MessageService
{
public:
    explicit ReportingMessages(QTextStream &err)
        : m_err(err)
    { }
    void showError(const QString &text) override { print(text); }
    bool askYesNo(const QString &text) override
    {
        print(text);
        return false;
    }
    void showGeneralError(const QString &text) override
    {
        print(text);
        failed = true;
    }
    bool failed = false;

private:
    void print(const QString &text)
    {
        printError(m_err, "update", text, MessageCase::AsItStands);
        m_err.flush();
    }
    QTextStream &m_err;
};

int run(const QStringList &args, Streams io)
{
    QString projectDir;
    QString address;
    bool addressGiven = false;
    bool dryRun = false;
    bool skipPing = false;
    boottcp::UpdateOptions options;
    const QList<QPair<QString, bool *>> switches {
        {QStringLiteral("--no-firmware"), &options.firmware},
        {QStringLiteral("--no-read-firmware"), &options.readFirmware},
        {QStringLiteral("--no-configuration"), &options.configuration},
        {QStringLiteral("--no-read-configuration"), &options.readConfiguration},
    };
    const QList<Argument> split = splitOptions(args);
    for (qsizetype i = 0; i < split.size(); ++i) {
        const QString &a = split[i].text;
        const bool option = split[i].option;
        const auto clears = std::find_if(switches.begin(), switches.end(), [&](const auto &s) { return s.first == a; });
        if (option && clears != switches.end()) {
            *clears->second = false;
        } else if (option && a == u"--address") {
            addressGiven = true;
            if (++i < split.size())
                address = split[i].text;
        } else if (option && a.startsWith(u"--address=")) {
            addressGiven = true;
            address = a.mid(10);
        } else if (option && a == u"--dry-run") {
            dryRun = true;
        } else if (option && a == u"--skip-ping") {
            skipPing = true;
        } else if (option) {
            return usageError(Update, QStringLiteral("unknown option \"%1\"").arg(a), io.err);
        } else if (projectDir.isNull()) {
            projectDir = a;
        } else {
            return usageError(Update, QStringLiteral("one project folder only"), io.err);
        }
    }
    if (projectDir.isNull())
        return usageError(Update, QStringLiteral("the project folder is missing"), io.err);
    if (!addressGiven || address.isEmpty())
        return usageError(Update, QStringLiteral("--address needs the converter's address"), io.err);
    // The rule of discover (four numbers from 0 to 255), not the dialog's looser one: the
    // tool gets the address in its plain form, never a text it might read otherwise.
    const std::optional<platform::Ipv4Address> host = platform::parseIpv4(address);
    if (!host)
        return usageError(Update, QStringLiteral("\"%1\" is not an IPv4 address").arg(address), io.err);
    const QStringList plain = platform::ipv4Text(*host).split(u'.');
    const std::array<QString, 4> octets {plain[0], plain[1], plain[2], plain[3]};

    // The tool and the firmware image are looked for where the configurator beside
    // veltrano-cli looks for them. The images are named to the tool by absolute paths.
    const UComon state = projectState(QFileInfo(projectDir).absoluteFilePath(), toolFolders());
    image::buildAndSaveImage(state.ParGenFile, state.DmxDefaultsFile, state.imagePath(), state.ProjectDir);
    io.out << "wrote " << QDir::toNativeSeparators(state.imagePath()) << '\n';

    const TextTable texts; // the English defaults
    if (!skipPing) {
        const boottcp::PingResult result = boottcp::Ping_Device(boottcp::joinOctets(octets));
        io.out << texts.text(boottcp::verdictText(result.verdict)) << '\n';
        if (result.verdict != boottcp::PingVerdict::Found) {
            if (result.error.isEmpty())
                printError(io.err, Update.name, texts.text(boottcp::TxtNotFoundInNetwork), MessageCase::AsItStands);
            else
                printError(io.err, Update.name, result.error);
            return 1;
        }
    }

    const boottcp::ToolCommand command = boottcp::toolCommand(state, octets, options);
    for (const QString &missing : boottcp::missingFiles(command))
        printError(io.err, Update.name, QStringLiteral("warning: \"%1\" not found").arg(missing));
    if (dryRun) {
        io.out << "command line: " << command.parameters << '\n'
               << "program: " << command.program << '\n'
               << "arguments:\n";
        for (const QString &argument : command.arguments)
            io.out << "  " << argument << '\n';
        return 0;
    }

    io.out << "starting " << command.program << '\n';
    io.out.flush();
    io.err.flush();
    ReportingMessages messages(io.err);
    platform::installMessageService(&messages);
    platform::ProgramStatus status = platform::programRunner().run(command.program, command.arguments, false);
    platform::installMessageService(nullptr);
    if (messages.failed || status.state == platform::ProgramStatus::State::NotStarted)
        return 1;
    if (status.state == platform::ProgramStatus::State::Running) {
        printError(io.err, Update.name,
            QStringLiteral("the update tool (process %1) is still running after %2 seconds; waiting for it to end")
                .arg(QString::number(status.pid), QString::number(app::ProgramTimeLimitMs / 1000)));
        io.err.flush();
        status = platform::programRunner().follow(status.pid, true);
    }
    if (status.succeeded())
        return 0;
    printError(io.err, Update.name,
        status.state == platform::ProgramStatus::State::Signalled
            ? QStringLiteral("the update tool was ended by signal %1 (%2)")
                  .arg(QString::number(status.code), QString::fromLocal8Bit(::strsignal(status.code)))
            : QStringLiteral("the update tool failed: it exited with status %1").arg(status.code));
    return ToolFailed;
}

const Command Update {
    "update",
    "PROJECT_DIR --address ADDRESS [--no-firmware] [--no-read-firmware]\n"
    "                           [--no-configuration] [--no-read-configuration] [--dry-run] [--skip-ping]",
    "write a project's image and start the update tool, as Update Device does",
    "Does what the configurator's Update Device step and its dialog do, for the project in\n"
    "PROJECT_DIR and the converter at ADDRESS:\n"
    "\n"
    "  1. builds the configuration image and writes PROJECT_DIR/bin/bank.bin;\n"
    "  2. pings ADDRESS as 'veltrano-cli ping' does, and stops unless the converter is found;\n"
    "  3. starts TCP_40213_Update.exe from the configurator's data folder with the address,\n"
    "     the boot port 2007, the four options (FW FR PW PR, or NO for each one cleared), the\n"
    "     firmware image MASTER/sim40213.sim of the data folder and the configuration image,\n"
    "     and waits until it ends. After 150 seconds it says so on standard error, with the\n"
    "     tool's process id, and goes on waiting. A Windows build of the tool runs\n"
    "     through wine. The data folder is the one 'veltrano-cli --version' names; an\n"
    "     installed copy takes the tool and the firmware image from the maker's folder when\n"
    "     the data folder has none of its own.\n"
    "\n"
    "  --no-firmware              do not write the firmware (FW)\n"
    "  --no-read-firmware         do not read the firmware back (FR)\n"
    "  --no-configuration         do not write the configuration (PW)\n"
    "  --no-read-configuration    do not read the configuration back (PR)\n"
    "  --skip-ping                start the tool without pinging first\n"
    "  --dry-run                  print the command line, as the dialog shows it, and the\n"
    "                             argument vector the tool would get; start nothing\n"
    "\n"
    "A missing firmware image is reported on standard error; the tool is started all the same.\n"
    "\n"
    "Exit status: 0 the tool ended with status 0 (or, with --dry-run, would run); 1 a malformed\n"
    "document, a missing project folder, a failed write, a converter not found or a tool that\n"
    "cannot be started (the reason on standard error); 2 wrong use, an address that is not\n"
    "four numbers from 0 to 255 included; 3 the tool ended with another status or was ended\n"
    "by a signal (which, on standard error).\n"
    "\n"
    "Example:\n"
    "  veltrano-cli update PROJECTS/Stage1 --address 192.168.2.205 --no-read-firmware",
    run,
};

const Registration registration(Update);

} // namespace
} // namespace cli
