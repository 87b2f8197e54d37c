// veltrano-cli dmx: a project's DMX default values out to a CSV file and back, with the
// reader, the level rule and the document writer of the DMX Default Value dialog.
#include "cli/Command.h"
#include "cli/ProjectFolder.h"
#include "dmx/DmxCsv.h"
#include "dmx/DmxDefaultsDocument.h"
#include "platform/AtomicFile.h"

#include <QDir>

namespace cli {
namespace {

extern const Command Dmx;

std::array<dmxdoc::Channel, dmxdoc::ChannelCount> storedChannels(const UComon &state)
{
    return dmxdoc::read(state.DmxDefaultsFile).value_or(dmxdoc::Channels {}).channels;
}

int exportCsv(const QStringList &args, Streams io)
{
    FolderAndOutput a;
    if (const auto wrong = parseFolderAndOutput(args, a))
        return usageError(Dmx, QStringLiteral("export: ") + *wrong, io.err);

    const QByteArray csv = dmxcsv::toCsv(storedChannels(projectState(a.folder)));
    if (a.output.isEmpty()) {
        io.out << QString::fromUtf8(csv);
        return 0;
    }
    platform::replaceFile(a.output, csv);
    io.out << "wrote " << QDir::toNativeSeparators(a.output) << " (" << dmxdoc::ChannelCount << " channels)\n";
    return 0;
}

int importCsv(const QStringList &args, Streams io)
{
    QStringList paths;
    bool dryRun = false;
    for (const Argument &a : splitOptions(args)) {
        if (a.option && a.text == u"--dry-run")
            dryRun = true;
        else if (a.option)
            return usageError(Dmx, QStringLiteral("unknown option \"%1\"").arg(a.text), io.err);
        else
            paths << a.text;
    }
    if (paths.size() != 2)
        return usageError(Dmx, QStringLiteral("import takes a project folder and a CSV file"), io.err);

    const UComon state = projectState(paths[0]);
    const QString shownFile = QDir::toNativeSeparators(paths[1]);
    const dmxcsv::Result read = dmxcsv::readFile(paths[1]);
    if (const auto *failure = std::get_if<dmxcsv::Failure>(&read)) {
        printError(io.err, "dmx import",
            QStringLiteral("\"%1\": %2 (nothing was written)").arg(shownFile, dmxcsv::message(state.Texts, *failure)),
            MessageCase::AsItStands);
        return 1;
    }
    const QList<dmxcsv::Row> &rows = std::get<QList<dmxcsv::Row>>(read);
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels = storedChannels(state);
    const int changed = dmxcsv::apply(rows, channels);
    // Changes are reported only once they are written: a failed write throws before this line.
    if (!dryRun)
        dmxdoc::write(state.DmxDefaultsFile, channels, state.ProjectDir);
    io.out << shownFile << ": " << rows.size() << " rows, " << changed << (changed == 1 ? " channel " : " channels ")
           << (dryRun ? "would change; nothing written (--dry-run)\n" : "changed");
    if (!dryRun)
        io.out << "; wrote " << QDir::toNativeSeparators(state.DmxDefaultsFile) << '\n';
    return 0;
}

int run(const QStringList &args, Streams io)
{
    if (args.isEmpty())
        return usageError(Dmx, QStringLiteral("export or import?"), io.err);
    if (args.first() == u"export")
        return exportCsv(args.mid(1), io);
    if (args.first() == u"import")
        return importCsv(args.mid(1), io);
    return usageError(Dmx, QStringLiteral("unknown sub-command \"%1\"").arg(args.first()), io.err);
}

const Command Dmx {
    "dmx",
    "export PROJECT_DIR [--output FILE] | import PROJECT_DIR FILE [--dry-run]",
    "DMX default values of a project out to a CSV file and back",
    "export writes the 512 channels of the project's DMX_Default_Values.xml as CSV for a\n"
    "spreadsheet: the header line channel,level,mnemonic, then one row a channel, RFC 4180\n"
    "quoting, CR LF line ends, UTF-8. A project without the document gives level 0 and no\n"
    "mnemonic everywhere.\n"
    "\n"
    "  --output FILE   write the CSV to FILE (replaced as a whole) instead of standard output\n"
    "\n"
    "import reads such a file into the project's DMX_Default_Values.xml. The header line is\n"
    "optional; rows are keyed by channel, in any order, and channels the file does not hold\n"
    "keep their values. The separator is the first comma, semicolon or tab of the first line.\n"
    "It is all or nothing: every row must hold channel (1 to 512, once), level (a whole number\n"
    "from 0 to 255, as the DMX Default Value dialog requires) and mnemonic (one line); the first\n"
    "row that does not is named by its line and channel, and nothing is written. A UTF-8\n"
    "byte-order mark is accepted; a file that is not UTF-8 text, or larger than 1 MiB, is\n"
    "refused. The document is then rewritten whole, atomically.\n"
    "\n"
    "  --dry-run   check the file and count the channels it would change; write nothing\n"
    "\n"
    "Exit status: 0 done; 1 a refused file, a malformed document, a missing project folder or a\n"
    "failed write (the reason on standard error); 2 wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli dmx export PROJECTS/Stage1 --output stage1.csv\n"
    "  veltrano-cli dmx import PROJECTS/Stage2 stage1.csv --dry-run",
    run,
};

const Registration registration(Dmx);

} // namespace
} // namespace cli
