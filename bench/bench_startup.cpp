// Start-up of the configurator to its main window shown, beside minimal Qt Widgets windows
// on the same machine in the same run. Each start is a fresh process; the time runs from
// just before the process is launched until the window's first paint.
//
// The goal compares with Qt's own smallest program, a "Hello world!" push button: like
// every window that shows text it pays for loading the fonts, which dominates a small
// window's start. An empty QWidget, which paints no text and so never loads a font, is
// measured beside them for reference.
//
//   bench_startup [--runs N]        (default 15 starts of each, offscreen unless
//                                     QT_QPA_PLATFORM says otherwise)
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/WidgetServices.h"
#include "app/UComon.h"
#include "shell/UVeltranoreFirmWare.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace
{

constexpr double GoalRatio = 1.3;

qint64 nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts); // one clock for every process on the machine
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Prints both times and ends the run at the window's first paint.
class FirstPaint : public QObject
{
public:
    FirstPaint(qint64 launchedNs, qint64 mainNs)
        : m_launched(launchedNs)
        , m_main(mainNs)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            const qint64 t = nowNs();
            std::printf("%lld %lld\n", static_cast<long long>(t - m_launched), static_cast<long long>(t - m_main));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    qint64 m_launched;
    qint64 m_main;
    bool m_done = false;
};

// Shows the window and runs the application until the window's first paint.
int showUntilFirstPaint(QWidget &window, qint64 launched, qint64 mainStart)
{
    FirstPaint probe(launched, mainStart);
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}

int runConfigurator(int argc, char **argv, qint64 launched, qint64 mainStart)
{
    // The entry point's path, on a temporary executable folder.
    platform::GuardedApplication app(argc, argv);
    platform::installWidgetServices();
    QTemporaryDir exeDir;
    UComon state(exeDir.path());
    TFVeltranoreFirmWare mainWindow(state);
    return showUntilFirstPaint(mainWindow, launched, mainStart);
}

int runHelloWorld(int argc, char **argv, qint64 launched, qint64 mainStart)
{
    QApplication app(argc, argv);
    QPushButton hello(QStringLiteral("Hello world!"));
    return showUntilFirstPaint(hello, launched, mainStart);
}

int runEmptyWindow(int argc, char **argv, qint64 launched, qint64 mainStart)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 396);
    return showUntilFirstPaint(window, launched, mainStart);
}

struct Times {
    std::vector<double> launchMs;
    std::vector<double> inProcessMs;
};

bool startOnce(const QString &self, const char *mode, Times &times)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 launched = nowNs();
    child.start(self, { QStringLiteral("--child"), QString::fromLatin1(mode), QString::number(launched) });
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return false;
    times.launchMs.push_back(fields[0].toDouble() / 1e6);
    times.inProcessMs.push_back(fields[1].toDouble() / 1e6);
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int drive(int runs, const QString &self)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    std::printf("start-up to the first paint of the window, %d fresh processes each, platform %s\n", runs,
        qgetenv("QT_QPA_PLATFORM").constData());

    const char *modes[] = { "configurator", "hello", "empty" };
    Times times[3];
    Times warmUp;
    // One start of each first, to bring libraries and fonts into the page cache; then the
    // modes interleaved, so that a slow moment of the machine hits all alike.
    for (int i = -1; i < runs; ++i) {
        for (int m = 0; m < 3; ++m) {
            if (!startOnce(self, modes[m], i < 0 ? warmUp : times[m])) {
                std::fprintf(stderr, "bench_startup: a start of \"%s\" failed\n", modes[m]);
                return 1;
            }
        }
    }

    const char *labels[] = { "configurator main window", "hello world (goal basis)", "empty QWidget" };
    double launch[3];
    std::printf("  median                      launch to first paint   main() to first paint\n");
    for (int m = 0; m < 3; ++m) {
        launch[m] = median(times[m].launchMs);
        std::printf("  %-26s  %8.1f ms             %8.1f ms\n", labels[m], launch[m], median(times[m].inProcessMs));
    }
    const double ratio = launch[0] / launch[1];
    std::printf("  ratio configurator / hello world   %.2f\n", ratio);
    std::printf("  ratio configurator / empty QWidget %.2f (for reference)\n", launch[0] / launch[2]);
    std::printf(
        "goal: configurator / hello world at most %.1f -> %s\n", GoalRatio, ratio <= GoalRatio ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 mainStart = nowNs();
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        const qint64 launched = QByteArray(argv[3]).toLongLong();
        int childArgc = 1;
        if (qstrcmp(argv[2], "configurator") == 0)
            return runConfigurator(childArgc, argv, launched, mainStart);
        if (qstrcmp(argv[2], "hello") == 0)
            return runHelloWorld(childArgc, argv, launched, mainStart);
        return runEmptyWindow(childArgc, argv, launched, mainStart);
    }
    int runs = 15;
    if (argc == 3 && qstrcmp(argv[1], "--runs") == 0)
        runs = std::max(1, QByteArray(argv[2]).toInt());
    else if (argc != 1) {
        std::fprintf(stderr, "usage: bench_startup [--runs N]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    return drive(runs, QCoreApplication::applicationFilePath());
}
