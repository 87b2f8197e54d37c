// Starting another program and waiting for it to end, as a service that tests replace.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class ProgramRunner
{
public:
    virtual ~ProgramRunner() = default;
    // Starts program with arguments as an argument vector, never through a shell, and
    // returns when it has ended or the runner's time limit has passed (the program then
    // goes on). hidden asks for no window where the system allows it. A program that cannot
    // be started is reported through the general error report; the caller learns nothing.
    virtual void run(const QString &program, const QStringList &arguments, bool hidden) = 0;
};

// The installed runner. The default starts nothing and reports that no runner is available.
ProgramRunner &programRunner();
// nullptr puts the default back.
void installProgramRunner(ProgramRunner *runner);

} // namespace platform
