// Build_Bin on a project whose two documents are full, side by side with Qt's stream reader
// reading the same two files token by token and doing nothing with them (the floor: no
// build that reads its documents with it can go below).
//
//   bench_image [--rounds N] [--iterations N]   time both and print the ratio (goal: <= 1.5x)
//   bench_image --cli PATH [--runs N]           the whole `PATH build-image` process on the
//                                               full project against `PATH --help` (goal:
//                                               <= 1.5x), and on a project whose DMX document
//                                               has 100 000 rows against the full one (for
//                                               reference: --sizes holds the goal)
//   bench_image --cli PATH --sizes [--runs N]   `PATH build-image` on DMX documents from 512
//                                               rows to 100 000 (4.0 MB): the time each adds
//                                               per MiB (goal: linear, the largest at most
//                                               1.5x the 1 MiB one) and the peak memory each
//                                               adds (goal: under 3x the document)
//   bench_image --write-project DIR             write the full project into DIR and stop
//   bench_image --write-large-project DIR       the same with the 100 000-row DMX document
//
// The process timing alternates the commands run by run, so a machine whose load changes
// during the benchmark weighs on all alike, and takes medians.
#include "ProcessTiming.h"
#include "app/UComon.h"
#include "comm/ParGenDocument.h"
#include "dmx/DmxDefaultsDocument.h"
#include "image/USaveBincc.h"
#include "platform/ReadFile.h"
#include "platform/Xml.h"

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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A project as a technician leaves it: every element set, 512 levels each with a mnemonic.
void writeFullProject(const QString &projectDir)
{
    QDir().mkpath(projectDir + QStringLiteral("/bin"));
    UComon state {QString()};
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

// The full project, its DMX document replaced by that many rows in the writer's layout: small
// levels and empty mnemonics keep 100 000 rows (4.0 MB) under the documents' size limit.
void writeLargeProject(const QString &projectDir, int rowCount = 100000)
{
    writeFullProject(projectDir);
    QByteArray rows = "<DMX_Default_Values>\n";
    for (int k = 0; k < rowCount; ++k)
        rows += "  <Row Default_Value=\"" + QByteArray::number(k % 256) + "\" Mnemonic=\"\"/>\n";
    rows += "</DMX_Default_Values>\n<!--SW_VERSION = 1.101-->\n";
    QFile file(projectDir + QStringLiteral("/DMX_Default_Values.xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(rows) != rows.size())
        qFatal("cannot write the large DMX document");
}

template<typename Operation> double timeOnce(int iterations, Operation operation)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < iterations; ++i)
        operation();
    return double(timer.nsecsElapsed()) / 1000.0 / iterations;
}

int benchmarkCli(const QString &cli, int runs, QTextStream &out)
{
    QTemporaryDir dir;
    const QString fullDir = dir.filePath(QStringLiteral("Full"));
    const QString largeDir = dir.filePath(QStringLiteral("Large"));
    writeFullProject(fullDir);
    writeLargeProject(largeDir);
    const QStringList commands[] = {{cli, QStringLiteral("--help")}, {cli, QStringLiteral("build-image"), fullDir},
        {cli, QStringLiteral("build-image"), largeDir}};
    const char *labels[] = {"veltrano-cli --help", "build-image, 512 rows", "build-image, 100 000 rows"};
    for (int i = 0; i < 10; ++i) { // warm the page cache
        for (const QStringList &c : commands)
            benchprocess::run(c);
    }
    std::vector<double> wall[3], cpu[3];
    for (int i = 0; i < runs; ++i) {
        for (int c = 0; c < 3; ++c) {
            const benchprocess::ProcessTime t = benchprocess::run(commands[c]);
            wall[c].push_back(t.wallMs);
            cpu[c].push_back(t.cpuMs);
        }
    }
    double wallMs[3], cpuMs[3];
    out << runs << " alternating runs of each, medians:\n";
    for (int c = 0; c < 3; ++c) {
        wallMs[c] = benchstats::median(wall[c]);
        cpuMs[c] = benchstats::median(cpu[c]);
        out << "  " << QString::fromLatin1(labels[c]).leftJustified(28)
            << QString::number(wallMs[c], 'f', 2).rightJustified(8) << " ms wall  "
            << QString::number(cpuMs[c], 'f', 2).rightJustified(8) << " ms cpu\n";
    }
    auto ratio = [&](const char *label, int a, int b, const char *goal) {
        out << "  " << QString::fromLatin1(label).leftJustified(28) << QString::number(wallMs[a] / wallMs[b], 'f', 2)
            << "x wall, " << QString::number(cpuMs[a] / cpuMs[b], 'f', 2) << "x cpu (goal: " << goal << ")\n";
    };
    ratio("512 rows / --help", 1, 0, "at most 1.5x");
    ratio("100 000 rows / 512 rows", 2, 1, "none, see --sizes");
    return 0;
}

// `bench_image --peak-rss-into FILE PROGRAM [ARGS...]`: runs PROGRAM to its end, its output
// discarded, and writes its peak resident memory in KiB into FILE. Linux carries the peak of
// the process that starts a program over into the program's own, and the benchmark's peak is
// larger than a small document's build-image: this fresh, small process starts it instead.
int peakRssInto(char **argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    QFile file(QString::fromLocal8Bit(argv[2]));
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(qlonglong(usage.ru_maxrss))) > 0 ? 0 : 1;
}

// build-image on DMX documents of growing size: the time and peak memory each adds to the
// full project's 512 rows, per MiB of document added.
int benchmarkSizes(const QString &cli, int runs, QTextStream &out)
{
    struct Size
    {
        int rows; // 0: the full project of 512 rows
        QString dir;
        double mib = 0;
        std::vector<double> wall, cpu;
        std::vector<double> rssKiB;
    };
    std::vector<Size> sizes;
    QTemporaryDir dir;
    for (const int rows : {0, 12500, 25000, 50000, 100000}) {
        Size &s = sizes.emplace_back();
        s.rows = rows;
        s.dir = dir.filePath(QStringLiteral("P%1").arg(s.rows));
        if (s.rows == 0)
            writeFullProject(s.dir);
        else
            writeLargeProject(s.dir, s.rows);
        s.mib = double(QFileInfo(s.dir + QStringLiteral("/DMX_Default_Values.xml")).size()) / platform::MiB;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QString rssFile = dir.filePath(QStringLiteral("rss"));
    for (int i = 0; i < runs + 5; ++i) { // the first five warm the page cache
        for (Size &s : sizes) {
            const benchprocess::ProcessTime t = benchprocess::run({cli, QStringLiteral("build-image"), s.dir});
            benchprocess::run(
                {self, QStringLiteral("--peak-rss-into"), rssFile, cli, QStringLiteral("build-image"), s.dir});
            QFile rss(rssFile);
            if (!rss.open(QIODevice::ReadOnly))
                qFatal("no peak memory measured");
            if (i < 5)
                continue;
            s.wall.push_back(t.wallMs);
            s.cpu.push_back(t.cpuMs);
            s.rssKiB.push_back(rss.readAll().toDouble());
        }
    }
    const Size &base = sizes.front();
    const double baseWall = benchstats::median(base.wall), baseCpu = benchstats::median(base.cpu);
    const double baseRss = benchstats::median(base.rssKiB) / 1024;
    out << runs << " alternating runs of build-image on each, medians; added = above the 512-row project:\n"
        << "  rows     document   wall ms   cpu ms   added wall/MiB  added cpu/MiB   peak RSS   added RSS / document\n";
    double perMiB1 = 0, perMiBLargest = 0, rssRatioLargest = 0;
    for (const Size &s : sizes) {
        const double wall = benchstats::median(s.wall), cpu = benchstats::median(s.cpu);
        const double rss = benchstats::median(s.rssKiB) / 1024;
        const double added = s.mib - base.mib;
        out << "  " << QString::number(s.rows == 0 ? 512 : s.rows).leftJustified(8)
            << (QString::number(s.mib, 'f', 2) + QStringLiteral(" MiB")).rightJustified(9)
            << QString::number(wall, 'f', 1).rightJustified(10) << QString::number(cpu, 'f', 1).rightJustified(9);
        if (s.rows == 0) {
            out << QString().rightJustified(32)
                << (QString::number(rss, 'f', 1) + QStringLiteral(" MiB")).rightJustified(11) << "\n";
            continue;
        }
        const double wallPerMiB = (wall - baseWall) / added;
        out << (QString::number(wallPerMiB, 'f', 2) + QStringLiteral(" ms")).rightJustified(16)
            << (QString::number((cpu - baseCpu) / added, 'f', 2) + QStringLiteral(" ms")).rightJustified(15)
            << (QString::number(rss, 'f', 1) + QStringLiteral(" MiB")).rightJustified(11)
            << QString::number((rss - baseRss) / s.mib, 'f', 2).rightJustified(12) << "x\n";
        if (s.rows == 25000)
            perMiB1 = wallPerMiB;
        perMiBLargest = wallPerMiB;
        rssRatioLargest = (rss - baseRss) / s.mib;
    }
    out << "  linear: added time per MiB at 4 MiB / at 1 MiB " << QString::number(perMiBLargest / perMiB1, 'f', 2)
        << "x (goal: at most 1.5x)\n"
        << "  memory: added peak RSS at 4 MiB " << QString::number(rssRatioLargest, 'f', 2)
        << "x the document (goal: under 3x)\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 3 && qstrcmp(argv[1], "--peak-rss-into") == 0)
        return peakRssInto(argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    const bool sizes = args.removeAll(QStringLiteral("--sizes")) > 0;
    int rounds = 15;
    int iterations = 200;
    int runs = 200;
    QString cli;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--write-project") {
            writeFullProject(args[i + 1]);
            return 0;
        }
        if (args[i] == u"--write-large-project") {
            writeLargeProject(args[i + 1]);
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
    if (!cli.isEmpty() && sizes)
        return benchmarkSizes(cli, args.contains(QStringLiteral("--runs")) ? runs : 30, out);
    if (!cli.isEmpty())
        return benchmarkCli(cli, runs, out);

    QTemporaryDir dir;
    const QString projectDir = dir.filePath(QStringLiteral("Full"));
    writeFullProject(projectDir);
    UComon state {QString()};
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
    const double buildUs = benchstats::median(buildSamples);
    const double parseUs = benchstats::median(parseSamples);
    out << "documents: ParGen.xml " << QFileInfo(state.ParGenFile).size() << " bytes, DMX_Default_Values.xml "
        << QFileInfo(state.DmxDefaultsFile).size() << " bytes (512 rows)\n"
        << "rounds " << rounds << " x " << iterations << " iterations, median per operation:\n"
        << "  Build_Bin                      " << QString::number(buildUs, 'f', 1) << " us\n"
        << "  Qt's reader walking both files " << QString::number(parseUs, 'f', 1) << " us\n"
        << "  ratio                          " << QString::number(buildUs / parseUs, 'f', 2)
        << "x (goal: at most 1.5x)\n";
    return sink == 0 ? 1 : 0;
}
