// veltrano-cli: the configurator's tools for technicians, translators and scripts.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "usage: veltrano-cli COMMAND ...\n";
    return 0;
}
