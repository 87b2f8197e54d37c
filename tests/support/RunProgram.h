// Runs one of our programs as a user would, in its own process, to its end.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ProgramResult
{
    int exitCode = -1;
    QString out; // standard output, UTF-8
    QString err; // standard error, UTF-8
};

struct ProgramOptions
{
    QString workingDir = QString(); // empty: the test's own
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QByteArray input = QByteArray(); // standard input, closed after these bytes
};

// Ends the test run (qFatal) when the program does not end normally within 30 s: a hung or
// crashed program is never read as an exit status.
ProgramResult runProgram(const QString &program, const QStringList &args, const ProgramOptions &options = {});

} // namespace testsupport
