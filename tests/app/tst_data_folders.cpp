#include "app/DataFolders.h"
#include "app/Startup.h"
#include "app/UComon.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>

using testsupport::TempExeDir;

namespace {

// Runs with an environment variable set (or unset, for a null value) and puts it back.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char *name, const QString &value)
        : m_name(name)
        , m_was(qEnvironmentVariable(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        set(value.isNull(), value);
    }
    ~EnvironmentVariable() { set(!m_wasSet, m_was); }

private:
    void set(bool unset, const QString &value)
    {
        if (unset)
            qunsetenv(m_name);
        else
            qputenv(m_name, value.toLocal8Bit());
    }
    const char *m_name;
    QString m_was;
    bool m_wasSet;
};

// Makes folder read only for everybody, root included, for the life of the test process: a
// read-only bind mount of it in a mount namespace of the process's own. Returns why not where
// the system refuses (not root, no namespaces).
QString mountReadOnly(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no mount namespace of our own: ") + qt_error_string(errno);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
        || mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return QStringLiteral("cannot bind-mount read only: ") + qt_error_string(errno);
    return QString();
}

} // namespace

class TestDataFolders : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void readOnlyMountIsReportedWithItsReason();
    void userFilesOverrideTheMakersByName();
};

void TestDataFolders::choice_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("xdgDataHome"); // relative to a temporary home; null: unset
    QTest::addColumn<QString>("dataDir"); // "<exe>" or relative to that home

    QTest::newRow("writable executable folder") << true << false << "xdg"
                                                << "<exe>";
    QTest::newRow("read-only executable folder") << false << false << "xdg"
                                                 << "xdg/veltrano";
    QTest::newRow("read-only, XDG_DATA_HOME unset") << false << false << QString() << ".local/share/veltrano";
    QTest::newRow("installed copy, writable") << true << true << "xdg"
                                              << "xdg/veltrano";
    QTest::newRow("installed copy, read only") << false << true << QString() << ".local/share/veltrano";
}

void TestDataFolders::choice()
{
    QFETCH(bool, writable);
    QFETCH(bool, installed);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, dataDir);

    TempExeDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    EnvironmentVariable homeVariable("HOME", home);
    EnvironmentVariable xdg("XDG_DATA_HOME", xdgDataHome.isNull() ? QString() : home + u'/' + xdgDataHome);
    // An installed copy: its executable in <prefix>/bin, the maker's folder <prefix>/share/veltrano.
    const QString exeDir = root.filePath(QStringLiteral("usr/bin"));
    QDir().mkpath(exeDir);
    if (installed)
        QDir().mkpath(root.filePath(QStringLiteral("usr/share/veltrano")));

    QStringList asked;
    const app::DataFolders f = app::chooseDataFolders(exeDir, [&](const QString &folder) {
        asked << folder;
        return writable;
    });
    QCOMPARE(f.exeDir, exeDir);
    QCOMPARE(f.dataDir, dataDir == u"<exe>" ? exeDir : home + u'/' + dataDir);
    QCOMPARE(f.perUser(), dataDir != u"<exe>");
    QCOMPARE(f.makerDir, installed ? root.filePath(QStringLiteral("usr/share/veltrano")) : QString());

    // The state takes every folder from there; the executable's folder stays what it is.
    const UComon state(f);
    QCOMPARE(state.ExeDir, exeDir);
    QCOMPARE(state.settingsPath(), f.dataDir + QStringLiteral("/Veltrano.xml"));
    QCOMPARE(state.ProjectsDir, f.dataDir + QStringLiteral("/PROJECTS"));
    QCOMPARE(app::createFolders(state).value_or(QString()), QString());
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY2(QFileInfo(f.dataDir + u'/' + QLatin1String(folder)).isDir(), folder);
}

void TestDataFolders::readOnlyMountIsReportedWithItsReason()
{
    TempExeDir root;
    const QString exeDir = root.filePath(QStringLiteral("bin"));
    QDir().mkpath(exeDir + QStringLiteral("/PROJECTS"));
    EnvironmentVariable xdg("XDG_DATA_HOME", root.filePath(QStringLiteral("xdg")));
    QVERIFY(app::isWritableFolder(exeDir));
    if (const QString refused = mountReadOnly(exeDir); !refused.isEmpty())
        QSKIP(qPrintable(refused));

    // Root writes anywhere but on a read-only mount, so the real check sees it.
    QVERIFY(!app::isWritableFolder(exeDir));
    QCOMPARE(app::chooseDataFolders(exeDir).dataDir, root.filePath(QStringLiteral("xdg/veltrano")));

    // Kept beside the executable after all (a copy made before), each problem names its
    // folder and the system's reason; the first is the one reported.
    const UComon besideExecutable(exeDir);
    QCOMPARE(app::prepareFolder(exeDir + QStringLiteral("/MASTER")).value_or(QString()),
        QStringLiteral("Cannot create the folder \"%1/MASTER\": Read-only file system").arg(exeDir));
    QCOMPARE(app::prepareFolder(exeDir + QStringLiteral("/PROJECTS")).value_or(QString()),
        QStringLiteral("Cannot write in the folder \"%1/PROJECTS\": Read-only file system").arg(exeDir));
    QCOMPARE(app::createFolders(besideExecutable).value_or(QString()),
        QStringLiteral("Cannot write in the folder \"%1\": Read-only file system").arg(exeDir));
    // Writable again, so that the temporary folder can be removed.
    QVERIFY(umount(QFile::encodeName(exeDir).constData()) == 0);
}

void TestDataFolders::userFilesOverrideTheMakersByName()
{
    TempExeDir root;
    const app::DataFolders folders {root.filePath(QStringLiteral("usr/bin")), root.filePath(QStringLiteral("home")),
        root.filePath(QStringLiteral("usr/share/veltrano"))};
    root.write(QStringLiteral("usr/share/veltrano/TCP_40213_Update.exe"), "maker's tool");
    root.write(QStringLiteral("usr/share/veltrano/MASTER/sim40213.sim"), "maker's firmware");
    root.write(QStringLiteral("home/MASTER/sim40213.sim"), "user's firmware");
    root.write(QStringLiteral("usr/share/veltrano/LANGUAGE/Italiano.lng"), "STR0 =Inizio");
    root.write(QStringLiteral("usr/share/veltrano/LANGUAGE/English.lng"), "STR0 =Start");
    root.write(QStringLiteral("home/LANGUAGE/Deutsch.lng"), "STR0 =Anfang");
    const UComon state(folders);

    QCOMPARE(state.suppliedFile(QStringLiteral("TCP_40213_Update.exe")), folders.makerDir + "/TCP_40213_Update.exe");
    QCOMPARE(state.suppliedFile(QStringLiteral("MASTER/sim40213.sim")), folders.dataDir + "/MASTER/sim40213.sim");
    QCOMPARE(state.suppliedFile(QStringLiteral("LANGUAGE/none.bmp")), folders.dataDir + "/LANGUAGE/none.bmp");
    QCOMPARE(state.languageFolderFor(QStringLiteral("Italiano")), folders.makerDir + "/LANGUAGE");
    QCOMPARE(state.languageFolderFor(QStringLiteral("Deutsch")), folders.dataDir + "/LANGUAGE");
    // A language found nowhere loads English, from where English.lng is.
    QCOMPARE(state.languageFolderFor(QStringLiteral("Klingon")), folders.makerDir + "/LANGUAGE");

    // The user's own copy of a maker's language wins.
    root.write(QStringLiteral("home/LANGUAGE/Italiano.lng"), "STR0 =Via");
    QCOMPARE(state.languageFolderFor(QStringLiteral("Italiano")), folders.dataDir + "/LANGUAGE");
    QCOMPARE(state.languageFolders(), QStringList({folders.dataDir + "/LANGUAGE", folders.makerDir + "/LANGUAGE"}));
}

QTEST_GUILESS_MAIN(TestDataFolders)
#include "tst_data_folders.moc"
