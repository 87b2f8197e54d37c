// Build_Bin on a project whose two documents are full, side by side with only parsing the
// same two files with the same XML library (the floor no build can go below).
//
//   bench_image [--rounds N] [--iterations N]   time both and print the ratio (goal: <= 2x)
//   bench_image --cli PATH [--runs N]           the whole `PATH build-image` process against
//                                               `PATH --help` (goal: <= 1.5x)
//   bench_image --write-project DIR             write the full project into DIR and stop
//
// The process timing alternates the two commands run by run, so a machine whose load
// changes during the benchmark weighs on both alike, and takes medians.
#include "comm/ParGenDocument.h"
#include "dmx/DmxDefaultsDocument.h"
#include "image/USaveBincc.h"
#include "platform/Xml.h"
#include "app/UComon.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

namespace {

// A project as a technician leaves it: every element set, 512 levels each with a mnemonic.
void writeFullProject(const QString &projectDir)
{
    QDir().mkpath(projectDir + QStringLiteral("/bin"));
    UComon state{QString()};
    state.ProjectDir = projectDir;
    state.Set_Files();
    pargen::Values values = pargen::Values::defaults();
    values[pargen::EN_GAT] = QStringLiteral("1");
    values[pargen::DMX_DMX] = QStringLiteral("0");
    values[pargen::Num_Channels] = QStringLiteral("256");
    values[pargen::Start_Channels] = QStringLiteral("17");
    pargen::write(state.ParGenFile, values, state.ProjectDir);
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    for (int k = 0; k < dmxdoc::ChannelCount; ++k) {
        channels[std::size_t(k)].level = QString::number((k * 37) % 256);
        channels[std::size_t(k)].mnemonic = QStringLiteral("Stage left dimmer %1").arg(k + 1);
    }
    dmxdoc::write(state.DmxDefaultsFile, channels, state.ProjectDir);
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template<typename Operation>
double timeOnce(int iterations, Operation operation)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < iterations; ++i)
        operation();
    return double(timer.nsecsElapsed()) / 1000.0 / iterations;
}

struct ProcessTime
{
    double wallMs;
    double cpuMs; // user + system of the child
};

// Runs the program with its output discarded; exits the benchmark if it fails.
ProcessTime runProcess(const QStringList &command)
{
    std::vector<QByteArray> storage;
    for (const QString &a : command)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s failed", qPrintable(command.join(u' ')));
    clock_gettime(CLOCK_MONOTONIC, &end);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6,
            ms(usage.ru_utime) + ms(usage.ru_stime)};
}

int benchmarkCli(const QString &cli, int runs, QTextStream &out)
{
    QTemporaryDir dir;
    const QString projectDir = dir.filePath(QStringLiteral("Full"));
    writeFullProject(projectDir);
    const QStringList help{cli, QStringLiteral("--help")};
    const QStringList build{cli, QStringLiteral("build-image"), projectDir};
    for (int i = 0; i < 10; ++i) { // warm the page cache
        runProcess(help);
        runProcess(build);
    }
    std::vector<double> helpWall, helpCpu, buildWall, buildCpu;
    for (int i = 0; i < runs; ++i) {
        const ProcessTime h = runProcess(help);
        const ProcessTime b = runProcess(build);
        helpWall.push_back(h.wallMs);
        helpCpu.push_back(h.cpuMs);
        buildWall.push_back(b.wallMs);
        buildCpu.push_back(b.cpuMs);
    }
    auto row = [&](const char *label, double wall, double cpu) {
        out << "  " << QString::fromLatin1(label).leftJustified(28) << QString::number(wall, 'f', 2).rightJustified(8)
            << " ms wall  " << QString::number(cpu, 'f', 2).rightJustified(8) << " ms cpu\n";
    };
    out << runs << " alternating runs of each, medians:\n";
    row("veltrano-cli --help", median(helpWall), median(helpCpu));
    row("veltrano-cli build-image", median(buildWall), median(buildCpu));
    out << "  ratio                       " << QString::number(median(buildWall) / median(helpWall), 'f', 2)
        << "x wall, " << QString::number(median(buildCpu) / median(helpCpu), 'f', 2)
        << "x cpu (goal: at most 1.5x)\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    int rounds = 15;
    int iterations = 200;
    int runs = 200;
    QString cli;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--write-project") {
            writeFullProject(args[i + 1]);
            return 0;
        }
        if (args[i] == u"--cli")
            cli = args[i + 1];
        else if (args[i] == u"--runs")
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--rounds")
            rounds = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--iterations")
            iterations = std::max(1, args[i + 1].toInt());
    }
    if (!cli.isEmpty())
        return benchmarkCli(cli, runs, out);

    QTemporaryDir dir;
    const QString projectDir = dir.filePath(QStringLiteral("Full"));
    writeFullProject(projectDir);
    UComon state{QString()};
    state.ProjectDir = projectDir;
    state.Set_Files();

    image::ImageBuilder builder(state.ParGenFile, state.DmxDefaultsFile);
    std::size_t sink = 0; // keeps the work from being optimised away
    auto build = [&] {
        builder.Build_Bin();
        sink += builder.dmxTable()[1];
    };
    // The floor: read both files and walk their tokens, doing nothing with them.
    auto parseOnly = [&] {
        for (const QString &path : {state.ParGenFile, state.DmxDefaultsFile}) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(path));
            QXmlStreamReader reader(file.readAll());
            while (!reader.atEnd())
                sink += std::size_t(reader.readNext());
        }
    };

    build();
    parseOnly();
    std::vector<double> buildSamples;
    std::vector<double> parseSamples;
    for (int r = 0; r < rounds; ++r) { // interleaved, so drift hits both alike
        buildSamples.push_back(timeOnce(iterations, build));
        parseSamples.push_back(timeOnce(iterations, parseOnly));
    }
    const double buildUs = median(buildSamples);
    const double parseUs = median(parseSamples);
    out << "documents: ParGen.xml " << QFileInfo(state.ParGenFile).size() << " bytes, DMX_Default_Values.xml "
        << QFileInfo(state.DmxDefaultsFile).size() << " bytes (512 rows)\n"
        << "rounds " << rounds << " x " << iterations << " iterations, median per operation:\n"
        << "  Build_Bin                      " << QString::number(buildUs, 'f', 1) << " us\n"
        << "  parse both files (the floor)   " << QString::number(parseUs, 'f', 1) << " us\n"
        << "  ratio                          " << QString::number(buildUs / parseUs, 'f', 2)
        << "x (goal: at most 2x)\n";
    return sink == 0 ? 1 : 0;
}
