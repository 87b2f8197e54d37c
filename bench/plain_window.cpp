// The floor of the configurator's start-up on this machine: a window with the same 21 controls
// in the same places as its main window (12 labels, one of them hidden, 8 push buttons with
// their captions, 2 frames), with none of its look (no style sheets, painted icons, fonts of
// its own or window icon) and none of its work (data folder, settings, language, one
// instance per folder). bench/startup.sh measures it beside the configurator.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

QLabel *label(QWidget *window, int left, int top, const char *text)
{
    auto *l = new QLabel(QString::fromLatin1(text), window);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QPushButton *button(QWidget *window, QRect geometry, const char *text)
{
    auto *b = new QPushButton(QString::fromLatin1(text), window);
    b->setGeometry(geometry);
    return b;
}

QFrame *frame(QWidget *window, QRect geometry, QFrame::Shape shape)
{
    auto *f = new QFrame(window);
    f->setFrameShape(shape);
    f->setGeometry(geometry);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Veltrano PX40213"));
    window.setFixedSize(694, 396);

    label(&window, 16, 8, "PX40213");
    label(&window, 16, 42, "EtherNet/IP / DMX - Converter");
    label(&window, 208, 19, "A new version is available")->hide();
    button(&window, QRect(516, 8, 50, 50), "Info");
    button(&window, QRect(574, 8, 50, 50), "Options");
    button(&window, QRect(632, 8, 50, 50), "Close");
    label(&window, 16, 84, "Project");
    frame(&window, QRect(80, 70, 348, 36), QFrame::Box);
    label(&window, 87, 75, "No project opened");
    label(&window, 87, 88, "Create a new project or open one");
    label(&window, 16, 128, "Step 1");
    button(&window, QRect(80, 112, 170, 36), "New");
    button(&window, QRect(258, 112, 170, 36), "Open");
    label(&window, 16, 172, "Step 2");
    button(&window, QRect(80, 156, 170, 36), "Set Communication");
    label(&window, 16, 216, "Step 3");
    button(&window, QRect(80, 200, 170, 36), "DMX Default Value");
    label(&window, 16, 260, "Step 4");
    button(&window, QRect(80, 244, 170, 36), "Update Device");
    label(&window, 565, 260, "www.nordvane.invalid");
    frame(&window, QRect(10, 295, 674, 1), QFrame::HLine);

    window.show();
    return app.exec();
}
