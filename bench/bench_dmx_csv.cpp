// `veltrano-cli dmx import` of a 512-row CSV file into a full project, side by side with
// `veltrano-cli build-image` on the same project: two whole processes that each read the
// project and write one file. Goal: the import at most 1.5x build-image.
//
//   bench_dmx_csv [--cli PATH] [--runs N]   (default: the veltrano-cli beside this build, 200)
//
// The two commands alternate run by run, so a machine whose load changes during the
// benchmark weighs on both alike, and medians are taken.
#include "ProcessTiming.h"

#include "comm/ParGenDocument.h"
#include "dmx/DmxCsv.h"
#include "dmx/DmxDefaultsDocument.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    QString cli = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/veltrano-cli"));
    int runs = 200;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--cli")
            cli = args[i + 1];
        else if (args[i] == u"--runs")
            runs = std::max(1, args[i + 1].toInt());
    }
    if (!QFileInfo(cli).isExecutable()) {
        out << "no veltrano-cli at " << cli << ": build it first, or name it with --cli PATH\n";
        return 1;
    }

    // A project as a technician leaves it, and a CSV file that sets all of its channels.
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Full"));
    QDir().mkpath(project + QStringLiteral("/bin"));
    pargen::Values values = pargen::Values::defaults();
    values[pargen::Num_Channels] = QStringLiteral("256");
    pargen::write(project + QStringLiteral("/ParGen.xml"), values, project);
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        channels[std::size_t(k)] = {QString::number((k * 37) % 256), QStringLiteral("Stage left dimmer %1").arg(k + 1)};
    dmxdoc::write(project + QStringLiteral("/DMX_Default_Values.xml"), channels, project);
    for (auto &c : channels)
        c.mnemonic += QStringLiteral(", patched");
    const QString csv = dir.filePath(QStringLiteral("patch.csv"));
    platform::replaceFile(csv, dmxcsv::toCsv(channels));

    const QStringList import {cli, QStringLiteral("dmx"), QStringLiteral("import"), project, csv};
    const QStringList build {cli, QStringLiteral("build-image"), project};
    for (int i = 0; i < 10; ++i) { // warm the page cache
        benchprocess::run(import);
        benchprocess::run(build);
    }
    std::vector<double> importWall, importCpu, buildWall, buildCpu;
    for (int i = 0; i < runs; ++i) {
        const benchprocess::ProcessTime m = benchprocess::run(import);
        const benchprocess::ProcessTime b = benchprocess::run(build);
        importWall.push_back(m.wallMs);
        importCpu.push_back(m.cpuMs);
        buildWall.push_back(b.wallMs);
        buildCpu.push_back(b.cpuMs);
    }
    using benchstats::median;
    auto row = [&](const char *label, double wall, double cpu) {
        out << "  " << QString::fromLatin1(label).leftJustified(34) << QString::number(wall, 'f', 2).rightJustified(8)
            << " ms wall  " << QString::number(cpu, 'f', 2).rightJustified(8) << " ms cpu\n";
    };
    out << "CSV of " << dmxdoc::ChannelCount << " rows, " << QFileInfo(csv).size() << " bytes; " << runs
        << " alternating runs of each, medians:\n";
    row("veltrano-cli dmx import", median(importWall), median(importCpu));
    row("veltrano-cli build-image", median(buildWall), median(buildCpu));
    const double ratio = median(importWall) / median(buildWall);
    out << "  ratio                             " << QString::number(ratio, 'f', 2) << "x wall, "
        << QString::number(median(importCpu) / median(buildCpu), 'f', 2)
        << "x cpu (goal: at most 1.5x: " << (ratio <= 1.5 ? "met" : "MISSED") << ")\n";
    return 0;
}
