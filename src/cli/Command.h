// The sub-commands of veltrano-cli. Each lives in its own file, describes itself (name,
// summary, help, options, operands, examples) and registers itself. One parser reads every
// command's arguments from that description, and the help, the man page and the shell
// completion are written from it too.
#pragma once

#include <QList>
#include <QStringList>
#include <QTextStream>

namespace cli {

// The exit statuses, the same in every command.
enum ExitStatus : int {
    Success = 0, // done, or the answer is yes
    Negative = 1, // the command ran and the answer is no (each command says what "no" is)
    WrongUse = 2, // an unknown command or option, a missing or extra operand, a value refused
    Failure = 3, // it could not be done: a file unreadable or unwritable, a malformed document,
                 // no way to send, an update tool that did not start or did not succeed
};

struct Streams
{
    QTextStream &out;
    QTextStream &err;
};

// What a value or an operand is, for the completion.
enum class ValueKind { None, File, Folder, Project, Image };

struct Option
{
    const char *name; // the long name without dashes: "output"
    const char *valueName; // "FILE"; nullptr for a switch
    const char *help; // one sentence, lower case, no full stop
    ValueKind kind = ValueKind::None;
    bool required = false; // shown outside the brackets of the synopsis
};

struct Operand
{
    const char *name; // "PROJECT"
    enum Count { One, Optional, Many } count = One;
    ValueKind kind = ValueKind::None;
};

struct Example
{
    const char *arguments; // after "veltrano-cli "
    const char *what; // one sentence
};

struct Invocation;

struct Command
{
    const char *name; // "check"; a sub-command is "dmx export"
    const char *summary; // one line, lower case
    // Paragraphs separated by blank lines, reflowed to the width of the output. A paragraph of
    // lines that start with "- " is a list; one whose lines start with two blanks is kept as
    // written.
    const char *description;
    QList<Option> options; // -h, --help is every command's
    QList<Operand> operands;
    QList<Example> examples;
    const char *negative; // what exit status 1 means here; nullptr when the command has none
    // Returns the exit status; nullptr for a command that only groups sub-commands.
    int (*run)(const Invocation &call, Streams io);
};

// A command's arguments, as the parser read them.
struct Invocation
{
    const Command &command;
    QStringList operands;
    QList<QPair<QString, QStringList>> values; // each option given, with its values

    bool isSet(const char *option) const;
    // The last value given, empty when the option is not given.
    QString value(const char *option) const;
    QStringList allValues(const char *option) const;
    // Reports a wrong use of the command on standard error; returns WrongUse.
    int usageError(const QString &message, QTextStream &err) const;
};

// Adds a command to the tool; used through a static object in the command's file.
struct Registration
{
    explicit Registration(const Command &command);
};

// Every command, sorted by name; a group ("dmx") comes before its sub-commands.
const QList<const Command *> &commands();
const Command *findCommand(const QString &name);
// The sub-commands of a group: "dmx export", "dmx import" for "dmx".
QList<const Command *> subCommands(const Command &group);

// Runs the tool with the arguments after the program's name; returns the exit status.
int runTool(const QStringList &args, Streams io);

// "veltrano-cli NAME [--json] [--output FILE] PROJECT", as the usage line and the man page show it.
QString synopsis(const Command &command);

// How an error line treats its message: the tool's own words start in lower case; a text the
// configurator's dialogs show is quoted as it stands.
enum class MessageCase { Lower, AsItStands };
// One line on standard error in the style of every command: "veltrano-cli COMMAND: message"
// ("veltrano-cli: message" without a command). Paths in messages are quoted by their callers.
void printError(
    QTextStream &err, const char *command, const QString &message, MessageCase messageCase = MessageCase::Lower);
// The message with a capitalised first word in lower case ("Cannot write" becomes "cannot
// write"); a first word in capitals or of mixed case ("DMX", "IPv4") is kept.
QString lowerFirstWord(const QString &message);

// The candidate closest to a mistyped word, when it is close enough to be what was meant.
QString closestMatch(const QString &typed, const QStringList &candidates);

} // namespace cli
