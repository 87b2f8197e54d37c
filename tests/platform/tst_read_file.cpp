/*
 * Puts each kind of entry at a path, from a plain file to a fifo or a folder, and checks that
 * platform::readWholeFile either gives back the exact bytes or throws a FileError. A data row
 * describes the entry, which the test creates as doc.xml in a temporary folder before it reads. An
 * empty reason means the read must succeed; otherwise the refusal must name the path and contain
 * the reason.
 */
#include "platform/Errors.h"
#include "platform/ReadFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

class TestReadFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the _data slot first, then runs the test of the same name once for each row.
    void readsRegularFilesUpToTheLimit_data();
    void readsRegularFilesUpToTheLimit();
};

void TestReadFile::readsRegularFilesUpToTheLimit_data()
{
    // What stands at the path: "file:<content>", "fifo", "folder", "link:<target>" or nothing.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArray>("content"); // what is read; empty when refused
    QTest::addColumn<QString>("reason"); // part of the refusal

    QTest::newRow("small file") << "file:abc" << qint64(10) << QByteArray("abc") << "";
    QTest::newRow("exactly the limit") << "file:0123456789" << qint64(10) << QByteArray("0123456789") << "";
    QTest::newRow("empty file") << "file:" << qint64(10) << QByteArray() << "";
    QTest::newRow("one byte over") << "file:0123456789x" << qint64(10) << QByteArray()
                                   << "larger than the limit of 10 bytes";
    // Opening a fifo for reading normally blocks until a writer comes, so a reader that did not
    // notice the kind of file in time would hang the test.
    QTest::newRow("fifo, which would wait for a writer")
        << "fifo" << qint64(10) << QByteArray() << "not a regular file";
    // The link is followed and its target judged: the reason is the kind of file, not its size.
    QTest::newRow("/dev/zero behind a link")
        << "link:/dev/zero" << qint64(1 << 20) << QByteArray() << "not a regular file";
    QTest::newRow("folder") << "folder" << qint64(10) << QByteArray() << "it is a folder";
    // An entry that matches no branch of the test leaves nothing at the path.
    QTest::newRow("missing") << "" << qint64(10) << QByteArray() << "No such file";
}

void TestReadFile::readsRegularFilesUpToTheLimit()
{
    QFETCH(QString, entry);
    QFETCH(qint64, limit);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);

    testsupport::TempExeDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.xml"));
    // Both "file:" and "link:" are five characters long, hence mid(5) in either branch.
    if (entry.startsWith(u"file:"))
        dir.write(QStringLiteral("doc.xml"), entry.mid(5).toUtf8());
    else if (entry == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (entry == u"folder")
        QVERIFY(QDir().mkdir(path));
    else if (entry.startsWith(u"link:"))
        QVERIFY(QFile::link(entry.mid(5), path));

    if (reason.isEmpty()) {
        QCOMPARE(platform::readWholeFile(path, limit), content);
        return;
    }
    try {
        platform::readWholeFile(path, limit);
        QFAIL("read what must be refused");
    } catch (const platform::FileError &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Cannot read \"%1\": ").arg(path)), qPrintable(e.text()));
        QVERIFY2(e.text().contains(reason), qPrintable(e.text()));
    }
}

QTEST_APPLESS_MAIN(TestReadFile)
#include "tst_read_file.moc"
