// What every test shares: recorders in place of message boxes and the browser, and a
// temporary executable folder so that no test touches a user's real files.
#pragma once

#include "platform/MessageService.h"
#include "platform/UrlOpener.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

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
