// veltrano-cli dmx export/import and diff, run as a technician or a script runs them: the
// built executable in its own process, judged by its exit status, its output and the files.
#include "comm/ParGenDocument.h"
#include "dmx/DmxDefaultsDocument.h"
#include "image/USaveBincc.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <cerrno>

namespace {

using Result = testsupport::ProgramResult;

// Gives back exit status, standard output and standard error separately; the tests check that
// results and errors never share a stream.
Result runCli(const QStringList &args)
{
    return testsupport::runProgram(QStringLiteral(VELTRANO_CLI), args);
}

using Channels = std::array<dmxdoc::Channel, dmxdoc::ChannelCount>;

// A project folder under a temporary folder, with its two documents as the dialogs write them.
struct Project
{
    // Makes the folder with its bin but writes neither document. Tests that need one write it
    // themselves; without it the program works from the defaults.
    Project(const testsupport::TempExeDir &root, const QString &name)
        : dir(root.filePath(name))
        , dmxFile(dir + QStringLiteral("/DMX_Default_Values.xml"))
        , parGenFile(dir + QStringLiteral("/ParGen.xml"))
    {
        QDir().mkpath(dir + QStringLiteral("/bin"));
    }
    // Takes channel numbers counted from 1, which must lie within 1 to ChannelCount because they
    // index the array directly: channel 5 goes to element 4. Channels not listed keep what a new
    // Channel holds, and the whole document is written anew on each call.
    void writeLevels(const QList<QPair<int, QString>> &levels) const
    {
        Channels channels;
        for (const auto &[channel, level] : levels)
            channels[std::size_t(channel - 1)].level = level;
        dmxdoc::write(dmxFile, channels, dir);
    }
    QByteArray dmxDocument() const { return testsupport::readFile(dmxFile); }

    // The order matters: members are initialised as declared here, and both file paths are built
    // from dir.
    QString dir, dmxFile, parGenFile;
};

// Levels, mnemonics and quoting a spreadsheet must carry through unchanged.
Channels patch()
{
    Channels channels;
    // 37 is odd, so its multiples pass through all 256 levels before repeating: k = 7 gives 259 %
    // 256 = 3 for channel 8. The first four channels are then overwritten by the special cases
    // below.
    for (int k = 0; k < dmxdoc::ChannelCount; ++k)
        channels[std::size_t(k)] = {QString::number((k * 37) % 256), QStringLiteral("Fixture %1").arg(k + 1)};
    // Leading zeros must survive, so a level has to travel as text and not as a number; the
    // mnemonic holds both the separator and the quote character.
    channels[0] = {QStringLiteral("007"), QStringLiteral("Front, \"key\"")};
    // A leading blank in the level, and a mnemonic with a letter outside ASCII and the semicolon
    // that other spreadsheets use as separator.
    channels[1] = {QStringLiteral(" 7"), QStringLiteral("Bühne; Zug")};
    // A level in hexadecimal notation, beside a mnemonic that is empty.
    channels[2] = {QStringLiteral("$FF"), QString()};
    // Blanks at both ends of a mnemonic, which a reader that trims its fields would lose.
    channels[3] = {QStringLiteral("0x10"), QStringLiteral("  blanks  ")};
    return channels;
}

} // namespace

class TestCliDmx : public QObject
{
    Q_OBJECT
private slots:
    void exportImportRoundTripIsByteEqual();
    void importKeepsMissingChannelsAndDryRunWritesNothing();
    void refusedImportWritesNothing_data();
    void refusedImportWritesNothing();
    void importOnAFullDiskReportsNoChange();
    void wrongUse_data();
    void wrongUse();
    void diffEqualImages();
    void diffChangedAddress();
    void diffChangedLevelRange();
    void diffErrors();
    void helpDescribesBothCommands();
};

// Exports project A, imports the result into the still empty project B and compares the two
// documents byte for byte. The folders have different names, so nothing of the folder may end up
// in the document either.
void TestCliDmx::exportImportRoundTripIsByteEqual()
{
    testsupport::TempExeDir root;
    const Project a(root, QStringLiteral("Stage A"));
    const Project b(root, QStringLiteral("Stage B"));
    dmxdoc::write(a.dmxFile, patch(), a.dir);
    const QByteArray documentA = a.dmxDocument();
    const QString csv = root.filePath(QStringLiteral("patch.csv"));

    const Result exported = runCli({"dmx", "export", a.dir, "--output", csv});
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.err, QString());
    const QByteArray csvBytes = testsupport::readFile(csv);
    // The field with a comma and quotes is enclosed and its quotes doubled; the semicolon needs no
    // quoting, as the separator is a comma. The two bytes C3 BC are the UTF-8 form of "ü".
    QVERIFY(
        csvBytes.startsWith("channel,level,mnemonic\r\n1,007,\"Front, \"\"key\"\"\"\r\n2, 7,B\xC3\xBChne; Zug\r\n"));
    // One header line and 512 channels, each ended by CR LF.
    QCOMPARE(csvBytes.count("\r\n"), 513);
    QCOMPARE(runCli({"dmx", "export", a.dir}).out.toUtf8(), csvBytes); // standard output: the same bytes

    const Result imported = runCli({"dmx", "import", b.dir, csv});
    QCOMPARE(imported.exitCode, 0);
    // B had no document, and each of the 512 rows counts as a change. Channel 257 gets level (256
    // * 37) % 256 = 0, so there it is the mnemonic that differs.
    QVERIFY2(imported.out.contains(QStringLiteral("512 rows, 512 channels changed; wrote")), qPrintable(imported.out));
    QCOMPARE(b.dmxDocument(), documentA);

    QCOMPARE(runCli({"dmx", "import", a.dir, csv}).exitCode, 0); // into itself: nothing moves
    QCOMPARE(a.dmxDocument(), documentA);
}

// A file naming only some channels changes those and leaves the rest. The same import is first
// tried with --dry-run, which must give the count without touching the document.
void TestCliDmx::importKeepsMissingChannelsAndDryRunWritesNothing()
{
    testsupport::TempExeDir root;
    const Project p(root, QStringLiteral("P"));
    p.writeLevels({{5, "50"}, {6, "60"}});
    const QByteArray before = p.dmxDocument();
    // Tabs as separator and no header line, unlike the form the export writes. Channel 5 is left
    // out on purpose.
    const QString csv = root.write(QStringLiteral("part.csv"), "6\t61\tSpot\n400\t255\tHaze\n");

    const Result dry = runCli({"dmx", "import", p.dir, csv, "--dry-run"});
    QCOMPARE(dry.exitCode, 0);
    QVERIFY2(dry.out.contains(QStringLiteral("2 rows, 2 channels would change; nothing written")), qPrintable(dry.out));
    // Compared as bytes, so even a rewrite with the same levels but another layout would show.
    QCOMPARE(p.dmxDocument(), before);

    QCOMPARE(runCli({"dmx", "import", p.dir, csv}).exitCode, 0);
    const auto after = dmxdoc::read(p.dmxFile);
    QVERIFY(after);
    // Channel 5 was not in the file and keeps its 50, while channel 6 went from 60 to 61.
    QCOMPARE(after->channels[4].level, QStringLiteral("50"));
    QCOMPARE(after->channels[5].level, QStringLiteral("61"));
    QCOMPARE(after->channels[5].mnemonic, QStringLiteral("Spot"));
    QCOMPARE(after->channels[399].mnemonic, QStringLiteral("Haze"));
    // The file gave two rows, yet the document still holds a row for each channel.
    QCOMPARE(after->rowsRead, 512);
}

void TestCliDmx::refusedImportWritesNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    QTest::newRow("level out of range") << QByteArray("channel,level,mnemonic\n1,0,a\n2,256,b\n")
                                        << "Line 3, channel 2: the level \"256\" is not a whole number from 0 to 255.";
    QTest::newRow("duplicate channel") << QByteArray("1;0;a\n1;3;b\n")
                                       << "Line 2: channel 1 is given twice (first on line 1).";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                            << "Line 3: the file is not text (it holds a zero byte).";
}

void TestCliDmx::refusedImportWritesNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    testsupport::TempExeDir root;
    const Project p(root, QStringLiteral("P"));
    // Channel 1 starts at 9, a value no row of the table gives it, so applying just the first good
    // row before the refusal would change the document.
    p.writeLevels({{1, "9"}});
    const QByteArray before = p.dmxDocument();
    const QString file = root.write(QStringLiteral("in.csv"), csv);

    const Result r = runCli({"dmx", "import", p.dir, file});
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.out, QString());
    // Both texts go into one arg call, which fills %1 and %2 together; a percent sign in the path
    // could otherwise be taken for a marker.
    QCOMPARE(r.err,
        QStringLiteral("veltrano-cli dmx import: \"%1\": %2 (nothing was written)\n")
            .arg(QDir::toNativeSeparators(file), message));
    QCOMPARE(p.dmxDocument(), before);
    QCOMPARE(QDir(p.dir).entryList(QDir::Files), QStringList {"DMX_Default_Values.xml"}); // no temporary left
}

void TestCliDmx::importOnAFullDiskReportsNoChange()
{
    // Mounting a file system may not be possible where the test runs; then it is skipped with the
    // reason.
    testsupport::SmallTmpfs disk(64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    // The file to import lies outside the small disk, so filling that disk cannot affect it.
    testsupport::TempExeDir elsewhere;
    const QString file = elsewhere.write(QStringLiteral("in.csv"), "1,200,a\n2,201,b\n");
    const QString dir = disk.path() + QStringLiteral("/P");
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/bin")));
    const QString dmxFile = dir + QStringLiteral("/DMX_Default_Values.xml");
    dmxdoc::write(dmxFile, Channels {}, dir);
    const QByteArray before = testsupport::readFile(dmxFile);
    // Done last, once the folder and the document are in place, so that the import's own writing
    // is what runs out of room.
    disk.fill();

    const Result r = runCli({"dmx", "import", dir, file});
    QCOMPARE(r.exitCode, 3);
    // The error only: no "2 channels changed" before it.
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(qt_error_string(ENOSPC)), qPrintable(r.err));
    QCOMPARE(testsupport::readFile(dmxFile), before);
}

// The first argument of each row is the command whose usage line wrongUse expects. The files named
// need not exist: status 2 instead of 3 shows that the arguments are judged before a file is read.
void TestCliDmx::wrongUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("dmx alone") << QStringList {"dmx"};
    QTest::newRow("dmx unknown sub-command") << QStringList {"dmx", "merge", "."};
    QTest::newRow("dmx export without folder") << QStringList {"dmx", "export"};
    QTest::newRow("dmx export --output without file") << QStringList {"dmx", "export", ".", "--output"};
    QTest::newRow("dmx import without file") << QStringList {"dmx", "import", "."};
    QTest::newRow("dmx import unknown option") << QStringList {"dmx", "import", ".", "a.csv", "--force"};
    QTest::newRow("diff one side") << QStringList {"diff", "a.bin"};
    QTest::newRow("diff unknown option") << QStringList {"diff", "a.bin", "b.bin", "--xml"};
}

void TestCliDmx::wrongUse()
{
    QFETCH(QStringList, args);
    const Result r = runCli(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("usage: veltrano-cli ") + args.first()), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

void TestCliDmx::diffEqualImages()
{
    testsupport::TempExeDir root;
    const Project p(root, QStringLiteral("P"));
    p.writeLevels({{3, "30"}});
    const QString bank = p.dir + QStringLiteral("/bin/bank.bin");
    // ParGen.xml was never written, so the image is built from the default parameters and the
    // levels above.
    image::buildAndSaveImage(p.parGenFile, p.dmxFile, bank, p.dir);

    const Result text = runCli({"diff", p.dir, bank}); // the project, built in memory, against its image
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out, QStringLiteral("the images are equal\n"));
    const Result json = runCli({"diff", bank, bank, "--json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // The fallback is the opposite of what is expected, so a missing key fails instead of passing.
    QCOMPARE(o.value("equal").toBool(false), true);
    QVERIFY(o.value("fields").toArray().isEmpty());
    // Comparing a project folder must not leave an image or a temporary file in its bin folder.
    QCOMPARE(QDir(p.dir + QStringLiteral("/bin")).entryList(QDir::Files), QStringList {"bank.bin"});
}

void TestCliDmx::diffChangedAddress()
{
    testsupport::TempExeDir root;
    const Project a(root, QStringLiteral("A"));
    const Project b(root, QStringLiteral("B"));
    pargen::Values values = pargen::Values::defaults();
    pargen::write(a.parGenFile, values, a.dir);
    // Only the last octet changes, from the default 5 to 7.
    values[pargen::IP4] = QStringLiteral("7");
    pargen::write(b.parGenFile, values, b.dir);

    const Result text = runCli({"diff", a.dir, b.dir});
    QCOMPARE(text.exitCode, 1);
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    // Two lines, not one: the address bytes are part of the checksum, so any change to their sum
    // changes the checksum too.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("address           192.168.0.5 → 192.168.0.7"));
    QVERIFY2(lines[1].startsWith(QStringLiteral("checksum          ")), qPrintable(lines[1]));

    const Result json = runCli({"diff", a.dir, b.dir, "--json"});
    QCOMPARE(json.exitCode, 1);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(o.value("equal").toBool(true), false);
    const QJsonObject address = o.value("fields").toArray().at(0).toObject();
    QCOMPARE(address.value("name").toString(), QStringLiteral("address"));
    QCOMPARE(address.value("a").toString(), QStringLiteral("192.168.0.5"));
    QCOMPARE(address.value("b").toString(), QStringLiteral("192.168.0.7"));
    // The text output calls this line "checksum", the JSON output "checksum_stored".
    QCOMPARE(o.value("fields").toArray().at(1).toObject().value("name").toString(), QStringLiteral("checksum_stored"));
}

void TestCliDmx::diffChangedLevelRange()
{
    testsupport::TempExeDir root;
    const Project a(root, QStringLiteral("A"));
    const Project b(root, QStringLiteral("B"));
    QList<QPair<int, QString>> full;
    // Ten neighbouring channels with the same change must be joined into one range, 10-19, in both
    // forms of output.
    for (int channel = 10; channel <= 19; ++channel)
        full.append({channel, QStringLiteral("255")});
    full.append({300, QStringLiteral("1")});
    a.writeLevels({{300, "2"}, {512, "9"}});
    b.writeLevels(full);
    const QString bankB = b.dir + QStringLiteral("/bin/bank.bin");
    image::buildAndSaveImage(b.parGenFile, b.dmxFile, bankB, b.dir);

    const Result text = runCli({"diff", a.dir, bankB});
    QCOMPARE(text.exitCode, 1);
    // A is on the left of each arrow, and channels appear in rising order. Level 512 is set only
    // in A, so it goes from 9 to 0; level 300 stands alone and is written in the singular.
    QCOMPARE(text.out, QStringLiteral("levels 10-19: 0 → 255\nlevel 300: 2 → 1\nlevel 512: 9 → 0\n"));

    // The option comes before the two sides here, and after them in the other tests.
    const Result json = runCli({"diff", "--json", a.dir, bankB});
    const QJsonArray levels = QJsonDocument::fromJson(json.out.toUtf8()).object().value("levels").toArray();
    QCOMPARE(levels.size(), 3);
    const QJsonObject first = levels.at(0).toObject();
    QCOMPARE(first.value("first").toInt(), 10);
    QCOMPARE(first.value("last").toInt(), 19);
    QCOMPARE(first.value("a").toInt(), 0);
    QCOMPARE(first.value("b").toInt(), 255);
}

// Three things that cannot be compared: a file of the wrong length, a missing file and a project
// with a broken document. Each ends with 3, because 1 already means that the images differ.
void TestCliDmx::diffErrors()
{
    testsupport::TempExeDir root;
    const Project p(root, QStringLiteral("P"));
    const QString shortFile = root.write(QStringLiteral("short.bin"), QByteArray(100, '\0'));
    Result r = runCli({"diff", p.dir, shortFile});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(QStringLiteral("is not a configuration image: it is 100 bytes long")), qPrintable(r.err));
    QCOMPARE(r.out, QString());

    r = runCli({"diff", p.dir, root.filePath(QStringLiteral("missing.bin"))});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.startsWith(QStringLiteral("veltrano-cli diff: cannot read \"")), qPrintable(r.err));

    testsupport::TempExeDir other;
    // Cut off inside a tag, so the XML reader fails; the folder is otherwise found and taken as a
    // project.
    const QString broken = other.write(QStringLiteral("Broken/DMX_Default_Values.xml"), "<DMX_Default_Values><Row");
    r = runCli({"diff", p.dir, QFileInfo(broken).path()});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(QStringLiteral("DMX_Default_Values.xml")), qPrintable(r.err));
}

void TestCliDmx::helpDescribesBothCommands()
{
    for (const auto &[command, mentions] : {std::pair {"dmx import", "--dry-run"}, std::pair {"dmx export", "--output"},
             std::pair {"diff", "other_bytes"}}) {
        // The command is split at the blank, so "dmx import" becomes two arguments followed by
        // --help.
        const Result r = runCli(QString::fromLatin1(command).split(u' ') + QStringList {QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("usage: veltrano-cli %1 ").arg(command)), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String(mentions)) && r.out.contains(QStringLiteral("\nexit status: 0 done")),
            qPrintable(r.out));
        // The tool's own help is searched for the first word only, so "dmx" stands for both of its
        // sub-commands.
        QVERIFY(runCli({QStringLiteral("--help")}).out.contains(QString::fromLatin1(command).section(u' ', 0, 0)));
    }
}

// Creates a QCoreApplication without a graphical interface, so the tests run where there is no
// display.
QTEST_GUILESS_MAIN(TestCliDmx)
#include "tst_cli_dmx.moc"
