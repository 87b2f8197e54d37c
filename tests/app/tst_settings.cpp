/*
 * Pins how settings::read turns an XML file into Values and how settings::write turns them back.
 * Reading is driven by a table of file bytes and expected values: a document that can't be
 * accepted as a whole gives the defaults throughout, while a single unusable value falls back on
 * its own. The writing tests check exact bytes, a round trip, and that a failed write throws
 * platform::FileError. The last argument of write is the folder that the file, once links are
 * followed, must not leave.
 */
#include "app/Settings.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

using settings::Values;

// Test columns and QFETCH carry their values by meta-type, so Values must be declared here, at
// global scope, before the first column uses it.
Q_DECLARE_METATYPE(settings::Values)

namespace {

// Marks the row for which no file is made. An empty QByteArray can't do this, since it stands for
// a file of zero bytes.
const QString Absent = QStringLiteral("<absent>");

// The file written for the values: the one layout the writer produces.
QByteArray fileOf(const QString &project, const QString &ip, const QString &language, const char *flags)
{
    // The three texts go in with one arg call, so a "%2" inside the project name isn't taken for a
    // marker; each later arg fills the lowest marker left, %4 to %7. The texts are inserted raw,
    // so a row that needs an ampersand passes it already escaped. flags must hold at least four
    // characters.
    return QStringLiteral("<Conf_Settings><lastproj><projectname>%1</projectname></lastproj>"
                          "<lastipadd><ipaddress>%2</ipaddress></lastipadd>"
                          "<lastlang><language>%3</language></lastlang>"
                          "<lastinternet><enable_internet>%4</enable_internet><enable_update>%5</enable_update>"
                          "<enable_jump_field_tables>%6</enable_jump_field_tables>"
                          "<Double_Click_Auto_Size>%7</Double_Click_Auto_Size></lastinternet></Conf_Settings>")
        .arg(project, ip, language)
        .arg(QChar(flags[0]))
        .arg(QChar(flags[1]))
        .arg(QChar(flags[2]))
        .arg(QChar(flags[3]))
        .toUtf8();
}

// Builds the expected side of a row, with the flags in the same order as in fileOf. Here only '1'
// gives true, so a file with "t111" is paired with "0111".
Values values(const QString &project, const QString &ip, const QString &language, const char *flags)
{
    return Values {project, ip, language, flags[0] == '1', flags[1] == '1', flags[2] == '1', flags[3] == '1'};
}

QByteArray utf16le(const QString &text)
{
    // The bytes FF FE are the little-endian byte order mark. Each code unit then follows low byte
    // first, so U+0141 becomes 41 01.
    QByteArray out("\xFF\xFE");
    for (QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void unreadableFileGivesDefaults();
    void writesTheWholeTreeInOrderWithoutIndentation();
    void writingDropsWhatTheFileHeldBeyondTheTree();
    void valuesSurviveAWriteAndARead();
    void failedWriteThrowsAndKeepsThePreviousFile();
};

void TestSettings::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Values>("expected");

    const Values defaults;
    const QString ip = QStringLiteral("10.1.2.3");
    QTest::newRow("no file") << Absent.toUtf8() << defaults;
    QTest::newRow("every value") << fileOf("Plant", ip, "Italiano", "1111") << values("Plant", ip, "Italiano", "1111");
    QTest::newRow("flags independent") << fileOf("P", ip, "English", "1010") << values("P", ip, "English", "1010");
    // A flag is on only when its text is exactly "1"; "t", "2" and " 1" all read as off, without
    // disturbing the flags beside them.
    QTest::newRow("flag true is off") << fileOf("P", ip, "English", "t111") << values("P", ip, "English", "0111");
    QTest::newRow("flag 2 is off") << fileOf("P", ip, "English", "2000") << values("P", ip, "English", "0000");
    // Written out by hand because fileOf has room for just one character per flag.
    QTest::newRow("flag blank-1 is off") << QByteArray(
        "<Conf_Settings><lastinternet><enable_internet> 1</enable_internet>"
        "<enable_update>1</enable_update></lastinternet></Conf_Settings>")
                                         << values("", "192.168.2.205", "English", "0100");
    QTest::newRow("no lastinternet") << QByteArray("<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
                                                   "<lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd>"
                                                   "<lastlang><language>Deutsch</language></lastlang></Conf_Settings>")
                                     << values("P", ip, "Deutsch", "0000");
    QTest::newRow("empty elements give empty values, not defaults")
        << fileOf("", "", "", "1000") << values("", "", "", "1000");
    QTest::newRow("self-closing empty element")
        << QByteArray("<Conf_Settings><lastipadd><ipaddress/></lastipadd></Conf_Settings>")
        << values("", "", "English", "0000");
    QTest::newRow("texts kept untrimmed") << fileOf("  My plant ", " 10.1.2.3 ", "English", "0000")
                                          << values("  My plant ", " 10.1.2.3 ", "English", "0000");
    QTest::newRow("escaped characters") << fileOf("a &amp; &lt;b&gt;", ip, "English", "0000")
                                        << values("a & <b>", ip, "English", "0000");
    QTest::newRow("value with child element takes its default alone")
        << QByteArray("<Conf_Settings><lastipadd><ipaddress><b>1</b></ipaddress></lastipadd>"
                      "<lastlang><language>Deutsch</language></lastlang></Conf_Settings>")
        << values("", "192.168.2.205", "Deutsch", "0000");
    // The comment splits the text into "Deu" and "tsch". Neither a half nor the joined word is
    // accepted, and the language falls back to English.
    QTest::newRow("value with comment inside takes its default")
        << QByteArray("<Conf_Settings><lastlang><language>Deu<!--x-->tsch</language></lastlang></Conf_Settings>")
        << defaults;
    // A value is looked up inside its own group, so an ipaddress under lastproj is never found.
    QTest::newRow("value misplaced under another group")
        << QByteArray("<Conf_Settings><lastproj><ipaddress>10.1.2.3</ipaddress></lastproj></Conf_Settings>")
        << defaults;
    QTest::newRow("names are case-sensitive")
        << QByteArray("<Conf_Settings><LastLang><language>Deutsch</language></LastLang>"
                      "<lastinternet><Enable_Internet>1</Enable_Internet></lastinternet></Conf_Settings>")
        << defaults;
    // With two lastlang groups the result is Deutsch, from the first; the second does not override
    // it.
    QTest::newRow("first group of a name wins")
        << QByteArray("<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
                      "<lastlang><language>Italiano</language></lastlang></Conf_Settings>")
        << values("", "192.168.2.205", "Deutsch", "0000");
    QTest::newRow("extra elements ignored") << QByteArray(
        "<Conf_Settings><extra>x</extra><lastproj><projectname>P</projectname><more/></lastproj>"
        "</Conf_Settings>") << values("P", "192.168.2.205", "English", "0000");
    // Reading accepts any root name, though writing always uses Conf_Settings. The replace changes
    // both the opening and the closing tag, which keeps the document well-formed.
    QTest::newRow("root of another name")
        << fileOf("P", ip, "English", "0000").replace("Conf_Settings", "Other") << values("P", ip, "English", "0000");
    // The line breaks and blanks between elements are text in XML too, and must not get in the way
    // of finding the groups.
    QTest::newRow("indented file") << QByteArray("<Conf_Settings>\n  <lastproj>\n    <projectname>P</projectname>\n"
                                                 "  </lastproj>\n</Conf_Settings>\n")
                                   << values("P", "192.168.2.205", "English", "0000");
    // Only a comment in front has this effect: the XML declarations in later rows also stand ahead
    // of the root, and those files are read.
    QTest::newRow("comment ahead of the root hides it") << "<!--c-->" + fileOf("P", ip, "Deutsch", "1111") << defaults;
    // Cutting three bytes leaves the last closing tag unfinished. The values before it are
    // complete, yet none is kept: there are no partial results from a broken file.
    QTest::newRow("not well-formed") << fileOf("P", ip, "Deutsch", "1111").chopped(3) << defaults;
    QTest::newRow("empty file") << QByteArray() << defaults;
    // The document is well-formed and the entity is never used, but the mere presence of a
    // document type is enough to lose every value.
    QTest::newRow("document type refused")
        << "<!DOCTYPE Conf_Settings [<!ENTITY e \"x\">]>" + fileOf("P", ip, "Deutsch", "1111") << defaults;
    // fileOf produces UTF-8, so the single bytes E9 and E7 are put in afterwards in place of @1
    // and @2. The literal for the language is split because a hex escape takes in every hex digit
    // that follows, and the 'a' of "ais" would become part of it.
    QTest::newRow("declared ISO-8859-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
            + fileOf("@1", ip, "@2", "0000")
                  .replace("@1", "Caf\xE9")
                  .replace("@2",
                      "Fran\xE7"
                      "ais") << values(u"Caf\u00E9"_qs, ip, u"Fran\u00E7ais"_qs, "0000");
    // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so this row
    // fails if the two are treated alike.
    QTest::newRow("declared windows-1252") << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
            + fileOf("@1", ip, "English", "0000").replace("@1", "\x80uro")
                                           << values(u"\u20ACuro"_qs, ip, "English", "0000");
    // The UTF-8 bytes are decoded to text first, so that utf16le writes one pair of bytes per code
    // unit.
    QTest::newRow("declared UTF-16") << utf16le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_qs
        + QString::fromUtf8(fileOf(u"\u0141\u00F3d\u017A"_qs, ip, "Polski", "0000")))
                                     << values(u"\u0141\u00F3d\u017A"_qs, ip, "Polski", "0000");
    // With neither a declaration nor a byte order mark, XML means UTF-8.
    QTest::newRow("undeclared UTF-8") << fileOf(u"M\u00FCnchen \u20AC"_qs, ip, "Deutsch", "0000")
                                      << values(u"M\u00FCnchen \u20AC"_qs, ip, "Deutsch", "0000");
    // The bytes are plain ASCII and would read well under many encodings, but an unknown name is
    // not guessed around.
    QTest::newRow("unknown encoding") << "<?xml version=\"1.0\" encoding=\"no-such\"?>" + fileOf("P", ip, "D", "1111")
                                      << defaults;
}

void TestSettings::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(Values, expected);
    testsupport::TempExeDir dir;
    const QString path = dir.filePath(QStringLiteral("Veltrano.xml"));
    // The "no file" row skips this and reads a path where nothing exists; the "empty file" row
    // does write its zero bytes.
    if (file != Absent.toUtf8())
        dir.write(QStringLiteral("Veltrano.xml"), file);
    const Values got = settings::read(path);
    // Compared field by field, so that a failing row reports which value went wrong.
    QCOMPARE(got.ProjectName, expected.ProjectName);
    QCOMPARE(got.LastIpAddress, expected.LastIpAddress);
    QCOMPARE(got.LanguageName, expected.LanguageName);
    QCOMPARE(got.EnableInternet, expected.EnableInternet);
    QCOMPARE(got.EnableUpdateCheck, expected.EnableUpdateCheck);
    QCOMPARE(got.EnterJumpsToNextField, expected.EnterJumpsToNextField);
    QCOMPARE(got.DoubleClickAutoSize, expected.DoubleClickAutoSize);
}

void TestSettings::unreadableFileGivesDefaults()
{
    testsupport::TempExeDir dir;
    // A folder in the file's place cannot be read as a file, even by root.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Veltrano.xml")));
    QVERIFY(settings::read(dir.filePath(QStringLiteral("Veltrano.xml"))) == Values {});
}

void TestSettings::writesTheWholeTreeInOrderWithoutIndentation()
{
    testsupport::TempExeDir dir;
    const QString path = dir.filePath(QStringLiteral("Veltrano.xml"));
    settings::write(path, values("Plant", "192.168.2.205", "English", "1001"), dir.path());
    // The bytes are compared exactly: no XML declaration in front, no blanks between elements, and
    // one line break at the end.
    QCOMPARE(testsupport::readFile(path),
        QByteArray("<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj>"
                   "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                   "<lastlang><language>English</language></lastlang>"
                   "<lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update>"
                   "<enable_jump_field_tables>0</enable_jump_field_tables>"
                   "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>\n"));
}

void TestSettings::writingDropsWhatTheFileHeldBeyondTheTree()
{
    testsupport::TempExeDir dir;
    // The old file has another root name, an unknown element and a comment after the root. That
    // trailing comment doesn't hide the root, so the project name P can still be read.
    const QString path = dir.write(QStringLiteral("Veltrano.xml"),
        "<Mine><extra>x</extra><lastproj><projectname>P</projectname></lastproj></Mine>"
        "<!--note-->");
    // The argument is evaluated before write is entered, so the old contents are read before they
    // are replaced.
    settings::write(path, settings::read(path), dir.path());
    const QByteArray written = testsupport::readFile(path);
    QVERIFY(written.startsWith("<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"));
    QVERIFY(!written.contains("extra"));
    QVERIFY(!written.contains("note"));
}

void TestSettings::valuesSurviveAWriteAndARead()
{
    testsupport::TempExeDir dir;
    const QString path = dir.filePath(QStringLiteral("Veltrano.xml"));
    // Chosen to break a careless writer: blanks at both ends, characters that XML must escape,
    // text beyond Latin, and an empty address that must come back empty and not as the default.
    const Values awkward = values(u" Caf\u00E9 & <Bar> \u00B6 "_qs, "", u"\u65E5\u672C\u8A9E"_qs, "0110");
    settings::write(path, awkward, dir.path());
    QVERIFY(settings::read(path) == awkward);
    // The second write goes over an existing file and must leave nothing of the first behind.
    settings::write(path, Values {}, dir.path());
    QVERIFY(settings::read(path) == Values {});
}

void TestSettings::failedWriteThrowsAndKeepsThePreviousFile()
{
    testsupport::TempExeDir dir;
    // The parent folder doesn't exist, and write must throw and not create it.
    const QString path = dir.filePath(QStringLiteral("PROJECTS/missing/Veltrano.xml"));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, settings::write(path, Values {}, dir.path()));

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Veltrano.xml")));
    const QString folderInTheWay = dir.filePath(QStringLiteral("Veltrano.xml"));
    QVERIFY_THROWS_EXCEPTION(platform::FileError, settings::write(folderInTheWay, Values {}, dir.path()));
    // The folder in the way must survive: a writer that removed the target before replacing it
    // would lose it here.
    QVERIFY(QFileInfo(folderInTheWay).isDir());

    // A settings file that links out of the executable's folder is refused, the file outside kept.
    testsupport::TempExeDir elsewhere;
    const QString outside = elsewhere.write(QStringLiteral("victim.xml"), "keep");
    const QString linked = dir.filePath(QStringLiteral("PROJECTS/Veltrano.xml"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("PROJECTS"))));
    QVERIFY(QFile::link(outside, linked));
    // By its name the path lies inside the folder passed last; only following the link shows that
    // the target lies outside.
    QVERIFY_THROWS_EXCEPTION(platform::FileError, settings::write(linked, Values {}, dir.path()));
    QCOMPARE(testsupport::readFile(outside), QByteArray("keep"));
}

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
