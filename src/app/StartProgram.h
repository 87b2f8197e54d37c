// Start_Program: starts another program from an argument vector and waits until it has
// ended, at most 150 seconds, while the configurator's windows keep painting but take no input.
#pragma once

#include "platform/ProgramRunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace app {

// After this long the runner returns and the program goes on by itself.
inline constexpr std::uint32_t ProgramTimeLimitMs = 150000;
// Each pause of the wait lasts at most this long; the program's end is looked at within a
// pause every PauseSliceMs, so it is noticed soon without a thread watching it.
inline constexpr int ProgramPauseMs = 10;
inline constexpr int PauseSliceMs = 2;
// The name of the semaphore that paces the pauses, "/HandleCed.<uid>": another process of
// the same user may post it, which cuts one pause short. It exists while a call waits, made
// by that call with mode 0600; when it cannot be made, the pauses are plain sleeps.
QByteArray programPacerName();

// How a program is to be started: the argument vector for the system (its first element is
// the file executed), or why it cannot be started.
struct Launch
{
    QStringList argv;
    QString refusal; // empty when the program can be started
};

// A file that does not exist, a folder, or one without any execute permission is refused.
// A Windows program (a file that starts with "MZ") runs through wine, found on PATH, with
// the same arguments; without wine it is refused. Any other file is run directly.
Launch planLaunch(const QString &program, const QStringList &arguments);

// Starts NomeSW with the arguments Parameter, never through a shell, and returns when it
// has ended (as the system reports it) or when ProgramTimeLimitMs have passed on the
// installed clock; it never stops the program. tipo other than 0 gives the program no
// terminal output: its standard input, output and error are /dev/null. A program that
// cannot be started is reported through the general error report, naming it and the
// reason; onStarted runs once the program has started, before the wait. Returns how the
// program ended, or Running with its pid: followProgram then learns its end.
//
// While it waits, the events of the calling thread are processed after each pause, so the
// windows keep painting, but what the user does (keys, mouse, closing a window) is dropped.
platform::ProgramStatus Start_Program(const QString &NomeSW, const QStringList &Parameter, std::uint8_t tipo,
    const std::function<void()> &onStarted = {});

// A program that Start_Program left running: Running while it runs, or how it ended (it is
// reaped then, once); with wait, blocks until it has ended. Any other pid is NotStarted.
platform::ProgramStatus followProgram(qint64 pid, bool wait);

// The runner that the GUI and veltrano-cli install: Start_Program, hidden meaning tipo 1.
class ProgramStarter : public platform::ProgramRunner
{
public:
    platform::ProgramStatus run(
        const QString &program, const QStringList &arguments, bool hidden, const StartedHandler &onStarted) override;
    platform::ProgramStatus follow(qint64 pid, bool wait) override;
};

} // namespace app
