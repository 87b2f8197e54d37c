// veltrano-cli texts: the text table as a ready language-file template for translators, or
// as JSON for scripts.
#include "cli/Command.h"
#include "cli/Streams.h"
#include "lang/ULanguage.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString Blank = QStringLiteral(" ");

// An entry is left out only where a fresh table holds the same single blank, so that the
// template always loads back to the table it was printed from.
bool belongsInTemplate(const TextTable &table, int index)
{
    return table.text(index) != Blank || TextTable::defaultText(index) != Blank;
}

int run(const cli::Invocation &call, cli::Streams io)
{
    TextTable table;
    const QString languageFile = call.value("language-file");
    if (languageFile == u"-") {
        const QByteArray bytes = cli::readInput(languageFile, TextTable::FileSizeLimit);
        if (bytes.size() > TextTable::FileSizeLimit) {
            cli::printError(io.err, "texts",
                QStringLiteral("standard input holds more than %1").arg(platform::sizeText(TextTable::FileSizeLimit)));
            return cli::Failure;
        }
        table.applyLanguageText(decodeLanguageFile(bytes));
    } else if (QString failure; !languageFile.isEmpty() && !table.Load_Language_File(languageFile, &failure)) {
        cli::printError(io.err, "texts", failure);
        return cli::Failure;
    }

    if (call.isSet("json")) {
        QJsonArray texts;
        for (int i = 0; i < TextTable::TextCount; ++i)
            texts.append(table.text(i));
        io.out << QJsonDocument(texts).toJson(QJsonDocument::Indented);
        return cli::Success;
    }
    for (int i = 0; i < TextTable::TextCount; ++i) {
        if (belongsInTemplate(table, i))
            io.out << languageFileLine(i, table.text(i)) << '\n';
    }
    return cli::Success;
}

const cli::Command Texts {
    "texts",
    "print the text table as a language-file template",
    "Prints the 2300 texts of the configurator: the English defaults, or the table after applying the language "
    "file FILE over them. The output is a language file that loads back to the same table: one line "
    "\"STR<index> =\xC2\xB6<text>\xC2\xB6\" per entry, in index order, leaving out the entries that hold a single "
    "blank in both. Save it as LANGUAGE/<name>.lng and translate the text between the two pilcrows.",
    {
        {"language-file", "FILE", "apply FILE (any encoding a language file may have; - for standard input) first",
            cli::ValueKind::File},
        {"json", nullptr, "print a JSON array of all 2300 texts instead"},
    },
    {},
    {{"texts > LANGUAGE/Italiano.lng", "start a translation"}},
    nullptr,
    run,
};
const cli::Registration registration(Texts);

} // namespace
