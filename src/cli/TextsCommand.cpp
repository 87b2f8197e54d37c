// veltrano-cli texts: the text table as a ready language-file template for translators, or
// as JSON for scripts.
#include "cli/Command.h"
#include "cli/TextsCheck.h"
#include "lang/ULanguage.h"
#include "platform/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

int run(const QStringList &args, cli::Streams io);

const cli::Command Texts {
    "texts",
    "[--language-file FILE] [--json] | --check FILE [--json]",
    "print the text table as a language-file template",
    "Prints the 2300 texts of the configurator: the English defaults, or the table after\n"
    "applying the language file FILE over them. The output is a language file that loads\n"
    "back to the same table: one line \"STR<index> =\xC2\xB6<text>\xC2\xB6\" per entry, in index order,\n"
    "leaving out the entries that hold a single blank in both. Save it as LANGUAGE/<name>.lng\n"
    "and translate the text between the two pilcrows.\n"
    "\n"
    "  --language-file FILE  apply FILE (any encoding a language file may have) first\n"
    "  --json                print a JSON array of all 2300 texts instead\n"
    "  --check FILE          say, line by line, what the configurator does with FILE: applied\n"
    "                        to index N; skipped, and why; or overridden by a later line. It\n"
    "                        names the encoding detected and warns where a text's blanks at\n"
    "                        its ends differ from the English text's. With --json, the same\n"
    "                        as a JSON object\n"
    "\n"
    "Exit status: 0 printed (with --check: every line does what it says); 1 FILE cannot be\n"
    "read or is no language file (the reason on standard error), or with --check a line sets\n"
    "nothing or the wrong entry by a rule a translator would not expect: no blank before \"=\"\n"
    "(the index loses its last digit), \"str\" not in capitals, an index past 2299, or a text\n"
    "emptied by \"/#/\" or by a pilcrow; 2 wrong use.\n"
    "\n"
    "Examples:\n"
    "  veltrano-cli texts > LANGUAGE/Italiano.lng\n"
    "  veltrano-cli texts --check LANGUAGE/Italiano.lng",
    run,
};
const cli::Registration registration(Texts);

int run(const QStringList &args, cli::Streams io)
{
    QString languageFile;
    QString checkFile;
    bool json = false;
    const QList<cli::Argument> split = cli::splitOptions(args);
    for (qsizetype i = 0; i < split.size(); ++i) {
        const cli::Argument &a = split[i];
        if (a.option && a.text == u"--json") {
            json = true;
        } else if (a.option && a.text == u"--language-file" && i + 1 < split.size()) {
            languageFile = split[++i].text;
        } else if (a.option && a.text == u"--check" && i + 1 < split.size()) {
            checkFile = split[++i].text;
        } else if (a.option && a.text == u"--check") {
            return cli::usageError(Texts, QStringLiteral("--check needs a file"), io.err);
        } else if (a.option && a.text == u"--language-file") {
            return cli::usageError(Texts, QStringLiteral("--language-file needs a file"), io.err);
        } else if (a.option) {
            return cli::usageError(Texts, QStringLiteral("unknown option \"%1\"").arg(a.text), io.err);
        } else {
            return cli::usageError(Texts, QStringLiteral("unknown argument \"%1\"").arg(a.text), io.err);
        }
    }

    if (!checkFile.isEmpty() && !languageFile.isEmpty())
        return cli::usageError(Texts, QStringLiteral("--check and --language-file do not go together"), io.err);
    if (!checkFile.isEmpty()) {
        try {
            return cli::printLanguageFileCheck(checkFile, json, io.out);
        } catch (const platform::FileError &e) {
            cli::printError(io.err, Texts.name, e.text());
            return 1;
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
