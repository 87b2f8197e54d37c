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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstring>
#include <optional>

namespace cli {
namespace {

// run needs Update.name, and Update needs the address of run, so one has to be declared ahead.
// extern makes this a declaration only; the unnamed namespace still keeps the name inside this
// file.
extern const Command Update;

// The runner reports a tool it cannot start through the general error report; here that is
// a line on standard error, and the command fails.
class ReportingMessages : public platform::MessageService
{
public:
    explicit ReportingMessages(QTextStream &err)
        : m_err(err)
    { }
    void showError(const QString &text) override { print(text); }
    // Nobody can be asked in a script, so the question is printed and answered with no.
    bool askYesNo(const QString &text) override
    {
        print(text);
        return false;
    }
    void showGeneralError(const QString &text) override
    {
        print(text);
        // Only a general error marks the run as failed; the other two kinds are printed and leave
        // the flag alone. run reads it once the runner is back.
        failed = true;
    }
    bool failed = false;

private:
    void print(const QString &text)
    {
        // These texts are meant for a dialog and are printed with their capitals unchanged. The
        // flush puts each line out at once, ahead of anything the started tool prints later.
        printError(m_err, "update", text, MessageCase::AsItStands);
        m_err.flush();
    }
    QTextStream &m_err;
};

// Goes through the steps of the update in a fixed order: image, ping, tool. A step that fails ends
// the command, so the tool is not started after a failed ping. With --dry-run each step says what
// it would do, and with --json the plain lines are replaced by one object at the end.
int run(const Invocation &call, Streams io)
{
    const bool dryRun = call.isSet("dry-run");
    const bool json = call.isSet("json");
    boottcp::UpdateOptions options;
    // All four parts are on unless their "no-" option clears them.
    options.firmware = !call.isSet("no-firmware");
    options.readFirmware = !call.isSet("no-read-firmware");
    options.configuration = !call.isSet("no-configuration");
    options.readConfiguration = !call.isSet("no-read-configuration");
    const QString address = call.value("address");
    // The rule of discover (four numbers from 0 to 255), not the dialog's looser one: the
    // tool gets the address in its plain form, never a text it might read otherwise.
    const std::optional<platform::Ipv4Address> host = platform::parseIpv4(address);
    if (!host)
        return call.usageError(QStringLiteral("\"%1\" is not an IPv4 address").arg(address), io.err);
    // The address is written out again from its parsed numbers and then split, which gives exactly
    // four parts, so the indexes 0 to 3 below exist.
    const QStringList plain = platform::ipv4Text(*host).split(u'.');
    const std::array<QString, 4> octets {plain[0], plain[1], plain[2], plain[3]};

    // The tool and the firmware image are looked for where the configurator beside
    // veltrano-cli looks for them. The images are named to the tool by absolute paths.
    const QString folder = projectFolder(call.operands.first(), Update.name, io.err);
    const UComon state = projectState(QFileInfo(folder).absoluteFilePath(), toolFolders());
    // Filled step by step as the command goes on, so a run that stops early reports just the keys
    // it got to.
    QJsonObject report {
        {QStringLiteral("image"), QDir::toNativeSeparators(state.imagePath())}, {QStringLiteral("dry_run"), dryRun}};
    if (dryRun) {
        // Built in memory only, so that a malformed document fails here as it would for real.
        image::buildImage(state.ParGenFile, state.DmxDefaultsFile);
        if (!json)
            io.out << "would write " << QDir::toNativeSeparators(state.imagePath()) << '\n';
    } else {
        // The image is written before the ping, so it is already in place when the converter does
        // not answer and the command stops.
        image::buildAndSaveImage(state.ParGenFile, state.DmxDefaultsFile, state.imagePath(), state.ProjectDir);
        if (!json)
            io.out << "wrote " << QDir::toNativeSeparators(state.imagePath()) << '\n';
    }

    const TextTable texts; // the English defaults
    // Every return from here on goes through finish, which completes the report and prints it; a
    // plain return would leave --json without output. It captures by reference and so sees the
    // keys added later.
    auto finish = [&](int status) {
        if (json) {
            report.insert(QStringLiteral("exit_status"), status);
            io.out << QJsonDocument(report).toJson(QJsonDocument::Indented);
        }
        return status;
    };
    if (call.isSet("skip-ping")) {
        // A default QJsonValue is null, which keeps the key in the object and tells a skipped ping
        // from one with a verdict.
        report.insert(QStringLiteral("ping"), QJsonValue());
    } else if (dryRun) {
        report.insert(QStringLiteral("ping"), QStringLiteral("not sent (--dry-run)"));
        if (!json)
            io.out << "would ping " << boottcp::joinOctets(octets) << " and stop unless the converter answers\n";
    } else {
        const boottcp::PingResult result = boottcp::Ping_Device(boottcp::joinOctets(octets));
        const QString verdict = texts.text(boottcp::verdictText(result.verdict));
        report.insert(QStringLiteral("ping"), verdict);
        if (result.verdict != boottcp::PingVerdict::Found) {
            // Without an error text the converter was simply not found, which is the Negative
            // result a script can test for. With an error text the reason is printed and the
            // command ends with Failure instead.
            if (result.error.isEmpty()) {
                printError(io.err, Update.name, verdict, MessageCase::AsItStands);
                printError(io.err, Update.name, texts.text(boottcp::TxtNotFoundInNetwork), MessageCase::AsItStands);
                return finish(Negative);
            }
            printError(io.err, Update.name, verdict, MessageCase::AsItStands);
            printError(io.err, Update.name, result.error);
            return finish(Failure);
        }
        if (!json)
            io.out << verdict << '\n';
    }

    // Dry run and real run share this one command, so what --dry-run prints is what the runner
    // would be given.
    const boottcp::ToolCommand command = boottcp::toolCommand(state, octets, options);
    // Missing files give warnings only and do not stop the command; a tool that cannot be started
    // is noticed further down, from the runner's result.
    for (const QString &missing : boottcp::missingFiles(command)) {
        // The image a real run writes first. (Compared by name: QFileInfo holds any two missing
        // files equal.)
        if (dryRun && missing == command.configurationImage)
            continue;
        printError(io.err, Update.name, QStringLiteral("warning: \"%1\" not found").arg(missing));
    }
    report.insert(QStringLiteral("command_line"), command.parameters);
    report.insert(QStringLiteral("program"), command.program);
    report.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(command.arguments));
    // The last exit of a dry run, ahead of the message service and the runner, so nothing is
    // started.
    if (dryRun) {
        if (!json) {
            io.out << "command line: " << command.parameters << '\n'
                   << "program: " << command.program << '\n'
                   << "arguments:\n";
            for (const QString &argument : command.arguments)
                io.out << "  " << argument << '\n';
        }
        return finish(Success);
    }

    if (!json)
        io.out << "starting " << command.program << '\n';
    // The tool may write to the same terminal or file. Text still held in these buffers would
    // otherwise come out after the tool's own lines.
    io.out.flush();
    io.err.flush();
    ReportingMessages messages(io.err);
    // The service is a local object and is installed by address, so it is taken out again as soon
    // as run has returned.
    platform::installMessageService(&messages);
    platform::ProgramStatus status = platform::programRunner().run(command.program, command.arguments, false);
    platform::installMessageService(nullptr);
    // A failed start can show in two ways, as a general error reported to messages or as the state
    // NotStarted, and either one is enough.
    if (messages.failed || status.state == platform::ProgramStatus::State::NotStarted)
        return finish(Failure);
    // Running means that the runner stopped waiting at its time limit while the tool goes on. The
    // limit is in milliseconds and is divided by 1000 for the message; follow then waits for the
    // same process and replaces status with its final one.
    if (status.state == platform::ProgramStatus::State::Running) {
        printError(io.err, Update.name,
            QStringLiteral("the update tool (process %1) is still running after %2 seconds; waiting for it to end")
                .arg(QString::number(status.pid), QString::number(app::ProgramTimeLimitMs / 1000)));
        io.err.flush();
        status = platform::programRunner().follow(status.pid, true);
    }
    // Added after the waiting, so this is the final code and not that of a tool still running. For
    // a tool ended by a signal it is the signal's number.
    report.insert(QStringLiteral("tool_status"), status.code);
    if (status.succeeded())
        return finish(Success);
    // The meaning of code depends on the state: a signal number for Signalled, which strsignal
    // puts into words in the system's local encoding, and otherwise an exit status.
    printError(io.err, Update.name,
        status.state == platform::ProgramStatus::State::Signalled
            ? QStringLiteral("the update tool was ended by signal %1 (%2)")
                  .arg(QString::number(status.code), QString::fromLocal8Bit(::strsignal(status.code)))
            : QStringLiteral("the update tool failed: it exited with status %1").arg(status.code));
    return finish(Failure);
}

// Defines the object declared near the top of the file. The option names here must match the
// strings that run asks for, since isSet and value compare plain text and give no error for a name
// that does not exist. The closing "true" of the address entry makes it required.
const Command Update {
    "update",
    "write a project's image and start the update tool, as Update Device does",
    "Does what the configurator's Update Device step and its dialog do, for PROJECT and the converter at "
    "ADDRESS:\n"
    "\n"
    "- builds the configuration image and writes PROJECT/bin/bank.bin;\n"
    "- pings ADDRESS as 'veltrano-cli ping' does, and stops unless the converter is found;\n"
    "- starts TCP_40213_Update.exe from the configurator's data folder with the address, the boot port 2007, the "
    "four options (FW FR PW PR, or NO for each one cleared), the firmware image MASTER/sim40213.sim of the data "
    "folder and the configuration image, and waits until it ends. After 150 seconds it says so on standard "
    "error, with the tool's process id, and goes on waiting.\n"
    "\n"
    "A Windows build of the tool runs through wine. The data folder is the one 'veltrano-cli --version' names; an "
    "installed copy takes the tool and the firmware image from the maker's folder when the data folder has none "
    "of its own. A missing firmware image is reported on standard error; the tool is started all the same.\n"
    "\n"
    "With --dry-run nothing is written and nothing is sent: the image is built in memory (so a malformed "
    "document still fails), and the command says which image it would write, whom it would ping, and the command "
    "line, as the dialog shows it, and the argument vector the tool would get.",
    {
        {"address", "ADDRESS", "the converter's IPv4 address (four numbers from 0 to 255)", ValueKind::None, true},
        {"no-firmware", nullptr, "do not write the firmware (FW)"},
        {"no-read-firmware", nullptr, "do not read the firmware back (FR)"},
        {"no-configuration", nullptr, "do not write the configuration (PW)"},
        {"no-read-configuration", nullptr, "do not read the configuration back (PR)"},
        {"skip-ping", nullptr, "start the tool without pinging first"},
        {"dry-run", nullptr, "write nothing, send nothing, start nothing: say what would be done"},
        {"json", nullptr,
            "print one JSON object: image, dry_run, ping (the verdict, or null with --skip-ping), command_line, "
            "program, arguments, tool_status and exit_status"},
    },
    {{"PROJECT", Operand::One, ValueKind::Project}},
    {
        {"update Stage1 --address 192.168.2.205 --no-read-firmware",
            "update the converter at 192.168.2.205 with the project Stage1, without reading the firmware back"},
        {"update Stage1 --address 192.168.2.205 --dry-run", "see what that would do"},
    },
    "the converter did not answer the ping",
    run,
};

// Adds the command to the registry while the globals are made; Update is only pointed to, so it
// must stay a global as well.
const Registration registration(Update);

} // namespace
} // namespace cli
