// Errors that end a user action and reach the general error report.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <exception>

namespace platform {

// An error carrying the text a person reads in the error box (or on standard error).
class Error : public std::exception
{
public:
    explicit Error(QString text)
        : m_text(std::move(text))
        , m_utf8(m_text.toUtf8())
    { }
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// A document that is not well-formed XML, or that carries a DTD.
class XmlError : public Error
{
public:
    using Error::Error;
};

// A file that could not be read or written.
class FileError : public Error
{
public:
    using Error::Error;
};

// The system's own words for an errno value, in the locale's encoding.
inline QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace platform
