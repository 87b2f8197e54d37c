// What every test shares: recorders in place of message boxes and the browser, and a
// temporary executable folder so that no test touches a user's real files.
#pragma once

#include "platform/Clock.h"
#include "platform/EchoClient.h"
#include "platform/MessageService.h"
#include "platform/ProgramRunner.h"
#include "platform/UrlOpener.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>
#include <functional>

namespace testsupport {

struct RecordedBox
{
    enum Kind { Error, Question, GeneralError };
    Kind kind;
    QString text;
};

// Records every box instead of showing it. Questions take the queued answers in order;
// a question with no queued answer is recorded and answered No.
class RecordingMessages : public platform::MessageService
{
public:
    void showError(const QString &text) override;
    bool askYesNo(const QString &text) override;
    void showGeneralError(const QString &text) override;

    void queueAnswer(bool yes) { m_answers.append(yes); }
    void reset();

    const QList<RecordedBox> &boxes() const { return m_boxes; }
    // The texts of all boxes of one kind, in order.
    QStringList texts(RecordedBox::Kind kind) const;
    QStringList errors() const { return texts(RecordedBox::Error); }
    QStringList questions() const { return texts(RecordedBox::Question); }
    QStringList generalErrors() const { return texts(RecordedBox::GeneralError); }

private:
    QList<RecordedBox> m_boxes;
    QList<bool> m_answers;
};

class RecordingUrlOpener : public platform::UrlOpener
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Installs the recorders for the life of the object; call reset() in each test's init.
class RecordedServices
{
public:
    RecordedServices();
    ~RecordedServices();
    void reset();

    RecordingMessages messages;
    RecordingUrlOpener urls;
};

// An echo client that answers from a script, never touching the network. Each echo takes
// the next reply; once the script is used up, the last reply repeats (no reply at all
// without one: 0 bytes). Replies arrive on the event loop, as the real client's do. Installed
// for the life of the object.
class ScriptedEchoClient : public platform::EchoClient
{
public:
    ScriptedEchoClient();
    ~ScriptedEchoClient() override;
    void sendEcho(const QString &host, const QByteArray &data, int timeoutMs, ReplyHandler onReply) override;

    QList<Reply> script;
    // Runs as each echo is sent, with the reply it will get (a test moves its clock here).
    std::function<void(const Reply &)> onSend;
    QStringList hosts;
    QList<QByteArray> data;
    QList<int> timeouts;

private:
    qsizetype m_next = 0;
};

// A program runner that records each call instead of starting anything. Unless refuse is
// set (the program "cannot start"), it calls onStarted and then during, inside the call,
// where the real runner would wait, and returns outcome. Installed for the life of the object.
class RecordingRunner : public platform::ProgramRunner
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
        bool hidden;
    };
    RecordingRunner();
    ~RecordingRunner() override;
    platform::ProgramStatus run(
        const QString &program, const QStringList &arguments, bool hidden, const StartedHandler &onStarted) override;
    // Answers with followed for outcome's pid, NotStarted for any other.
    platform::ProgramStatus follow(qint64 pid, bool wait) override;

    QList<Call> calls;
    std::function<void()> during;
    bool refuse = false;
    platform::ProgramStatus outcome {platform::ProgramStatus::State::Exited, 4242, 0};
    platform::ProgramStatus followed {platform::ProgramStatus::State::Exited, 4242, 0};
};

// A clock that the test moves: sleep advances it without waiting, and each reading advances
// it by stepPerReading. It starts just before the 32-bit wrap, so every user of the tick
// count meets the wrap. Installed for the life of the object.
class SteppingClock : public platform::Clock
{
public:
    SteppingClock();
    ~SteppingClock() override;
    std::uint32_t tickCount() override;
    void sleep(int ms) override { now += std::uint32_t(ms); }

    std::uint32_t now = 0xFFFFF000u;
    std::uint32_t stepPerReading = 0;
    int readings = 0;
};

// A fresh, empty folder standing in for the folder of the executable.
class TempExeDir
{
public:
    TempExeDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }
    // Writes a file below the folder (making its folders); returns its path.
    QString write(const QString &relative, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString &path);

// A small tmpfs of its own, mounted in a private mount namespace of the test process, to
// save on a full disk. When the system does not allow it (mounting needs root, and a process
// that already runs threads cannot leave the shared namespace), mounted() is false and
// reason() says why.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(int kib);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    // Takes the room that is left with one file, so that the next write fails.
    void fill() const;

private:
    TempExeDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace testsupport
