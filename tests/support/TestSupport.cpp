#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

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
    platform::installMessageService(nullptr);
    platform::installUrlOpener(nullptr);
}

void RecordedServices::reset()
{
    messages.reset();
    urls.opened.clear();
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

} // namespace testsupport
