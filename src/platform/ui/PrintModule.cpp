// The print module (Printing.h): the desktop's print dialog and the printer, in a library of
// their own that the configurator opens at its first print.
#include "platform/ui/Printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>
#include <type_traits>

extern "C" Q_DECL_EXPORT int veltrano_print_with_dialog(QWidget *parent, const look::PrintJob *job, QString *error)
{
    // Nothing thrown crosses back into the program: a failure comes back as its text.
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(job->layout);
        printer.setDocName(job->documentName);
        printer.setCreator(job->creator);
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        // No page range or selection: the document is printed whole.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        QPainter painter;
        if (!painter.begin(&printer)) {
            *error = QStringLiteral("the printer or file could not be opened");
            return -1;
        }
        job->draw(painter, printer);
        if (!painter.end()) {
            *error = QStringLiteral("the document could not be finished");
            return -1;
        }
        return 1;
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
    } catch (...) {
        *error = QStringLiteral("an unknown failure");
    }
    return -1;
}

// The program calls the entry point through this type: they must not drift apart.
static_assert(std::is_same_v<decltype(veltrano_print_with_dialog), VeltranoPrintWithDialog>);
