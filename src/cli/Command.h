// The sub-commands of veltrano-cli. Each lives in its own file and registers itself.
#pragma once

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace cli {

struct Streams
{
    QTextStream &out;
    QTextStream &err;
};

struct Command
{
    const char *name;
    const char *usage; // one line: the arguments, e.g. "PROJECT_DIR [--output FILE]"
    const char *summary; // one line: what it does
    const char *help; // the text of --help after the usage line
    // Takes the arguments after the command name; returns the exit status.
    int (*run)(const QStringList &args, Streams io);
};

// Adds a command to the tool; used through a static object in the command's file.
struct Registration
{
    explicit Registration(const Command &command);
};

const QList<Command> &commands();

// Prints "usage: veltrano-cli NAME USAGE" and the command's help.
void printHelp(const Command &command, QTextStream &out);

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
// Reports a wrong use of a command on standard error; returns exit status 2.
int usageError(const Command &command, const QString &message, QTextStream &err);

// One argument of a command as its parser takes it. "--" ends the options: every argument
// after it is an operand, even one that starts with "-", and "--" itself is dropped. "-" alone
// is an operand.
struct Argument
{
    QString text;
    bool option;
};
QList<Argument> splitOptions(const QStringList &args);

// The arguments "PROJECT_DIR [--output FILE]" (also --output=FILE).
struct FolderAndOutput
{
    QString folder;
    QString output; // empty when not given
};
// Fills into; on wrong use returns what is wrong, for usageError.
std::optional<QString> parseFolderAndOutput(const QStringList &args, FolderAndOutput &into);

} // namespace cli
