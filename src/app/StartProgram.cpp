#include "app/StartProgram.h"

#include "platform/Clock.h"
#include "platform/Descriptor.h"
#include "platform/Errors.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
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
        return platform::systemError(error);
    }
}

// The semaphore of one call, this user's alone: created afresh (O_EXCL) with mode 0600 under a
// name that carries the user id, so no other user can post it or have planted it. One of
// ours left by a run that crashed, perhaps with posts still counted, is removed first; one
// that cannot be removed (another user made it under our name) or a system that refuses a
// semaphore leaves plain sleeps.
class Pacer
{
public:
    Pacer()
        : m_name(programPacerName())
    {
        m_semaphore = create();
        if (!m_semaphore && errno == EEXIST && sem_unlink(m_name.constData()) == 0)
            m_semaphore = create();
    }
    ~Pacer()
    {
        if (m_semaphore) {
            sem_close(m_semaphore);
            sem_unlink(m_name.constData());
        }
    }
    Pacer(const Pacer &) = delete;
    Pacer &operator=(const Pacer &) = delete;

    // Waits at most ms on the semaphore, measured on the monotonic clock. With ended, the wait
    // also stops once ended() holds, looked at every PauseSliceMs.
    void pause(int ms, const std::function<bool()> &ended = {})
    {
        if (!m_semaphore)
            return platform::clock().sleep(ms);
        const timespec deadline = later(ms);
        for (;;) {
            timespec slice = ended ? later(std::min(ms, PauseSliceMs)) : deadline;
            if (std::pair(slice.tv_sec, slice.tv_nsec) > std::pair(deadline.tv_sec, deadline.tv_nsec))
                slice = deadline;
            int got = 0;
            while ((got = sem_clockwait(m_semaphore, CLOCK_MONOTONIC, &slice)) != 0 && errno == EINTR) { }
            if (got == 0 || (ended && ended()))
                return;
            const timespec now = later(0);
            if (std::pair(now.tv_sec, now.tv_nsec) >= std::pair(deadline.tv_sec, deadline.tv_nsec))
                return;
        }
    }

    // Drops the posts counted so far.
    void reset()
    {
        while (m_semaphore && sem_trywait(m_semaphore) == 0) { }
    }

private:
    static timespec later(int ms)
    {
        timespec t {};
        clock_gettime(CLOCK_MONOTONIC, &t);
        t.tv_nsec += long(ms) * 1000000L;
        t.tv_sec += t.tv_nsec / 1000000000L;
        t.tv_nsec %= 1000000000L;
        return t;
    }

    sem_t *create() const
    {
        sem_t *const semaphore = sem_open(m_name.constData(), O_CREAT | O_EXCL, 0600, 0);
        return semaphore == SEM_FAILED ? nullptr : semaphore;
    }

    QByteArray m_name;
    sem_t *m_semaphore = nullptr;
};

// A started program, held by a process file descriptor where the system has them: its end
// is seen by poll() without reaping it, and waited for without a thread. Reaped once it has
// ended; without a pidfd, waitid() with WNOHANG looks instead.
class Child
{
public:
    explicit Child(pid_t pid)
        : m_pid(pid)
        , m_pidfd(int(::syscall(SYS_pidfd_open, pid, 0)))
    { }

    pid_t pid() const { return m_pid; }

    // Whether it has ended, without reaping it.
    bool hasEnded() const
    {
        if (m_pidfd.get() >= 0) {
            pollfd ready {m_pidfd.get(), POLLIN, 0};
            return ::poll(&ready, 1, 0) > 0;
        }
        siginfo_t info {};
        return ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
    }

    // How it ended, or nothing while it runs; with wait, blocks until it has ended.
    std::optional<platform::ProgramStatus> end(bool wait)
    {
        using State = platform::ProgramStatus::State;
        if (m_pidfd.get() >= 0) {
            pollfd ready {m_pidfd.get(), POLLIN, 0};
            int got = 0;
            while ((got = ::poll(&ready, 1, wait ? -1 : 0)) < 0 && errno == EINTR) { }
            if (got == 0)
                return std::nullopt;
        }
        siginfo_t info {};
        while (::waitid(P_PID, id_t(m_pid), &info, WEXITED | (wait ? 0 : WNOHANG)) != 0) {
            // Reaped by someone else: how it ended is lost, which is no success.
            if (errno != EINTR)
                return platform::ProgramStatus {State::Exited, m_pid, -1};
        }
        if (info.si_pid == 0)
            return std::nullopt;
        if (info.si_code == CLD_EXITED)
            return platform::ProgramStatus {State::Exited, m_pid, info.si_status};
        return platform::ProgramStatus {State::Signalled, m_pid, info.si_status};
    }

private:
    pid_t m_pid;
    platform::Descriptor m_pidfd;
};

// The programs that outlived the time limit, until someone follows them to their end.
std::map<qint64, std::unique_ptr<Child>> &leftRunning()
{
    static std::map<qint64, std::unique_ptr<Child>> children;
    return children;
}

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

platform::ProgramStatus Start_Program(
    const QString &NomeSW, const QStringList &Parameter, std::uint8_t tipo, const std::function<void()> &onStarted)
{
    QString refusal;
    {
        Pacer pacer;
        const Launch launch = planLaunch(NomeSW, Parameter);
        refusal = launch.refusal;
        pid_t pid = -1;
        if (refusal.isEmpty()) {
            if (const int error = spawn(launch.argv, tipo != 0, pid))
                refusal = spawnRefusal(error);
        }
        pacer.reset();
        if (refusal.isEmpty()) {
            auto child = std::make_unique<Child>(pid);
            InputBlocker blocker;
            if (onStarted)
                onStarted();
            const std::uint32_t start = platform::clock().tickCount();
            for (;;) {
                if (const std::optional<platform::ProgramStatus> end = child->end(false)) {
                    pacer.pause(ProgramPauseMs);
                    return *end;
                }
                if (std::uint32_t(platform::clock().tickCount() - start) >= ProgramTimeLimitMs) {
                    leftRunning().emplace(pid, std::move(child));
                    return {platform::ProgramStatus::State::Running, pid, 0};
                }
                pacer.pause(ProgramPauseMs, [&child] { return child->hasEnded(); });
                if (blocker.active())
                    QCoreApplication::processEvents();
            }
        }
    }
    // Reported after the semaphore is gone: the error box waits for the user.
    platform::messages().showGeneralError(
        QStringLiteral("Cannot start \"%1\": %2.").arg(QDir::toNativeSeparators(NomeSW), refusal));
    return {};
}

platform::ProgramStatus followProgram(qint64 pid, bool wait)
{
    const auto it = leftRunning().find(pid);
    if (it == leftRunning().end())
        return {};
    const std::optional<platform::ProgramStatus> end = it->second->end(wait);
    if (!end)
        return {platform::ProgramStatus::State::Running, pid, 0};
    leftRunning().erase(it);
    return *end;
}

QByteArray programPacerName()
{
    return "/HandleCed." + QByteArray::number(::getuid());
}

platform::ProgramStatus ProgramStarter::run(
    const QString &program, const QStringList &arguments, bool hidden, const StartedHandler &onStarted)
{
    return Start_Program(program, arguments, hidden ? 1 : 0, onStarted);
}

platform::ProgramStatus ProgramStarter::follow(qint64 pid, bool wait)
{
    return followProgram(pid, wait);
}

} // namespace app
