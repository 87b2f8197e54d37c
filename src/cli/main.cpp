// veltrano-cli: the configurator's tools for technicians, translators and scripts. It links
// only the core library, so every rule it applies is the configurator's own.
#include "app/Product.h"
#include "app/SystemServices.h"
#include "cli/Command.h"
#include "cli/ProjectFolder.h"
#include "cli/ReportCommand.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

namespace cli {
namespace {

QList<Command> &registry()
{
    static QList<Command> list;
    return list;
}

// The version, and the folders the configurator beside veltrano-cli uses.
void printVersion(QTextStream &out)
{
    const app::DataFolders folders = toolFolders();
    out << "veltrano-cli " << product::Version << " (" << product::SoftwareCode << ")\n"
        << "data folder: " << QDir::toNativeSeparators(folders.dataDir) << '\n';
    if (!folders.makerDir.isEmpty())
        out << "maker's files: " << QDir::toNativeSeparators(folders.makerDir) << '\n';
}

void printUsage(QTextStream &out)
{
    out << "usage: veltrano-cli COMMAND [ARGUMENTS]\n"
        << "       veltrano-cli help [COMMAND]\n"
        << "       veltrano-cli --version\n\ncommands:\n";
    for (const Command &c : commands())
        out << "  " << QString::fromLatin1(c.name).leftJustified(12) << ' ' << c.summary << '\n';
    out << "\n"
           "'veltrano-cli help COMMAND' (or 'veltrano-cli COMMAND --help') tells more about one\n"
           "command. '--' ends the options: an argument after it is a file or folder even when it\n"
           "starts with '-'. Errors are one line on standard error: 'veltrano-cli COMMAND: what\n"
           "went wrong', with paths in double quotes.\n"
           "\n"
           "  -V, --version   print the version and the data folder in use\n"
           "  -h, --help      print this help\n"
           "\n"
           "Exit status: that of the command (see its help); 0 after --help or --version; 2 wrong\n"
           "use (no command, an unknown command or option).\n";
}

const Command *findCommand(const QString &name)
{
    for (const Command &c : commands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

int unknownCommand(const QString &name, QTextStream &err)
{
    printError(err, nullptr, QStringLiteral("unknown command \"%1\"").arg(name));
    printUsage(err);
    return 2;
}

// "help" alone, or "help COMMAND".
int help(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty()) {
        printUsage(out);
        return 0;
    }
    if (args.size() > 1) {
        printError(err, nullptr, QStringLiteral("help takes one command"));
        err << "usage: veltrano-cli help [COMMAND]\n";
        return 2;
    }
    const Command *command = findCommand(args.first());
    if (!command)
        return unknownCommand(args.first(), err);
    printHelp(*command, out);
    return 0;
}

} // namespace

Registration::Registration(const Command &command)
{
    auto &list = registry();
    list.append(command);
    std::sort(list.begin(), list.end(), [](const Command &a, const Command &b) { return qstrcmp(a.name, b.name) < 0; });
}

const QList<Command> &commands()
{
    return registry();
}

void printHelp(const Command &command, QTextStream &out)
{
    out << "usage: veltrano-cli " << command.name << ' ' << command.usage << "\n\n" << command.help << '\n';
}

void printError(QTextStream &err, const char *command, const QString &message, MessageCase messageCase)
{
    err << "veltrano-cli";
    if (command)
        err << ' ' << command;
    err << ": " << (messageCase == MessageCase::Lower ? lowerFirstWord(message) : message) << '\n';
}

int usageError(const Command &command, const QString &message, QTextStream &err)
{
    printError(err, command.name, message);
    err << "usage: veltrano-cli " << command.name << ' ' << command.usage << '\n';
    return 2;
}

} // namespace cli

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = cli::makeApplication(argc, argv);
    app::installSystemServices();
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app->arguments().mid(1);

    if (args.isEmpty()) {
        cli::printUsage(err);
        return 2;
    }
    const QString first = args.takeFirst();
    if (first == u"--help" || first == u"-h")
        return cli::help({}, out, err);
    if (first == u"--version" || first == u"-V") {
        cli::printVersion(out);
        return 0;
    }
    if (first == u"help")
        return cli::help(args, out, err);
    if (first.startsWith(u'-') && first.size() > 1) {
        cli::printError(err, nullptr, QStringLiteral("unknown option \"%1\"").arg(first));
        cli::printUsage(err);
        return 2;
    }
    const cli::Command *command = cli::findCommand(first);
    if (!command)
        return cli::unknownCommand(first, err);
    const QList<cli::Argument> split = cli::splitOptions(args);
    if (std::any_of(split.begin(), split.end(),
            [](const cli::Argument &a) { return a.option && (a.text == u"--help" || a.text == u"-h"); })) {
        cli::printHelp(*command, out);
        return 0;
    }
    try {
        return command->run(args, cli::Streams {out, err});
    } catch (const std::exception &e) {
        // Errors are reported by their own text, never as a trace of internals.
        cli::printError(err, command->name, QString::fromUtf8(e.what()));
        return 1;
    }
}
