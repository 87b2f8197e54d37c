// How soon Start_Program returns after the program it started has ended. The program is
// bench_runner_child beside this benchmark, a small program without Qt (whose own exit takes
// well under a millisecond) that notes the monotonic time just before it exits, after a pause
// that varies from run to run, so that the end falls anywhere in the runner's 10 ms pauses.
// Prints the median, fastest and slowest delay; the goal is at most 15 ms.
//
//   bench_runner [--runs N]
#include "Stats.h"
#include "app/StartProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double nowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 50;
    if (argc == 3 && std::string_view(argv[1]) == "--runs")
        runs = std::max(1, std::atoi(argv[2]));
    QTemporaryDir dir;
    const QString stamp = dir.filePath(QStringLiteral("end"));

    std::vector<double> delays;
    for (int run = 0; run < runs; ++run) {
        QFile::remove(stamp);
        app::Start_Program(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_runner_child"),
            {stamp, QString::number((run * 7) % 23)}, 0);
        const double returned = nowMs();
        QFile file(stamp);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "the child left no time stamp\n");
            return 1;
        }
        delays.push_back(returned - file.readAll().trimmed().toDouble());
    }
    const benchstats::Summary s = benchstats::summarize(std::move(delays));
    std::printf("runner's return after the program's end, %d runs: median %.1f ms, fastest %.1f ms, slowest %.1f ms "
                "(goal: at most 15 ms)\n",
        runs, s.median, s.fastest, s.slowest);
    return s.median <= 15.0 ? 0 : 1;
}
