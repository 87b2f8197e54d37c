// veltrano-cli check: the project's two documents put through the validation of the dialogs
// that write them, with the English messages those dialogs show.
#include "cli/Command.h"
#include "cli/ProjectCheck.h"
#include "cli/ProjectFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {
namespace {

// run names Check and the definition of Check names run, so one has to be declared first. Without
// extern this line would itself define the constant.
extern const Command Check;

// Loads the project's state, refuses a folder that is no project, then turns each verdict of
// checkProject into a JSON entry and, without --json, a text line. A verdict without a failure
// text counts as passed.
int run(const Invocation &call, Streams io)
{
    const QString folder = projectFolder(call.operands.first(), Check.name, io.err);
    const UComon state = projectState(folder);
    // Two "ok (no document)" lines for any folder at all would pass a typing error as a sound
    // project.
    if (!holdsAProject(state)) {
        // This goes to standard error with --json too, so standard output stays empty and a script
        // has to look at the exit status.
        printError(io.err, Check.name, notAProjectMessage(folder));
        return Failure;
    }
    bool allPass = true;
    QJsonArray documents;
    for (const DocumentVerdict &v : checkProject(state)) {
        // One failure settles the overall answer, but the loop goes on so that every document is
        // reported.
        allPass = allPass && !v.failure;
        // The entry is built in both modes and printed only with --json. A document that passes
        // gets a null message, so the key is there in every entry.
        documents.append(QJsonObject {
            {QStringLiteral("file"), QFileInfo(v.path).fileName()},
            {QStringLiteral("present"), v.present},
            {QStringLiteral("ok"), !v.failure},
            {QStringLiteral("message"), v.failure ? QJsonValue(*v.failure) : QJsonValue()},
        });
        // Text lines would break the single JSON object on standard output, hence the skip.
        if (call.isSet("json"))
            continue;
        io.out << QFileInfo(v.path).fileName() << ": ";
        if (v.failure)
            io.out << *v.failure << '\n';
        else
            io.out << (v.present ? "ok" : "ok (no document: the defaults)") << '\n';
    }
    if (call.isSet("json"))
        io.out << QJsonDocument(QJsonObject {{QStringLiteral("project"), QDir::toNativeSeparators(folder)},
                                    {QStringLiteral("ok"), allPass}, {QStringLiteral("documents"), documents}})
                      .toJson(QJsonDocument::Indented);
    // The exit status does not depend on the output form: one failed document out of two gives
    // Negative with or without --json.
    return allPass ? Success : Negative;
}

const Command Check {
    "check",
    "validate a project's documents as the configurator's dialogs do",
    "Validates PROJECT as the configurator would when its dialogs are confirmed: ParGen.xml by the rules of the "
    "Set Communication dialog (filled from the stored document, as the dialog fills its fields) and "
    "DMX_Default_Values.xml by the rule of the DMX Default Value editor. Prints one line per document: \"ok\", or "
    "the first message the dialog would show (in English). A missing document counts as its defaults; a document "
    "that is not well-formed XML fails with the parser's message.\n"
    "\n"
    "A folder that holds neither document nor the bin folder of a new project is no project, and is said to be "
    "one on standard error (exit status 3).",
    {{"json", nullptr,
        "print one JSON object: project, ok (true or false) and documents, each with file, present, ok and message "
        "(null when it passes)"}},
    {{"PROJECT", Operand::One, ValueKind::Project}},
    {{"check Stage1", "check the project Stage1 of the data folder"}},
    "a document fails its dialog's validation",
    run,
};

// Has to stay below Check: the objects of one source file are initialised from top to bottom, and
// the lists in Check are built at run time.
const Registration registration(Check);

} // namespace
} // namespace cli
