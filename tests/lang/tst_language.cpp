/*
 * Checks how language files change the table of texts the program shows. A table starts with its
 * built-in texts, and a test feeds it a line, a decoded byte array or a file in a temporary
 * folder, then compares entries by index. Lines go straight to applyLanguageText, bytes pass
 * through decodeLanguageFile first, and files go through Load_Language_File or, by language name,
 * through Load_Language, which may change the name it is given. Slots ending in _data supply the
 * rows for the slot of the same name without that ending.
 */
#include "lang/ULanguage.h"
#include "support/TestSupport.h"

#include <QTest>

#include <sys/stat.h>

namespace {

// A pair of these marks encloses a text whose outer blanks must survive the trimming of the line.
const QString Pilcrow = QString(QChar(0x00B6));

// Writes the units one by one, because a text converter could replace the unpaired surrogates that
// some tests need to put in a file.
QByteArray utf16(QStringView text, bool littleEndian)
{
    // The byte order mark comes first. Neither mark holds a zero byte, so building the array from
    // a plain literal does not cut it short.
    QByteArray out(littleEndian ? "\xFF\xFE" : "\xFE\xFF");
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        // U+00E9 becomes E9 00 in little endian and 00 E9 in big endian.
        out.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return out;
}

// A text of single UTF-16 units, lone surrogates included.
QString units(std::initializer_list<char16_t> list)
{
    // The length is passed because the list has no terminating zero to stop at.
    return QString::fromUtf16(list.begin(), qsizetype(list.size()));
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void lineRules_data();
    void lineRules();
    void laterLineWinsAndLineEnds();
    void encodings_data();
    void encodings();
    void loadLanguageFallsBackToEnglish();
    void unreadableFileKeepsDefaults();
    void templateLinesLoadBack();
    void builtEnglishFileIsTheBuiltInTexts();
    void loneSurrogatesBecomeReplacementCharacters_data();
    void loneSurrogatesBecomeReplacementCharacters();
    void fileReadInPiecesAsWhenDecodedWhole_data();
    void fileReadInPiecesAsWhenDecodedWhole();
    void languageNameStaysInLanguageFolder_data();
    void languageNameStaysInLanguageFolder();
};

void TestLanguage::defaults()
{
    const TextTable table;
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
    // The blank at the end belongs to the text.
    QCOMPARE(table.text(9), QStringLiteral("None Configuration Opened "));
    QCOMPARE(table.text(404), QStringLiteral(" EtherNet/IP "));
    QCOMPARE(
        table.text(536), QStringLiteral("Error DMX!! Channel Start plus Channel Number must be less or equal of 512"));
    QCOMPARE(table.text(1408), QStringLiteral("!! Default Value must be between 0 and 255"));
    QCOMPARE(table.text(1715), QStringLiteral("Device not found in network"));
    QCOMPARE(table.text(50), QStringLiteral("Confirm"));
    QCOMPARE(table.text(51), QStringLiteral("Error"));
    int blanks = 0;
    // Counts the entries that hold exactly one blank, which is the built-in value of an index
    // without a text. Adding a built-in text therefore means raising one of the numbers subtracted
    // below, now 206 together.
    for (int i = 0; i < TextTable::TextCount; ++i)
        blanks += table.text(i) == QStringLiteral(" ");
    // The 174 texts the configurator started with, the two box titles, and the 30 of the
    // commissioning sheet.
    QCOMPARE(blanks, TextTable::TextCount - 174 - 2 - 30);
    QCOMPARE(table.text(TextTable::TextCount - 1), QStringLiteral(" "));
}

void TestLanguage::lineRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected"); // "<default>" when the entry must keep its default

    // A marker is needed because an empty string is a real result: the row with a single pilcrow
    // expects one.
    const QString keep = QStringLiteral("<default>");
    QTest::newRow("plain") << "STR15 = Nuova" << 15 << "Nuova";
    QTest::newRow("trimmed line and text") << "\t  STR15 =   Nuova  \t" << 15 << "Nuova";
    QTest::newRow("leading zeros") << "STR0015 =Nuova" << 15 << "Nuova";
    QTest::newRow("blanks in index field") << "STR 15  =Nuova" << 15 << "Nuova";
    QTest::newRow("further = belong to the text") << "STR15 =a=b" << 15 << "a=b";
    // The character just before the equals sign is not read as part of the index. STR150= thus
    // sets entry 15, the next row checks that 150 stays untouched, and STR5= is left with no digit
    // at all.
    QTest::newRow("no blank loses last digit") << "STR150=Nuova" << 15 << "Nuova";
    QTest::newRow("no blank, nothing wrongly set") << "STR150=Nuova" << 150 << keep;
    QTest::newRow("no blank, one digit") << "STR5=Nuova" << 5 << keep;
    QTest::newRow("index 2299") << "STR2299 =Last" << 2299 << "Last";
    // 2300 is one past the last index accepted above. Entry 230 is looked at to show that the
    // number is not shortened to one that fits.
    QTest::newRow("index 2300 ignored") << "STR2300 =x" << 230 << keep;
    QTest::newRow("negative ignored") << "STR-1 =x" << 1 << keep;
    QTest::newRow("index not a number") << "STR1a =x" << 1 << keep;
    // $F would be 15 if it were read as hexadecimal, so entry 15 is the one to watch.
    QTest::newRow("hex index not read") << "STR$F =x" << 15 << keep;
    QTest::newRow("no equals sign") << "STR15 Nuova" << 15 << keep;
    QTest::newRow("lower case str") << "str15 =Nuova" << 15 << keep;
    QTest::newRow("comment line") << "# STR15 =Nuova" << 15 << keep;
    // A text that is blank after trimming leaves the entry alone, whereas a single pilcrow,
    // further down, empties it.
    QTest::newRow("empty text") << "STR15 =   " << 15 << keep;
    QTest::newRow("text with remark") << "STR15 =Nuova /#/ remark" << 15 << "Nuova";
    QTest::newRow("only a remark") << "STR15 = /#/ remark" << 15 << keep;
    QTest::newRow("pilcrows keep blanks") << "STR9 =" + Pilcrow + " Nessuna " + Pilcrow << 9 << " Nessuna ";
    QTest::newRow("text cut at second pilcrow") << "STR9 =" + Pilcrow + "ab" + Pilcrow + "cd" << 9 << "ab";
    // Without an opening pilcrow the text still ends at the first one found.
    QTest::newRow("pilcrow inside only") << "STR9 =ab" + Pilcrow + "cd" << 9 << "ab";
    QTest::newRow("single pilcrow empties") << "STR9 =" + Pilcrow << 9 << "";
    // The remark is cut first and takes the closing pilcrow with it. What is left is trimmed at
    // its end, and then the opening pilcrow goes, which keeps the blank behind it.
    QTest::newRow("remark then pilcrows") << "STR9 =" + Pilcrow + " a /#/ b" + Pilcrow << 9 << " a";
}

void TestLanguage::lineRules()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QFETCH(QString, expected);

    TextTable table;
    table.applyLanguageText(line);
    // The table was new before the line was applied, so matching the built-in text means the line
    // changed nothing here.
    if (expected == QStringLiteral("<default>"))
        expected = TextTable::defaultText(index);
    QCOMPARE(table.text(index), expected);
}

void TestLanguage::laterLineWinsAndLineEnds()
{
    TextTable table;
    // One text mixes all three line ends. The empty line and the header are passed over, and the
    // last line counts although nothing ends it.
    table.applyLanguageText(u"STR0 =A\r\nSTR1 =B\rSTR2 =C\nSTR0 =D\n\nheader\r\nSTR3 =E");
    QCOMPARE(table.text(0), QStringLiteral("D"));
    QCOMPARE(table.text(1), QStringLiteral("B"));
    QCOMPARE(table.text(2), QStringLiteral("C"));
    QCOMPARE(table.text(3), QStringLiteral("E"));
    QCOMPARE(table.text(4), QStringLiteral("Step 4"));
}

void TestLanguage::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The two characters tell the encodings apart: they take two and three bytes in UTF-8 but one
    // each in Windows-1252, where the euro sign is 80, a control character in Latin-1.
    const QString text = QStringLiteral("STR0 =Caf\u00E9 \u20AC");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("utf-8 without mark") << text.toUtf8();
    QTest::newRow("utf-16le") << utf16(text, true);
    QTest::newRow("utf-16be") << utf16(text, false);
    // There is no mark here, but E9 followed by a blank is not valid UTF-8, so the bytes can only
    // be read as single-byte text.
    QTest::newRow("windows-1252") << QByteArray("STR0 =Caf\xE9 \x80");
}

void TestLanguage::encodings()
{
    QFETCH(QByteArray, bytes);
    TextTable table;
    table.applyLanguageText(decodeLanguageFile(bytes));
    QCOMPARE(table.text(0), QStringLiteral("Caf\u00E9 \u20AC"));
}

void TestLanguage::loadLanguageFallsBackToEnglish()
{
    testsupport::TempExeDir dir;
    TextTable table;
    QString name = QStringLiteral("Italiano");

    // No files at all: the defaults, and the name becomes English.
    Load_Language(table, dir.path(), name);
    QCOMPARE(name, QStringLiteral("English"));
    QCOMPARE(table.text(0), QStringLiteral("Begin"));

    // The chosen file applies over fresh defaults.
    dir.write(QStringLiteral("Italiano.lng"), "STR0 =Inizio\n");
    dir.write(QStringLiteral("English.lng"), "STR1 =First step\n");
    // Neither file names entry 2, so this value can only go away if the table is reset before the
    // file is applied.
    table.setText(2, QStringLiteral("stale"));
    name = QStringLiteral("Italiano");
    Load_Language(table, dir.path(), name);
    QCOMPARE(name, QStringLiteral("Italiano"));
    QCOMPARE(table.text(0), QStringLiteral("Inizio"));
    // English.lng exists and sets entry 1, yet the built-in text shows: the English file is not
    // laid under the chosen one.
    QCOMPARE(table.text(1), QStringLiteral("Step 1"));
    QCOMPARE(table.text(2), QStringLiteral("Step 2"));

    // A vanished language falls back to English.lng.
    name = QStringLiteral("Deutsch");
    Load_Language(table, dir.path(), name);
    QCOMPARE(name, QStringLiteral("English"));
    // Entry 0 held the Italian text until this call, so the fallback starts from the built-in
    // texts too.
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
    QCOMPARE(table.text(1), QStringLiteral("First step"));
}

void TestLanguage::unreadableFileKeepsDefaults()
{
    testsupport::TempExeDir dir;
    TextTable table;
    QVERIFY(!table.Load_Language_File(dir.filePath(QStringLiteral("nothing.lng"))));
    QVERIFY(!table.Load_Language_File(dir.path())); // a folder cannot be read as a file

    // A FIFO would wait for a writer; it is refused at once.
    const QString fifo = dir.filePath(QStringLiteral("Fifo.lng"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString failure;
    QVERIFY(!table.Load_Language_File(fifo, &failure));
    QVERIFY2(failure.contains(QStringLiteral("not a regular file")), qPrintable(failure));
    // By name, the refused file counts like a missing language. The folder has no English.lng
    // either, and the name still becomes English.
    QString name = QStringLiteral("Fifo");
    Load_Language(table, dir.path(), name);
    QCOMPARE(name, QStringLiteral("English"));

    // A file over the limit is refused before it is read.
    QByteArray large = "STR0 =Grande\n";
    // One byte over the limit, filled up with blanks. The first line is valid, so if the file were
    // applied, entry 0 would read Grande in the check below.
    large.resize(TextTable::FileSizeLimit + 1, ' ');
    QVERIFY(!table.Load_Language_File(dir.write(QStringLiteral("Large.lng"), large), &failure));
    QVERIFY2(failure.contains(QStringLiteral("larger than the limit of 16 MiB")), qPrintable(failure));
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
}

void TestLanguage::templateLinesLoadBack()
{
    // Written plainly, the first text would lose its outer blanks and the second would leave the
    // entry at its built-in value, so languageFileLine has to protect both. The third shows that
    // an equals sign in the text does no harm.
    const QString texts[] = {QStringLiteral(" padded "), QString(), QStringLiteral("a = b")};
    for (const QString &t : texts) {
        TextTable table;
        table.applyLanguageText(languageFileLine(11, t));
        QCOMPARE(table.text(11), t);
    }
}

void TestLanguage::loneSurrogatesBecomeReplacementCharacters_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");

    // The first values of the two surrogate ranges. In this order they form one character,
    // U+10000.
    const char16_t high = 0xD800;
    const char16_t low = 0xDC00;
    const char16_t replacement = 0xFFFD;
    QTest::newRow("pair kept") << units({u'a', high, low}) << units({u'a', high, low});
    QTest::newRow("high alone") << units({u'a', high, u'b'}) << units({u'a', replacement, u'b'});
    QTest::newRow("low alone") << units({u'a', low}) << units({u'a', replacement});
    QTest::newRow("high at the end") << units({u'a', high}) << units({u'a', replacement});
    // Each half counts on its own in this order, so two replacement characters come out, not one.
    QTest::newRow("reversed pair") << units({low, high}) << units({replacement, replacement});
}

void TestLanguage::loneSurrogatesBecomeReplacementCharacters()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    // The halves of a pair are recognised only after the bytes are put together, so both byte
    // orders are tried.
    for (const bool littleEndian : {true, false}) {
        TextTable table;
        table.applyLanguageText(decodeLanguageFile(utf16(QStringLiteral("STR7 =") + written, littleEndian)));
        QCOMPARE(table.text(7), read);
    }
}

void TestLanguage::fileReadInPiecesAsWhenDecodedWhole_data()
{
    // Files of some 200 KiB, so that lines and characters of every length in UTF-8 fall across
    // the pieces a file is read in.
    QTest::addColumn<QByteArray>("bytes");
    QString text;
    // The run of x grows from 0 to 96 and starts again, which keeps shifting where the longer
    // characters fall. The other parts come and go with the remainders of 3, 5 and 7. Each arg
    // fills the lowest marker left, so the repeated characters, given last, land at %5 in the
    // middle.
    for (int i = 0; i < TextTable::TextCount; ++i) {
        text += QStringLiteral("STR%1 =%2 \u00E9\u20AC\U0001F600%5 %3 %4")
                    .arg(i)
                    .arg(QString(i % 97, u'x'))
                    .arg(i % 3 ? QString() : QStringLiteral("\uFEFF"))
                    .arg(i % 7 ? QString() : QStringLiteral("/#/ remark"))
                    .arg(QStringLiteral("\u20AC\U0001F600").repeated(i % 5));
        // The line ends take turns as well, so a CR LF pair may also be split between two pieces.
        text += i % 3 == 0 ? QStringLiteral("\r\n") : i % 3 == 1 ? QStringLiteral("\n") : QStringLiteral("\r");
    }
    QTest::newRow("utf-8") << text.toUtf8();
    QTest::newRow("utf-8 with mark") << "\xEF\xBB\xBF" + text.toUtf8();
    // All the bytes before the last line are valid UTF-8, yet one bad byte at the end decides the
    // encoding of the whole file, including the pieces read long before it.
    QTest::newRow("windows-1252, one bad byte near the end") << text.toUtf8() + "STR5 =\xE9";
    // E2 82 are the first two of the three bytes of the euro sign, and the file ends before the
    // third.
    QTest::newRow("windows-1252, a sequence cut at the end") << text.toUtf8() + "STR5 =\xE2\x82";
}

void TestLanguage::fileReadInPiecesAsWhenDecodedWhole()
{
    QFETCH(QByteArray, bytes);
    testsupport::TempExeDir dir;
    TextTable loaded;
    QVERIFY(loaded.Load_Language_File(dir.write(QStringLiteral("Big.lng"), bytes)));
    TextTable whole;
    // Decoding all the bytes at once gives the reference that loading the file has to match entry
    // by entry.
    whole.applyLanguageText(decodeLanguageFile(bytes));
    for (int i = 0; i < TextTable::TextCount; ++i)
        QCOMPARE(loaded.text(i), whole.text(i));
    // Two tables that had both kept their built-in texts would also be equal, so one entry is
    // checked for its content. For 95 the remainders add no mark, remark or repeated characters,
    // which leaves 95 times x, a blank and the accented letter. Its UTF-8 bytes C3 A9 start with
    // U+00C3 when read as Windows-1252.
    QVERIFY(loaded.text(95).startsWith(QString(95, u'x') + QStringLiteral(" \u00E9"))
        || loaded.text(95).startsWith(QString(95, u'x') + QStringLiteral(" \u00C3"))); // UTF-8 read as 1252
}

void TestLanguage::languageNameStaysInLanguageFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folders") << "../../x";
    QTest::newRow("path separator") << "sub/x";
    QTest::newRow("backslash") << "sub\\x";
    QTest::newRow("hidden file") << ".hidden";
    QTest::newRow("dot-dot") << "..";
    QTest::newRow("control character") << "x\u0001";
    QTest::newRow("unpaired surrogate") << units({u'x', 0xD800});
    QTest::newRow("empty") << "";
}

void TestLanguage::languageNameStaysInLanguageFolder()
{
    QFETCH(QString, name);
    testsupport::TempExeDir exe;
    const QString languageDir = exe.filePath(QStringLiteral("LANGUAGE"));
    exe.write(QStringLiteral("LANGUAGE/English.lng"), "STR1 =First step\n");
    // Files are planted where such names would lead if simply joined to the folder: ../../x to
    // x.lng two levels up, two dots to ...lng, and the empty name to .lng. Loading one of them
    // would show as planted in entry 0.
    for (const char *planted : {"x.lng", "../x.lng", "LANGUAGE/.hidden.lng", "LANGUAGE/sub/x.lng", "LANGUAGE/..lng",
             "LANGUAGE/...lng", "LANGUAGE/.lng"})
        exe.write(QString::fromLatin1(planted), "STR0 =planted\n");

    TextTable table;
    QString chosen = name;
    Load_Language(table, languageDir, chosen);
    QCOMPARE(chosen, QStringLiteral("English"));
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
    // This text comes from English.lng, so the name was refused and the fallback file loaded, not
    // merely the built-in texts kept.
    QCOMPARE(table.text(1), QStringLiteral("First step"));
}

void TestLanguage::builtEnglishFileIsTheBuiltInTexts()
{
    // The English.lng the build writes, loaded over a table of blanks, gives every built-in
    // text back: nothing missing, nothing changed.
    TextTable table;
    // With the built-in texts still in place, a line absent from the file would go unnoticed.
    // Blanked, its entry differs from the built-in text, unless that is a single blank itself.
    for (int i = 0; i < TextTable::TextCount; ++i)
        table.setText(i, QStringLiteral(" "));
    QString failure;
    QVERIFY2(table.Load_Language_File(QStringLiteral(VELTRANO_ENGLISH_LNG), &failure), qPrintable(failure));
    for (int i = 0; i < TextTable::TextCount; ++i)
        QCOMPARE(table.text(i), TextTable::defaultText(i));
    // Texts with blanks at their ends came through.
    QVERIFY(TextTable::defaultText(316).endsWith(u' '));
}

// No application object is created, so what these tests call has to work without one.
QTEST_APPLESS_MAIN(TestLanguage)
#include "tst_language.moc"
