#include "cli/ReportCommand.h"

#include "cli/Command.h"
#include "cli/ProjectCheck.h"
#include "cli/ProjectFolder.h"
#include "cli/Streams.h"
#include "lang/ULanguage.h"
#include "report/SheetContent.h"
#include "report/SheetDrawing.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstring>

namespace cli {
namespace {

extern const Command Report;

int run(const Invocation &call, Streams io)
{
    const bool json = call.isSet("json");
    const QString output = call.value("output");
    if (!json && output.isEmpty())
        return call.usageError(
            QStringLiteral("the output is missing: --output FILE (or - for standard output), or --json"), io.err);

    const UComon state = projectState(projectFolder(call.operands.first(), Report.name, io.err));
    if (!holdsAProject(state)) {
        printError(io.err, Report.name, notAProjectMessage(state.ProjectDir));
        return Failure;
    }
    // A sheet records a project that the configurator accepts: what 'check' refuses gets no
    // sheet, with check's words.
    bool refused = false;
    for (const DocumentVerdict &v : checkProject(state)) {
        if (!v.failure)
            continue;
        printError(io.err, Report.name, QFileInfo(v.path).fileName() + QStringLiteral(": ") + *v.failure,
            MessageCase::AsItStands);
        refused = true;
    }
    if (refused)
        return Failure;

    const report::SheetContent content = report::sheetContent(
        state.ProjectName, state.ParGenFile, state.DmxDefaultsFile, QDateTime::currentDateTime());
    // The sheet's texts are the English defaults, as every message of the tool is.
    const QByteArray bytes = json ? report::sheetJson(content) : report::sheetPdf(content, TextTable());
    const QString target = output.isEmpty() ? QStringLiteral("-") : output;
    writeOutput(target, bytes, io.out);
    if (target != u"-" && QFileInfo(target).isFile() && !json)
        io.out << "wrote " << QDir::toNativeSeparators(target) << " (" << bytes.size() << " bytes)\n";
    return Success;
}

const Command Report {
    "report",
    "write a project's commissioning sheet as PDF, or its content as JSON",
    "Writes the commissioning sheet of PROJECT: an A4 PDF of at most two pages with the converter's EtherNet/IP "
    "address, mask, gateway and port, the DMX direction and channel range, a chart of the 512 default levels, "
    "every channel with a level or a mnemonic, and the size and checksum of the image the project builds (as "
    "build-image builds it). A missing document counts as the image's defaults, and the sheet says so.\n"
    "\n"
    "A project that 'veltrano-cli check' refuses gets check's message on standard error and no sheet. The file is "
    "replaced as a whole: when it cannot be written, nothing is left behind and an earlier file stays as it was. "
    "Runs without a display.",
    {
        {"output", "FILE", "write to FILE (- for standard output)", ValueKind::File},
        {"json", nullptr, "the same content as JSON instead, on standard output or to FILE"},
    },
    {{"PROJECT", Operand::One, ValueKind::Project}},
    {
        {"report Stage1 --output Stage1.pdf", "write the sheet of the project Stage1"},
        {"report Stage1 --json", "print what the sheet says, as data"},
    },
    nullptr,
    run,
};

const Registration registration(Report);

} // namespace

namespace {

QtMessageHandler previousHandler = nullptr;

// QtGui asks for the runtime folder of a desktop session, which a script or a service does
// not have; the report never uses it, and its warning would be noise on standard error.
void quietWithoutSession(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    // The command is the first argument, or the one after a leading "--".
    const int first = argc > 1 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    if (argc > first && std::strcmp(argv[first], Report.name) == 0) {
        // Fonts and the PDF writer need QtGui; no window is ever shown, so no display either.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(quietWithoutSession);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace cli
