// The configurator's own command line, decided before any window system is touched: --help
// and --version answer without a display, an unknown option is refused, and everything else
// is left to Qt and the main window as before.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

// What an option of the configurator does.
enum class OptionId { Help, Version, CheckLanguage };

// One option of the configurator, as --help and the man page list it.
struct Option
{
    OptionId id;
    QStringList names; // "-h", "--help"
    QString value; // the name of its value ("FILE"); empty for an option without one
    QString description; // one sentence, ending with a full stop
};

// Every option of the configurator, in the order --help lists them.
const std::vector<Option> &options();

// What to do with a command line.
struct ArgumentsDecision
{
    bool start = true; // open the configurator; otherwise exit with exitCode
    int exitCode = 0;
    QString standardOutput; // printed before the exit
    QString standardError;
};

// The decision on arguments (without the program name), read from left to right: the first
// option of ours or an unknown one decides. Qt's own options (-platform NAME, -style NAME,
// -reverse, ...) and their values are left to Qt; "--" ends the options; an argument that is
// not an option is ignored, as it always was.
ArgumentsDecision decideArguments(const QStringList &arguments);

// The text of --help.
QString helpText();

// The argument vector of main() as text, without the program name.
QStringList argumentsOf(int argc, char **argv);

// Prints the texts of a decision not to start and returns the exit code: the decision's, or 1
// with a message on standard error when its output could not be written (a full disk, a closed
// pipe).
int finish(const ArgumentsDecision &decision);

} // namespace shell
