// veltrano-cli: the configurator's tools for technicians, translators and scripts. It links
// only the core library, so every rule it applies is the configurator's own.
#include "app/SystemServices.h"
#include "cli/Command.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app::installSystemServices();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cli::runTool(app.arguments().mid(1), cli::Streams {out, err});
}
