/*
 * Resolves the print entry point by name in a separately loaded library, hands it the job and
 * turns its integer result into a bool or a platform::Error.
 */
#include "platform/ui/Printing.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QLibrary>

namespace look {

QString printModulePath()
{
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(VELTRANO_PRINT_MODULE);
}

bool printWithDialog(QWidget *parent, const PrintJob &job)
{
    return printWithDialog(parent, job, printModulePath());
}

bool printWithDialog(QWidget *parent, const PrintJob &job, const QString &modulePath)
{
    // Loaded once and kept: the printing system it brings stays for the next print.
    QLibrary module(modulePath);
    // The cast checks nothing itself; the module's static_assert against the same alias keeps both
    // signatures equal.
    auto *print = reinterpret_cast<VeltranoPrintWithDialog *>(module.resolve("veltrano_print_with_dialog"));
    if (!print) {
        throw platform::Error(
            QStringLiteral("Cannot print: the print module could not be loaded (%1)").arg(module.errorString()));
    }
    QString error;
    const int printed = print(parent, &job, &error);
    if (printed < 0)
        throw platform::Error(QStringLiteral("Cannot print: %1").arg(error));
    // Negative results have thrown by now, so 0, a cancelled dialog, gives false.
    return printed == 1;
}

} // namespace look
