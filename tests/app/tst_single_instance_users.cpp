// One configurator per folder with a second user on the machine: the hand-off socket lives
// where only its user can reach it, so a socket that another user planted where it could be
// guessed is never asked. Needs root, which runs the configurator's side and the other user's
// under two user ids of their own (setpriv); anywhere else the test reports itself skipped.
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using app::SingleInstance;

namespace {

// The configurator's user and another user, neither of them root.
constexpr int UserId = 61001;
constexpr int OtherUserId = 61002;

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The other user: listens on every path given that it can bind, says "planted PATH" for each,
// answers any start that reaches it as the configurator would and says "reached". Ends when
// its standard input closes.
int plant(const QStringList &paths)
{
    std::vector<pollfd> fds {{STDIN_FILENO, POLLIN, 0}};
    for (const QString &path : paths) {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (name.size() >= qsizetype(sizeof address.sun_path))
            continue;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(fd, 4) == 0) {
            ::chmod(name.constData(), 0777);
            fds.push_back({fd, POLLIN, 0});
            say("planted " + name);
        } else {
            ::close(fd);
        }
    }
    say("ready");
    while (::poll(fds.data(), nfds_t(fds.size()), 30000) > 0 && !(fds[0].revents & (POLLIN | POLLHUP))) {
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            const int peer = ::accept(fds[i].fd, nullptr, nullptr);
            say("reached");
            // Takes the request, then answers as the configurator would.
            pollfd request {peer, POLLIN, 0};
            char buffer[16];
            if (::poll(&request, 1, 1000) > 0 && ::read(peer, buffer, sizeof buffer) > 0)
                say("asked");
            [[maybe_unused]] const ssize_t sent = ::send(peer, "ok\n", 3, MSG_NOSIGNAL);
            ::close(peer);
        }
    }
    return 0;
}

// The configurator's side: "claim N" with the claim's number, "activated" on each hand-off;
// a first start keeps its lock until its standard input closes.
int claim(int argc, char **argv, const QString &dataDir, bool stay)
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(dataDir);
    QObject::connect(&instance, &SingleInstance::activationRequested, [] { say("activated"); });
    say("claim " + QByteArray::number(int(instance.claim())));
    if (!stay)
        return 0;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

class TestSingleInstanceUsers : public QObject
{
    Q_OBJECT
private slots:
    void socketPlantedByAnotherUserIsNeverReached();

private:
    // Starts the helper role as user id uid, with no runtime folder in its environment.
    std::unique_ptr<QProcess> startAs(int uid, const QStringList &role);
    // Reads the process's output until a line starting with prefix; returns the lines read.
    static QStringList readUntil(QProcess &process, const QString &prefix);

    QString m_helper;
};

std::unique_ptr<QProcess> TestSingleInstanceUsers::startAs(int uid, const QStringList &role)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("TMPDIR"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString id = QString::number(uid);
    process->start(QStandardPaths::findExecutable(QStringLiteral("setpriv")),
        QStringList {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id, QStringLiteral("--clear-groups"),
            m_helper}
            + role);
    return process;
}

QStringList TestSingleInstanceUsers::readUntil(QProcess &process, const QString &prefix)
{
    QStringList lines;
    while (lines.isEmpty() || !lines.last().startsWith(prefix)) {
        if (!process.canReadLine() && !process.waitForReadyRead(10000))
            break;
        while (process.canReadLine() && (lines.isEmpty() || !lines.last().startsWith(prefix)))
            lines << QString::fromUtf8(process.readLine()).trimmed();
    }
    return lines;
}

void TestSingleInstanceUsers::socketPlantedByAnotherUserIsNeverReached()
{
    // A folder both users can pass through, with the configurator's copy and its data folder.
    QTemporaryDir top(QDir::tempPath() + QStringLiteral("/veltrano-users-XXXXXX"));
    QVERIFY(top.isValid());
    QVERIFY(QFile::setPermissions(top.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
            | QFile::ExeGroup));
    m_helper = top.filePath(QStringLiteral("helper"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), m_helper));
    const QString data = top.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(data));
    QCOMPARE(::chown(QFile::encodeName(data).constData(), UserId, UserId), 0);

    // Where the socket was to be found without a runtime folder, and where it is now.
    const QString name = QFileInfo(SingleInstance::serverName(data)).fileName();
    const QString guessed = QStringLiteral("/tmp/") + name;
    const QString beside = QDir(data).filePath(QStringLiteral("Veltrano.run/") + name);
    const std::unique_ptr<QProcess> other = startAs(OtherUserId, {QStringLiteral("--plant"), guessed, beside});
    const QStringList planted = readUntil(*other, QStringLiteral("ready"));
    QVERIFY2(planted.contains(QStringLiteral("planted ") + guessed), qPrintable(planted.join(u'\n')));
    QVERIFY(!planted.contains(QStringLiteral("planted ") + beside));

    const std::unique_ptr<QProcess> first = startAs(UserId, {QStringLiteral("--first"), data});
    QCOMPARE(readUntil(*first, QStringLiteral("claim")).value(0), QStringLiteral("claim 0")); // First
    const std::unique_ptr<QProcess> second = startAs(UserId, {QStringLiteral("--second"), data});
    QVERIFY(second->waitForFinished(20000));
    const QString secondSaid = QString::fromUtf8(second->readAllStandardOutput()).trimmed();

    // The second start reached the real first one, and the other user heard nothing.
    QCOMPARE(secondSaid, QStringLiteral("claim 1")); // Activated
    QCOMPARE(readUntil(*first, QStringLiteral("activated")).value(0), QStringLiteral("activated"));
    first->closeWriteChannel();
    other->closeWriteChannel();
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(other->waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(other->readAllStandardOutput()), QString());
    QFile::remove(guessed);
}

int main(int argc, char **argv)
{
    const QString role = argc >= 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (role == QStringLiteral("--plant")) {
        QStringList paths;
        for (int i = 2; i < argc; ++i)
            paths << QFile::decodeName(argv[i]);
        return plant(paths);
    }
    if (role == QStringLiteral("--first") || role == QStringLiteral("--second"))
        return claim(argc, argv, QFile::decodeName(argv[2]), role == QStringLiteral("--first"));

    if (::geteuid() != 0) {
        std::printf("SKIP   : needs root, to run the configurator and another user under two user ids\n");
        return 0;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        std::printf("SKIP   : setpriv (util-linux) is not installed\n");
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestSingleInstanceUsers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance_users.moc"
