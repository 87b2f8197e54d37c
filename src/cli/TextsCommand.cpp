// veltrano-cli texts: the text table as a ready language-file template for translators, or
// as JSON for scripts.
#include "cli/Command.h"
#include "lang/ULanguage.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

int run(const QStringList &args, cli::Streams io);

const cli::Command Texts {
    "texts",
    "[--language-file FILE] [--json]",
    "print the text table as a language-file template",
    "Prints the 2300 texts of the configurator: the English defaults, or the table after\n"
    "applying the language file FILE over them. The output is a language file that loads\n"
    "back to the same table: one line \"STR<index> =\xC2\xB6<text>\xC2\xB6\" per entry, in index order,\n"
    "leaving out the entries that hold a single blank in both. Save it as LANGUAGE/<name>.lng\n"
    "and translate the text between the two pilcrows.\n"
    "\n"
    "  --language-file FILE  apply FILE (any encoding a language file may have) first\n"
    "  --json                print a JSON array of all 2300 texts instead\n"
    "\n"
    "Exit status: 0 printed; 1 FILE cannot be read or is no language file (the reason on\n"
    "standard error); 2 wrong use.\n"
    "\n"
    "Example:\n"
    "  veltrano-cli texts > LANGUAGE/Italiano.lng",
    run,
};
const cli::Registration registration(Texts);

int run(const QStringList &args, cli::Streams io)
{
    QString languageFile;
    bool json = false;
    const QList<cli::Argument> split = cli::splitOptions(args);
    for (qsizetype i = 0; i < split.size(); ++i) {
        const cli::Argument &a = split[i];
        if (a.option && a.text == u"--json") {
            json = true;
        } else if (a.option && a.text == u"--language-file" && i + 1 < split.size()) {
            languageFile = split[++i].text;
        } else if (a.option && a.text == u"--language-file") {
            return cli::usageError(Texts, QStringLiteral("--language-file needs a file"), io.err);
        } else if (a.option) {
            return cli::usageError(Texts, QStringLiteral("unknown option \"%1\"").arg(a.text), io.err);
        } else {
            return cli::usageError(Texts, QStringLiteral("unknown argument \"%1\"").arg(a.text), io.err);
        }
    }

    TextTable table;
    QString failure;
    if (!languageFile.isEmpty() && !table.Load_Language_File(languageFile, &failure)) {
        cli::printError(io.err, Texts.name, failure);
        return 1;
    }

    if (json) {
        QJsonArray texts;
        for (int i = 0; i < TextTable::TextCount; ++i)
            texts.append(table.text(i));
        io.out << QJsonDocument(texts).toJson(QJsonDocument::Indented);
        return 0;
    }
    io.out << languageFileText(table);
    return 0;
}

} // namespace
