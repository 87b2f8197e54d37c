// Applying a language file that sets all 2300 entries. Goal: under 2 ms (median of repeated
// loads, each from the English defaults as the program does).
//
//   bench_language [--runs N]   (default 300)
#include "lang/ULanguage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr double GoalMs = 2.0;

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
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 300;
    if (argc == 3 && qstrcmp(argv[1], "--runs") == 0)
        runs = std::max(1, QByteArray(argv[2]).toInt());
    else if (argc != 1) {
        std::fprintf(stderr, "usage: bench_language [--runs N]\n");
        return 2;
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

    // The first load of the process, as at start-up: nothing warm yet.
    TextTable table;
    QString name = QStringLiteral("Italiano");
    QElapsedTimer cold;
    cold.start();
    Load_Language(table, dir.path(), name);
    const double firstLoad = double(cold.nsecsElapsed()) / 1e6;
    if (table.text(2299) != QStringLiteral("Testo n\u00B0 2299 della finestra, pi\u00F9 lungo ")) {
        std::fprintf(stderr, "bench_language: the file did not apply as expected\n");
        return 1;
    }

    // Every load starts from the English defaults, as start-up and a language change do.
    const double loadLanguage = medianMs(runs, [&] { Load_Language(table, dir.path(), name); });
    const QString decoded = decodeLanguageFile(bytes);
    const double apply = medianMs(runs, [&] {
        table.Build_Default_Texts();
        table.applyLanguageText(decoded);
    });

    std::printf("language file of %d lines (%lld bytes), median of %d runs\n", TextTable::TextCount,
        static_cast<long long>(bytes.size()), runs);
    std::printf("  defaults, then read, decode and apply the file (Load_Language)  %7.3f ms\n", loadLanguage);
    std::printf("    of which defaults and applying the decoded lines              %7.3f ms\n", apply);
    std::printf("  the first load of a fresh process (one run, for reference)      %7.3f ms\n", firstLoad);
    std::printf("goal: the median load under %.1f ms -> %s\n", GoalMs, loadLanguage < GoalMs ? "met" : "NOT met");
    std::printf("(the first load also pays for touching its memory for the first time: the file, its\n"
                " decoded text and the 2300 new texts, some 150 page faults)\n");
    return 0;
}
