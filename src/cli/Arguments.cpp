#include "cli/Command.h"

namespace cli {

std::optional<QString> parseFolderAndOutput(const QStringList &args, FolderAndOutput &into)
{
    bool outputGiven = false;
    into = FolderAndOutput {};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--output") {
            outputGiven = true;
            if (++i < args.size())
                into.output = args[i];
        } else if (a.startsWith(u"--output=")) {
            outputGiven = true;
            into.output = a.mid(9);
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return QStringLiteral("unknown option \"%1\"").arg(a);
        } else if (into.folder.isNull()) {
            into.folder = a;
        } else {
            return QStringLiteral("one project folder only");
        }
    }
    if (into.folder.isNull())
        return QStringLiteral("the project folder is missing");
    if (outputGiven && into.output.isEmpty())
        return QStringLiteral("--output needs a file name");
    return std::nullopt;
}

} // namespace cli
