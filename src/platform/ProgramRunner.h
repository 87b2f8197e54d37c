// Starting another program and waiting for it to end, as a service that tests replace.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Where a program that run() was asked to start stands.
struct ProgramStatus
{
    enum class State {
        NotStarted, // reported through the general error report
        Running, // the runner gave up waiting; the program goes on
        Exited, // code is its exit code
        Signalled, // code is the signal that ended it
    };
    State state = State::NotStarted;
    qint64 pid = -1; // once started
    int code = 0;

    bool ended() const { return state == State::Exited || state == State::Signalled; }
    bool succeeded() const { return state == State::Exited && code == 0; }
};

class ProgramRunner
{
public:
    using StartedHandler = std::function<void()>;

    virtual ~ProgramRunner() = default;
    // Starts program with arguments as an argument vector, never through a shell, and
    // returns when it has ended or the runner's time limit has passed (the program then
    // goes on, Running). hidden asks for no window where the system allows it. A program that
    // cannot be started is reported through the general error report (NotStarted).
    // onStarted, when given, runs once the program has started and the wait begins (so a
    // caller can show that it waits, and show nothing behind the report).
    virtual ProgramStatus run(
        const QString &program, const QStringList &arguments, bool hidden, const StartedHandler &onStarted = {})
        = 0;
    // For a program that run() left Running: its status now (Running while it runs), or with
    // wait, once it has ended. Any other pid is NotStarted.
    virtual ProgramStatus follow(qint64 pid, bool wait) = 0;
};

// The installed runner. The default starts nothing and reports that no runner is available.
ProgramRunner &programRunner();
// nullptr puts the default back.
void installProgramRunner(ProgramRunner *runner);

} // namespace platform
