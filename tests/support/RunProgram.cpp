/*
 * Starts a program, feeds it its input and collects its exit code and both output streams once it
 * has ended.
 */
#include "support/RunProgram.h"

#include <QProcess>

namespace testsupport {

ProgramResult runProgram(const QString &program, const QStringList &args, const ProgramOptions &options)
{
    QProcess process;
    process.setWorkingDirectory(options.workingDir);
    process.setProcessEnvironment(options.environment);
    process.start(program, args);
    process.write(options.input);
    // Gives the program end of input after the queued bytes; one that reads to the end would
    // otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", qPrintable(program));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError())};
}

} // namespace testsupport
