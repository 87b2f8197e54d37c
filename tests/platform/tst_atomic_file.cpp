#include "platform/AtomicFile.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QTest>

namespace {

// A device that accepts a given number of bytes, then fails every write.
class FailDevice : public QBuffer
{
public:
    explicit FailDevice(qint64 failAfter) : m_left(failAfter) {}

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_left <= 0) {
            setErrorString(QStringLiteral("device full"));
            return -1;
        }
        const qint64 n = std::min(len, m_left);
        m_left -= n;
        return QBuffer::writeData(data, n);
    }

private:
    qint64 m_left;
};

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesWholeFile();
    void failedSaveKeepsPreviousFile();
    void writeAllReportsFailingDevice();
};

void TestAtomicFile::replacesWholeFile()
{
    testsupport::TempExeDir dir;
    const QString path = dir.write(QStringLiteral("a.bin"), QByteArray(100, 'x'));
    platform::replaceFile(path, "new");
    QCOMPARE(testsupport::readFile(path), QByteArray("new"));
}

void TestAtomicFile::failedSaveKeepsPreviousFile()
{
    testsupport::TempExeDir dir;
    const QString path = dir.filePath(QStringLiteral("missing-folder/a.bin"));
    try {
        platform::replaceFile(path, "data");
        QFAIL("a save into a missing folder succeeded");
    } catch (const platform::FileError &e) {
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    QVERIFY(!QFile::exists(path));
}

void TestAtomicFile::writeAllReportsFailingDevice()
{
    FailDevice device(10);
    QVERIFY(device.open(QIODevice::WriteOnly));
    platform::writeAll(device, QByteArray(5, 'a'), QStringLiteral("x"));
    try {
        platform::writeAll(device, QByteArray(20, 'b'), QStringLiteral("image"));
        QFAIL("writing past the device's room succeeded");
    } catch (const platform::FileError &e) {
        QCOMPARE(e.text(), QStringLiteral("Cannot write \"image\": device full"));
    }
}

QTEST_APPLESS_MAIN(TestAtomicFile)
#include "tst_atomic_file.moc"
