// veltrano-cli build-image: the image that Update Device writes, built from a project folder.
#include "cli/Command.h"
#include "cli/ProjectCheck.h"
#include "cli/ProjectFolder.h"
#include "cli/Streams.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {
namespace {

extern const Command BuildImage;

int run(const Invocation &call, Streams io)
{
    const bool json = call.isSet("json");
    const QString output = call.value("output");
    if (json && output == u"-")
        return call.usageError(QStringLiteral("--json and --output - both want standard output"), io.err);
    const UComon state = projectState(projectFolder(call.operands.first(), BuildImage.name, io.err));
    image::ImageBuilder builder(state.ParGenFile, state.DmxDefaultsFile);
    builder.Build_Bin();
    // The configurator builds the image from whatever the documents hold, so this does too;
    // a value its dialogs would refuse is worth a word before it goes to a converter.
    QJsonArray warnings;
    for (const DocumentVerdict &v : checkProject(state)) {
        if (!v.failure)
            continue;
        const QString warning = QFileInfo(v.path).fileName() + QStringLiteral(": ") + *v.failure;
        printError(io.err, BuildImage.name, QStringLiteral("warning: ") + warning, MessageCase::AsItStands);
        warnings.append(warning);
    }
    QString target = output;
    if (target.isEmpty()) {
        target = state.imagePath();
        builder.Save_Bin(target, state.ProjectDir); // the project's own image stays in the project
    } else {
        writeOutput(target, builder.image(), io.out); // a file the user names is the user's choice
    }
    if (json)
        io.out << QJsonDocument(
            QJsonObject {{QStringLiteral("output"), QDir::toNativeSeparators(target)},
                {QStringLiteral("bytes"), builder.image().size()}, {QStringLiteral("warnings"), warnings}})
                      .toJson(QJsonDocument::Indented);
    else if (QFileInfo(target).isFile()) // not when the image went to standard output
        io.out << "wrote " << QDir::toNativeSeparators(target) << " (" << builder.image().size() << " bytes)\n";
    return Success;
}

const Command BuildImage {
    "build-image",
    "build the configuration image of a project, as Update Device does",
    "Builds the configuration image of PROJECT from its ParGen.xml and DMX_Default_Values.xml, byte for byte as "
    "the configurator's Update Device step does, and writes it to PROJECT/bin/bank.bin. A missing document counts "
    "as the image's defaults.\n"
    "\n"
    "The file is replaced as a whole: when a document is not well-formed XML or the file cannot be written, "
    "nothing is written and an earlier image stays as it was. Where bin/bank.bin or bin/ is a symbolic link that "
    "leads out of PROJECT, the image is refused.\n"
    "\n"
    "A document that the configurator's dialogs would refuse (what 'veltrano-cli check' reports) is built all the "
    "same, as the configurator builds it; its first message is printed on standard error as a warning.",
    {
        {"output", "FILE", "write the image to FILE instead (- for standard output)", ValueKind::File},
        {"json", nullptr, "print one JSON object: output (the file written), bytes and warnings (a list of texts)"},
    },
    {{"PROJECT", Operand::One, ValueKind::Project}},
    {
        {"build-image Stage1", "write the image of the project Stage1 to its bin/bank.bin"},
        {"build-image Stage1 --output - | od -A d -t u1", "look at the bytes of the image without writing a file"},
    },
    nullptr,
    run,
};

const Registration registration(BuildImage);

} // namespace
} // namespace cli
