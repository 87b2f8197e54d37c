// veltrano-cli texts: the text table as a ready language-file template for translators, or
// as JSON for scripts.
#include "cli/Command.h"
#include "cli/Streams.h"
#include "cli/TextsCheck.h"
#include "lang/ULanguage.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {

// The bytes of a language file or of standard input; on a refusal, the message is on standard
// error and the result is empty.
std::optional<QByteArray> readLanguageInput(const QString &path, QTextStream &err)
{
    // readInput hands back up to one byte more than the limit, and that extra byte is how the next
    // test sees an input that is too long. A file of exactly FileSizeLimit bytes passes.
    const QByteArray bytes = cli::readInput(path, TextTable::FileSizeLimit);
    if (bytes.size() > TextTable::FileSizeLimit) {
        cli::printError(err, "texts",
            QStringLiteral("%1 holds more than %2")
                .arg(cli::inputName(path), platform::sizeText(TextTable::FileSizeLimit)));
        return std::nullopt;
    }
    // An empty input is a valid result with zero bytes, not the same as nullopt, so callers must
    // test the optional and not the size.
    return bytes;
}

// Works in one of two ways: --check reports on a file and never builds a table, otherwise a table
// is made, changed by --language-file if given, and printed. Errors thrown while reading standard
// input or a checked file are not caught here; runCommand turns them into a message and Failure.
int run(const cli::Invocation &call, cli::Streams io)
{
    const QString languageFile = call.value("language-file");
    if (call.isSet("check")) {
        if (!languageFile.isEmpty())
            return call.usageError(QStringLiteral("--check and --language-file do not go together"), io.err);
        const std::optional<QByteArray> bytes = readLanguageInput(call.value("check"), io.err);
        if (!bytes)
            return cli::Failure;
        // The status of the check, 0 or 1, becomes the exit status of the command as it is.
        return cli::printLanguageFileCheck(*bytes, call.isSet("json"), io.out);
    }

    TextTable table;
    // Standard input has no path to load from, so its bytes are read, decoded and applied here; a
    // named file is left to Load_Language_File, which gives the reason when it fails. Without the
    // option the value is empty, neither branch applies, and the table stays as constructed.
    if (languageFile == u"-") {
        const std::optional<QByteArray> bytes = readLanguageInput(languageFile, io.err);
        if (!bytes)
            return cli::Failure;
        table.applyLanguageText(decodeLanguageFile(*bytes));
    } else if (QString failure; !languageFile.isEmpty() && !table.Load_Language_File(languageFile, &failure)) {
        cli::printError(io.err, "texts", failure);
        return cli::Failure;
    }

    // The position in the array is the index of the text, so no entry may be left out here, not
    // even a blank one.
    if (call.isSet("json")) {
        QJsonArray texts;
        for (int i = 0; i < TextTable::TextCount; ++i)
            texts.append(table.text(i));
        io.out << QJsonDocument(texts).toJson(QJsonDocument::Indented);
        return cli::Success;
    }
    io.out << languageFileText(table);
    return cli::Success;
}

// The count 2300 and the last index 2299 are written out in these texts and must be changed
// together with TextTable::TextCount. The bytes C2 B6 are the pilcrow in UTF-8; a hex digit
// written directly after such an escape would be read as part of it.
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
        {"json", nullptr, "print a JSON array of all 2300 texts instead; with --check, the check as a JSON object"},
        {"check", "FILE",
            "say, line by line, what the configurator does with FILE (- for standard input): applied to index N; "
            "skipped, and why; or overridden by a later line; with the encoding detected and a warning where a "
            "text's blanks at its ends differ from the English text's",
            cli::ValueKind::File},
    },
    {},
    {{"texts > LANGUAGE/Italiano.lng", "start a translation"},
        {"texts --check LANGUAGE/Italiano.lng", "check a translation line by line"}},
    "with --check, a line sets nothing or the wrong entry by a rule a translator would not expect: no blank "
    "before \"=\" (the index loses its last digit), \"str\" not in capitals, an index past 2299, or a text "
    "emptied by \"/#/\" or by a pilcrow",
    run,
};
// Must stay at namespace scope: its constructor adds the address of Texts to the list of commands
// before main runs, and nothing else makes the command known.
const cli::Registration registration(Texts);

} // namespace
