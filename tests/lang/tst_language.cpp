#include "lang/ULanguage.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {

const QString Pilcrow = QString(QChar(0x00B6));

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
};

void TestLanguage::defaults()
{
    const TextTable table;
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
    QCOMPARE(table.text(9), QStringLiteral("None Configuration Opened "));
    QCOMPARE(table.text(404), QStringLiteral(" EtherNet/IP "));
    QCOMPARE(table.text(536), QStringLiteral("Error DMX!! Channel Start plus Channel Number must be less or equal of 512"));
    QCOMPARE(table.text(1408), QStringLiteral("!! Default Value must be between 0 and 255"));
    QCOMPARE(table.text(1715), QStringLiteral("Device not found in network"));
    int blanks = 0;
    for (int i = 0; i < TextTable::TextCount; ++i)
        blanks += table.text(i) == QStringLiteral(" ");
    QCOMPARE(blanks, TextTable::TextCount - 167);
    QCOMPARE(table.text(TextTable::TextCount - 1), QStringLiteral(" "));
}

void TestLanguage::lineRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected"); // "<default>" when the entry must keep its default

    const QString keep = QStringLiteral("<default>");
    QTest::newRow("plain") << "STR15 = Nuova" << 15 << "Nuova";
    QTest::newRow("trimmed line and text") << "\t  STR15 =   Nuova  \t" << 15 << "Nuova";
    QTest::newRow("leading zeros") << "STR0015 =Nuova" << 15 << "Nuova";
    QTest::newRow("blanks in index field") << "STR 15  =Nuova" << 15 << "Nuova";
    QTest::newRow("further = belong to the text") << "STR15 =a=b" << 15 << "a=b";
    QTest::newRow("no blank loses last digit") << "STR150=Nuova" << 15 << "Nuova";
    QTest::newRow("no blank, nothing wrongly set") << "STR150=Nuova" << 150 << keep;
    QTest::newRow("no blank, one digit") << "STR5=Nuova" << 5 << keep;
    QTest::newRow("index 2299") << "STR2299 =Last" << 2299 << "Last";
    QTest::newRow("index 2300 ignored") << "STR2300 =x" << 230 << keep;
    QTest::newRow("negative ignored") << "STR-1 =x" << 1 << keep;
    QTest::newRow("index not a number") << "STR1a =x" << 1 << keep;
    QTest::newRow("hex index not read") << "STR$F =x" << 15 << keep;
    QTest::newRow("no equals sign") << "STR15 Nuova" << 15 << keep;
    QTest::newRow("lower case str") << "str15 =Nuova" << 15 << keep;
    QTest::newRow("comment line") << "# STR15 =Nuova" << 15 << keep;
    QTest::newRow("empty text") << "STR15 =   " << 15 << keep;
    QTest::newRow("text with remark") << "STR15 =Nuova /#/ remark" << 15 << "Nuova";
    QTest::newRow("only a remark") << "STR15 = /#/ remark" << 15 << keep;
    QTest::newRow("pilcrows keep blanks") << "STR9 =" + Pilcrow + " Nessuna " + Pilcrow << 9 << " Nessuna ";
    QTest::newRow("text cut at second pilcrow") << "STR9 =" + Pilcrow + "ab" + Pilcrow + "cd" << 9 << "ab";
    QTest::newRow("pilcrow inside only") << "STR9 =ab" + Pilcrow + "cd" << 9 << "ab";
    QTest::newRow("single pilcrow empties") << "STR9 =" + Pilcrow << 9 << "";
    QTest::newRow("remark then pilcrows") << "STR9 =" + Pilcrow + " a /#/ b" + Pilcrow << 9 << " a";
}

void TestLanguage::lineRules()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QFETCH(QString, expected);

    TextTable table;
    table.applyLanguageText(line);
    if (expected == QStringLiteral("<default>"))
        expected = TextTable::defaultText(index);
    QCOMPARE(table.text(index), expected);
}

void TestLanguage::laterLineWinsAndLineEnds()
{
    TextTable table;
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

    const QString text = QStringLiteral("STR0 =Caf\u00E9 \u20AC");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("utf-8 without mark") << text.toUtf8();
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("utf-16le") << le;
    QTest::newRow("utf-16be") << be;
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
    table.setText(2, QStringLiteral("stale"));
    name = QStringLiteral("Italiano");
    Load_Language(table, dir.path(), name);
    QCOMPARE(name, QStringLiteral("Italiano"));
    QCOMPARE(table.text(0), QStringLiteral("Inizio"));
    QCOMPARE(table.text(1), QStringLiteral("Step 1"));
    QCOMPARE(table.text(2), QStringLiteral("Step 2"));

    // A vanished language falls back to English.lng.
    name = QStringLiteral("Deutsch");
    Load_Language(table, dir.path(), name);
    QCOMPARE(name, QStringLiteral("English"));
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
    QCOMPARE(table.text(1), QStringLiteral("First step"));
}

void TestLanguage::unreadableFileKeepsDefaults()
{
    testsupport::TempExeDir dir;
    TextTable table;
    QVERIFY(!table.Load_Language_File(dir.filePath(QStringLiteral("nothing.lng"))));
    QVERIFY(!table.Load_Language_File(dir.path())); // a folder cannot be read as a file
    QCOMPARE(table.text(0), QStringLiteral("Begin"));
}

void TestLanguage::templateLinesLoadBack()
{
    const QString texts[] = {QStringLiteral(" padded "), QString(), QStringLiteral("a = b")};
    for (const QString &t : texts) {
        TextTable table;
        table.applyLanguageText(languageFileLine(11, t));
        QCOMPARE(table.text(11), t);
    }
}

QTEST_APPLESS_MAIN(TestLanguage)
#include "tst_language.moc"
