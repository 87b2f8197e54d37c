#include "app/ProjectStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

using testsupport::TempExeDir;

class TestProjectStore : public QObject
{
    Q_OBJECT
private slots:
    void createRefusals_data();
    void createRefusals();
    void createMakesFolderWithEmptyBin();
    void listHoldsFoldersOnlySortedIgnoringCase();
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
    QTest::newRow("exists in another normal form") << "Bu\u0308hne" << 106;
    QTest::newRow("exists in another form and case") << "BU\u0308HNE" << 106;
    QTest::newRow("hidden folder exists") << ".cache" << 105;
    QTest::newRow("leading dot") << ".x" << 105;
    QTest::newRow("three dots") << "..." << 105;
    QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << 105;
    QTest::newRow("parent path") << "../x" << 105;
    QTest::newRow("absolute path") << "/tmp/x" << 105;
    QTest::newRow("backslash") << "a\\b" << 105;
    QTest::newRow("dot") << "." << 105;
    QTest::newRow("dot dot") << ".." << 105;
    QTest::newRow("tab") << "a\tb" << 105;
    QTest::newRow("line break") << "a\nb" << 105;
    QTest::newRow("too long for a folder name") << QString(300, u'n') << 105;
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
    const QStringList before = QDir(exe.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    QString path = QStringLiteral("untouched");
    QCOMPARE(projects::createProject(projectsDir, name, &path), std::optional<int>(refusal));
    QCOMPARE(path, QStringLiteral("untouched"));
    // Nothing appears beside PROJECTS, nor inside it.
    QCOMPARE(QDir(exe.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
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
    QCOMPARE(projects::createProject(projectsDir, QStringLiteral(" Hall B \u00E9"), &path), std::nullopt);
    QCOMPARE(path, projectsDir + QStringLiteral("/ Hall B \u00E9"));
    QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"bin"});
    QVERIFY(QDir(path + QStringLiteral("/bin")).isEmpty());
}

void TestProjectStore::listHoldsFoldersOnlySortedIgnoringCase()
{
    TempExeDir exe;
    for (const char *d : {"PROJECTS/gamma", "PROJECTS/Alpha", "PROJECTS/beta", "PROJECTS/.hidden", "PROJECTS/Beta"})
        QDir().mkpath(exe.filePath(QString::fromLatin1(d)));
    exe.write(QStringLiteral("PROJECTS/readme.txt"), "x");
    QCOMPARE(projects::listProjects(exe.filePath(QStringLiteral("PROJECTS"))),
             QStringList({"Alpha", "Beta", "beta", "gamma"}));
    QCOMPARE(projects::listProjects(exe.filePath(QStringLiteral("missing"))), QStringList());
}

void TestProjectStore::searchPrefersExactThenIgnoresCase()
{
    const QStringList list{"Alpha", "Demo", "demo"};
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
    QCOMPARE(projects::projectNameOf(QStringLiteral("/x/PROJECTS"), QString()), QString());
}

QTEST_APPLESS_MAIN(TestProjectStore)
#include "tst_project_store.moc"
