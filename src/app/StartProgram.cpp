#include "app/StartProgram.h"

#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

extern char **environ;

namespace app {
namespace {

bool isWindowsProgram(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

QString spawnRefusal(int error)
{
    switch (error) {
    case EACCES:
        return QStringLiteral("it is not executable (no permission to run it)");
    case ENOEXEC:
        return QStringLiteral("this system cannot run it (not a Linux program, or a script without a #! line)");
    case ENOENT:
        return QStringLiteral("what it needs to run is missing (the interpreter named on its #! line, or its loader)");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The named semaphore of one call. A stale one, left by a run that crashed perhaps with
// posts still counted, is removed first: a count left over would end every pause at once.
// Without a semaphore (the system refuses one) the pauses are plain sleeps.
class Pacer
{
public:
    Pacer()
    {
        sem_unlink(ProgramPacerName);
        m_semaphore = sem_open(ProgramPacerName, O_CREAT, 0600, 0);
        if (m_semaphore == SEM_FAILED)
            m_semaphore = nullptr;
    }
    ~Pacer()
    {
        if (m_semaphore) {
            sem_close(m_semaphore);
            sem_unlink(ProgramPacerName);
        }
    }
    Pacer(const Pacer &) = delete;
    Pacer &operator=(const Pacer &) = delete;

    // Drops the posts counted so far.
    void reset()
    {
        while (m_semaphore && sem_trywait(m_semaphore) == 0) { }
    }

    // Waits at most ms on the semaphore, measured on the monotonic clock.
    void pause(int ms)
    {
        if (!m_semaphore)
            return platform::clock().sleep(ms);
        timespec deadline {};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_nsec += long(ms) * 1000000L;
        deadline.tv_sec += deadline.tv_nsec / 1000000000L;
        deadline.tv_nsec %= 1000000000L;
        while (sem_clockwait(m_semaphore, CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR) { }
    }

    sem_t *semaphore() const { return m_semaphore; }

private:
    sem_t *m_semaphore = nullptr;
};

// Learns the child's end from the system: a thread waits for it (and so reaps it) and posts
// the semaphore, which ends the pause under way. When the runner gives up at its time limit
// the thread stays behind to reap the child whenever it ends, posting nothing then.
class ExitWatcher
{
public:
    ExitWatcher(pid_t child, sem_t *wake)
        : m_shared(std::make_shared<Shared>())
    {
        m_shared->wake = wake;
        m_thread = std::thread([shared = m_shared, child] {
            siginfo_t info {};
            while (waitid(P_PID, id_t(child), &info, WEXITED) != 0 && errno == EINTR) { }
            std::lock_guard lock(shared->mutex);
            shared->exited = true;
            if (shared->wake)
                sem_post(shared->wake);
        });
    }
    ~ExitWatcher()
    {
        bool exited = false;
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->wake = nullptr;
            exited = m_shared->exited;
        }
        if (exited)
            m_thread.join();
        else
            m_thread.detach();
    }
    ExitWatcher(const ExitWatcher &) = delete;
    ExitWatcher &operator=(const ExitWatcher &) = delete;

    bool exited() const
    {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->exited;
    }

private:
    struct Shared
    {
        std::mutex mutex;
        bool exited = false;
        sem_t *wake = nullptr;
    };
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

// While installed, drops what the user does in any window of the application; painting,
// timers and the window system's own messages go on.
class InputBlocker : public QObject
{
public:
    InputBlocker()
    {
        if (QCoreApplication *app = QCoreApplication::instance(); app && app->thread() == QThread::currentThread()) {
            app->installEventFilter(this);
            m_active = true;
        }
    }
    bool active() const { return m_active; }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->spontaneous() && isUserAction(event->type()); }

private:
    static bool isUserAction(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
    bool m_active = false;
};

// Starts the argument vector; returns the system's error, or 0 with pid set.
int spawn(const QStringList &argv, bool hidden, pid_t &pid)
{
    std::vector<QByteArray> bytes;
    for (const QString &a : argv)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> pointers;
    for (QByteArray &b : bytes)
        pointers.push_back(b.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (hidden) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // The program starts with no signal blocked and SIGPIPE at its default, whatever the
    // configurator's own threads have set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const int error = posix_spawn(&pid, pointers.front(), &actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

} // namespace

Launch planLaunch(const QString &program, const QStringList &arguments)
{
    const QFileInfo file(program);
    if (!file.exists())
        return {{}, QStringLiteral("the file does not exist")};
    if (file.isDir())
        return {{}, QStringLiteral("it is a folder, not a program")};
    if (isWindowsProgram(program)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty())
            return {{}, QStringLiteral("it is a Windows program and Wine is not installed (Debian's package wine)")};
        return {QStringList {wine, program} + arguments, {}};
    }
    if (!(file.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)))
        return {{}, QStringLiteral("it is not executable (no execute permission)")};
    return {QStringList {program} + arguments, {}};
}

void Start_Program(
    const QString &NomeSW, const QStringList &Parameter, std::uint8_t tipo, const std::function<void()> &onStarted)
{
    QString refusal;
    {
        Pacer pacer;
        const Launch launch = planLaunch(NomeSW, Parameter);
        refusal = launch.refusal;
        pid_t child = -1;
        if (refusal.isEmpty()) {
            if (const int error = spawn(launch.argv, tipo != 0, child))
                refusal = spawnRefusal(error);
        }
        pacer.reset();
        if (refusal.isEmpty()) {
            ExitWatcher watcher(child, pacer.semaphore());
            InputBlocker blocker;
            if (onStarted)
                onStarted();
            const std::uint32_t start = platform::clock().tickCount();
            for (;;) {
                if (watcher.exited()) {
                    pacer.pause(ProgramPauseMs);
                    return;
                }
                if (std::uint32_t(platform::clock().tickCount() - start) >= ProgramTimeLimitMs)
                    return;
                pacer.pause(ProgramPauseMs);
                if (blocker.active())
                    QCoreApplication::processEvents();
            }
        }
    }
    // Reported after the semaphore is gone: the error box waits for the user.
    platform::messages().showGeneralError(
        QStringLiteral("Cannot start \"%1\": %2.").arg(QDir::toNativeSeparators(NomeSW), refusal));
}

void ProgramStarter::run(
    const QString &program, const QStringList &arguments, bool hidden, const StartedHandler &onStarted)
{
    Start_Program(program, arguments, hidden ? 1 : 0, onStarted);
}

} // namespace app
