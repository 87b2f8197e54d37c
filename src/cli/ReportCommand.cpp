#include "cli/ReportCommand.h"

#include "cli/Command.h"
#include "cli/ProjectCheck.h"
#include "cli/ProjectFolder.h"
#include "lang/ULanguage.h"
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "report/SheetContent.h"
#include "report/SheetDrawing.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace cli {
namespace {

extern const Command Report;

// Bytes as they are, not through the text stream's encoding.
void writeStandardOutput(QTextStream &out, const QByteArray &bytes)
{
    out.flush();
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size())
        || std::fflush(stdout) != 0)
        throw platform::FileError(QStringLiteral("cannot write to standard output"));
}

int run(const QStringList &args, Streams io)
{
    ReportRequest r;
    if (const auto wrong = parseReportArguments(args, r))
        return usageError(Report, *wrong, io.err);

    const UComon state = projectState(r.folder);
    if (!holdsAProject(state)) {
        printError(io.err, Report.name,
            QStringLiteral("\"%1\" is not a project: it holds no ParGen.xml, no DMX_Default_Values.xml and no "
                           "bin folder")
                .arg(QDir::toNativeSeparators(r.folder)));
        return 1;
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
        return 1;

    const report::SheetContent content = report::sheetContent(
        state.ProjectName, state.ParGenFile, state.DmxDefaultsFile, QDateTime::currentDateTime());
    // The sheet's texts are the English defaults, as every message of the tool is.
    const QByteArray bytes = r.json ? report::sheetJson(content) : report::sheetPdf(content, TextTable());
    if (r.output.isEmpty() || r.output == u"-") {
        writeStandardOutput(io.out, bytes);
        return 0;
    }
    platform::replaceFile(r.output, bytes);
    io.out << "wrote " << QDir::toNativeSeparators(r.output) << " (" << bytes.size() << " bytes)\n";
    return 0;
}

const Command Report {
    "report",
    "PROJECT_DIR --output FILE | --json [--output FILE]",
    "write a project's commissioning sheet as PDF, or its content as JSON",
    "Writes the commissioning sheet of the project in PROJECT_DIR: an A4 PDF of at most two\n"
    "pages with the converter's EtherNet/IP address, mask, gateway and port, the DMX\n"
    "direction and channel range, a chart of the 512 default levels, every channel with a\n"
    "level or a mnemonic, and the size and checksum of the image the project builds (as\n"
    "build-image builds it). A missing document counts as the image's defaults, and the sheet\n"
    "says so.\n"
    "\n"
    "  --output FILE   write to FILE; '-' writes to standard output\n"
    "  --json          the same content as JSON (on standard output, or to FILE)\n"
    "\n"
    "A project that 'veltrano-cli check' refuses gets check's message on standard error and no\n"
    "sheet. The file is replaced as a whole: when it cannot be written, nothing is left behind\n"
    "and an earlier file stays as it was. Runs without a display.\n"
    "\n"
    "Exit status: 0 written; 1 a refused document, a missing project folder or a failed write\n"
    "(the reason on standard error); 2 wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli report PROJECTS/Stage1 --output Stage1.pdf\n"
    "  veltrano-cli report PROJECTS/Stage1 --json",
    run,
};

const Registration registration(Report);

} // namespace

std::optional<QString> parseReportArguments(const QStringList &args, ReportRequest &into)
{
    into = ReportRequest {};
    QStringList rest;
    bool optionsEnded = false;
    for (const QString &a : args) {
        optionsEnded = optionsEnded || a == u"--";
        if (!optionsEnded && a == u"--json")
            into.json = true;
        else
            rest << a;
    }
    FolderAndOutput folderAndOutput;
    if (const auto wrong = parseFolderAndOutput(rest, folderAndOutput))
        return wrong;
    into.folder = folderAndOutput.folder;
    into.output = folderAndOutput.output;
    if (into.output.isEmpty() && !into.json)
        return QStringLiteral("the output is missing: --output FILE (or - for standard output), or --json");
    return std::nullopt;
}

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
    if (argc > 1 && std::strcmp(argv[1], Report.name) == 0) {
        // Fonts and the PDF writer need QtGui; no window is ever shown, so no display either.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(quietWithoutSession);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace cli
