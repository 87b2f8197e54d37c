// veltrano-cli: the configurator's tools for technicians, translators and scripts. It links
// the core library and the sheet's drawing, so every rule it applies is the configurator's own.
#include "app/SystemServices.h"
#include "cli/Command.h"
#include "cli/ReportCommand.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = cli::makeApplication(argc, argv);
    app::installSystemServices();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cli::runTool(app->arguments().mid(1), cli::Streams {out, err});
}
