// veltrano-cli report on a full project (512 levels, 512 mnemonics) against build-image on the
// same project, both as whole processes, alternating run by run; medians of wall and CPU time.
// Goal: the report at most 3x build-image.
// Usage: bench_report VELTRANO_CLI [RUNS]
#include "ProcessTiming.h"

#include "app/UComon.h"
#include "comm/ParGenDocument.h"
#include "dmx/DmxDefaultsDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

// Fills a temporary project through the program's own document writers, then times four command
// lines of the given executable in rounds. The wall and CPU samples sit in two lists indexed by a
// command's position in the command list, so sampling and printing must walk it in the same order.
// The exit code is 0 whatever the ratio, so the goal has to be judged from the printed figures.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        qFatal("usage: bench_report VELTRANO_CLI [RUNS]");
    const QString cli = args[1];
    const int runs = args.size() > 2 ? args[2].toInt() : 100;

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Full"));
    QDir().mkpath(project + QStringLiteral("/bin"));
    UComon state {QString()};
    state.ProjectDir = project;
    // ProjectDir is set before this call and the two file paths are read after it; keep that
    // order.
    state.Set_Files();
    pargen::Values values = pargen::Values::defaults();
    values[pargen::EN_GAT] = QStringLiteral("1");
    pargen::write(state.ParGenFile, values, state.ProjectDir);
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    for (int k = 0; k < dmxdoc::ChannelCount; ++k) {
        // 37 shares no factor with 256, so any 256 channels in a row take each level once: k = 6
        // gives 222, k = 7 gives 259 % 256 = 3.
        channels[std::size_t(k)].level = QString::number((k * 37) % 256);
        channels[std::size_t(k)].mnemonic = QStringLiteral("Stage left dimmer %1 <front>").arg(k + 1);
    }
    dmxdoc::write(state.DmxDefaultsFile, channels, state.ProjectDir);

    // build-image must stay first, because entry 0 is the baseline of the ratios.
    const QList<std::pair<QString, QStringList>> commands {
        {QStringLiteral("build-image"), {cli, QStringLiteral("build-image"), project}},
        {QStringLiteral("report --output PDF"),
            {cli, QStringLiteral("report"), project, QStringLiteral("--output"),
                dir.filePath(QStringLiteral("s.pdf"))}},
        {QStringLiteral("report --json"), {cli, QStringLiteral("report"), project, QStringLiteral("--json")}},
        {QStringLiteral("--version"), {cli, QStringLiteral("--version")}},
    };
    std::vector<std::vector<double>> wall(commands.size()), cpu(commands.size());
    for (const auto &c : commands) // warm-up: caches and fonts
        benchprocess::run(c.second);
    // Taking turns spreads a slow drift in machine load over all the commands alike.
    for (int r = 0; r < runs; ++r) {
        for (qsizetype c = 0; c < commands.size(); ++c) {
            const benchprocess::ProcessTime t = benchprocess::run(commands[c].second);
            wall[std::size_t(c)].push_back(t.wallMs);
            cpu[std::size_t(c)].push_back(t.cpuMs);
        }
    }
    QTextStream out(stdout);
    out << runs << " alternating runs of each, medians:\n";
    const double baseWall = benchstats::median(wall[0]);
    for (qsizetype c = 0; c < commands.size(); ++c) {
        const double w = benchstats::median(wall[std::size_t(c)]);
        out << "  " << commands[c].first.leftJustified(20) << QString::number(w, 'f', 1) << " ms wall, "
            << QString::number(benchstats::median(cpu[std::size_t(c)]), 'f', 1) << " ms CPU, "
            << QString::number(w / baseWall, 'f', 2) << "x build-image\n";
    }
    return 0;
}
