// veltrano-cli: the configurator's tools for technicians, translators and scripts. It links
// only the core library, so every rule it applies is the configurator's own.
#include "app/Product.h"
#include "app/SystemServices.h"
#include "cli/Command.h"
#include "cli/ProjectFolder.h"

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
        << "       veltrano-cli --version\n\ncommands:\n";
    for (const Command &c : commands())
        out << "  " << QString::fromLatin1(c.name).leftJustified(12) << ' ' << c.summary << '\n';
    out << "\n'veltrano-cli COMMAND --help' tells more about one command.\n";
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

int usageError(const Command &command, const QString &message, QTextStream &err)
{
    err << "veltrano-cli " << command.name << ": " << message << '\n'
        << "usage: veltrano-cli " << command.name << ' ' << command.usage << '\n';
    return 2;
}

} // namespace cli

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app::installSystemServices();
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    if (args.isEmpty() || args.first() == QStringLiteral("--help") || args.first() == QStringLiteral("-h")) {
        cli::printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QStringLiteral("--version") || args.first() == QStringLiteral("-V")) {
        cli::printVersion(out);
        return 0;
    }
    const QString name = args.takeFirst();
    for (const cli::Command &c : cli::commands()) {
        if (name == QLatin1String(c.name)) {
            if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
                cli::printHelp(c, out);
                return 0;
            }
            try {
                return c.run(args, cli::Streams{out, err});
            } catch (const std::exception &e) {
                // Errors are reported by their own text, never as a trace of internals.
                err << "veltrano-cli " << c.name << ": " << QString::fromUtf8(e.what()) << '\n';
                return 1;
            }
        }
    }
    err << "veltrano-cli: unknown command \"" << name << "\"\n";
    cli::printUsage(err);
    return 2;
}
