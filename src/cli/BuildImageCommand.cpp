// veltrano-cli build-image: the image that Update Device writes, built from a project folder.
#include "cli/Command.h"
#include "cli/ProjectCheck.h"
#include "cli/ProjectFolder.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QFileInfo>

namespace cli {
namespace {

extern const Command BuildImage;

int run(const QStringList &args, Streams io)
{
    FolderAndOutput a;
    if (const auto wrong = parseFolderAndOutput(args, a))
        return usageError(BuildImage, *wrong, io.err);

    const UComon state = projectState(a.folder);
    image::ImageBuilder builder(state.ParGenFile, state.DmxDefaultsFile);
    builder.Build_Bin();
    // The configurator builds the image from whatever the documents hold, so this does too;
    // a value its dialogs would refuse is worth a word before it goes to a converter.
    for (const DocumentVerdict &v : checkProject(state)) {
        if (v.failure)
            printError(io.err, BuildImage.name,
                QStringLiteral("warning: %1: %2").arg(QFileInfo(v.path).fileName(), *v.failure),
                MessageCase::AsItStands);
    }
    QString target = a.output;
    if (target.isEmpty()) {
        target = state.imagePath();
        builder.Save_Bin(target, state.ProjectDir); // the project's own image stays in the project
    } else {
        builder.Save_Bin(target); // a file the user names is the user's choice
    }
    io.out << "wrote " << QDir::toNativeSeparators(target) << " (" << builder.image().size() << " bytes)\n";
    return 0;
}

const Command BuildImage {
    "build-image",
    "PROJECT_DIR [--output FILE]",
    "build the configuration image of a project, as Update Device does",
    "Builds the configuration image of the project in PROJECT_DIR from its ParGen.xml and\n"
    "DMX_Default_Values.xml, byte for byte as the configurator's Update Device step does, and\n"
    "writes it to PROJECT_DIR/bin/bank.bin. A missing document counts as the image's defaults.\n"
    "\n"
    "  --output FILE   write the image to FILE instead\n"
    "\n"
    "The file is replaced as a whole: when a document is not well-formed XML or the file cannot\n"
    "be written, nothing is written and an earlier image stays as it was. Where bin/bank.bin\n"
    "or bin/ is a symbolic link that leads out of PROJECT_DIR, the image is refused.\n"
    "\n"
    "A document that the configurator's dialogs would refuse (what 'veltrano-cli check' reports)\n"
    "is built all the same, as the configurator builds it; its first message is printed on\n"
    "standard error as a warning.\n"
    "\n"
    "Exit status: 0 written, with or without warnings; 1 a malformed document, a missing\n"
    "project folder or a failed write (the reason on standard error); 2 wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli build-image PROJECTS/Stage1\n"
    "  veltrano-cli build-image PROJECTS/Stage1 --output /tmp/stage1.bin",
    run,
};

const Registration registration(BuildImage);

} // namespace
} // namespace cli
