// Where the configurator's start-up goes, phase by phase, on the X server of DISPLAY: the same
// steps as its entry point, timed in one process. Each run is a fresh process: the program
// starts itself again, and the child takes the time from just before its exec to its main()
// (the kernel's exec and the dynamic loader: every shared library mapped and relocated).
//
//   bench_startup_phases [RUNS]       (bench/startup.sh runs it after bench_startup)
#include "Stats.h"

#include "app/DataFolders.h"
#include "app/Product.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/SystemServices.h"
#include "app/UComon.h"
#include "lang/ULanguage.h"
#include "platform/CurlHttpGet.h"
#include "platform/ui/FontConfigWarmUp.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/WidgetServices.h"
#include "shell/UVeltranoreFirmWare.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

const char *const Phases[] = {
    "exec and dynamic loading, to main()",
    "font warm-up started, QApplication, services",
    "data folder, one instance per folder",
    "settings and language alone (inside the next)",
    "main window built (controls, settings, language)",
    "shown, to the first paint done",
};
constexpr int PhaseCount = int(std::size(Phases));

// One start, in this process: prints the phases' times in milliseconds on one line.
int child(int argc, char **argv, qint64 execNs)
{
    const qint64 mainNs = nowNs();
    std::vector<double> ms;
    qint64 last = mainNs;
    ms.push_back(double(mainNs - execNs) / 1e6);
    auto lap = [&] {
        const qint64 t = nowNs();
        ms.push_back(double(t - last) / 1e6);
        last = t;
    };

    platform::FontConfigWarmUp fonts;
    QCoreApplication::setApplicationName(product::ApplicationName);
    QGuiApplication::setDesktopFileName(product::DesktopId);
    platform::GuardedApplication app(argc, argv);
    platform::installWidgetServices();
    lap();

    UComon state(app::chooseDataFolders(QCoreApplication::applicationDirPath()));
    QDir().mkpath(state.DataDir);
    app::SingleInstance instance(state.DataDir);
    if (instance.claim() != app::SingleInstance::Claim::First)
        return 1;
    platform::CurlHttpGet http;
    platform::installHttpGet(&http);
    app::installSystemServices();
    lap();

    {
        UComon alone(app::chooseDataFolders(QCoreApplication::applicationDirPath()));
        app::readSettings(alone);
        Load_Language(alone.Texts, alone.languageFolderFor(alone.LanguageName), alone.LanguageName);
        lap();
    }

    TFVeltranoreFirmWare mainWindow(state);
    lap();
    mainWindow.show();
    // The first paint: the window's backing store flushed to the server.
    while (!mainWindow.isVisible() || !mainWindow.windowHandle() || !mainWindow.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    lap();

    for (double m : ms)
        std::printf("%.3f ", m);
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray execNs = qgetenv("VELTRANO_PHASES_EXEC_NS");
    if (!execNs.isEmpty())
        return child(argc, argv, execNs.toLongLong());

    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 21;
    // The program makes its folders beside itself: it runs from a copy in a temporary folder.
    QTemporaryDir exeDir;
    const QString copy = exeDir.filePath(QStringLiteral("bench_startup_phases"));
    if (!QFile::copy(QFile::decodeName(argv[0]), copy))
        return 1;
    std::vector<std::vector<double>> samples(PhaseCount);
    for (int run = -1; run < runs; ++run) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELTRANO_PHASES_EXEC_NS"), QString::number(nowNs()));
        process.setProcessEnvironment(environment);
        process.start(copy, {});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            std::fprintf(stderr, "bench_startup_phases: a run failed\n");
            return 1;
        }
        const QList<QByteArray> fields = process.readAllStandardOutput().simplified().split(' ');
        if (run < 0 || fields.size() != PhaseCount)
            continue;
        for (int p = 0; p < PhaseCount; ++p)
            samples[p].push_back(fields[p].toDouble());
    }
    std::printf("configurator's start-up by phase, median of %d runs (ms)\n", runs);
    for (int p = 0; p < PhaseCount; ++p)
        std::printf("  %-52s %7.2f\n", Phases[p], benchstats::median(samples[p]));
    return 0;
}
