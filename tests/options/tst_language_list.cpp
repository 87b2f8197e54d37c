// Which files of LANGUAGE the options offer, and in which order.
#include "options/LanguageList.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

class TestLanguageList : public QObject
{
    Q_OBJECT
private slots:
    void listing_data();
    void listing();
    void missingFolderGivesAnEmptyList();
};

void TestLanguageList::listing_data()
{
    // Each entry is "kind:name": file, readonly (no write bit at all), groupwrite (only the
    // group may write), dir, fifo, link (to Deutsch.lng) or dangling (a link to nothing). With
    // "maker:" in front it is in the maker's folder of an installed copy instead of the user's.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("sorted ignoring case") << QStringList {"file:english.lng", "file:Deutsch.lng", "file:Italiano.lng"}
                                          << QStringList {"Deutsch.lng", "english.lng", "Italiano.lng"};
    // Run as root too: root may write anything, yet the list is the same.
    QTest::newRow("read-only file left out")
        << QStringList {"readonly:Francais.lng", "file:Deutsch.lng"} << QStringList {"Deutsch.lng"};
    QTest::newRow("any write bit counts") << QStringList {"groupwrite:Francais.lng"} << QStringList {"Francais.lng"};
    QTest::newRow("folders, pipes and dangling links left out")
        << QStringList {"dir:Folder.lng", "fifo:Pipe.lng", "dangling:Gone.lng"} << QStringList {};
    QTest::newRow("link to a file kept") << QStringList {"file:Deutsch.lng", "link:Tedesco.lng"}
                                         << QStringList {"Deutsch.lng", "Tedesco.lng"};
    // The loader refuses a language name with a leading dot: such a file could never load.
    QTest::newRow("hidden file left out") << QStringList {"file:.Hidden.lng", "file:.lng"} << QStringList {};
    QTest::newRow("only the .lng extension") << QStringList {"file:Notes.txt", "file:Upper.LNG", "file:Old.lng.bak",
        "file:lng", "file:Deutsch.lng"} << QStringList {"Deutsch.lng"};
    QTest::newRow("the maker's beside the user's") << QStringList {"file:Deutsch.lng", "maker:file:Italiano.lng",
        "maker:readonly:Francais.lng"} << QStringList {"Deutsch.lng", "Italiano.lng"};
    QTest::newRow("the user's file overrides the maker's, listed or not") << QStringList {"readonly:Italiano.lng",
        "file:Deutsch.lng", "maker:file:Italiano.lng", "maker:file:Deutsch.lng"}
                                                                          << QStringList {"Deutsch.lng"};
}

void TestLanguageList::listing()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, listed);
    testsupport::TempExeDir dir;
    const QString userFolder = dir.filePath(QStringLiteral("LANGUAGE"));
    const QString makerFolder = dir.filePath(QStringLiteral("maker/LANGUAGE"));
    QVERIFY(QDir().mkpath(userFolder) && QDir().mkpath(makerFolder));
    for (QString entry : entries) {
        const bool makers = entry.startsWith(QStringLiteral("maker:"));
        if (makers)
            entry.remove(0, 6);
        const QString languageDir = makers ? makerFolder : userFolder;
        const QString kind = entry.section(u':', 0, 0);
        const QString path = languageDir + u'/' + entry.section(u':', 1);
        if (kind == QStringLiteral("dir")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (kind == QStringLiteral("link") || kind == QStringLiteral("dangling")) {
            QVERIFY(QFile::link(
                kind == QStringLiteral("link") ? QStringLiteral("Deutsch.lng") : QStringLiteral("none"), path));
        } else {
            dir.write(QDir(dir.path()).relativeFilePath(path), "STR0 =x\n");
            if (kind == QStringLiteral("readonly"))
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            else if (kind == QStringLiteral("groupwrite"))
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::WriteGroup));
        }
    }
    QCOMPARE(options::listLanguageFiles({userFolder, makerFolder}), listed);
    if (!entries.join(u' ').contains(QStringLiteral("maker:")))
        QCOMPARE(options::listLanguageFiles(userFolder), listed);
}

void TestLanguageList::missingFolderGivesAnEmptyList()
{
    testsupport::TempExeDir dir;
    QCOMPARE(options::listLanguageFiles(dir.filePath(QStringLiteral("LANGUAGE"))), QStringList());
}

QTEST_GUILESS_MAIN(TestLanguageList)
#include "tst_language_list.moc"
