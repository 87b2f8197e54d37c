// veltrano-cli report, run as a technician or a script runs it: the sheet's content through
// --json, the PDF through its text (pdftotext), and the failures that must leave no file.
#include "support/ProjectFixture.h"
#include "support/RunProgram.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>

using namespace imagetest;

namespace {

using Result = testsupport::ProgramResult;

// Result holds both streams as text, which suits the sheet's JSON and the messages. The case that
// checks raw PDF bytes on standard output starts its own QProcess instead.
Result runCli(const QStringList &args)
{
    return testsupport::runProgram(QStringLiteral(VELTRANO_CLI), args);
}

// Mnemonics one per channel (the fixture's writer gives all channels the same one).
using Mnemonics = QList<QPair<int, QString>>;
// Channel numbers are 1-based and the array is 0-based, so channel 17 lands in element 16. Nothing
// checks the range here: callers must pass 1 to 512, as channel 0 would wrap to a huge index. A
// channel given twice keeps the last value.
void writeChannels(const ProjectFixture &p, const Levels &levels, const Mnemonics &mnemonics)
{
    // Channels named in neither list keep what a default-constructed Channel holds.
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    for (const auto &[channel, level] : levels)
        channels[std::size_t(channel - 1)].level = level;
    for (const auto &[channel, mnemonic] : mnemonics)
        channels[std::size_t(channel - 1)].mnemonic = mnemonic;
    dmxdoc::write(p.state.DmxDefaultsFile, channels, p.state.ProjectDir);
}

// Every channel with a level, every one with a mnemonic: the longest table a sheet has.
void writeFullProject(const ProjectFixture &p, const QString &mnemonicOf17 = QString())
{
    Levels levels;
    Mnemonics mnemonics;
    // The modulo keeps levels within 0 to 255: channel 255 gets 255, while 256 and 512 get 0.
    // Those two are still listed because every channel also has a mnemonic, so no channel is left
    // for the closing count.
    for (int channel = 1; channel <= 512; ++channel) {
        levels.append({channel, QString::number(channel % 256)});
        mnemonics.append({channel, QStringLiteral("Dimmer %1 front of house").arg(channel)});
    }
    // A null string, the default argument, means no replacement; an empty but non-null string
    // would replace the mnemonic. Index 16 is channel 17.
    if (!mnemonicOf17.isNull())
        mnemonics[16].second = mnemonicOf17;
    writeChannels(p, levels, mnemonics);
    // These values give the address ending in 77 and switch the gateway on; the "full" row and the
    // PDF case expect both.
    p.writeParGenValues({{"EtherNetIP_IP4", "77"}, {"EtherNetIP_EN_GAT", "1"}});
}

// The final "-" sends the text to standard output, and the encoding option matches the fromUtf8()
// below. A failure ends the whole test program through qFatal, since QVERIFY returns without a
// value and cannot be used in a function that returns a string. Callers check first that pdftotext
// is installed.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("pdftotext failed on %s", qPrintable(pdf));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each case writes a project, runs the real program as a separate process and compares exit code,
// both output streams and the files left behind. The cases expect exit code 0 for success, 2 for
// wrong arguments and 3 when the arguments are right but no sheet can be made.
class TestCliReport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void content_data();
    void content();
    void pdfSaysWhatTheDataSays();
    void pdfToStandardOutput();
    void refusedProjectsGetChecksWordsAndNoFile_data();
    void refusedProjectsGetChecksWordsAndNoFile();
    void unwritableOutputLeavesNothing();
    void fullDiskKeepsTheEarlierFile();
    void wrongUse_data();
    void wrongUse();

private:
    // Null until the first init(), so the data functions must not use it.
    std::unique_ptr<ProjectFixture> m_project;
};

// Qt Test calls this before each test function and before each data row, so documents written for
// one row cannot reach the next.
void TestCliReport::init()
{
    m_project = std::make_unique<ProjectFixture>();
}

void TestCliReport::content_data()
{
    // The row carries a function instead of finished files because the rows are built before
    // init() has made the project they are written to.
    QTest::addColumn<std::function<void(const ProjectFixture &)>>("write");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QJsonValue>("gateway");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QList<int>>("countFirstLast");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QStringList>("defaultsUsed");

    // A default QJsonValue is null, which is not equal to the undefined value of an absent key.
    // The gateway key must therefore be present even when no gateway is set.
    const QJsonValue none;
    QTest::newRow("no documents: the image's defaults")
        << std::function<void(const ProjectFixture &)>([](const ProjectFixture &) {}) << "192.168.2.205" << none
        << 10001 << "OUT" << QList<int> {496, 1, 496} << 0 << QStringList {"ParGen.xml", "DMX_Default_Values.xml"};
    QTest::newRow("full") << std::function<void(const ProjectFixture &)>([](const ProjectFixture &p) {
        writeFullProject(p);
    }) << "192.168.0.77" << QJsonValue("192.168.0.1")
                          << 44818 << "OUT" << QList<int> {496, 1, 496} << 512 << QStringList {};
    // 30 channels from channel 10 end at 10 + 30 - 1 = 39. Channel 3 lies outside that range but
    // has a level, so two channels are still listed.
    QTest::newRow("gateway off, DMX IN from channel 10")
        << std::function<void(const ProjectFixture &)>([](const ProjectFixture &p) {
               p.writeParGenValues({{"EtherNetIP_EN_GAT", "0"}, {"DMX_DMX", "0"}, {"DMX_Num_Channels", "30"},
                   {"DMX_Start_Channels", "10"}});
               p.writeLevels({{3, "255"}, {12, "128"}});
           })
        << "192.168.0.5" << none << 44818 << "IN" << QList<int> {30, 10, 39} << 2 << QStringList {};
    // A mnemonic alone is enough to list a channel, so three are expected although no level is
    // set. Only ParGen.xml counts as defaulted, because the channel document exists.
    QTest::newRow("long, markup and Unicode mnemonics at level 0")
        << std::function<void(const ProjectFixture &)>([](const ProjectFixture &p) {
               writeChannels(p, {},
                   {{1, QString(500, u'M')}, {2, QStringLiteral("<b>Spot</b> & \"Wash\"")},
                       {3, QStringLiteral("Bühne \u2600 \U0001F3AD")}});
           })
        << "192.168.2.205" << none << 10001 << "OUT" << QList<int> {496, 1, 496} << 3 << QStringList {"ParGen.xml"};
}

void TestCliReport::content()
{
    QFETCH(std::function<void(const ProjectFixture &)>, write);
    QFETCH(QString, address);
    QFETCH(QJsonValue, gateway);
    QFETCH(int, port);
    QFETCH(QString, direction);
    QFETCH(QList<int>, countFirstLast);
    QFETCH(int, listed);
    QFETCH(QStringList, defaultsUsed);
    write(*m_project);
    const QString project = m_project->state.ProjectDir;

    // The project must be written before this run, and the run comes before build-image below, so
    // the image figures cannot come from the file which that command writes.
    const Result r = runCli({QStringLiteral("report"), project, QStringLiteral("--json")});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QJsonParseError error {};
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    QCOMPARE(json["product"].toString(), QStringLiteral("EtherNet/IP / DMX - Converter"));
    QCOMPARE(json["software_code"].toString(), QStringLiteral("PX40213"));
    QCOMPARE(json["project"].toString(), QStringLiteral("P1"));
    QVERIFY(QDateTime::fromString(json["created"].toString(), Qt::ISODate).isValid());
    QCOMPARE(json["version"].toString(), QStringLiteral("1.101"));
    const QJsonObject net = json["ethernetip"].toObject();
    QCOMPARE(net["address"].toString(), address);
    QCOMPARE(net["mask"].toString(), QStringLiteral("255.255.255.0"));
    QCOMPARE(net["gateway"], gateway);
    QCOMPARE(net["port"].toInt(), port);
    const QJsonObject dmx = json["dmx"].toObject();
    QCOMPARE(dmx["direction"].toString(), direction);
    // The outer parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    QCOMPARE((QList<int> {dmx["channel_count"].toInt(), dmx["first_channel"].toInt(), dmx["last_channel"].toInt()}),
        countFirstLast);
    QCOMPARE(json["defaults_used"].toVariant().toStringList(), defaultsUsed);

    // The channels listed and the closing count cover all 512, with the document's own
    // mnemonics, unchanged (no markup interpreted, nothing cut in the data).
    const QJsonArray channels = json["channels"].toArray();
    QCOMPARE(channels.size(), listed);
    QCOMPARE(json["quiet_channels"].toInt(), 512 - listed);
    // Whether the document could be read is checked inside the loop only, so the row without
    // documents, which lists no channels, does not need one.
    const auto document = dmxdoc::read(m_project->state.DmxDefaultsFile);
    const QJsonArray levels = json["levels"].toArray();
    QCOMPARE(levels.size(), 512);
    for (const QJsonValue &v : channels) {
        const QJsonObject c = v.toObject();
        const int channel = c["channel"].toInt();
        QVERIFY(document);
        QCOMPARE(c["mnemonic"].toString(), document->channels[std::size_t(channel - 1)].mnemonic);
        QCOMPARE(c["level"].toInt(), levels[channel - 1].toInt());
        // Dividing by 255.0 keeps the fraction for rounding: level 254 gives 99.6 and so 100,
        // where integer division would give 99.
        QCOMPARE(c["percent"].toInt(), qRound(c["level"].toInt() * 100 / 255.0));
    }

    // The image part matches the bank.bin that build-image writes for the same project.
    QCOMPARE(runCli({QStringLiteral("build-image"), project}).exitCode, 0);
    const QByteArray image = testsupport::readFile(m_project->state.imagePath());
    const QJsonObject img = json["image"].toObject();
    QCOMPARE(img["size"].toInt(), image.size());
    // The checksum is read as a double, which holds any 32-bit value exactly; toInt() would return
    // 0 for one above the int range.
    QCOMPARE(qint64(img["checksum"].toDouble()), qint64(u32At(image, 2044)));
    // The levels fill the image's last 512 bytes, from offset 2048 to its end at 2560, the size
    // the PDF case expects.
    for (int k = 0; k < 512; ++k)
        QCOMPARE(levels[k].toInt(), int(u8At(image, 2048 + k)));
}

void TestCliReport::pdfSaysWhatTheDataSays()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed (poppler-utils, scripts/install-deps.sh)");
    // The mnemonic is 502 characters long, 12 before the run of X, so it cannot fit its cell
    // whole.
    const QString markup = QStringLiteral("<b>Fog</b> \u00e9") + QString(490, u'X');
    writeFullProject(*m_project, markup);
    const QString pdf = m_project->exeDir.filePath(QStringLiteral("sheet.pdf"));

    const Result r = runCli({QStringLiteral("report"), m_project->state.ProjectDir, QStringLiteral("--output"), pdf});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("wrote ")));
    // pdftotext ends each page with a form feed, so counting them counts the pages.
    const QString text = pdfText(pdf);

    // 512 listed channels with mnemonics still fit on two pages.
    QCOMPARE(text.count(u'\f'), 2);
    for (const char *expected : {"Commissioning Sheet", "EtherNet/IP / DMX - Converter", "PX40213", "P1", "1.101",
             "192.168.0.77", "255.255.255.0", "192.168.0.1", "44818", "OUT (transmits DMX)", "496", "2560 bytes",
             "Dimmer 512", "0 channels at 0 without a mnemonic"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The markup is printed as it stands and cut with an ellipsis in its cell.
    QVERIFY2(text.contains(QStringLiteral("<b>Fog</b> \u00e9X")), qPrintable(text.left(3000)));
    // The ellipsis and the missing full run of X together show the cut. Its exact place is left
    // open, as it depends on font and cell width.
    QVERIFY(text.contains(u'\u2026'));
    QVERIFY(!text.contains(QString(490, u'X')));
}

void TestCliReport::pdfToStandardOutput()
{
    m_project->writeLevels({{1, "255"}});
    QProcess cli;
    cli.start(QStringLiteral(VELTRANO_CLI),
        {QStringLiteral("report"), m_project->state.ProjectDir, QStringLiteral("--output"), QStringLiteral("-")});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardError(), QByteArray());
    const QByteArray pdf = cli.readAllStandardOutput();
    QVERIFY(pdf.startsWith("%PDF-"));
    // Trimming allows for a line break after the end marker.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // The project folder must hold nothing but the document written above.
    QCOMPARE(QDir(m_project->state.ProjectDir).entryList(QDir::Files), QStringList {"DMX_Default_Values.xml"});
}

void TestCliReport::refusedProjectsGetChecksWordsAndNoFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    // The inner element is never closed, so the XML parser itself fails.
    QTest::newRow("malformed ParGen.xml") << "ParGen.xml" << QByteArray("<Par_Gen><EtherNetIP_IP1>10</Par_Gen>");
    // 300 is well-formed XML but above 255, the highest level a byte can hold.
    QTest::newRow("a level the editor refuses")
        << "DMX_Default_Values.xml"
        << QByteArray("<DMX_Default_Values><Row Default_Value=\"300\"/></DMX_Default_Values>");
    QTest::newRow("a DTD") << "DMX_Default_Values.xml"
                           << QByteArray("<!DOCTYPE a [<!ENTITY x \"y\">]><DMX_Default_Values/>");
}

void TestCliReport::refusedProjectsGetChecksWordsAndNoFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    ProjectFixture::writeRaw(m_project->state.ProjectDir + u'/' + file, content);
    const QString pdf = m_project->exeDir.filePath(QStringLiteral("sheet.pdf"));

    const Result check = runCli({QStringLiteral("check"), m_project->state.ProjectDir});
    QCOMPARE(check.exitCode, 1);
    // value(0) yields an empty string when no line names the file, so the next check fails cleanly
    // instead of reading past the list. Report must then repeat this line word for word after its
    // own prefix.
    const QString checkLine = check.out.split(u'\n').filter(file).value(0);
    QVERIFY(!checkLine.isEmpty());

    const Result r = runCli({QStringLiteral("report"), m_project->state.ProjectDir, QStringLiteral("--output"), pdf});
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.err, QStringLiteral("veltrano-cli report: ") + checkLine + u'\n');
    QCOMPARE(r.out, QString());
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestCliReport::unwritableOutputLeavesNothing()
{
    const QString folder = m_project->exeDir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    // One target lies in a folder that does not exist, the other is itself a folder. Neither
    // relies on permissions, so both fail for root too.
    for (const QString &target : {folder + QStringLiteral("/missing/sheet.pdf"), folder}) {
        const Result r
            = runCli({QStringLiteral("report"), m_project->state.ProjectDir, QStringLiteral("--output"), target});
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.err.startsWith(QStringLiteral("veltrano-cli report: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(target)), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        // Hidden entries are included so that a leftover temporary file with a dot name would
        // show, as would a newly created "missing" folder.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

void TestCliReport::fullDiskKeepsTheEarlierFile()
{
    testsupport::SmallTmpfs disk(64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    writeFullProject(*m_project);
    const QString pdf = disk.path() + QStringLiteral("/sheet.pdf");
    // The earlier sheet has to be written before fill() uses up the space.
    ProjectFixture::writeRaw(pdf, "an earlier sheet");
    disk.fill();
    // Listed after filling, so whatever fill() leaves is part of the expected state and only files
    // added by the report make a difference.
    const QStringList before = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);

    const Result r = runCli({QStringLiteral("report"), m_project->state.ProjectDir, QStringLiteral("--output"), pdf});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(qt_error_string(ENOSPC)), qPrintable(r.err));
    QCOMPARE(testsupport::readFile(pdf), QByteArray("an earlier sheet"));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), before);
}

void TestCliReport::wrongUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no output") << QStringList {"report", "."};
    // Each row has one mistake only: here --json settles the output, so the folder is all that is
    // missing.
    QTest::newRow("no folder") << QStringList {"report", "--json"};
    QTest::newRow("--output without file") << QStringList {"report", ".", "--output"};
    QTest::newRow("unknown option") << QStringList {"report", ".", "--pdf"};
    QTest::newRow("two folders") << QStringList {"report", ".", "..", "--json"};
}

void TestCliReport::wrongUse()
{
    QFETCH(QStringList, args);
    const Result r = runCli(args);
    // Code 2 separates wrong arguments from the failures above, which give 3.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("veltrano-cli report: ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("usage: veltrano-cli report ")), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

// The guiless main creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCliReport)
#include "tst_cli_report.moc"
