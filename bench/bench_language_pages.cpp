// How long the Software Options dialog takes, with 1000 language files, to open on its
// language page (list the folder, fill page 1, paint) and to turn a page (Next until the
// page is painted again), offscreen. One language in five has a flag of its own, the others
// show DefaultFlag.bmp. Listing the folder and filling page 1 is also timed alone. Prints the median, fastest and
// slowest of repeated runs; the goals are under 100 ms to open and a page turn within one frame (16 ms).
#include "Stats.h"
#include "app/Product.h"
#include "app/UComon.h"
#include "options/USoftOptions.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Languages = 1000;

// Counts the paints of one widget, so that each step is timed until it is on screen.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    void waitForPaint()
    {
        paints = 0;
        while (paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

void writeFlag(const QString &path, const QColor &colour)
{
    QImage flag(48, 48, QImage::Format_RGB32);
    flag.fill(Qt::white);
    flag.fill(colour);
    flag.setPixelColor(0, 47, Qt::white);
    flag.save(path, "BMP");
}

void report(const char *what, std::vector<double> ms, double goal)
{
    const benchstats::Summary s = benchstats::summarize(std::move(ms));
    std::printf("%-10s median %6.2f ms   fastest %6.2f ms   slowest %6.2f ms   (goal < %.0f ms: %s)\n", what, s.median,
        s.fastest, s.slowest, goal, s.median < goal ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;

    // No box ever stops the run: the default message service only writes to standard error.
    QTemporaryDir exeDir;
    UComon state(exeDir.path());
    state.SoftwareCode = product::SoftwareCode;
    QDir().mkpath(state.LanguageDir);
    for (int i = 0; i < Languages; ++i) {
        const QString name = QStringLiteral("Language%1").arg(i, 4, 10, QLatin1Char('0'));
        QFile file(QDir(state.LanguageDir).filePath(name + QStringLiteral(".lng")));
        if (!file.open(QIODevice::WriteOnly) || file.write("STR300 =Options\n") < 0)
            return 1;
        if (i % 5 == 0)
            writeFlag(
                QDir(state.LanguageDir).filePath(name + QStringLiteral(".bmp")), QColor::fromHsv(i % 360, 200, 200));
    }
    writeFlag(QDir(state.LanguageDir).filePath(QStringLiteral("DefaultFlag.bmp")), Qt::gray);

    TFSoftOptions dialog(state); // created once, shown many times, as in the configurator
    auto *page = dialog.findChild<QWidget *>(QStringLiteral("TS_Language"));
    auto *next = dialog.findChild<QPushButton *>(QStringLiteral("Btn_Next"));
    auto *pageLabel = dialog.findChild<QLabel *>(QStringLiteral("L_Page_Lang"));
    PaintCounter counter;
    page->installEventFilter(&counter);

    std::vector<double> openMs, listMs, turnMs;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        dialog.show();
        counter.waitForPaint();
        openMs.push_back(timer.nsecsElapsed() / 1e6);
        if (pageLabel->text() != QStringLiteral("Page 1 / 167")) {
            std::fprintf(stderr, "the dialog did not list the languages: %s\n", qPrintable(pageLabel->text()));
            return 1;
        }
        timer.start();
        dialog.Create_Lang_List();
        listMs.push_back(timer.nsecsElapsed() / 1e6);
        for (int turn = 0; turn < 10; ++turn) {
            timer.start();
            next->click();
            counter.waitForPaint();
            turnMs.push_back(timer.nsecsElapsed() / 1e6);
        }
        dialog.hide();
        QCoreApplication::processEvents();
    }

    std::printf("Software Options, %d language files, %d runs (offscreen)\n", Languages, runs);
    report("open", openMs, 100);
    report("list only", listMs, 100);
    report("page turn", turnMs, 16);
    return 0;
}
