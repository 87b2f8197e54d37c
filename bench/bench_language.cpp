// Loading a language file that sets all 2300 entries.
//
//   bench_language [--runs N] [--cold-runs N]   (defaults 300 and 40)
//
// Two figures, each against its goal:
// - the first load in a fresh process, as at start-up (goal: at most 3 ms): the benchmark
//   starts itself again for every sample, and the new process times its very first
//   Load_Language, after building its text table as the program's shared state does;
// - a warm load, the median of repeated loads in one process, each from the English defaults
//   as a language change does (goal: under 2 ms).
#include "Stats.h"
#include "lang/ULanguage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr double WarmGoalMs = 2.0;
constexpr double ColdGoalMs = 3.0;
const char ChildOption[] = "--first-load-in";

// A realistic file: CR LF lines, accented text between pilcrows, a remark on some lines.
QByteArray fullLanguageFile()
{
    QByteArray bytes("\xEF\xBB\xBF; Italiano\r\n");
    for (int i = 0; i < TextTable::TextCount; ++i) {
        bytes += QStringLiteral("STR%1 =\u00B6Testo n\u00B0 %1 della finestra, pi\u00F9 lungo \u00B6%2\r\n")
                     .arg(i)
                     .arg(i % 10 == 0 ? QStringLiteral(" /#/ nota") : QString())
                     .toUtf8();
    }
    return bytes;
}

bool appliedAsExpected(const TextTable &table)
{
    return table.text(2299) == QStringLiteral("Testo n\u00B0 2299 della finestra, pi\u00F9 lungo ");
}

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    ms.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return benchstats::median(std::move(ms));
}

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// In the fresh process: the shared state's table, then the first load; prints milliseconds
// of wall time and of processor time.
int firstLoad(const char *languageDir)
{
    TextTable table;
    QString name = QStringLiteral("Italiano");
    const double cpuStart = cpuMs();
    QElapsedTimer t;
    t.start();
    Load_Language(table, QString::fromLocal8Bit(languageDir), name);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const double cpu = cpuMs() - cpuStart;
    if (!appliedAsExpected(table))
        return 1;
    std::printf("%.6f %.6f\n", ms, cpu);
    return 0;
}

struct Sample
{
    double wallMs;
    double cpuMs;
};

// Starts this program again for one first load and reads its figures.
Sample coldSample(const char *self, const QString &languageDir)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const QByteArray dir = languageDir.toLocal8Bit();
    char *argv[]
        = {const_cast<char *>(self), const_cast<char *>(ChildOption), const_cast<char *>(dir.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char text[64] = {};
    const ssize_t got = spawned == 0 ? read(pipeFds[0], text, sizeof text - 1) : -1;
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0) {
        std::fprintf(stderr, "bench_language: the fresh process failed\n");
        std::exit(1);
    }
    Sample s {};
    if (std::sscanf(text, "%lf %lf", &s.wallMs, &s.cpuMs) != 2)
        std::exit(1);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], ChildOption) == 0)
        return firstLoad(argv[2]);
    int runs = 300;
    int coldRuns = 40;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (i + 1 < argc && std::strcmp(argv[i], "--cold-runs") == 0)
            coldRuns = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: bench_language [--runs N] [--cold-runs N]\n");
            return 2;
        }
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Italiano.lng"));
    QFile file(path);
    const QByteArray bytes = fullLanguageFile();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "bench_language: cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();

    std::vector<double> coldWall, coldCpu;
    for (int i = 0; i < coldRuns; ++i) {
        const Sample s = coldSample(argv[0], dir.path());
        coldWall.push_back(s.wallMs);
        coldCpu.push_back(s.cpuMs);
    }
    const double coldMs = benchstats::median(coldWall);

    // Every load starts from the English defaults, as start-up and a language change do.
    TextTable table;
    QString name = QStringLiteral("Italiano");
    const double loadLanguage = medianMs(runs, [&] { Load_Language(table, dir.path(), name); });
    if (!appliedAsExpected(table)) {
        std::fprintf(stderr, "bench_language: the file did not apply as expected\n");
        return 1;
    }
    const QString decoded = decodeLanguageFile(bytes);
    const double apply = medianMs(runs, [&] {
        table.Build_Default_Texts();
        table.applyLanguageText(decoded);
    });

    std::printf("language file of %d lines (%lld bytes)\n", TextTable::TextCount, static_cast<long long>(bytes.size()));
    std::printf("  first load in a fresh process, median of %d processes           %7.3f ms  (goal: at most %.0f ms)"
                " -> %s\n",
        coldRuns, coldMs, ColdGoalMs, coldMs <= ColdGoalMs ? "met" : "NOT met");
    std::printf(
        "    processor time of those first loads, median                   %7.3f ms\n", benchstats::median(coldCpu));
    std::printf("  warm load (Load_Language), median of %d runs                    %7.3f ms  (goal: under %.0f ms)"
                " -> %s\n",
        runs, loadLanguage, WarmGoalMs, loadLanguage < WarmGoalMs ? "met" : "NOT met");
    std::printf("    of which defaults and applying the decoded lines               %7.3f ms\n", apply);
    return 0;
}
