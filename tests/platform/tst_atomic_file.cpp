/*
 * Checks that saving a file either replaces it whole or throws a FileError and leaves what was
 * there before. Failures are provoked at three levels: a device that runs out of room in memory, a
 * small file system filled to the brim, and paths whose links or dot-dots lead out of the
 * permitted folder. The tests look at the error text as well as at the files left behind, since a
 * save that fails must also leave no stray file. The tests that touch the disk work in a temporary
 * place of their own.
 */
#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

namespace {

// A device that accepts a given number of bytes, then fails every write as a full disk does.
class FailDevice : public QBuffer
{
public:
    explicit FailDevice(qint64 failAfter)
        : m_left(failAfter)
    { }

protected:
    // A write that fits only in part is cut short and reports the smaller count, as a real device
    // may. With room for 7 and 20 bytes to write, the first call stores 7 and returns 7; the next
    // returns -1.
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_left <= 0) {
            // The reason has to be set here, because the test expects it at the end of the
            // FileError text.
            setErrorString(qt_error_string(ENOSPC));
            return -1;
        }
        const qint64 n = std::min(len, m_left);
        m_left -= n;
        return QBuffer::writeData(data, n);
    }

private:
    qint64 m_left;
};

// Known content of the file outside the folder, compared afterwards to show that no write reached
// it.
const QByteArray Victim("victim");

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesWholeFile();
    void failedSaveKeepsPreviousFile();
    void writeAllReportsFailingDevice_data();
    void writeAllReportsFailingDevice();
    void fullDiskKeepsPreviousFile();
    void staysInsideItsFolder_data();
    void staysInsideItsFolder();
};

void TestAtomicFile::replacesWholeFile()
{
    testsupport::TempExeDir dir;
    // The old content is longer than the new, so writing over it without cutting it off would
    // leave 97 old bytes behind.
    const QString path = dir.write(QStringLiteral("a.bin"), QByteArray(100, 'x'));
    platform::replaceFile(path, "new");
    QCOMPARE(testsupport::readFile(path), QByteArray("new"));
}

void TestAtomicFile::failedSaveKeepsPreviousFile()
{
    testsupport::TempExeDir dir;
    // No earlier file exists here: the save has to fail for want of the folder, name the path in
    // its error and create nothing.
    const QString path = dir.filePath(QStringLiteral("missing-folder/a.bin"));
    try {
        platform::replaceFile(path, "data");
        QFAIL("a save into a missing folder succeeded");
    } catch (const platform::FileError &e) {
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    QVERIFY(!QFile::exists(path));
}

void TestAtomicFile::writeAllReportsFailingDevice_data()
{
    QTest::addColumn<qint64>("room");
    // The data is 20 bytes long, so each room must stay below 20 for the write to fail.
    QTest::newRow("full from the start") << qint64(0);
    QTest::newRow("full part-way") << qint64(7);
    QTest::newRow("one byte short") << qint64(19);
}

void TestAtomicFile::writeAllReportsFailingDevice()
{
    QFETCH(qint64, room);
    FailDevice device(room);
    QVERIFY(device.open(QIODevice::WriteOnly));
    const QByteArray data = "0123456789abcdefghij";
    try {
        platform::writeAll(device, data, QStringLiteral("image"));
        QFAIL("writing past the device's room succeeded");
    } catch (const platform::FileError &e) {
        QCOMPARE(e.text(), QStringLiteral("Cannot write \"image\": ") + qt_error_string(ENOSPC));
    }
    // What was accepted before the failure is the exact start of the data: nothing for room 0,
    // "0123456" for room 7.
    QCOMPARE(device.data(), data.left(room));
}

void TestAtomicFile::fullDiskKeepsPreviousFile()
{
    testsupport::SmallTmpfs disk(64);
    // Not every machine lets the test mount a file system; the test is then skipped with the
    // reason.
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason()));
    const QString path = disk.path() + QStringLiteral("/bank.bin");
    // Written while there is still room; fill() then takes up the rest, so the next save meets a
    // full disk.
    platform::replaceFile(path, "previous image");
    disk.fill();
    // Smaller than the save buffer, so that the only failing write is the one at commit.
    try {
        platform::replaceFile(path, QByteArray(2560, 'n'));
        QFAIL("a save on a full disk reported success");
    } catch (const platform::FileError &e) {
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
        QVERIFY2(e.text().contains(qt_error_string(ENOSPC)), qPrintable(e.text()));
    }
    QCOMPARE(testsupport::readFile(path), QByteArray("previous image"));
    // Hidden files are listed too, so a temporary file left by the failed save would show. The
    // filler comes from fill().
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({QStringLiteral("bank.bin"), QStringLiteral("filler")}));
}

void TestAtomicFile::staysInsideItsFolder_data()
{
    // In a temporary root: PROJECTS/P/bin, outside/victim.bin, and PROJECTS/L, a link to the
    // project folder elsewhere/L. Links are "path -> target", "@" standing for the root.
    QTest::addColumn<QString>("project");
    // Created in the order given, before the write.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("file"); // written, below the project folder
    QTest::addColumn<QString>("landsAt"); // below the root; empty when refused

    QTest::newRow("plain file") << "P" << QStringList() << "bin/bank.bin"
                                << "PROJECTS/P/bin/bank.bin";
    QTest::newRow("link to a file outside")
        << "P" << QStringList {"PROJECTS/P/bin/bank.bin -> @/outside/victim.bin"} << "bin/bank.bin"
        << "";
    // The target does not exist yet, so a check that looks only at existing files would miss that
    // the write creates one outside.
    QTest::newRow("dangling link to outside")
        << "P" << QStringList {"PROJECTS/P/bin/bank.bin -> @/outside/new.bin"} << "bin/bank.bin"
        << "";
    // A relative target counts from the folder of the link: three steps up from PROJECTS/P/bin is
    // the root.
    QTest::newRow("relative link to outside")
        << "P" << QStringList {"PROJECTS/P/bin/bank.bin -> ../../../outside/victim.bin"} << "bin/bank.bin"
        << "";
    // The first link points to a name inside the folder; only following the second shows that the
    // write would leave it.
    QTest::newRow("chain of links to outside")
        << "P" << QStringList {"PROJECTS/P/bin/bank.bin -> next", "PROJECTS/P/bin/next -> @/outside/new.bin"}
        << "bin/bank.bin"
        << "";
    // Here the file itself is no link, but a folder on the way to it is.
    QTest::newRow("folder link to outside") << "P" << QStringList {"PROJECTS/P/out -> @/outside"} << "out/bank.bin"
                                            << "";
    QTest::newRow("links that go round") << "P"
                                         << QStringList {"PROJECTS/P/bin/bank.bin -> next",
                                                "PROJECTS/P/bin/next -> bank.bin"}
                                         << "bin/bank.bin"
                                         << "";
    QTest::newRow("dot-dot out of the folder") << "P" << QStringList() << "../bank.bin"
                                               << "";
    // One step up from bin is still the project folder, so the write is allowed and goes to the
    // target of the link.
    QTest::newRow("link that stays inside")
        << "P" << QStringList {"PROJECTS/P/bin/bank.bin -> ../image.bin"} << "bin/bank.bin"
        << "PROJECTS/P/image.bin";
    // The project folder is itself a link, so both it and the file must be resolved before they
    // are compared; otherwise this file would seem to lie outside.
    QTest::newRow("project folder reached through a link") << "L" << QStringList() << "bin/bank.bin"
                                                           << "elsewhere/L/bin/bank.bin";
}

void TestAtomicFile::staysInsideItsFolder()
{
    QFETCH(QString, project);
    QFETCH(QStringList, links);
    QFETCH(QString, file);
    QFETCH(QString, landsAt);

    testsupport::TempExeDir root;
    const QString victim = root.write(QStringLiteral("outside/victim.bin"), Victim);
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("PROJECTS/P/bin"))));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("elsewhere/L/bin"))));
    // QFile::link takes the target first and the name of the new link second.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("elsewhere/L")), root.filePath(QStringLiteral("PROJECTS/L"))));
    for (const QString &link : links) {
        const QStringList parts = link.split(QStringLiteral(" -> "));
        QString target = parts[1];
        // Turns "@/outside" into an absolute path; a relative target has no "@" and stays as it
        // is.
        target.replace(u'@', root.path());
        QVERIFY2(QFile::link(target, root.filePath(parts[0])), qPrintable(link));
    }
    const QString folder = root.filePath(QStringLiteral("PROJECTS/") + project);
    const QString path = folder + u'/' + file;

    if (landsAt.isEmpty()) {
        try {
            platform::replaceFileInside(path, "image", folder);
            QFAIL("a write left its folder");
        } catch (const platform::FileError &e) {
            // Links that go round have no final target, so the system's ELOOP text is accepted
            // besides the refusal.
            QVERIFY2(
                e.text().contains(QStringLiteral("outside the folder")) || e.text().contains(qt_error_string(ELOOP)),
                qPrintable(e.text()));
        }
        QCOMPARE(testsupport::readFile(victim), Victim);
        // Catches the dangling links: a write through them would have added new.bin here.
        QCOMPARE(QDir(root.filePath(QStringLiteral("outside"))).entryList(QDir::Files),
            QStringList {QStringLiteral("victim.bin")});
        // The place where the dot-dot row would have landed, PROJECTS/P/../bank.bin.
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("PROJECTS/bank.bin"))));
    } else {
        platform::replaceFileInside(path, "image", folder);
        QCOMPARE(testsupport::readFile(root.filePath(landsAt)), QByteArray("image"));
        for (const QString &link : links) // links are kept, not replaced by files
            QVERIFY(QFileInfo(root.filePath(link.section(QStringLiteral(" -> "), 0, 0))).isSymLink());
    }
}

// No application object is created; these tests need no event loop.
QTEST_APPLESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
