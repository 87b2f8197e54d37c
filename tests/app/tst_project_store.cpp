/*
 * Checks the functions in projects that create, list, search and name project folders, mostly
 * against real folders on disk. createProject answers std::nullopt on success or a number on
 * refusal, and a refusal has to leave both the disk and the caller's path untouched. Tests that
 * need the disk build their own PROJECTS tree in a fresh TempExeDir, so none depends on another or
 * on the order they run in. The search and naming tests work on plain strings alone.
 */
#include "app/ProjectStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

using testsupport::TempExeDir;

class TestProjectStore : public QObject
{
    Q_OBJECT
private slots:
    void createRefusals_data();
    void createRefusals();
    void createMakesFolderWithEmptyBin();
    void listHoldsFoldersOnlySortedIgnoringCase();
    void listSortsAsQtComparesIgnoringCase();
    void listTakesALinkForWhatItNames();
    void searchPrefersExactThenIgnoresCase();
    void projectNameOfFolder();
};

void TestProjectStore::createRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("refusal");

    QTest::newRow("empty") << "" << 107;
    QTest::newRow("exists") << "Demo" << 106;
    QTest::newRow("exists in other case") << "DEMO" << 106;
    // The name spells the umlaut as a letter plus a combining mark, six code units against the
    // five of the folder on disk. A plain comparison would see two different names, so 106 needs
    // both brought to one normal form.
    QTest::newRow("exists in another normal form") << "Bu\u0308hne" << 106;
    QTest::newRow("exists in another form and case") << "BU\u0308HNE" << 106;
    // The folder exists, yet the answer is 105 and not 106: the rule against a leading dot
    // outranks the check for an existing folder.
    QTest::newRow("hidden folder exists") << ".cache" << 105;
    QTest::newRow("leading dot") << ".x" << 105;
    QTest::newRow("three dots") << "..." << 105;
    // Half a surrogate pair has no valid UTF-8 encoding, so no folder name could hold it
    // faithfully.
    QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << 105;
    QTest::newRow("parent path") << "../x" << 105;
    QTest::newRow("absolute path") << "/tmp/x" << 105;
    QTest::newRow("backslash") << "a\\b" << 105;
    QTest::newRow("dot") << "." << 105;
    QTest::newRow("dot dot") << ".." << 105;
    QTest::newRow("tab") << "a\tb" << 105;
    QTest::newRow("line break") << "a\nb" << 105;
    // This takes 300 bytes in UTF-8, while common Linux file systems stop at 255 bytes for one
    // name.
    QTest::newRow("too long for a folder name") << QString(300, u'n') << 105;
    // Only a folder counts as an existing project, so a plain file in the way gives 105.
    QTest::newRow("a file of that name") << "notes.txt" << 105;
}

void TestProjectStore::createRefusals()
{
    QFETCH(QString, name);
    QFETCH(int, refusal);

    TempExeDir exe;
    const QString projectsDir = exe.filePath(QStringLiteral("PROJECTS"));
    QDir().mkpath(projectsDir + QStringLiteral("/Demo"));
    QDir().mkpath(projectsDir + QStringLiteral("/B\u00FChne"));
    QDir().mkpath(projectsDir + QStringLiteral("/.cache"));
    exe.write(QStringLiteral("PROJECTS/notes.txt"), "not a project");
    // Taken before the call, so that a name such as "../x" that got through would show up as a new
    // entry beside PROJECTS.
    const QStringList before = QDir(exe.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // A marker no real path would equal: it shows that a refusal doesn't even clear the output.
    QString path = QStringLiteral("untouched");
    QCOMPARE(projects::createProject(projectsDir, name, &path), std::optional<int>(refusal));
    QCOMPARE(path, QStringLiteral("untouched"));
    // Nothing appears beside PROJECTS, nor inside it.
    QCOMPARE(QDir(exe.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // Without QDir::Hidden a folder wrongly made for ".x" would go unnoticed.
    QCOMPARE(QDir(projectsDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({QStringLiteral(".cache"), QStringLiteral("B\u00FChne"), QStringLiteral("Demo"),
            QStringLiteral("notes.txt")}));
}

void TestProjectStore::createMakesFolderWithEmptyBin()
{
    TempExeDir exe;
    const QString projectsDir = exe.filePath(QStringLiteral("PROJECTS"));
    QDir().mkpath(projectsDir);
    QString path;
    // The leading blank must survive into the folder name: names are taken as given, not trimmed.
    QCOMPARE(projects::createProject(projectsDir, QStringLiteral(" Hall B \u00E9"), &path), std::nullopt);
    QCOMPARE(path, projectsDir + QStringLiteral("/ Hall B \u00E9"));
    QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList {"bin"});
    QVERIFY(QDir(path + QStringLiteral("/bin")).isEmpty());
}

void TestProjectStore::listHoldsFoldersOnlySortedIgnoringCase()
{
    TempExeDir exe;
    // Beta and beta side by side need a file system that tells case apart.
    for (const char *d : {"PROJECTS/gamma", "PROJECTS/Alpha", "PROJECTS/beta", "PROJECTS/.hidden", "PROJECTS/Beta"})
        QDir().mkpath(exe.filePath(QString::fromLatin1(d)));
    exe.write(QStringLiteral("PROJECTS/readme.txt"), "x");
    // Beta and beta tie when case is ignored, so the code units decide: 'B' (0x42) comes before
    // 'b' (0x62).
    QCOMPARE(projects::listProjects(exe.filePath(QStringLiteral("PROJECTS"))),
        QStringList({"Alpha", "Beta", "beta", "gamma"}));
    // A missing folder is no error; it lists as empty.
    QCOMPARE(projects::listProjects(exe.filePath(QStringLiteral("missing"))), QStringList());
}

void TestProjectStore::listSortsAsQtComparesIgnoringCase()
{
    // Letters whose folded forms are longer or shorter in UTF-8, title case, final sigma,
    // dotted I, letters outside the first plane, ties in case, and names that agree beyond
    // their first 16 bytes.
    const QStringList names {"Zeta", "alpha", "Alpha", "ALPHA", "_under", "[bracket", "~tilde", "a10", "a9",
        u"\u00E9clair"_qs, "Eclair", u"\u00C9cran"_qs, u"stra\u00DFe"_qs, "STRASSE", "Strasse",
        u"\u03C3\u03AF\u03B3\u03BC\u03B1"_qs, u"\u03A3\u038A\u0393\u039C\u0391"_qs, u"\u03C2"_qs, u"\u0130stanbul"_qs,
        "istanbul", u"\u01C4z"_qs, u"\u01C5a"_qs, u"\u01C6b"_qs, u"\u03A9"_qs, u"\u03C9"_qs, u"\U00010400b"_qs,
        u"\U00010428a"_qs, u"\U00010400"_qs, u"\uFB01n"_qs, "Hall of the long name A", "hall of the long name b",
        "HALL OF THE LONG NAME a", "Hall of the long name"};
    TempExeDir exe;
    const QString projectsDir = exe.filePath(QStringLiteral("PROJECTS"));
    for (const QString &name : names)
        QVERIFY2(QDir().mkpath(projectsDir + u'/' + name), qPrintable(name));

    // The reference is the comparison itself, applied pair by pair.
    QStringList expected = names;
    // Names equal but for case need a second key, or std::sort could leave them in any order. For
    // alpha, Alpha and ALPHA the first comparison gives 0, then a < b yields ALPHA, Alpha, alpha.
    // Digits compare as characters, so a10 precedes a9.
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QCOMPARE(projects::listProjects(projectsDir), expected);
}

void TestProjectStore::listTakesALinkForWhatItNames()
{
    TempExeDir exe;
    const QString projectsDir = exe.filePath(QStringLiteral("PROJECTS"));
    QDir().mkpath(projectsDir + QStringLiteral("/Real"));
    QDir().mkpath(exe.filePath(QStringLiteral("elsewhere")));
    exe.write(QStringLiteral("notes.txt"), "x");
    // The first argument is the target, the second the link. A link to a folder outside PROJECTS
    // lists under the link's own name, while links to a file or to nothing are left out.
    QVERIFY(QFile::link(exe.filePath(QStringLiteral("elsewhere")), projectsDir + QStringLiteral("/Linked")));
    QVERIFY(QFile::link(exe.filePath(QStringLiteral("notes.txt")), projectsDir + QStringLiteral("/FileLink")));
    QVERIFY(QFile::link(exe.filePath(QStringLiteral("gone")), projectsDir + QStringLiteral("/Broken")));
    QCOMPARE(projects::listProjects(projectsDir), QStringList({"Linked", "Real"}));
}

void TestProjectStore::searchPrefersExactThenIgnoresCase()
{
    const QStringList list {"Alpha", "Demo", "demo"};
    // Demo at index 1 also matches when case is ignored, so answering 2 proves that the whole list
    // is tried for an exact match before case is dropped.
    QCOMPARE(projects::Search_Open_Conf(list, QStringLiteral("demo")), 2);
    QCOMPARE(projects::Search_Open_Conf(list, QStringLiteral("Demo")), 1);
    QCOMPARE(projects::Search_Open_Conf(list, QStringLiteral("ALPHA")), 0);
    QCOMPARE(projects::Search_Open_Conf(list, QStringLiteral("Beta")), -1);
    QCOMPARE(projects::Search_Open_Conf(list, QString()), -1);
}

void TestProjectStore::projectNameOfFolder()
{
    QCOMPARE(projects::projectNameOf(QStringLiteral("/x/PROJECTS"), QStringLiteral("/x/PROJECTS/Demo")),
        QStringLiteral("Demo"));
    // With no folder given there is no name either, and the result is a null or empty string.
    QCOMPARE(projects::projectNameOf(QStringLiteral("/x/PROJECTS"), QString()), QString());
}

QTEST_APPLESS_MAIN(TestProjectStore)
#include "tst_project_store.moc"
