// veltrano-cli's image tools and project check, run as a technician or a script runs them:
// the built executable in its own process, judged by its exit status and its output.
#include "image/USaveBincc.h"
#include "support/ProjectFixture.h"
#include "support/RunProgram.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace imagetest;

namespace {

using Result = testsupport::ProgramResult;

// The working folder matters only where a path is given relative to it; optionsEndAtDoubleDash is
// the one test that sets it.
Result runCli(const QStringList &args, const QString &workingDir = QString())
{
    return testsupport::runProgram(QStringLiteral(VELTRANO_CLI), args, {.workingDir = workingDir});
}

// Never a trace of internals: one or two plain lines naming the command, the message after
// the name starting in lower case.
void verifyPlainError(const Result &r, const QString &expectedPart)
{
    // A failed QVERIFY2 returns from this helper only. The test is marked as failed, but its
    // remaining lines still run.
    QVERIFY2(r.err.startsWith(QStringLiteral("veltrano-cli")), qPrintable(r.err));
    const qsizetype colon = r.err.indexOf(QStringLiteral(": "));
    // The character after the first ": " must not be a capital. A quote mark passes too, as in
    // "veltrano-cli check: "--help" is not a project folder".
    QVERIFY2(colon > 0 && !r.err.at(colon + 2).isUpper(), qPrintable(r.err));
    QVERIFY2(r.err.contains(expectedPart), qPrintable(r.err));
    // Room for the message and, on wrong use, the usage line under it.
    QVERIFY2(r.err.count(u'\n') <= 2, qPrintable(r.err));
}

} // namespace

class TestCliImage : public QObject
{
    Q_OBJECT
private slots:
    void buildImageWritesWhatUpdateDeviceWrites();
    void buildImageFailsWithoutWriting_data();
    void buildImageFailsWithoutWriting();
    void buildImageStaysInTheProject_data();
    void buildImageStaysInTheProject();
    void buildImageOnAFullDisk();
    void wrongUse_data();
    void wrongUse();
    void helpForEachCommand_data();
    void helpForEachCommand();
    void toolWideConventions_data();
    void toolWideConventions();
    void optionsEndAtDoubleDash();
    void buildImageWarnsOfWhatTheDialogsRefuse();
    void showImageText();
    void showImageJson();
    void showImageWrongChecksum();
    void showImageRefusesOtherSizes_data();
    void showImageRefusesOtherSizes();
    void check_data();
    void check();
    void checkSaysWhenAFolderIsNoProject();
    void namedFileThatIsAFifoIsRefused_data();
    void namedFileThatIsAFifoIsRefused();
};

// The reference image comes from calling buildAndSaveImage directly, with values that differ from
// the defaults so that both documents must really be read. The program then has to produce the
// same bytes at the default place and at two places named by --output.
void TestCliImage::buildImageWritesWhatUpdateDeviceWrites()
{
    ProjectFixture p;
    p.writeParGenValues({{"EtherNetIP_IP4", "77"}, {"DMX_DMX", "0"}, {"DMX_Num_Channels", "48"}});
    p.writeLevels({{5, "200"}});
    image::buildAndSaveImage(p.state.ParGenFile, p.state.DmxDefaultsFile, p.state.imagePath(), p.state.ProjectDir);
    const QByteArray fromConfigurator = testsupport::readFile(p.state.imagePath());
    // Without this the reference itself would be left in place, and the comparison would pass even
    // if the program wrote nothing.
    QVERIFY(QFile::remove(p.state.imagePath()));

    const Result r = runCli({QStringLiteral("build-image"), p.state.ProjectDir});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    QVERIFY2(r.out.contains(QStringLiteral("bank.bin")), qPrintable(r.out));
    QCOMPARE(testsupport::readFile(p.state.imagePath()), fromConfigurator);

    const QString other = p.exeDir.filePath(QStringLiteral("other.bin"));
    QCOMPARE(
        runCli({QStringLiteral("build-image"), p.state.ProjectDir, QStringLiteral("--output"), other}).exitCode, 0);
    QCOMPARE(testsupport::readFile(other), fromConfigurator);
    const QString third = p.exeDir.filePath(QStringLiteral("third.bin"));
    // The option in its "=" form and ahead of the folder; the order of the two must not matter.
    QCOMPARE(
        runCli({QStringLiteral("build-image"), QStringLiteral("--output=") + third, p.state.ProjectDir}).exitCode, 0);
    QCOMPARE(testsupport::readFile(third), fromConfigurator);
}

void TestCliImage::buildImageFailsWithoutWriting_data()
{
    // A key telling buildImageFailsWithoutWriting what to break; the message column is the part of
    // the error that must name it.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("malformed ParGen.xml") << "pargen"
                                          << "ParGen.xml";
    QTest::newRow("malformed DMX_Default_Values.xml") << "dmx"
                                                      << "DMX_Default_Values.xml";
    QTest::newRow("output folder missing") << "output"
                                           << "cannot write \"";
    QTest::newRow("project folder missing") << "project"
                                            << "not a project folder";
}

void TestCliImage::buildImageFailsWithoutWriting()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    ProjectFixture p;
    // An image from before, so that a failed build can be seen to leave it as it was.
    const QByteArray older("an earlier image");
    ProjectFixture::writeRaw(p.state.imagePath(), older);
    // Both documents start out sound, so each row has exactly one fault and the message can only
    // come from that one.
    p.writeParGenValues({});
    p.writeLevels({});
    QStringList args {QStringLiteral("build-image"), p.state.ProjectDir};
    // The first text closes Par_Gen while DMX_DMX is still open, the second never closes its Row.
    // The other two cases leave the documents alone and change the arguments.
    if (fault == u"pargen")
        ProjectFixture::writeRaw(p.state.ParGenFile, "<Par_Gen><DMX_DMX>1</Par_Gen>");
    else if (fault == u"dmx")
        ProjectFixture::writeRaw(p.state.DmxDefaultsFile, "<DMX_Default_Values><Row Default_Value=\"1\">");
    else if (fault == u"output")
        args << QStringLiteral("--output") << p.exeDir.filePath(QStringLiteral("no-such-folder/bank.bin"));
    else
        args[1] = p.exeDir.filePath(QStringLiteral("PROJECTS/Missing"));

    const Result r = runCli(args);
    QCOMPARE(r.exitCode, 3);
    verifyPlainError(r, message);
    QCOMPARE(r.out, QString());
    QCOMPARE(testsupport::readFile(p.state.imagePath()), older);
    // A missing output folder is an error; the program must not create it.
    QVERIFY(!QFile::exists(p.exeDir.filePath(QStringLiteral("no-such-folder"))));
    // The bin folder holds the earlier image and nothing else, so no half-written file was left
    // beside it.
    QCOMPARE(QDir(p.state.ProjectDir + QStringLiteral("/bin")).entryList(QDir::Files), QStringList {"bank.bin"});
}

void TestCliImage::buildImageStaysInTheProject_data()
{
    // Links are "path -> target" below the executable folder, "@" standing for that folder;
    // the project is PROJECTS/P1.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("args"); // after build-image; "@" as above
    QTest::addColumn<QString>("landsAt"); // below the executable folder; empty when refused

    QTest::newRow("bank.bin links to a file outside")
        << QStringList {"PROJECTS/P1/bin/bank.bin -> @/outside/victim.bin"} << QStringList {"@/PROJECTS/P1"} << "";
    // The target does not exist, so there is nothing to overwrite, but opening the link for
    // writing would create a file outside.
    QTest::newRow("bank.bin links to a missing file outside")
        << QStringList {"PROJECTS/P1/bin/bank.bin -> @/outside/new.bin"} << QStringList {"@/PROJECTS/P1"} << "";
    // Here bank.bin is no link at all; it is the folder above it that leads outside.
    QTest::newRow("bin links to a folder outside")
        << QStringList {"PROJECTS/P1/bin -> @/outside"} << QStringList {"@/PROJECTS/P1"} << "";
    // The rule covers the default place inside the project. A path the user types is followed
    // wherever it leads.
    QTest::newRow("--output outside is the user's choice")
        << QStringList() << QStringList {"@/PROJECTS/P1", "--output", "@/outside/chosen.bin"} << "outside/chosen.bin";
    // The link is in the path to the project, not inside it, so the image still lands in the
    // project's own bin folder.
    QTest::newRow("project folder reached through a link")
        << QStringList {"elsewhere -> @/PROJECTS/P1"} << QStringList {"@/elsewhere"} << "PROJECTS/P1/bin/bank.bin";
}

void TestCliImage::buildImageStaysInTheProject()
{
    QFETCH(QStringList, links);
    QFETCH(QStringList, args);
    QFETCH(QString, landsAt);
    ProjectFixture p;
    const QString root = p.exeDir.path();
    const QByteArray victim("victim");
    // Also creates the folder outside, which the links of the other rows point into.
    const QString victimFile = p.exeDir.write(QStringLiteral("outside/victim.bin"), victim);
    for (const QString &link : links) {
        const QStringList parts = link.split(QStringLiteral(" -> "));
        const QString at = p.exeDir.filePath(parts[0]);
        // A link cannot be made where something already exists, so a real folder such as bin is
        // removed first.
        if (QFileInfo(at).isDir())
            QVERIFY(QDir(at).removeRecursively());
        // QFile::link takes the target first and the name of the link second.
        QVERIFY2(QFile::link(QString(parts[1]).replace(u'@', root), at), qPrintable(link));
    }
    for (QString &a : args)
        a.replace(u'@', root);

    const Result r = runCli(QStringList {QStringLiteral("build-image")} + args);
    // Checked in every row, the accepted ones included: no way of building may alter the file
    // outside.
    QCOMPARE(testsupport::readFile(victimFile), victim);
    if (landsAt.isEmpty()) {
        QCOMPARE(r.exitCode, 3);
        verifyPlainError(r, QStringLiteral("outside the folder"));
        // Catches files newly made outside: new.bin through the dangling link, or bank.bin through
        // the linked bin folder.
        QCOMPARE(QDir(p.exeDir.filePath(QStringLiteral("outside"))).entryList(QDir::Files), QStringList {"victim.bin"});
    } else {
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(testsupport::readFile(p.exeDir.filePath(landsAt)).size(), qsizetype(image::ImageSize));
    }
}

void TestCliImage::buildImageOnAFullDisk()
{
    testsupport::SmallTmpfs disk(64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const QString project = disk.path() + QStringLiteral("/P1");
    QVERIFY(QDir().mkpath(project + QStringLiteral("/bin")));
    const QString image = project + QStringLiteral("/bin/bank.bin");
    // Written before the disk is filled. The project has no documents, so the image is built from
    // the defaults and only saving it can run out of room.
    ProjectFixture::writeRaw(image, "an earlier image");
    disk.fill();

    const Result r = runCli({QStringLiteral("build-image"), project});
    QCOMPARE(r.exitCode, 3);
    // The system's own text for "no space left", looked up instead of spelled out, since it
    // depends on the platform and language.
    verifyPlainError(r, qt_error_string(ENOSPC));
    QCOMPARE(r.out, QString());
    QCOMPARE(testsupport::readFile(image), QByteArray("an earlier image"));
}

// The first argument of each row is the command whose usage line must follow the message. Folders
// such as "." do exist, so what is refused is the number or kind of arguments.
void TestCliImage::wrongUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("build-image without folder") << QStringList {"build-image"};
    QTest::newRow("build-image --output without file") << QStringList {"build-image", ".", "--output"};
    QTest::newRow("build-image unknown option") << QStringList {"build-image", ".", "--force"};
    QTest::newRow("build-image two folders") << QStringList {"build-image", ".", ".."};
    QTest::newRow("show-image without file") << QStringList {"show-image", "--json"};
    QTest::newRow("show-image unknown option") << QStringList {"show-image", "a.bin", "--xml"};
    QTest::newRow("check without folder") << QStringList {"check"};
    QTest::newRow("check two folders") << QStringList {"check", ".", ".."};
    QTest::newRow("check an option") << QStringList {"check", "--all"};
    QTest::newRow("ping unknown option") << QStringList {"ping", "--count", "3"};
}

void TestCliImage::wrongUse()
{
    QFETCH(QStringList, args);
    const Result r = runCli(args);
    QCOMPARE(r.exitCode, 2);
    verifyPlainError(r, QStringLiteral("usage: veltrano-cli ") + args.first());
    QCOMPARE(r.out, QString());
}

void TestCliImage::helpForEachCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("mentions");
    QTest::addColumn<bool>("statuses"); // a command that runs names its exit statuses; a group does not
    QTest::newRow("build-image") << "build-image"
                                 << "--output FILE" << true;
    QTest::newRow("show-image") << "show-image"
                                << "checksum_ok" << true;
    QTest::newRow("check") << "check"
                           << "DMX_Default_Values.xml" << true;
    QTest::newRow("ping") << "ping"
                          << "net.ipv4.ping_group_range" << true;
    QTest::newRow("update") << "update"
                            << "--no-read-configuration" << true;
    QTest::newRow("diff") << "diff"
                          << "other_bytes" << true;
    QTest::newRow("discover") << "discover"
                              << "--wait MS" << true;
    QTest::newRow("dmx") << "dmx"
                         << "export|import" << false;
    QTest::newRow("texts") << "texts"
                           << "--language-file FILE" << true;
    QTest::newRow("report") << "report"
                            << "--json" << true;
    QTest::newRow("help") << "help"
                          << "[COMMAND]" << false;
    // Every command the tool lists has a row here.
    const QString usage = runCli({QStringLiteral("--help")}).out;
    // Takes the text between "commands:" and the next blank line of the tool's help.
    const QString commandList = usage.section(QStringLiteral("commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    // Counts the lines with exactly two leading blanks, which start a command; deeper ones
    // continue a description. The 11 stands for the rows above, so a new command fails here until
    // it gets a row and the number is raised.
    QCOMPARE(commandList.split(u'\n').filter(QRegularExpression(QStringLiteral("^  \\S"))).size(), 11);
}

void TestCliImage::helpForEachCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, mentions);
    QFETCH(bool, statuses);
    const Result r = runCli({command, QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith(QStringLiteral("usage: veltrano-cli ") + command + u' '), qPrintable(r.out));
    QVERIFY2(r.out.contains(mentions), qPrintable(r.out));
    // Compares two truth values, so a group command that does show exit statuses fails just like a
    // plain command that lacks them.
    QCOMPARE(r.out.contains(QStringLiteral("\nexit status: 0 done, ")), statuses);
    // The line start and the closing blank make this match the whole command name and not a part
    // of a longer word.
    QVERIFY(runCli({QStringLiteral("--help")}).out.contains(QStringLiteral("\n  ") + command + u' '));
    const Result viaHelp = runCli({QStringLiteral("help"), command});
    QCOMPARE(viaHelp.exitCode, 0);
    // "help COMMAND" and "COMMAND --help" must print the same text.
    QCOMPARE(viaHelp.out, r.out);
}

void TestCliImage::toolWideConventions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // what standard output starts with
    QTest::addColumn<QString>("err"); // what standard error starts with
    // Ends at the label because the folder after it differs between machines; the test compares
    // only the start of the output.
    const QString version = QStringLiteral("veltrano-cli 1.101 (PX40213)\ndata folder: ");
    QTest::newRow("--version") << QStringList {"--version"} << 0 << version << QString();
    QTest::newRow("-V") << QStringList {"-V"} << 0 << version << QString();
    QTest::newRow("help") << QStringList {"help"} << 0 << "usage: veltrano-cli COMMAND" << QString();
    QTest::newRow("help of an unknown command")
        << QStringList {"help", "frobnicate"} << 2 << QString() << "veltrano-cli: unknown command \"frobnicate\"\n";
    QTest::newRow("help of two commands")
        << QStringList {"help", "check", "ping"} << 2 << QString() << "veltrano-cli: help takes one command\n";
    QTest::newRow("unknown tool option") << QStringList {"--frobnicate"} << 2 << QString()
                                         << "veltrano-cli: unknown option \"--frobnicate\"\n";
    QTest::newRow("nothing") << QStringList {} << 2 << QString() << "veltrano-cli: which command?\nusage: veltrano-cli";
}

void TestCliImage::toolWideConventions()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Result r = runCli(args);
    QCOMPARE(r.exitCode, exitCode);
    // An empty expectation means that the stream must be empty. It needs its own case, since every
    // text starts with the empty string.
    QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(r.out));
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.startsWith(err), qPrintable(r.err));
}

void TestCliImage::optionsEndAtDoubleDash()
{
    // A project whose folder name starts with "-" is reached after "--"; before it, it is an
    // option, and "--help" after it is no request for help.
    testsupport::TempExeDir dir;
    // Given relative to the working folder; as an absolute path the argument would begin with "/"
    // and never look like an option.
    const QString odd = QStringLiteral("-odd");
    // Without any documents, the bin folder is enough for both build-image and check to accept
    // this as a project.
    QVERIFY(QDir(dir.path()).mkpath(odd + QStringLiteral("/bin")));

    const Result asOption = runCli({QStringLiteral("build-image"), odd}, dir.path());
    QCOMPARE(asOption.exitCode, 2);
    verifyPlainError(asOption, QStringLiteral("unknown option \"-odd\""));

    const Result built = runCli({QStringLiteral("build-image"), QStringLiteral("--"), odd}, dir.path());
    QCOMPARE(built.exitCode, 0);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("-odd/bin/bank.bin"))));
    const Result checked = runCli({QStringLiteral("check"), QStringLiteral("--"), odd}, dir.path());
    QCOMPARE(checked.exitCode, 0);
    // Only the start is compared, because with no document the line goes on to say that the
    // defaults were used.
    QVERIFY2(checked.out.startsWith(QStringLiteral("ParGen.xml: ok")), qPrintable(checked.out));

    // Status 3 instead of 0 tells the two readings apart: the word was looked up as a folder and
    // not found, so no help was shown.
    const Result notHelp = runCli({QStringLiteral("check"), QStringLiteral("--"), QStringLiteral("--help")});
    QCOMPARE(notHelp.exitCode, 3);
    verifyPlainError(notHelp, QStringLiteral("\"--help\" is not a project folder"));
}

void TestCliImage::buildImageWarnsOfWhatTheDialogsRefuse()
{
    // The configurator builds the image from what the documents hold; so does the tool, and
    // it says on standard error what the dialogs would have refused.
    ProjectFixture p;
    // One value out of range in each document: 300 for an address part and 256 for a level, both
    // limited to 0 to 255.
    p.writeParGenValues({{"EtherNetIP_IP1", "300"}});
    p.writeLevels({{5, "256"}});
    const Result r = runCli({QStringLiteral("build-image"), p.state.ProjectDir});
    // The values are only warned about: the status stays 0 and the image is written all the same.
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFile::exists(p.state.imagePath()));
    // The whole of standard error, so the order counts as well: ParGen.xml first, then the levels.
    QCOMPARE(r.err,
        QStringLiteral("veltrano-cli build-image: warning: ParGen.xml: Error EtherNet/IP!! IP Address 1 must be "
                       "between 0 and 255\n"
                       "veltrano-cli build-image: warning: DMX_Default_Values.xml: Error row 5!! Default Value "
                       "must be between 0 and 255\n"));

    // The same project with sound documents must be silent, which ties the warnings to the two
    // values above.
    p.writeParGenValues({});
    p.writeLevels({});
    const Result sound = runCli({QStringLiteral("build-image"), p.state.ProjectDir});
    QCOMPARE(sound.exitCode, 0);
    QCOMPARE(sound.err, QString());
}

// Compares the whole text for one image, then looks at the parts that change without a gateway and
// with levels too varied to be joined.
void TestCliImage::showImageText()
{
    ProjectFixture p;
    // DMX_DMX 0 gives direction IN. With 24 channels from channel 100 the last one is 100 + 24 - 1
    // = 123, shown as the last rx channel, while the output side falls back to size 1 and last
    // channel 0.
    p.writeParGenValues({{"EtherNetIP_EN_GAT", "1"}, {"EtherNetIP_GAT4", "254"}, {"DMX_DMX", "0"},
        {"DMX_Num_Channels", "24"}, {"DMX_Start_Channels", "100"}});
    // Two equal neighbours, a single level, a long stretch left at 0 and the very last channel:
    // these become 1-2, 3, 4-511 and 512.
    p.writeLevels({{1, "255"}, {2, "255"}, {3, "7"}, {512, "9"}});
    image::buildAndSaveImage(p.state.ParGenFile, p.state.DmxDefaultsFile, p.state.imagePath(), p.state.ProjectDir);

    const Result r = runCli({QStringLiteral("show-image"), p.state.imagePath()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    const QStringList expected {
        "address           192.168.0.5",
        "mask              255.255.255.0",
        "gateway           192.168.0.254",
        "port              44818",
        "input size        24",
        "output size       1",
        "last rx channel   123",
        "last tx channel   0",
        "first channel     100",
        "direction         IN",
        "checksum          stored %1, computed %1: ok",
        "levels            1-2: 255, 3: 7, 4-511: 0, 512: 9",
    };
    const QByteArray image = testsupport::readFile(p.state.imagePath());
    // The stored checksum is read from offset 2044 of the image. One arg call fills both places
    // marked %1, so stored and computed must show the same number.
    QCOMPARE(r.out, expected.join(u'\n').arg(u32At(image, 2044)) + u'\n');

    // Without a gateway, and with many different levels wrapped under the value column.
    p.writeParGenValues({});
    Levels ramp;
    // Each level differs from the one before it, so no two channels can be joined into a range.
    // Channel 255 has 255, channel 256 starts again at 0, and 511 and 512 end with 255 and 0.
    for (int channel = 1; channel <= 512; ++channel)
        ramp.append({channel, QString::number(channel % 256)});
    p.writeLevels(ramp);
    image::buildAndSaveImage(p.state.ParGenFile, p.state.DmxDefaultsFile, p.state.imagePath(), p.state.ProjectDir);
    const Result text = runCli({QStringLiteral("show-image"), p.state.imagePath()});
    QVERIFY2(text.out.contains(QStringLiteral("\ngateway           not used\n")), qPrintable(text.out));
    QVERIFY2(text.out.contains(QStringLiteral("\ndirection         OUT\n")), qPrintable(text.out));
    // Everything after the word "levels", one entry per printed line, without the empty piece
    // behind the last newline.
    const QStringList levelLines = text.out.section(QStringLiteral("levels"), 1).split(u'\n', Qt::SkipEmptyParts);
    // Makes sure that the list really was wrapped; on a few lines the width check below would
    // prove little.
    QVERIFY(levelLines.size() > 10);
    for (const QString &line : levelLines)
        QVERIFY2(line.size() <= 92, qPrintable(line));
    QVERIFY(text.out.contains(QStringLiteral("511: 255, 512: 0")));
}

void TestCliImage::showImageJson()
{
    ProjectFixture p;
    // DMX_DMX is not given, and the direction comes out as OUT. With 24 channels from 0 the last
    // tx channel is 0 + 24 - 1 = 23, and now the input side has size 1 and last channel 0.
    p.writeParGenValues({{"EtherNetIP_SM4", "128"}, {"DMX_Num_Channels", "24"}, {"DMX_Start_Channels", "0"}});
    p.writeLevels({{1, "10"}, {512, "255"}});
    image::buildAndSaveImage(p.state.ParGenFile, p.state.DmxDefaultsFile, p.state.imagePath(), p.state.ProjectDir);

    const Result r = runCli({QStringLiteral("show-image"), p.state.imagePath(), QStringLiteral("--json")});
    QCOMPARE(r.exitCode, 0);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The number of keys is fixed at 14, so a key added to or dropped from the output must be
    // accounted for here.
    QCOMPARE(o.keys().size(), 14);
    QCOMPARE(o.value("address").toString(), QStringLiteral("192.168.0.5"));
    QCOMPARE(o.value("mask").toString(), QStringLiteral("255.255.255.128"));
    // A missing key would be undefined, not null, so this also shows that the key is present when
    // no gateway is used.
    QVERIFY(o.value("gateway").isNull());
    QCOMPARE(o.value("port").toInt(), 44818);
    QCOMPARE(o.value("input_size").toInt(), 1);
    QCOMPARE(o.value("output_size").toInt(), 24);
    QCOMPARE(o.value("last_rx_channel").toInt(), 0);
    QCOMPARE(o.value("last_tx_channel").toInt(), 23);
    QCOMPARE(o.value("first_channel").toInt(), 0); // the stored FF FF FF FF, counted from 1
    QCOMPARE(o.value("direction").toString(), QStringLiteral("OUT"));
    const QByteArray image = testsupport::readFile(p.state.imagePath());
    // Read as a 64-bit number, because an unsigned 32-bit checksum need not fit into an int.
    QCOMPARE(o.value("checksum_stored").toInteger(), qint64(u32At(image, 2044)));
    // Summed by the test's own helper from the image bytes, so the program's calculation is
    // checked against a second one.
    QCOMPARE(o.value("checksum_computed").toInteger(), qint64(sumOfParameterBytes(image)));
    QCOMPARE(o.value("checksum_ok").toBool(), true);
    const QJsonArray levels = o.value("levels").toArray();
    // JSON lists each channel singly, without ranges. The array counts from 0, so element 511 is
    // channel 512.
    QCOMPARE(levels.size(), 512);
    QCOMPARE(levels.at(0).toInt(), 10);
    QCOMPARE(levels.at(1).toInt(), 0);
    QCOMPARE(levels.at(511).toInt(), 255);
}

void TestCliImage::showImageWrongChecksum()
{
    ProjectFixture p;
    image::buildAndSaveImage(p.state.ParGenFile, p.state.DmxDefaultsFile, p.state.imagePath(), p.state.ProjectDir);
    QByteArray image = testsupport::readFile(p.state.imagePath());
    // Byte 41 is the second part of the address. Raising it from 168 without touching the stored
    // checksum puts the two one apart.
    image[41] = char(169); // 192.169.2.205: one more than the checksum counted
    ProjectFixture::writeRaw(p.state.imagePath(), image);

    const Result text = runCli({QStringLiteral("show-image"), p.state.imagePath()});
    // Status 1, not 3: the file was a readable image and is shown in full, with the wrong checksum
    // as the finding.
    QCOMPARE(text.exitCode, 1);
    QVERIFY2(text.out.contains(QStringLiteral("address           192.169.2.205\n")), qPrintable(text.out));
    // The stored 4938 still counts the old 168; adding up the changed bytes gives 4939.
    QVERIFY2(text.out.contains(QStringLiteral("stored 4938, computed 4939: WRONG")), qPrintable(text.out));
    verifyPlainError(text, QStringLiteral("checksum is wrong"));

    const Result json = runCli({QStringLiteral("show-image"), QStringLiteral("--json"), p.state.imagePath()});
    QCOMPARE(json.exitCode, 1);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // The fallback is true, so a missing key cannot pass for a checksum found wrong.
    QCOMPARE(o.value("checksum_ok").toBool(true), false);
    QCOMPARE(o.value("checksum_stored").toInt(), 4938);
    QCOMPARE(o.value("checksum_computed").toInt(), 4939);
}

void TestCliImage::showImageRefusesOtherSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    // The sizes just below and just above the exact 2560 bytes.
    QTest::newRow("one byte short") << 2559;
    QTest::newRow("one byte over") << 2561;
    QTest::newRow("much longer") << 100000;
}

void TestCliImage::showImageRefusesOtherSizes()
{
    QFETCH(int, size);
    testsupport::TempExeDir dir;
    // All zero bytes: the length alone must decide, before the contents are looked at.
    const QByteArray bytes(size, '\0');
    const QString path = dir.write(QStringLiteral("bank.bin"), bytes);
    const Result r = runCli({QStringLiteral("show-image"), path});
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.out, QString());
    verifyPlainError(
        r, QStringLiteral("is not a configuration image: it is %1 bytes long, an image is exactly 2560").arg(size));

    // Of standard input only the bytes read are known: a longer input is named as such.
    const Result piped = testsupport::runProgram(
        QStringLiteral(VELTRANO_CLI), {QStringLiteral("show-image"), QStringLiteral("-")}, {.input = bytes});
    QCOMPARE(piped.exitCode, 3);
    QCOMPARE(piped.out, QString());
    // With 2561 or 100000 bytes the piped run says "more than 2560", while the run on the file
    // above names the full length. Shorter inputs are read to their end, so 0 and 2559 are given
    // exactly.
    const QString length = size > 2560 ? QStringLiteral("more than 2560") : QString::number(size);
    verifyPlainError(piped,
        QStringLiteral("standard input is not a configuration image: it is %1 bytes long, an image is exactly 2560")
            .arg(length));

    // A path that does not exist is reported as unreadable, not as an image with 0 bytes.
    const Result missing = runCli({QStringLiteral("show-image"), dir.filePath(QStringLiteral("none.bin"))});
    QCOMPARE(missing.exitCode, 3);
    verifyPlainError(missing, QStringLiteral("cannot read \"%1\"").arg(dir.filePath(QStringLiteral("none.bin"))));
}

void TestCliImage::check_data()
{
    QTest::addColumn<Elements>("parGen"); // empty: no ParGen.xml
    QTest::addColumn<Levels>("levels");
    // Needed beside levels because an empty list has two meanings: a document written without
    // special levels, or, with false here, no document at all.
    QTest::addColumn<bool>("dmxDocument");
    QTest::addColumn<QString>("parGenLine");
    QTest::addColumn<QString>("dmxLine");

    // One element is enough to have ParGen.xml written, since only an empty list means no file.
    const Elements defaults {{"EtherNetIP_IP1", "192"}};
    QTest::newRow("no documents") << Elements {} << Levels {} << false << "ok (no document: the defaults)"
                                  << "ok (no document: the defaults)";
    // A level with a leading blank and one written as $FF are accepted as they stand.
    QTest::newRow("sound documents") << defaults << Levels {{1, "255"}, {2, " 7"}, {3, "$FF"}} << true << "ok"
                                     << "ok";
    // Both the address part and the mask part are wrong, but only the first fault is reported. The
    // levels are still checked and get their own line.
    QTest::newRow("address out of range")
        << Elements {{"EtherNetIP_IP1", "300"}, {"EtherNetIP_SM2", "abc"}} << Levels {} << true
        << "Error EtherNet/IP!! IP Address 1 must be between 0 and 255"
        << "ok";
    // Only "1" turns the gateway on. "01" does not, so the bad gateway part goes unreported.
    QTest::newRow("gateway checked only when in use")
        << Elements {{"EtherNetIP_GAT1", "abc"}, {"EtherNetIP_EN_GAT", "01"}, {"EtherNetIP_PORT", "1234"}} << Levels {}
        << true << "ok"
        << "ok";
    QTest::newRow("gateway in use") << Elements {{"EtherNetIP_GAT1", "abc"}, {"EtherNetIP_EN_GAT", "1"}} << Levels {}
                                    << true << "Error EtherNet/IP!! GATEWAY IP 1 must be between 0 and 255"
                                    << "ok";
    // Only the start is given. The channel number stays at its default, with which a start at 18
    // runs past channel 512.
    QTest::newRow("last channel past 512")
        << Elements {{"DMX_Start_Channels", "18"}} << Levels {} << false
        << "Error DMX!! Channel Start plus Channel Number must be less or equal of 512"
        << "ok (no document: the defaults)";
    // Rows 5 and 9 are both out of range; the check stops at the first.
    QTest::newRow("first bad level only") << defaults << Levels {{5, "256"}, {9, "-1"}} << true << "ok"
                                          << "Error row 5!! Default Value must be between 0 and 255";
    // 23 is one below the smallest channel number allowed. A fault in one document does not hide
    // that in the other.
    QTest::newRow("both fail") << Elements {{"DMX_Num_Channels", "23"}} << Levels {{17, "abc"}} << true
                               << "Error DMX!! Channel Number must be between 24 and 496"
                               << "Error row 17!! Default Value must be between 0 and 255";
}

void TestCliImage::check()
{
    QFETCH(Elements, parGen);
    QFETCH(Levels, levels);
    QFETCH(bool, dmxDocument);
    QFETCH(QString, parGenLine);
    QFETCH(QString, dmxLine);
    ProjectFixture p;
    if (!parGen.isEmpty())
        p.writeParGenValues(parGen);
    if (dmxDocument)
        p.writeLevels(levels);

    const Result r = runCli({QStringLiteral("check"), p.state.ProjectDir});
    QCOMPARE(r.out, QStringLiteral("ParGen.xml: %1\nDMX_Default_Values.xml: %2\n").arg(parGenLine, dmxLine));
    // The status follows from the two lines: 0 only if both begin with "ok", which includes the
    // form for a missing document, and 1 as soon as either reports an error.
    QCOMPARE(r.exitCode, parGenLine.startsWith(u"ok") && dmxLine.startsWith(u"ok") ? 0 : 1);
    // Faults found in a project are the result of the check, so they go to standard output;
    // standard error stays empty even with status 1.
    QCOMPARE(r.err, QString());
}

void TestCliImage::checkSaysWhenAFolderIsNoProject()
{
    // Any folder would otherwise pass as a project made only of defaults.
    testsupport::TempExeDir dir;
    const Result r = runCli({QStringLiteral("check"), dir.path()});
    // Status 3 keeps this apart from 1, which means that a project was checked and found faulty.
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.out, QString());
    verifyPlainError(r, QStringLiteral("\"%1\" is not a project").arg(dir.path()));
}

void TestCliImage::namedFileThatIsAFifoIsRefused_data()
{
    // Every command that reads a file the user names; "FIFO" stands for a named pipe that no
    // one writes to, "P" for a project.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("dmx import") << QStringList {"dmx", "import", "P", "FIFO"} << 3;
    QTest::newRow("dmx import --dry-run") << QStringList {"dmx", "import", "P", "FIFO", "--dry-run"} << 3;
    QTest::newRow("show-image") << QStringList {"show-image", "FIFO"} << 3;
    QTest::newRow("show-image --json") << QStringList {"show-image", "FIFO", "--json"} << 3;
    QTest::newRow("diff, image second") << QStringList {"diff", "P", "FIFO"} << 3;
    QTest::newRow("diff, image first") << QStringList {"diff", "FIFO", "P"} << 3;
    QTest::newRow("texts --language-file") << QStringList {"texts", "--language-file", "FIFO"} << 3;
}

void TestCliImage::namedFileThatIsAFifoIsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    ProjectFixture p;
    p.writeParGenValues({});
    p.writeLevels({});
    const QString fifo = p.exeDir.filePath(QStringLiteral("named pipe"));
    // The owner may read the pipe, so a refusal cannot be a matter of permissions.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The path holds a blank, so it also has to come through as one argument.
    args.replaceInStrings(QStringLiteral("FIFO"), fifo);
    // Anchored at both ends so that only an argument that is exactly "P" becomes the project
    // folder. A bare "P" would also be replaced inside other arguments, the path just put in among
    // them.
    args.replaceInStrings(QRegularExpression(QStringLiteral("^P$")), p.state.ProjectDir);
    // A wait on the pipe would end the run after 30 s.
    const Result r = runCli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(QStringLiteral("not a regular file")), qPrintable(r.err));
    // The message must name the file as the user gave it, so that it is clear which argument was
    // refused.
    QVERIFY2(r.err.contains(fifo), qPrintable(r.err));
}

// Makes no QCoreApplication, unlike the two other command-line tests here. A test added to this
// class that needs an event loop would need QTEST_GUILESS_MAIN instead.
QTEST_APPLESS_MAIN(TestCliImage)
#include "tst_cli_image.moc"
