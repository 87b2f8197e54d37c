// The commissioning sheet drawn on paper-like devices: one drawing for the printer and the PDF,
// so what is printed is what the PDF shows.
#pragma once

#include "report/SheetContent.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class TextTable;

namespace report {

// Draws the sheet on device, which painter is painting on, starting a new page on device
// where the sheet needs one. Everything is vector drawing scaled to the device's paint
// rectangle. Returns the number of pages drawn.
int drawSheet(QPainter &painter, QPagedPaintDevice &device, const SheetContent &content, const TextTable &texts);

// The sheet's paper: A4 portrait with 15 mm margins, for the printer and the PDF alike.
QPageLayout sheetPageLayout();
// The document's title ("Commissioning Sheet – project" in the texts' language) and the
// program that made it, as the printer's job and the PDF's properties name them.
QString sheetTitle(const SheetContent &content, const TextTable &texts);
QString sheetCreator();

// The sheet as an A4 portrait PDF document, in memory.
QByteArray sheetPdf(const SheetContent &content, const TextTable &texts);

} // namespace report
