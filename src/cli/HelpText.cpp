/*
 * Turns the registered commands' descriptions into help for a terminal, for the whole tool or for
 * one command. Descriptions are plain text: blocks splits them into running text, lists and
 * verbatim lines, and printBlocks lays these out, reflowing the first two through wrap. Command
 * lists, options and negative answers are read from the Command records on each call, so a new
 * command shows up without a change here once it is registered. Nothing is kept between calls; the
 * print functions append to the caller's stream.
 */
#include "cli/HelpText.h"

namespace cli {
namespace {

constexpr int Width = 80;

// Put first by optionsOf and toolOptions, so a command must not list it among its own options or
// it would show twice.
const Option HelpOption {"help", nullptr, "print this help and exit"};

// Brackets mark what may be left out: One gives PROJECT, Optional gives [PROJECT] and Many gives
// [PROJECT]...
QString operandText(const Operand &o)
{
    const QString n = QString::fromLatin1(o.name);
    switch (o.count) {
    case Operand::One:
        return n;
    case Operand::Optional:
        return u'[' + n + u']';
    case Operand::Many:
        return u'[' + n + QStringLiteral("]...");
    }
    return n;
}

} // namespace

// External linkage comes from the declaration in HelpText.h; a const pointer would otherwise be
// private to this source file. No paragraph starts with a dash and a blank or with two blanks, so
// blocks treats each as running text, the one that opens with --dry-run included.
const char *const ToolDescription
    = "veltrano-cli does from a script what the PX40213 configurator does in its windows, with the configurator's "
      "own code: it builds and decodes configuration images, checks projects, moves DMX default values to and from "
      "CSV files, looks for converters and starts the firmware update.\n"
      "\n"
      "Every command reads its options the same way: --name value and --name=value, in any order with the "
      "operands; -h or --help describes the command; -- ends the options, so that an operand after it may start "
      "with a dash. A mistyped command or option is answered with the closest one.\n"
      "\n"
      "A PROJECT is a project folder, named by its path or by its name among the projects of the data folder "
      "(veltrano-cli --version names it). A name that is also the path of an existing folder or file means that "
      "path; the command then says on standard error that a project of that name exists too.\n"
      "\n"
      "A file name - means standard input for a file that is read, and --output - means standard output.\n"
      "\n"
      "The commands that report something take --json and then print one JSON document on standard output. The "
      "output of a command is on standard output; every message of a failure, and every warning, is one line on "
      "standard error: \"veltrano-cli COMMAND: what went wrong\", with paths in double quotes.\n"
      "\n"
      "--dry-run never writes and never sends anything: it says what would be done.";

QList<QPair<int, QString>> exitStatuses()
{
    QStringList negatives;
    // Commands without a negative answer are left out of the text for status 1; diff contributes
    // "diff: the images differ".
    for (const Command *c : commands()) {
        if (c->negative)
            negatives << QStringLiteral("%1: %2").arg(QLatin1String(c->name), QLatin1String(c->negative));
    }
    return {
        {Success, QStringLiteral("done; or the answer is yes. Also after --help and --version.")},
        {Negative,
            QStringLiteral("the command ran and the answer is no: ") + negatives.join(QStringLiteral("; "))
                + QStringLiteral(".")},
        {WrongUse,
            QStringLiteral("wrong use: an unknown command or option, a missing or extra argument, a value "
                           "that is refused (such as an address that is not four numbers from 0 to 255).")},
        {Failure,
            QStringLiteral("it could not be done: a file or folder that cannot be read or written, a malformed "
                           "document, no way to send, an update tool that cannot be started or that ended "
                           "with another status or by a signal. The reason is on standard error.")},
    };
}

QList<Block> blocks(const char *description)
{
    QList<Block> result;
    if (!description)
        return result;
    const QStringList paragraphs = QString::fromUtf8(description).split(QStringLiteral("\n\n"));
    for (const QString &p : paragraphs) {
        const QStringList lines = p.split(u'\n');
        // The first line alone decides the kind of the whole paragraph.
        if (lines.first().startsWith(QStringLiteral("  "))) {
            // Each line loses two characters, so each must carry the indentation; printBlocks puts
            // it back.
            QStringList kept;
            for (const QString &l : lines)
                kept << l.mid(2);
            result.append({Block::Verbatim, kept});
        } else if (lines.first().startsWith(QStringLiteral("- "))) {
            // The paragraph's first line is known to start an item, so items is never empty when a
            // continuation line is added to items.last().
            QStringList items;
            for (const QString &l : lines) {
                if (l.startsWith(QStringLiteral("- ")))
                    items << l.mid(2);
                else
                    items.last() += u' ' + l.trimmed();
            }
            result.append({Block::List, items});
        } else {
            // Line breaks inside a paragraph become blanks, as wrap sets its own.
            result.append({Block::Text, {lines.join(u' ')}});
        }
    }
    return result;
}

// Greedy filling: a word goes on the current line while it fits, else on the next. Only blanks
// separate words, so a line break inside text would count as part of a word.
QString wrap(const QString &text, int width, int indent, int firstIndent)
{
    QString result(firstIndent, u' ');
    qsizetype lineLength = firstIndent;
    bool lineEmpty = true;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word. At length 70 and width 80 a word of 9 characters
        // just fits, while one of 10 starts a new line. An empty line takes its word whatever the
        // length, or a word that is too long would leave a blank line before it.
        if (!lineEmpty && lineLength + 1 + word.size() > width) {
            result += u'\n' + QString(indent, u' ');
            lineLength = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            result += u' ';
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
        lineEmpty = false;
    }
    return result;
}

QString optionLabel(const Option &option)
{
    QString label = QStringLiteral("--") + QLatin1String(option.name);
    if (label == u"--help")
        label.prepend(QStringLiteral("-h, "));
    if (option.valueName)
        label += u' ' + QLatin1String(option.valueName);
    return label;
}

QList<Option> optionsOf(const Command &command)
{
    return QList<Option> {HelpOption} + command.options;
}

QList<Option> toolOptions()
{
    return {
        HelpOption,
        {"version", nullptr, "print the version, the data folder in use and the maker's folder, and exit"},
    };
}

QString synopsis(const Command &command)
{
    QStringList words {QStringLiteral("veltrano-cli"), QString::fromLatin1(command.name)};
    // A group cannot run by itself, so its sub-commands stand in for options and operands, joined
    // by bars; section drops the first word, turning "dmx export" into "export".
    if (!command.run && !subCommands(command).isEmpty()) {
        QStringList subs;
        for (const Command *s : subCommands(command))
            subs << QString::fromLatin1(s->name).section(u' ', 1);
        words << subs.join(u'|') << QStringLiteral("...");
        return words.join(u' ');
    }
    for (const Option &o : command.options) {
        const QString label = optionLabel(o);
        words << (o.required ? label : u'[' + label + u']');
    }
    for (const Operand &o : command.operands)
        words << operandText(o);
    return words.join(u' ');
}

namespace {

void printBlocks(const char *description, QTextStream &out)
{
    for (const Block &b : blocks(description)) {
        switch (b.kind) {
        case Block::Text:
            out << wrap(b.parts.first(), Width, 0, 0) << "\n\n";
            break;
        case Block::List:
            // The dash sits after two blanks and its text after four, so continuation lines align
            // under the text.
            for (const QString &item : b.parts)
                out << wrap(QStringLiteral("- ") + item, Width, 4, 2) << '\n';
            out << '\n';
            break;
        case Block::Verbatim:
            for (const QString &line : b.parts)
                out << "  " << line << '\n';
            out << '\n';
            break;
        }
    }
}

// label, then text reflowed from column on; a label too wide for that stands on its own line.
QString hanging(const QString &label, const QString &text, int column)
{
    // wrap fills the first line as if it began at column; cutting those blanks off leaves a text
    // that fits after the label.
    const QString body = wrap(text, Width, column, column).mid(column);
    // At least two blanks must part label and text. With column 26, "  --output FILE" has 15
    // characters and is padded to 26; a label over 24 gets its own line.
    if (label.size() + 2 <= column)
        return label.leftJustified(column) + body;
    return label + u'\n' + QString(column, u' ') + body;
}

void printOptions(const QList<Option> &options, QTextStream &out)
{
    for (const Option &o : options)
        out << hanging(QStringLiteral("  ") + optionLabel(o), QString::fromUtf8(o.help), 26) << '\n';
}

void printCommand(const QString &name, const char *summary, QTextStream &out)
{
    out << hanging(QStringLiteral("  ") + name, QString::fromUtf8(summary), 16) << '\n';
}

} // namespace

void printToolHelp(QTextStream &out)
{
    out << "usage: veltrano-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
           "       veltrano-cli help [COMMAND]\n"
           "       veltrano-cli --version\n\n";
    out << "commands:\n";
    for (const Command *c : commands()) {
        // A blank in the name marks a sub-command, which appears in its parent's help instead.
        if (!QByteArray(c->name).contains(' '))
            printCommand(QString::fromLatin1(c->name), c->summary, out);
    }
    printCommand(QStringLiteral("help"), "describe the tool, or one command", out);
    out << '\n';
    printBlocks(ToolDescription, out);
    out << "options:\n";
    printOptions(toolOptions(), out);
    out << "\nexit status:\n";
    for (const auto &[status, meaning] : exitStatuses())
        out << hanging(QStringLiteral("  %1").arg(status), meaning, 6) << '\n';
}

void printHelp(const Command &command, QTextStream &out)
{
    out << wrap(QStringLiteral("usage: ") + synopsis(command), Width, 8, 0) << "\n\n";
    out << wrap(QString::fromUtf8(command.summary) + u'.', Width, 0, 0) << "\n\n";
    printBlocks(command.description, out);
    if (!subCommands(command).isEmpty()) {
        out << "sub-commands:\n";
        for (const Command *s : subCommands(command))
            printCommand(QString::fromLatin1(s->name).section(u' ', 1), s->summary, out);
        out << '\n';
    }
    out << "options:\n";
    printOptions(optionsOf(command), out);
    if (command.run) {
        // Without a negative answer status 1 is left out and the line goes from 0 to 2.
        const QString statuses = QStringLiteral("exit status: 0 done, ")
            + (command.negative ? QStringLiteral("1 %1, ").arg(QLatin1String(command.negative)) : QString())
            + QStringLiteral("2 wrong use, 3 failed (see 'veltrano-cli help')");
        out << '\n' << wrap(statuses, Width, 2, 0) << '\n';
    }
    if (!command.examples.isEmpty()) {
        out << "\nexamples:\n";
        for (const Example &e : command.examples)
            out << "  veltrano-cli " << e.arguments << "\n" << wrap(QString::fromUtf8(e.what), Width, 6, 6) << '\n';
    }
}

} // namespace cli
