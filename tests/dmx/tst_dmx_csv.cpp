// The CSV form of the DMX default values: what the reader accepts, what it refuses and with
// which message, and that the writer's file reads back to the same channels.
#include "dmx/DmxCsv.h"
#include "dmx/DmxValidation.h"
#include "lang/ULanguage.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>

using dmxcsv::Failure;

namespace {

// "channel|level|mnemonic" for each row read, so a table row states the result in one line.
QStringList described(const QList<dmxcsv::Row> &rows)
{
    QStringList out;
    // Level and mnemonic are filled in by one call, so a percent sign with a digit in the level is
    // not taken as the place of the mnemonic.
    for (const dmxcsv::Row &r : rows)
        out << QStringLiteral("%1|%2|%3").arg(r.channel).arg(r.level, r.mnemonic);
    return out;
}

} // namespace

// parse returns either the rows or a Failure, and the cases pick the alternative they expect. A
// Failure holds a message number, a line and the values for the text, which message puts together;
// apply copies rows into the channels.
class TestDmxCsv : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void messagesNameLineChannelAndValue();
    void hugeFileRefusedBeforeReading();
    void writerQuotesAndReadsBack();
    void applyKeepsChannelsNotInTheFile();
};

void TestDmxCsv::accepted_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("rows");

    // The header line gives no row. The level stays the text "$FF", and an empty mnemonic is
    // allowed.
    QTest::newRow("comma, header, CR LF")
        << QByteArray("channel,level,mnemonic\r\n1,10,Dimmer\r\n2,$FF,\r\n") << QStringList {"1|10|Dimmer", "2|$FF|"};
    // A first line that already holds data is kept as a row, so a header is optional.
    QTest::newRow("semicolon, no header, LF")
        << QByteArray("3;255;Front\n4;0;Back\n") << QStringList {"3|255|Front", "4|0|Back"};
    QTest::newRow("tab, the dialog's headers")
        << QByteArray("Channel\tDefault Value\tMnemonic\n5\t7\tWash") << QStringList {"5|7|Wash"};
    QTest::newRow("semicolon file keeps commas in a mnemonic")
        << QByteArray("7;1;left, front\n") << QStringList {"7|1|left, front"};
    // Quotes around a field are removed and a doubled quote inside becomes one. The comma within
    // the quotes does not separate.
    QTest::newRow("quoted fields, doubled quotes")
        << QByteArray("channel,level,mnemonic\n6,\"12\",\"Front, left \"\"key\"\"\"\n\"8\",0,\"\"\n")
        << QStringList {"6|12|Front, left \"key\"", "8|0|"};
    // The literal is split after the mark because the "c" of "channel" is a hexadecimal digit and
    // would be read as part of the escape.
    QTest::newRow("UTF-8 byte-order mark accepted") << QByteArray("\xEF\xBB\xBF"
                                                                  "channel,level,mnemonic\n9,1,B\xC3\xBChne\n")
                                                    << QStringList {"9|1|Bühne"};
    QTest::newRow("levels kept as written")
        << QByteArray("1, 7,x\n2,007,y\n3,0x10,z\n") << QStringList {"1| 7|x", "2|007|y", "3|0x10|z"};
    // Empty columns at the end of a row are dropped, and lines without content are skipped,
    // including one of separators or blanks alone.
    QTest::newRow("blank lines, empty rows and empty extra columns ignored")
        << QByteArray("\n1,2,x,,\n\n,,\n  \n512,3,y\n") << QStringList {"1|2|x", "512|3|y"};
    // Rows stay in file order, not sorted by channel. A tab is allowed in a mnemonic here, since
    // the comma is the separator.
    QTest::newRow("rows in any order, a tab inside a mnemonic")
        << QByteArray("512,1,a\tb\n1,2,c\n") << QStringList {"512|1|a\tb", "1|2|c"};
}

void TestDmxCsv::accepted()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, rows);
    const dmxcsv::Result result = dmxcsv::parse(csv);
    // Reports the reader's own message and leaves the test, so the std::get below is reached with
    // rows alone.
    if (const auto *failure = std::get_if<Failure>(&result))
        QFAIL(qPrintable(dmxcsv::message(TextTable(), *failure)));
    QCOMPARE(described(std::get<QList<dmxcsv::Row>>(result)), rows);
}

void TestDmxCsv::refused_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("duplicate channel") << QByteArray("channel,level,mnemonic\n1,0,a\n2,0,b\n1,5,c\n")
                                       << int(dmxdoc::TxtCsvDuplicateChannel) << 4 << QStringList {"1", "2"};
    QTest::newRow("channel 0") << QByteArray("0,0,a\n") << int(dmxdoc::TxtCsvBadChannel) << 1 << QStringList {"0"};
    QTest::newRow("channel 513") << QByteArray("1,0,a\n513,0,b\n") << int(dmxdoc::TxtCsvBadChannel) << 2
                                 << QStringList {"513"};
    QTest::newRow("channel not a number")
        << QByteArray("1,0,a\nch 2,0,b\n") << int(dmxdoc::TxtCsvBadChannel) << 2 << QStringList {"ch 2"};
    QTest::newRow("missing column") << QByteArray("1,0,a\n2,0\n") << int(dmxdoc::TxtCsvMissingColumn) << 2
                                    << QStringList {};
    QTest::newRow("one column only") << QByteArray("12\n") << int(dmxdoc::TxtCsvMissingColumn) << 1 << QStringList {};
    QTest::newRow("the separator comes from the first line")
        << QByteArray("channel;level;mnemonic\n1,0,a\n") << int(dmxdoc::TxtCsvMissingColumn) << 2 << QStringList {};
    // A fourth column is refused once it holds text; empty ones are ignored, as the accepted rows
    // show.
    QTest::newRow("a fourth column") << QByteArray("1,0,a,b\n") << int(dmxdoc::TxtCsvExtraColumn) << 1
                                     << QStringList {"1"};
    QTest::newRow("level 256") << QByteArray("1,0,a\n2,256,b\n") << int(dmxdoc::TxtCsvBadLevel) << 2
                               << QStringList {"2", "256"};
    QTest::newRow("level not a number") << QByteArray("7,abc,a\n") << int(dmxdoc::TxtCsvBadLevel) << 1
                                        << QStringList {"7", "abc"};
    QTest::newRow("level empty") << QByteArray("7,,a\n") << int(dmxdoc::TxtCsvBadLevel) << 1 << QStringList {"7", ""};
    QTest::newRow("mnemonic with a line break, named by the line its row starts on")
        << QByteArray("1,0,a\n2,0,\"two\r\nlines\"\n3,0,c\n") << int(dmxdoc::TxtCsvLineBreak) << 2 << QStringList {"2"};
    // The literal is split because "b" would otherwise be read as a further digit of the escape.
    QTest::newRow("mnemonic with a control character") << QByteArray("1,0,a\x01"
                                                                     "b\n")
                                                       << int(dmxdoc::TxtCsvControlCharacter) << 1 << QStringList {"1"};
    // The length is given because the data holds zero bytes, at which a plain literal would end: 6
    // bytes for the first line and 10 after it make 16.
    QTest::newRow("binary file") << QByteArray("1,0,a\n\x7F"
                                               "ELF\x02\x01\x01\0\0\0",
        16) << int(dmxdoc::TxtCsvBinary)
                                 << 2 << QStringList {};
    QTest::newRow("not UTF-8") << QByteArray("1,0,a\n2,0,\xE9t\xE9\n") << int(dmxdoc::TxtCsvNotUtf8) << 2
                               << QStringList {};
    // Each of CR LF, LF and CR ends a line, for the line named as for the rows.
    QTest::newRow("not UTF-8 after CR line ends")
        << QByteArray("1,0,a\r2,0,b\r3,0,\xE9t\xE9\r") << int(dmxdoc::TxtCsvNotUtf8) << 3 << QStringList {};
    QTest::newRow("not UTF-8 after mixed line ends")
        << QByteArray("1,0,a\r\n2,0,b\r\r4,0,\xE9\n") << int(dmxdoc::TxtCsvNotUtf8) << 4 << QStringList {};
    QTest::newRow("binary after CR line ends")
        << QByteArray("1,0,a\r2,0,b\r\0", 13) << int(dmxdoc::TxtCsvBinary) << 3 << QStringList {};
    // The open quote takes in the rest of the file, so the line where it was opened is named.
    // Pasted clipboard text is more lenient and keeps such a quote as a character.
    QTest::newRow("quote never closed") << QByteArray("1,0,a\n2,0,\"b\n3,0,c\n") << int(dmxdoc::TxtCsvOpenQuote) << 2
                                        << QStringList {};
    QTest::newRow("text after a closing quote")
        << QByteArray("1,0,\"a\"b\n") << int(dmxdoc::TxtCsvTextAfterQuote) << 1 << QStringList {};
    QTest::newRow("header only") << QByteArray("channel,level,mnemonic\r\n") << int(dmxdoc::TxtCsvNoRows) << 0
                                 << QStringList {};
    QTest::newRow("empty file") << QByteArray() << int(dmxdoc::TxtCsvNoRows) << 0 << QStringList {};
    // The limit is 1024 * 1024 = 1048576 bytes. The content would also fail for its missing
    // columns, so this shows that the size is judged first.
    QTest::newRow("one byte too many") << QByteArray(dmxcsv::MaxFileSize + 1, 'a') << int(dmxdoc::TxtCsvTooLarge) << 0
                                       << QStringList {"1048577", "1048576"};
}

void TestDmxCsv::refused()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, message);
    QFETCH(int, line);
    QFETCH(QStringList, values);
    const dmxcsv::Result result = dmxcsv::parse(csv);
    // Leaves the test when rows came back, as the std::get below would throw on them.
    QVERIFY2(std::holds_alternative<Failure>(result), "the file is refused");
    // Compares number, line and values together, so the right message on the wrong line fails as
    // well.
    QCOMPARE(std::get<Failure>(result), (Failure {message, line, values}));
}

void TestDmxCsv::messagesNameLineChannelAndValue()
{
    const TextTable english;
    auto messageOf
        = [&](const QByteArray &csv) { return dmxcsv::message(english, std::get<Failure>(dmxcsv::parse(csv))); };
    QCOMPARE(messageOf("1,0,a\n2,0,b\n1,5,c\n"), QStringLiteral("Line 3: channel 1 is given twice (first on line 1)."));
    // The level looks like a placeholder of the message text. It must appear as written and not be
    // replaced by another value.
    QCOMPARE(messageOf("1,0,a\n2,%2,b\n"),
        QStringLiteral("Line 2, channel 2: the level \"%2\" is not a whole number from 0 to 255."));
    QCOMPARE(messageOf("0,1,a\n"), QStringLiteral("Line 1: \"0\" is not a channel from 1 to 512."));
    // The text ends without a line end, and the row is still complete once its quote is closed.
    QCOMPARE(messageOf("1,0,\"a\nb\""), QStringLiteral("Line 1, channel 1: the mnemonic holds a line break."));
    QCOMPARE(messageOf(""), QStringLiteral("The file holds no channel rows."));
}

void TestDmxCsv::hugeFileRefusedBeforeReading()
{
    testsupport::TempExeDir dir;
    const QString path = dir.write(QStringLiteral("huge.csv"), "1,0,a\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The start of the file is still a valid row, so the refusal can come only from the size or
    // from what the resize added.
    QVERIFY(file.resize(100 * 1000 * 1000)); // sparse: no disk is used
    file.close();
    // The message checked below names the full 100000000 bytes, so the size decides and not the
    // content.
    const dmxcsv::Result result = dmxcsv::readFile(path);
    QVERIFY(std::holds_alternative<Failure>(result));
    QCOMPARE(dmxcsv::message(TextTable(), std::get<Failure>(result)),
        QStringLiteral("The file is 100000000 bytes long; a CSV file of DMX default values may be at most "
                       "1048576 bytes long."));
}

void TestDmxCsv::writerQuotesAndReadsBack()
{
    // The channels not set here keep their initial values, which the writer puts out as level 0
    // with an empty mnemonic, as in the row of channel 4.
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    channels[0] = {QStringLiteral("10"), QStringLiteral("Front, left")};
    channels[1] = {QStringLiteral(" 7"), QStringLiteral("say \"hi\"")};
    channels[2] = {QStringLiteral("$FF"), QStringLiteral("Bühne;\tTab")};
    channels[511] = {QStringLiteral("255"), QStringLiteral("last")};

    const QByteArray csv = dmxcsv::toCsv(channels);
    // Quotes are added for a comma or a quote in the text, not for a semicolon, a tab or a leading
    // blank.
    QVERIFY(csv.startsWith("channel,level,mnemonic\r\n"
                           "1,10,\"Front, left\"\r\n"
                           "2, 7,\"say \"\"hi\"\"\"\r\n"
                           "3,$FF,B\xC3\xBChne;\tTab\r\n"
                           "4,0,\r\n"));
    QVERIFY(csv.endsWith("\r\n512,255,last\r\n"));
    // One header and 512 channel rows, each with its line end; no mnemonic here holds a line break
    // that would add to the count.
    QCOMPARE(csv.count("\r\n"), 513);

    const auto rows = std::get<QList<dmxcsv::Row>>(dmxcsv::parse(csv));
    QCOMPARE(rows.size(), 512);
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> readBack;
    // Filled with values found nowhere in the source, so a channel that apply skipped would show
    // up in the comparison.
    for (auto &c : readBack)
        c = {QStringLiteral("9"), QStringLiteral("stale")};
    dmxcsv::apply(rows, readBack);
    for (int k = 0; k < dmxdoc::ChannelCount; ++k) {
        QCOMPARE(readBack[std::size_t(k)].level, channels[std::size_t(k)].level);
        QCOMPARE(readBack[std::size_t(k)].mnemonic, channels[std::size_t(k)].mnemonic);
    }
}

void TestDmxCsv::applyKeepsChannelsNotInTheFile()
{
    std::array<dmxdoc::Channel, dmxdoc::ChannelCount> channels;
    // Index 4 is channel 5, which the file below does not mention; index 9 is channel 10, which it
    // gives with the same values.
    channels[4] = {QStringLiteral("5"), QStringLiteral("kept")};
    channels[9] = {QStringLiteral("1"), QStringLiteral("same")};
    const auto rows = std::get<QList<dmxcsv::Row>>(dmxcsv::parse("10;1;same\n11;200;new\n"));
    // The result counts channels that changed, not rows: channel 10 is already equal, so channel
    // 11 alone counts.
    QCOMPARE(dmxcsv::apply(rows, channels), 1);
    QCOMPARE(channels[4].mnemonic, QStringLiteral("kept"));
    QCOMPARE(channels[10].level, QStringLiteral("200"));
    QCOMPARE(channels[10].mnemonic, QStringLiteral("new"));
}

// Needs no GUI: the cases work on byte arrays and temporary files.
QTEST_GUILESS_MAIN(TestDmxCsv)
#include "tst_dmx_csv.moc"
