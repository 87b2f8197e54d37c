// Qt's smallest window program, the basis of the start-up benchmark: built in the same build,
// with the same flags, as the configurator.
#include <QApplication>
#include <QPushButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QPushButton hello(QStringLiteral("Hello world!"));
    hello.show();
    return app.exec();
}
