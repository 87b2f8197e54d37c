/*
 * Test doubles for the platform services, with helpers for temporary files and a small disk that
 * can be filled up. The message, URL, echo, runner and clock doubles are installed by a
 * constructor and replaced with nullptr by the matching destructor, so two of one kind must not
 * overlap: the first to go would unhook the other. While installed, they answer from values that a
 * test sets and keep what they were asked for the test to read.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <sched.h>
#include <sys/mount.h>

namespace testsupport {

void RecordingMessages::showError(const QString &text)
{
    m_boxes.append({RecordedBox::Error, text});
}

bool RecordingMessages::askYesNo(const QString &text)
{
    m_boxes.append({RecordedBox::Question, text});
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

void RecordingMessages::showGeneralError(const QString &text)
{
    m_boxes.append({RecordedBox::GeneralError, text});
}

void RecordingMessages::reset()
{
    m_boxes.clear();
    m_answers.clear();
}

QStringList RecordingMessages::texts(RecordedBox::Kind kind) const
{
    QStringList out;
    for (const RecordedBox &b : m_boxes) {
        if (b.kind == kind)
            out.append(b.text);
    }
    return out;
}

RecordedServices::RecordedServices()
{
    platform::installMessageService(&messages);
    platform::installUrlOpener(&urls);
}

RecordedServices::~RecordedServices()
{
    // The members are destroyed after this body, so the platform lets go of them while they still
    // exist.
    platform::installMessageService(nullptr);
    platform::installUrlOpener(nullptr);
}

void RecordedServices::reset()
{
    messages.reset();
    urls.opened.clear();
}

ScriptedEchoClient::ScriptedEchoClient()
{
    platform::installEchoClient(this);
}

ScriptedEchoClient::~ScriptedEchoClient()
{
    platform::installEchoClient(nullptr);
}

void ScriptedEchoClient::sendEcho(const QString &host, const QByteArray &bytes, int timeoutMs, ReplyHandler onReply)
{
    hosts.append(host);
    data.append(bytes);
    timeouts.append(timeoutMs);
    Reply reply;
    // With a script of two, echoes one to three take index 0, 1 and 1. m_next keeps counting when
    // a test replaces the script, so a new script of one reply is still answered from index 0.
    if (!script.isEmpty())
        reply = script.at(std::min(m_next++, script.size() - 1));
    if (onSend)
        onSend(reply);
    // Queued rather than called here, so sendEcho() has returned before the handler runs.
    QTimer::singleShot(0, [reply, onReply = std::move(onReply)] { onReply(reply); });
}

RecordingRunner::RecordingRunner()
{
    platform::installProgramRunner(this);
}

RecordingRunner::~RecordingRunner()
{
    platform::installProgramRunner(nullptr);
}

platform::ProgramStatus RecordingRunner::run(
    const QString &program, const QStringList &arguments, bool hidden, const StartedHandler &onStarted)
{
    calls.append({program, arguments, hidden});
    // A refused call is still recorded and still runs during, but it skips onStarted and returns a
    // default status.
    if (refuse) {
        if (during)
            during();
        return {};
    }
    if (onStarted)
        onStarted();
    if (during)
        during();
    return outcome;
}

platform::ProgramStatus RecordingRunner::follow(qint64 pid, bool)
{
    return pid == outcome.pid ? followed : platform::ProgramStatus {};
}

SteppingClock::SteppingClock()
{
    platform::installClock(this);
}

SteppingClock::~SteppingClock()
{
    platform::installClock(nullptr);
}

std::uint32_t SteppingClock::tickCount()
{
    ++readings;
    // The caller gets the value before the step: with a step of 50000 the second reading is 50000
    // above the first, modulo 2^32.
    const std::uint32_t reading = now;
    now += stepPerReading;
    return reading;
}

TempExeDir::TempExeDir()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
}

QString TempExeDir::write(const QString &relative, const QByteArray &content) const
{
    const QString path = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

SmallTmpfs::SmallTmpfs(int kib)
{
    // Once per process: from here on, mounts are seen by this process alone and vanish with it.
    static const int unshared = [] {
        // A new namespace can inherit shared propagation; making the whole tree private keeps
        // later mounts from reaching the parent namespace.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return errno;
        return 0;
    }();
    if (unshared != 0) {
        m_reason = QStringLiteral("cannot get a mount namespace of its own: ") + qt_error_string(unshared);
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kib) + "k";
    if (mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs: ") + qt_error_string(errno);
        return;
    }
    m_mounted = true;
}

SmallTmpfs::~SmallTmpfs()
{
    // MNT_DETACH lets the unmount go through with files still open. It has to come before m_dir,
    // destroyed after this body, removes the folder.
    if (m_mounted)
        umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void SmallTmpfs::fill() const
{
    QFile filler(m_dir.filePath(QStringLiteral("filler")));
    // Unbuffered, so that a write beyond the free room fails at once instead of landing in QFile's
    // buffer.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        qFatal("cannot create the filler");
    const QByteArray block(512, 'f');
    while (filler.write(block) > 0) { }
}

} // namespace testsupport
