// A copy of veltrano-cli in a folder of its own, a project beside it, and a stand-in update
// tool with the given body (a shell script, readable and runnable by every user).
#pragma once

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace testsupport {

struct CliWithTool
{
    CliWithTool(const QString &builtCli, const QByteArray &toolBody)
    {
        QFile::copy(builtCli, cli);
        QDir().mkpath(project + QStringLiteral("/bin"));
        const QString tool = dir.write(QStringLiteral("TCP_40213_Update.exe"), "#!/bin/sh\n" + toolBody);
        QFile::setPermissions(
            tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }
    TempExeDir dir;
    const QString cli = dir.filePath(QStringLiteral("veltrano-cli"));
    const QString project = dir.filePath(QStringLiteral("PROJECTS/P"));
};

} // namespace testsupport
