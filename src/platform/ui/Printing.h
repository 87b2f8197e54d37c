// Printing through the desktop's print dialog. The dialog and the printing system
// (QtPrintSupport) live in a module of their own, loaded at the first print: the configurator
// does not load them at every start for a key that most sessions never press.
#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace look {

struct PrintJob
{
    QString documentName;
    QString creator;
    QPageLayout layout;
    // Draws the whole document on the printer the user chose.
    std::function<void(QPainter &, QPagedPaintDevice &)> draw;
};

// Opens the print dialog over parent (to a file as well as to a printer, the whole document,
// no page range) and prints job if the user accepts. Returns false when the user cancels;
// throws platform::Error when the print module cannot be loaded or the printer cannot print.
bool printWithDialog(QWidget *parent, const PrintJob &job);
// The same with the module at modulePath.
bool printWithDialog(QWidget *parent, const PrintJob &job, const QString &modulePath);

// Where the print module lies: at the same place relative to the program in the build folder
// and in an installed copy.
QString printModulePath();

} // namespace look

// The module's one entry point, resolved by name: 1 printed, 0 cancelled, -1 failed with the
// reason in *error.
using VeltranoPrintWithDialog = int(QWidget *parent, const look::PrintJob *job, QString *error);
