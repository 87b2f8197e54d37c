// veltrano-cli dmx: a project's DMX default values out to a CSV file and back, with the
// reader, the level rule and the document writer of the DMX Default Value dialog.
#include "cli/Command.h"
#include "cli/ProjectFolder.h"
#include "cli/Streams.h"
#include "dmx/DmxCsv.h"
#include "dmx/DmxDefaultsDocument.h"
#include "platform/AtomicFile.h"
#include "platform/ReadFile.h"

#include <QDir>

namespace cli {
namespace {

extern const Command Dmx;

// When read yields no document, a value-initialised Channels stands in, so export and import both
// work on a full set of channels instead of failing.
std::array<dmxdoc::Channel, dmxdoc::ChannelCount> storedChannels(const UComon &state)
{
    return dmxdoc::read(state.DmxDefaultsFile).value_or(dmxdoc::Channels {}).channels;
}

int exportCsv(const Invocation &call, Streams io)
{
    const QString output = call.value("output");
    // The CSV is complete in memory before the output is touched, so an error thrown while reading
    // the project leaves an existing file as it was.
    const QByteArray csv
        = dmxcsv::toCsv(storedChannels(projectState(projectFolder(call.operands.first(), "dmx export", io.err))));
    // No "wrote" line here: it would land in the CSV, which goes to the same stream.
    if (output.isEmpty() || output == u"-") {
        writeOutput(QStringLiteral("-"), csv, io.out);
        return Success;
    }
    writeOutput(output, csv, io.out);
    io.out << "wrote " << QDir::toNativeSeparators(output) << " (" << dmxdoc::ChannelCount << " channels)\n";
    return Success;
}

// Reads and checks the whole CSV, merges it into the stored channels and writes the document last,
// so each early return leaves the project's values unchanged.
int importCsv(const Invocation &call, Streams io)
{
    const bool dryRun = call.isSet("dry-run");
    const UComon state = projectState(projectFolder(call.operands[0], "dmx import", io.err));
    const QString &file = call.operands[1];
    const QString shownFile = file == u"-" ? QStringLiteral("standard input") : QDir::toNativeSeparators(file);
    QByteArray piped;
    if (file == u"-") {
        // readInput hands back more than the limit when the input is longer, which is how the next
        // test tells too much input from input of exactly the limit.
        piped = readInput(file, dmxcsv::MaxFileSize);
        if (piped.size() > dmxcsv::MaxFileSize) {
            printError(io.err, "dmx import",
                QStringLiteral("standard input holds more than %1 (nothing was written)")
                    .arg(platform::sizeText(dmxcsv::MaxFileSize)));
            return Failure;
        }
    }
    const dmxcsv::Result read = file == u"-" ? dmxcsv::parse(piped) : dmxcsv::readFile(file);
    // The result holds either a Failure or the rows, so past this return the std::get below finds
    // the rows.
    if (const auto *failure = std::get_if<dmxcsv::Failure>(&read)) {
        printError(io.err, "dmx import",
            QStringLiteral("\"%1\": %2 (nothing was written)").arg(shownFile, dmxcsv::message(state.Texts, *failure)),
            MessageCase::AsItStands);
        return Failure;
    }
    const QList<dmxcsv::Row> &rows = std::get<QList<dmxcsv::Row>>(read);
    // Starting from the stored values is what lets channels absent from the CSV keep theirs.
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels = storedChannels(state);
    // Works on the local array, so a dry run gets the same count and simply drops the result.
    const int changed = dmxcsv::apply(rows, channels);
    // Changes are reported only once they are written: a failed write throws before this line.
    if (!dryRun)
        dmxdoc::write(state.DmxDefaultsFile, channels, state.ProjectDir);
    // The line is built in two parts: "stage1.csv: 512 rows, 1 channel changed" is closed by ";
    // wrote" and the path, while a dry run ends it here.
    io.out << shownFile << ": " << rows.size() << " rows, " << changed << (changed == 1 ? " channel " : " channels ")
           << (dryRun ? "would change; nothing written (--dry-run)\n" : "changed");
    if (!dryRun)
        io.out << "; wrote " << QDir::toNativeSeparators(state.DmxDefaultsFile) << '\n';
    return Success;
}

// A group with neither run nor negative text: synopsis lists its sub-commands instead of options,
// printHelp leaves out the exit status and exitStatuses skips it.
const Command Dmx {
    "dmx",
    "DMX default values of a project out to a CSV file and back",
    "The 512 channels of a project's DMX_Default_Values.xml as CSV for a spreadsheet: the header line "
    "channel,level,mnemonic, then one row a channel, RFC 4180 quoting, CR LF line ends, UTF-8.",
    {},
    {},
    {},
    nullptr,
    nullptr,
};

// The blank in the name keeps it out of the command list of printToolHelp, and the part after it
// is what the help of dmx shows.
const Command DmxExport {
    "dmx export",
    "write a project's DMX default values as CSV",
    "Writes the 512 channels of the DMX_Default_Values.xml of PROJECT as CSV: the header line "
    "channel,level,mnemonic, then one row a channel, RFC 4180 quoting, CR LF line ends, UTF-8. A project without "
    "the document gives level 0 and no mnemonic everywhere.",
    {{"output", "FILE", "write the CSV to FILE (replaced as a whole) instead of standard output", ValueKind::File}},
    {{"PROJECT", Operand::One, ValueKind::Project}},
    {{"dmx export Stage1 --output stage1.csv", "write the levels of Stage1 to stage1.csv"}},
    nullptr,
    exportCsv,
};

// importCsv reads its operands by position, so PROJECT must stay before FILE.
const Command DmxImport {
    "dmx import",
    "read DMX default values from a CSV file into a project",
    "Reads a CSV file (- for standard input) into the DMX_Default_Values.xml of PROJECT. The header line is "
    "optional; rows are keyed by channel, in any order, and channels the file does not hold keep their values. "
    "The separator is the first comma, semicolon or tab of the first line.\n"
    "\n"
    "It is all or nothing: every row must hold channel (1 to 512, once), level (a whole number from 0 to 255, as "
    "the DMX Default Value dialog requires) and mnemonic (one line); the first row that does not is named by its "
    "line and channel, and nothing is written. A UTF-8 byte-order mark is accepted; a file that is not UTF-8 text, "
    "or larger than 1 MiB, is refused. The document is then rewritten whole, atomically.",
    {{"dry-run", nullptr, "check the file and count the channels it would change; write nothing"}},
    {{"PROJECT", Operand::One, ValueKind::Project}, {"FILE", Operand::One, ValueKind::File}},
    {{"dmx import Stage2 stage1.csv --dry-run", "see how many channels of Stage2 the file would change"}},
    nullptr,
    importCsv,
};

const Registration registration(Dmx);
const Registration exportRegistration(DmxExport);
const Registration importRegistration(DmxImport);

} // namespace
} // namespace cli
