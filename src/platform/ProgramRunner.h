// Starting another program and waiting for it to end, as a service that tests replace.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class ProgramRunner
{
public:
    using StartedHandler = std::function<void()>;

    virtual ~ProgramRunner() = default;
    // Starts program with arguments as an argument vector, never through a shell, and
    // returns when it has ended or the runner's time limit has passed (the program then
    // goes on). hidden asks for no window where the system allows it. A program that cannot
    // be started is reported through the general error report; the caller learns nothing,
    // except that onStarted, when given, runs once the program has started and the wait
    // begins (so a caller can show that it waits, and show nothing behind the report).
    virtual void run(
        const QString &program, const QStringList &arguments, bool hidden, const StartedHandler &onStarted = {})
        = 0;
};

// The installed runner. The default starts nothing and reports that no runner is available.
ProgramRunner &programRunner();
// nullptr puts the default back.
void installProgramRunner(ProgramRunner *runner);

} // namespace platform
