// The command line of veltrano-cli: one parser for every command, built from the command's own
// description, and the "did you mean" for a typing error.
#include "app/Product.h"
#include "cli/Command.h"
#include "cli/HelpText.h"
#include "cli/ProjectFolder.h"

#include <QCommandLineParser>
#include <QDir>

#include <algorithm>
#include <exception>

namespace cli {
namespace {

// The list is made at the first call, not with the globals of this file, so a Registration in
// another file can append to it however early it is constructed.
QList<const Command *> &registry()
{
    static QList<const Command *> list;
    return list;
}

QString name(const Command &command)
{
    return QString::fromLatin1(command.name);
}

void printVersion(QTextStream &out)
{
    const app::DataFolders folders = toolFolders();
    out << "veltrano-cli " << product::Version << " (" << product::SoftwareCode << ")\n"
        << "data folder: " << QDir::toNativeSeparators(folders.dataDir) << '\n';
    // An empty makerDir means there is no such folder, and the line is left out.
    if (!folders.makerDir.isEmpty())
        out << "maker's files: " << QDir::toNativeSeparators(folders.makerDir) << '\n';
}

// The names a command may be called by at the start of the line: the commands that are not
// sub-commands, and help.
QStringList topNames()
{
    // help is handled by runTool and is not in the registry, so it is added by hand; without it a
    // typing error such as "hlep" could not be matched to it.
    QStringList names {QStringLiteral("help")};
    for (const Command *c : commands()) {
        if (!name(*c).contains(u' '))
            names << name(*c);
    }
    return names;
}

// Gives an ending for an error message, or nothing when no candidate is near enough, so callers
// append it without a test.
QString didYouMean(const QString &typed, const QStringList &candidates)
{
    const QString match = closestMatch(typed, candidates);
    return match.isEmpty() ? QString() : QStringLiteral("; did you mean \"%1\"?").arg(match);
}

// A word that names no command, or (within a group) no sub-command of it.
int unknownCommand(const QString &typed, const Command *group, const QStringList &candidates, QTextStream &err)
{
    // With the group "dmx" and the word "imprt" this reads: unknown dmx sub-command "imprt".
    // Without a group it is simply an unknown command.
    const QString what = group ? name(*group) + QStringLiteral(" sub-command") : QStringLiteral("command");
    printError(err, nullptr, QStringLiteral("unknown %1 \"%2\"").arg(what, typed) + didYouMean(typed, candidates));
    if (group)
        err << "usage: " << synopsis(*group) << '\n';
    else
        err << "run 'veltrano-cli help' for the list of commands\n";
    return WrongUse;
}

// The command named by the words at the start of args (a group and its sub-command take two);
// the words used are removed. Reports an unknown name and returns nullptr.
const Command *takeCommand(QStringList &args, QTextStream &err, int &status)
{
    // args must not be empty; both callers, help and runTool, test this first.
    const QString first = args.takeFirst();
    const Command *command = findCommand(first);
    // A sub-command is registered under two words with a blank between them. One quoted argument
    // "dmx import" would match such a name, and is refused so that a sub-command is reached only
    // through its group.
    if (!command || name(*command).contains(u' ')) {
        status = unknownCommand(first, nullptr, topNames(), err);
        return nullptr;
    }
    // A command with a run function is complete in one word, and what is left in args belongs to
    // it. A null run marks a group, which needs a second word.
    if (command->run)
        return command;
    const QList<const Command *> subs = subCommands(*command);
    QStringList subNames;
    // Cuts off the group's word, so "dmx import" is offered as "import", the part the user has to
    // correct.
    for (const Command *s : subs)
        subNames << name(*s).section(u' ', 1);
    if (args.isEmpty() || args.first().startsWith(u'-')) {
        return command; // its help, or a wrong use that its parser reports
    }
    const QString second = args.takeFirst();
    // The two words are joined again, since that is the registered name.
    if (const Command *sub = findCommand(first + u' ' + second))
        return sub;
    status = unknownCommand(second, command, subNames, err);
    return nullptr;
}

// Describes the tool or one command. The name is resolved by takeCommand, as for a real call, so
// an unknown name gives the same message and suggestion.
int help(QStringList args, Streams io)
{
    if (!args.isEmpty() && args.first() == u"--")
        args.removeFirst();
    if (args.isEmpty()) {
        printToolHelp(io.out);
        return Success;
    }
    if (args.first() == u"help" || args.first() == u"--help" || args.first() == u"-h") {
        // Has no Registration, so it does not appear in commands(). Its run is null because it is
        // only printed here; runTool calls help directly.
        static const Command Help {
            "help",
            "describe the tool, or one command",
            "Without COMMAND, describes the tool and lists its commands; with COMMAND, describes that command, as "
            "'veltrano-cli COMMAND --help' does.",
            {},
            {{"COMMAND", Operand::Optional}},
            {{"help dmx import", "describe the import of a CSV file"}},
            nullptr,
            nullptr,
        };
        printHelp(Help, io.out);
        return Success;
    }
    int status = WrongUse;
    const Command *command = takeCommand(args, io.err, status);
    if (!command)
        return status;
    // Anything takeCommand did not use is too much, as the "x" in "help dmx import x" or an option
    // after a group's name.
    if (!args.isEmpty()) {
        printError(io.err, nullptr, QStringLiteral("help takes one command"));
        return WrongUse;
    }
    printHelp(*command, io.out);
    return Success;
}

// The option word as typed ("-odd", not the "-o" the parser splits from it): the first word
// before "--" that starts with a dash and is no known option nor the value of one.
QString typedOption(const QStringList &args, const QStringList &known, const QStringList &takingValues)
{
    for (qsizetype i = 0; i < args.size() && args[i] != u"--"; ++i) {
        // The part before "=" is compared with the known options and reported: "--jsn=3" gives
        // "--jsn".
        const QString word = args[i].section(u'=', 0, 0);
        // The whole argument is compared, not word: "--check FILE" has its value in the next
        // argument, which is skipped, while "--check=FILE" carries it along and nothing may be
        // skipped. A lone "-" is a file name and not an option, hence the length test below.
        if (takingValues.contains(args[i]))
            ++i;
        else if (word.size() > 1 && word.startsWith(u'-') && !known.contains(word))
            return word;
    }
    return {};
}

// The order of the tests matters. Unknown options are reported first; --help comes before the
// missing sub-command, options and operands, so that it works on an incomplete line; only a
// complete call reaches the command's run function.
int runCommand(const Command &command, const QStringList &args, Streams io)
{
    QCommandLineParser parser;
    // In this mode the parser reads "-odd" as the letters o, d and d. Its own report would name
    // just one letter, which is why typedOption looks up the word again.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QList<Option> options = optionsOf(command);
    QStringList known, takingValues;
    for (const Option &o : options) {
        QStringList names {QString::fromLatin1(o.name)};
        // The short name goes in front, so that names.last() below is still the long one.
        if (names.first() == u"help")
            names.prepend(QStringLiteral("h"));
        QCommandLineOption option(names);
        // A value name is what makes the parser expect a value; without one the option is a plain
        // flag.
        if (o.valueName)
            option.setValueName(QString::fromLatin1(o.valueName));
        parser.addOption(option);
        for (const QString &n : names)
            known << (n.size() == 1 ? u'-' + n : QStringLiteral("--") + n);
        if (o.valueName)
            takingValues << QStringLiteral("--") + names.last();
    }
    Invocation call {command, {}, {}};
    // The parser takes the first string for the program's name and skips it, so one is put in
    // front of args.
    if (!parser.parse(QStringList {QStringLiteral("veltrano-cli")} + args)) {
        // Parsing also fails for other reasons, such as a missing value; then this list is empty
        // and the parser's own text is used.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            QString typed = typedOption(args, known, takingValues);
            // When the search finds nothing, the parser's name is used and gets its dashes back:
            // one for a single letter, two for a longer name.
            if (typed.isEmpty())
                typed = (unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + unknown.first();
            return call.usageError(
                QStringLiteral("unknown option \"%1\"").arg(typed) + didYouMean(typed, known), io.err);
        }
        return call.usageError(parser.errorText(), io.err);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        printHelp(command, io.out);
        return Success;
    }
    // Only a group gets here with a null run, when takeCommand found no second word. The test
    // stands after --help so that a group can still be described.
    if (!command.run)
        return call.usageError(QStringLiteral("which sub-command?"), io.err);
    for (const Option &o : options) {
        const QString optionName = QString::fromLatin1(o.name);
        if (!parser.isSet(optionName))
            continue;
        // One entry is added per option, holding all its values in the order typed. A flag gets an
        // empty list, and its presence alone is what isSet looks for.
        call.values.append({optionName, o.valueName ? parser.values(optionName) : QStringList {}});
        // Catches "--check=": the parser accepts it with an empty value, and Qt compares an empty
        // string equal to a null one. Commands can therefore take an empty value() of such an
        // option as "not given".
        if (o.valueName && parser.values(optionName).contains(QString()))
            return call.usageError(QStringLiteral("--%1 needs a value").arg(optionName), io.err);
    }
    for (const Option &o : options) {
        if (o.required && !call.isSet(o.name))
            return call.usageError(QStringLiteral("--%1 is missing").arg(QString::fromLatin1(o.name)), io.err);
    }
    // The operands: each One is needed, a Many takes what is left.
    call.operands = parser.positionalArguments();
    // The range allowed: One followed by Optional gives 1 to 2 operands. Many adds nothing to the
    // least number, and its 1000 stands for "as many as you like".
    qsizetype least = 0, most = 0;
    for (const Operand &o : command.operands) {
        least += o.count == Operand::One ? 1 : 0;
        most += o.count == Operand::Many ? 1000 : 1;
    }
    if (call.operands.size() < least) {
        // The number of operands given is also the index of the first one missing, as long as the
        // needed operands are described before the optional ones.
        const Operand &missing = command.operands[call.operands.size()];
        return call.usageError(QStringLiteral("missing %1").arg(QString::fromLatin1(missing.name)), io.err);
    }
    if (call.operands.size() > most)
        return call.usageError(QStringLiteral("unexpected argument \"%1\"").arg(call.operands[most]), io.err);
    try {
        return command.run(call, io);
    } catch (const std::exception &e) {
        // Errors are reported by their own text, never as a trace of internals.
        printError(io.err, command.name, QString::fromUtf8(e.what()));
        return Failure;
    }
}

// The least number of letters to insert, remove or replace to turn a into b, kept in a single row:
// after step i, row[j] is the distance between the first i letters of a and the first j of b. For
// "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, and the result is 1. Case counts as a
// difference.
int distance(const QString &a, const QString &b)
{
    QList<int> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Holds the value of the previous row one column to the left. That cell has been
        // overwritten by the time it is needed, so each old value is saved in above and handed on.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            // In order: remove a letter of a, insert a letter of b, or go on from the diagonal,
            // which is free when the two letters are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

// The command must live as long as the program, since the registry holds a pointer to it and not a
// copy.
Registration::Registration(const Command &command)
{
    // Only the address is kept: while the program's globals are being made, the commands of
    // other files are not read (their order of making is not defined).
    registry().append(&command);
}

// Must not be called before main: the sort runs just once, and a command registered after it would
// stay unsorted at the end of the list.
const QList<const Command *> &commands()
{
    // Sorted at the first use, once every command has registered.
    static const bool sorted = [] {
        auto &list = registry();
        std::sort(
            list.begin(), list.end(), [](const Command *a, const Command *b) { return qstrcmp(a->name, b->name) < 0; });
        return true;
    }();
    Q_UNUSED(sorted);
    return registry();
}

// The match is exact, including case. A sub-command is found by its full name of two words;
// nullptr means that there is none.
const Command *findCommand(const QString &wanted)
{
    for (const Command *c : commands()) {
        if (wanted == name(*c))
            return c;
    }
    return nullptr;
}

QList<const Command *> subCommands(const Command &group)
{
    QList<const Command *> subs;
    // The blank belongs to the prefix: with "dmx " a command named "dmxtest" is not taken for a
    // sub-command of "dmx".
    const QString prefix = name(group) + u' ';
    for (const Command *c : commands()) {
        if (name(*c).startsWith(prefix))
            subs << c;
    }
    return subs;
}

bool Invocation::isSet(const char *option) const
{
    return std::any_of(values.begin(), values.end(), [&](const auto &v) { return v.first == QLatin1String(option); });
}

// The first match is enough, since runCommand adds a single entry per option however often it was
// typed. An absent option and a flag both give an empty list; isSet tells them apart.
QStringList Invocation::allValues(const char *option) const
{
    for (const auto &v : values) {
        if (v.first == QLatin1String(option))
            return v.second;
    }
    return {};
}

QString Invocation::value(const char *option) const
{
    // The last one typed wins: "--address A --address B" gives B.
    const QStringList all = allValues(option);
    return all.isEmpty() ? QString() : all.last();
}

// Returns the status as well, so that a caller can report and leave in one statement.
int Invocation::usageError(const QString &message, QTextStream &err) const
{
    printError(err, command.name, message);
    err << "usage: " << synopsis(command) << '\n';
    return WrongUse;
}

QString closestMatch(const QString &typed, const QStringList &candidates)
{
    QString best;
    // Allows 2 changes, or a third of the length when that is more, and the 1 added makes the test
    // below strict. For 5 letters d may be up to 2; for 12 letters the start is 5 and d may be up
    // to 4. Of equally near candidates the first is kept, and with none near enough the result is
    // empty.
    int bestDistance = std::max<int>(2, int(typed.size()) / 3) + 1;
    for (const QString &c : candidates) {
        const int d = distance(typed, c);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// command may be null for errors that belong to no single command; the message then follows the
// tool's name directly.
void printError(QTextStream &err, const char *command, const QString &message, MessageCase messageCase)
{
    err << "veltrano-cli";
    if (command)
        err << ' ' << command;
    err << ": " << (messageCase == MessageCase::Lower ? lowerFirstWord(message) : message) << '\n';
}

// Lowers the first letter so that a sentence fits after "veltrano-cli: ". "Cannot open" becomes
// "cannot open", while "USB error" stays, as its second letter is a capital too. Only the first
// word is looked at.
QString lowerFirstWord(const QString &message)
{
    if (message.size() < 2 || !message[0].isUpper() || !message[1].isLower())
        return message;
    for (qsizetype i = 2; i < message.size() && message[i].isLetter(); ++i) {
        if (message[i].isUpper())
            return message; // "EtherNet"
    }
    return message[0].toLower() + message.mid(1);
}

int runTool(const QStringList &arguments, Streams io)
{
    // A copy, because the words are taken off the front as they are understood.
    QStringList args = arguments;
    // "--" before the command ends the tool's own options: what follows is the command.
    if (!args.isEmpty() && args.first() == u"--")
        args.removeFirst();
    else if (!args.isEmpty() && (args.first() == u"--help" || args.first() == u"-h"))
        return help({}, io);
    else if (!args.isEmpty() && (args.first() == u"--version" || args.first() == u"-V")) {
        printVersion(io.out);
        return Success;
    } else if (!args.isEmpty() && args.first().startsWith(u'-') && args.first().size() > 1) {
        // Only words longer than "-" come here; a lone dash goes on and is reported as an unknown
        // command. After a leading "--" this test is not reached, so "-- --version" is also looked
        // up as a command.
        const QString typed = args.first().section(u'=', 0, 0);
        printError(io.err, nullptr,
            QStringLiteral("unknown option \"%1\"").arg(typed)
                + didYouMean(typed, {QStringLiteral("--help"), QStringLiteral("--version")}));
        io.err << "usage: veltrano-cli COMMAND [ARGUMENTS], or veltrano-cli help\n";
        return WrongUse;
    }
    if (args.isEmpty()) {
        printError(io.err, nullptr, QStringLiteral("which command?"));
        io.err << "usage: veltrano-cli COMMAND [ARGUMENTS]; run 'veltrano-cli help' for the list of commands\n";
        return WrongUse;
    }
    if (args.first() == u"help")
        return help(args.mid(1), io);
    // takeCommand sets status whenever it returns nullptr, so the value given here is just a
    // start.
    int status = WrongUse;
    const Command *command = takeCommand(args, io.err, status);
    return command ? runCommand(*command, args, io) : status;
}

} // namespace cli
