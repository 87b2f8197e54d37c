// veltrano-cli check: the project's two documents put through the validation of the dialogs
// that write them, with the English messages those dialogs show.
#include "cli/Command.h"
#include "cli/ProjectCheck.h"
#include "cli/ProjectFolder.h"

#include <QDir>
#include <QFileInfo>

namespace cli {
namespace {

extern const Command Check;

int run(const QStringList &args, Streams io)
{
    QStringList folders;
    for (const Argument &a : splitOptions(args)) {
        if (a.option)
            return usageError(Check, QStringLiteral("unknown option \"%1\"").arg(a.text), io.err);
        folders << a.text;
    }
    if (folders.isEmpty())
        return usageError(Check, QStringLiteral("the project folder is missing"), io.err);
    if (folders.size() > 1)
        return usageError(Check, QStringLiteral("one project folder only"), io.err);

    const UComon state = projectState(folders.first());
    // Two "ok (no document)" lines for any folder at all would pass a typing error as a sound
    // project.
    if (!holdsAProject(state)) {
        printError(io.err, Check.name,
            QStringLiteral("\"%1\" is not a project: it holds no ParGen.xml, no DMX_Default_Values.xml and no "
                           "bin folder")
                .arg(QDir::toNativeSeparators(folders.first())));
        return 1;
    }
    bool allPass = true;
    for (const DocumentVerdict &v : checkProject(state)) {
        io.out << QFileInfo(v.path).fileName() << ": ";
        if (v.failure)
            io.out << *v.failure << '\n';
        else
            io.out << (v.present ? "ok" : "ok (no document: the defaults)") << '\n';
        allPass = allPass && !v.failure;
    }
    return allPass ? 0 : 1;
}

const Command Check {
    "check",
    "PROJECT_DIR",
    "validate a project's documents as the configurator's dialogs do",
    "Validates the project in PROJECT_DIR as the configurator would when its dialogs are\n"
    "confirmed: ParGen.xml by the rules of the Set Communication dialog (filled from the\n"
    "stored document, as the dialog fills its fields) and DMX_Default_Values.xml by the rule\n"
    "of the DMX Default Value editor. Prints one line per document: \"ok\", or the first\n"
    "message the dialog would show (in English). A missing document counts as its defaults;\n"
    "a document that is not well-formed XML fails with the parser's message. A folder that\n"
    "holds neither document nor the bin folder of a new project is no project, and is said to\n"
    "be one on standard error.\n"
    "\n"
    "Exit status: 0 both documents pass; 1 either fails, the folder is no project or does not\n"
    "exist; 2 wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli check PROJECTS/Stage1",
    run,
};

const Registration registration(Check);

} // namespace
} // namespace cli
