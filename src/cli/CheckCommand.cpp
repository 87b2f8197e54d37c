// veltrano-cli check: the project's two documents put through the validation of the dialogs
// that write them, with the English messages those dialogs show.
#include "cli/Command.h"
#include "cli/ProjectFolder.h"
#include "comm/ParGenValidation.h"
#include "dmx/DmxValidation.h"
#include "platform/Errors.h"

#include <QFileInfo>

#include <functional>
#include <optional>

namespace cli {
namespace {

extern const Command Check;

// The first message of a document's validation; nothing when it passes.
using Verdict = std::optional<QString>;

// As the Set Communication dialog fills its fields from the stored document.
Verdict checkParGen(const QString &path, const TextTable &texts)
{
    const pargen::Values fields = pargen::asDialogFields(pargen::read(path).value_or(pargen::Values::defaults()));
    if (const auto message = pargen::firstValidationFailure(fields))
        return texts.text(*message);
    return std::nullopt;
}

Verdict checkDmxDefaults(const QString &path, const TextTable &texts)
{
    const dmxdoc::Channels channels = dmxdoc::read(path).value_or(dmxdoc::Channels{});
    if (const auto row = dmxdoc::firstInvalidChannel(channels.channels))
        return dmxdoc::rowErrorMessage(texts, *row);
    return std::nullopt;
}

// One line per document. A document that cannot be read fails with the reader's text.
bool report(const QString &path, const std::function<Verdict()> &check, QTextStream &out)
{
    Verdict verdict;
    try {
        verdict = check();
    } catch (const platform::Error &e) {
        verdict = e.text();
    }
    out << QFileInfo(path).fileName() << ": ";
    if (verdict)
        out << *verdict << '\n';
    else
        out << (QFileInfo::exists(path) ? "ok" : "ok (no document: the defaults)") << '\n';
    return !verdict;
}

int run(const QStringList &args, Streams io)
{
    if (args.isEmpty())
        return usageError(Check, QStringLiteral("the project folder is missing"), io.err);
    if (args.size() > 1 || (args.first().startsWith(u'-') && args.first().size() > 1))
        return usageError(Check, QStringLiteral("one project folder, and no options"), io.err);

    const UComon state = projectState(args.first());
    const TextTable &texts = state.Texts; // the English defaults
    const bool parGenOk = report(
        state.ParGenFile, [&] { return checkParGen(state.ParGenFile, texts); }, io.out);
    const bool dmxOk = report(
        state.DmxDefaultsFile, [&] { return checkDmxDefaults(state.DmxDefaultsFile, texts); }, io.out);
    return parGenOk && dmxOk ? 0 : 1;
}

const Command Check{
    "check",
    "PROJECT_DIR",
    "validate a project's documents as the configurator's dialogs do",
    "Validates the project in PROJECT_DIR as the configurator would when its dialogs are\n"
    "confirmed: ParGen.xml by the rules of the Set Communication dialog (filled from the\n"
    "stored document, as the dialog fills its fields) and DMX_Default_Values.xml by the rule\n"
    "of the DMX Default Value editor. Prints one line per document: \"ok\", or the first\n"
    "message the dialog would show (in English). A missing document counts as its defaults;\n"
    "a document that is not well-formed XML fails with the parser's message.\n"
    "\n"
    "Exit status: 0 both documents pass; 1 either fails, or the project folder does not exist;\n"
    "2 wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli check PROJECTS/Stage1",
    run,
};

const Registration registration(Check);

} // namespace
} // namespace cli
