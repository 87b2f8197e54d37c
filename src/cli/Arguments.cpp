/*
 * Sorts argument words into options and operands, reads the folder and --output from them, and
 * adjusts the first letter of messages. parseFolderAndOutput works on the list from splitOptions,
 * so it never sees the first "--" and trusts the option flag instead of looking at dashes itself.
 */
#include "cli/Command.h"

namespace cli {

QList<Argument> splitOptions(const QStringList &args)
{
    QList<Argument> split;
    split.reserve(args.size());
    bool optionsEnded = false;
    for (const QString &a : args) {
        if (!optionsEnded && a == u"--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is an operand, and so is any word after "--", which lets a folder name start
        // with a dash.
        split.append({a, !optionsEnded && a.startsWith(u'-') && a.size() > 1});
    }
    return split;
}

QString lowerFirstWord(const QString &message)
{
    if (message.size() < 2 || !message[0].isUpper() || !message[1].isLower())
        return message;
    // The first two letters are already tested, so the search for a later capital starts at the
    // third.
    for (qsizetype i = 2; i < message.size() && message[i].isLetter(); ++i) {
        if (message[i].isUpper())
            return message; // "EtherNet"
    }
    return message[0].toLower() + message.mid(1);
}

std::optional<QString> parseFolderAndOutput(const QStringList &args, FolderAndOutput &into)
{
    bool outputGiven = false;
    into = FolderAndOutput {};
    const QList<Argument> split = splitOptions(args);
    for (qsizetype i = 0; i < split.size(); ++i) {
        const Argument &a = split[i];
        if (a.option && a.text == u"--output") {
            outputGiven = true;
            // The next word is the value whatever it looks like: "--output --json" names a file
            // "--json". With no word left, output stays empty and is refused after the loop.
            if (++i < split.size())
                into.output = split[i].text;
        } else if (a.option && a.text.startsWith(u"--output=")) {
            outputGiven = true;
            // "--output=" has nine characters, so "--output=a.bin" leaves "a.bin".
            into.output = a.text.mid(9);
        } else if (a.option) {
            return QStringLiteral("unknown option \"%1\"").arg(a.text);
        } else if (into.folder.isNull()) {
            into.folder = a.text;
        } else {
            return QStringLiteral("one project folder only");
        }
    }
    if (into.folder.isNull())
        return QStringLiteral("the project folder is missing");
    if (outputGiven && into.output.isEmpty())
        return QStringLiteral("--output needs a file name");
    return std::nullopt;
}

} // namespace cli
