// The configurator started twice on one folder, as a user double-clicks it twice: the second
// start hands over to the first and ends; after a crash the next start takes the folder over.
#include "app/SingleInstance.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

using app::SingleInstance;

class TestSecondInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartHandsOverAndEnds();

private:
    // Starts the copy of the configurator; returns once it holds its folder and listens.
    std::unique_ptr<QProcess> startFirst(const QString &program, const QString &folder);
    // Starts it again and waits until it ends; returns its exit code.
    int startAgain(const QString &program);
};

std::unique_ptr<QProcess> TestSecondInstance::startFirst(const QString &program, const QString &folder)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, {});
    if (!process->waitForStarted())
        qFatal("cannot start %s", qPrintable(program));
    // The lock names its holder on its first line; the socket follows it.
    auto holder = [&] {
        const QByteArray lock = testsupport::readFile(SingleInstance::lockFilePath(folder));
        return lock.left(lock.indexOf('\n')).toLongLong();
    };
    QElapsedTimer timer;
    timer.start();
    while (!(holder() == process->processId() && QFile::exists(SingleInstance::serverName(folder)))
        && timer.elapsed() < 20000)
        QTest::qWait(20);
    return process;
}

int TestSecondInstance::startAgain(const QString &program)
{
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(program, {});
    if (!second.waitForFinished(20000)) {
        second.kill();
        second.waitForFinished();
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
}

void TestSecondInstance::secondStartHandsOverAndEnds()
{
    // A portable copy: its data folder is its own folder.
    testsupport::TempExeDir folder;
    const QString program = folder.filePath(QStringLiteral("veltrano"));
    QVERIFY(QFile::copy(QStringLiteral(VELTRANO_GUI), program));

    std::unique_ptr<QProcess> first = startFirst(program, folder.path());
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(QFile::exists(SingleInstance::serverName(folder.path())));
    QCOMPARE(startAgain(program), 0);
    QCOMPARE(first->state(), QProcess::Running);

    // A crash leaves the lock and the socket behind; the next start takes both over.
    first->kill();
    first->waitForFinished();
    QVERIFY(QFile::exists(SingleInstance::lockFilePath(folder.path())));
    std::unique_ptr<QProcess> next = startFirst(program, folder.path());
    QCOMPARE(next->state(), QProcess::Running);
    QCOMPARE(startAgain(program), 0);
    QCOMPARE(next->state(), QProcess::Running);
    next->kill();
    next->waitForFinished();
}

QTEST_GUILESS_MAIN(TestSecondInstance)
#include "tst_second_instance.moc"
