// The texts that describe veltrano-cli, written once and shown three ways: as the help in a
// terminal, as the man page and as the shell completion.
#pragma once

#include "cli/Command.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace cli {

// A paragraph of a description: reflowed text, a list of items, or lines kept as written.
struct Block
{
    enum Kind { Text, List, Verbatim } kind;
    QStringList parts; // the text; the items; the lines
};
QList<Block> blocks(const char *description);

// text reflowed into lines of at most width characters (a longer word stands alone), the
// first after firstIndent blanks, the others after indent.
QString wrap(const QString &text, int width, int indent, int firstIndent);

// The tool as a whole: its description, its own options and the conventions of every command.
extern const char *const ToolDescription;
// What each exit status means, in the order of the statuses.
QList<QPair<int, QString>> exitStatuses();
// "-h, --help" or "--output FILE".
QString optionLabel(const Option &option);
// Every option of the command, --help included.
QList<Option> optionsOf(const Command &command);
// The tool's own options, before a command.
QList<Option> toolOptions();

void printToolHelp(QTextStream &out);
void printHelp(const Command &command, QTextStream &out);

// The man page, dated date (YYYY-MM-DD), and the bash completion script.
void writeManPage(QTextStream &out, const QString &version, const QString &date);
void writeBashCompletion(QTextStream &out);

} // namespace cli
