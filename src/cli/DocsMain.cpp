// Writes veltrano-cli's man page or its bash completion, from the commands' descriptions.
// Usage: veltrano-cli-docs man VERSION DATE | bash
#include "cli/HelpText.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    if (args.size() == 3 && args[0] == u"man") {
        cli::writeManPage(out, args[1], args[2]);
        return 0;
    }
    if (args.size() == 1 && args[0] == u"bash") {
        cli::writeBashCompletion(out);
        return 0;
    }
    QTextStream(stderr) << "usage: veltrano-cli-docs man VERSION DATE | bash\n";
    return 2;
}
