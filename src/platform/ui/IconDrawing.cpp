/*
 * Paints one button picture with vector calls on a 32 by 32 grid. A common state is set first
 * (antialiasing, a dark round-capped pen, no brush), and each case then changes only what its
 * picture needs. Pen, brush and hint stay changed afterwards, and scaling is left to the caller,
 * so the same coordinates serve any pixel density.
 */
#include "platform/ui/IconDrawing.h"

#include "platform/ui/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace look {
namespace {

// The fills of the pictures; their outlines are DarkInk, their marks AccentBlue.
const QColor FolderYellow {250, 215, 120};
// Shared by Communication, Info and Web: a change here alters all three.
const QColor PaleBlue {210, 230, 245};
const QColor DeviceGrey {200, 200, 190};
const QColor GearGrey {220, 220, 210};
// Shared by Close and Cancel, which differ in size and stroke: 16 points across at width 3.2,
// against 14 at width 3.
const QColor CrossRed {190, 40, 40};
const QColor TickGreen {0, 140, 60};

} // namespace

void drawIconPicture(QPainter &p, Icon which)
{
    const QColor &ink = DarkInk;
    const QColor &accent = AccentBlue;
    p.setRenderHint(QPainter::Antialiasing);
    // The width is in the painter's units and grows with its scale: 2.2 becomes 4.4 pixels at a
    // scale of 2.
    QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case Icon::New: {
        QPainterPath sheet;
        sheet.moveTo(8, 4);
        sheet.lineTo(19, 4);
        sheet.lineTo(25, 10);
        sheet.lineTo(25, 28);
        sheet.lineTo(8, 28);
        sheet.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        // Drawn after the sheet, so the plus lies on the white fill; its strokes cross at x 16.5,
        // halfway between the sheet's edges at 8 and 25.
        p.setPen(QPen(accent, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16.5, 13), QPointF(16.5, 23));
        p.drawLine(QPointF(11.5, 18), QPointF(21.5, 18));
        break;
    }
    case Icon::Open: {
        p.setBrush(FolderYellow);
        QPainterPath folder;
        folder.moveTo(4, 9);
        folder.lineTo(12, 9);
        folder.lineTo(14, 12);
        folder.lineTo(28, 12);
        folder.lineTo(28, 26);
        folder.lineTo(4, 26);
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    case Icon::Communication:
        p.setBrush(PaleBlue);
        p.drawRect(QRectF(11, 4, 10, 7));
        p.drawRect(QRectF(3, 21, 10, 7));
        p.drawRect(QRectF(19, 21, 10, 7));
        // A stem runs down to y 16, a crossbar spans x 8 to 24, and a drop at each end meets the
        // top middle of a lower box.
        p.drawLine(QPointF(16, 11), QPointF(16, 16));
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        p.drawLine(QPointF(8, 16), QPointF(8, 21));
        p.drawLine(QPointF(24, 16), QPointF(24, 21));
        break;
    case Icon::Dmx:
        for (int i = 0; i < 3; ++i) {
            const qreal x = 8 + i * 8;
            p.drawLine(QPointF(x, 5), QPointF(x, 27));
            // The remainder staggers the knobs: i = 0, 1, 2 puts their tops at 9, 16 and 23.
            const qreal knob = 9 + ((i * 7) % 15);
            p.setBrush(accent);
            p.drawRect(QRectF(x - 3, knob, 6, 5));
            p.setBrush(Qt::NoBrush);
        }
        break;
    case Icon::UpdateDevice:
        p.setBrush(DeviceGrey);
        p.drawRect(QRectF(5, 18, 22, 10));
        p.setPen(QPen(accent, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 3), QPointF(16, 14));
        p.drawLine(QPointF(11, 9), QPointF(16, 14));
        p.drawLine(QPointF(21, 9), QPointF(16, 14));
        break;
    case Icon::Info:
        p.setBrush(PaleBlue);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
        // With a round cap a single point shows as a dot as wide as the pen.
        p.drawPoint(QPointF(16, 10));
        p.drawLine(QPointF(16, 15), QPointF(16, 23));
        break;
    case Icon::Options: {
        // Teeth first, then the body over their inner ends: stroking the merged outline of
        // the whole gear cost more than every other icon of the main window together.
        p.setBrush(GearGrey);
        for (int i = 0; i < 8; ++i) {
            // The call made last applies first: a tooth is turned about the origin, then moved to
            // the centre. Its inner end at radius 7 lies under the body of radius 9.
            QTransform t;
            t.translate(16, 16);
            t.rotate(i * 45);
            p.drawPolygon(t.map(QPolygonF(QRectF(-2.5, -13, 5, 6))));
        }
        p.drawEllipse(QPointF(16, 16), 9, 9);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
        break;
    }
    case Icon::Close:
        p.setPen(QPen(CrossRed, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case Icon::Ok:
        p.setPen(QPen(TickGreen, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(13, 23), QPointF(25, 9)}));
        break;
    case Icon::Cancel:
        p.setPen(QPen(CrossRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(23, 23));
        p.drawLine(QPointF(23, 9), QPointF(9, 23));
        break;
    case Icon::Collapse:
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        break;
    case Icon::Expand:
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        p.drawLine(QPointF(16, 8), QPointF(16, 24));
        break;
    case Icon::Previous:
    case Icon::Next: {
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The two arrows mirror each other about x 16: Next runs from 13 to its tip at 22,
        // Previous from 19 to its tip at 10.
        const qreal tip = which == Icon::Next ? 22 : 10;
        const qreal back = which == Icon::Next ? 13 : 19;
        p.drawPolyline(QPolygonF({QPointF(back, 7), QPointF(tip, 16), QPointF(back, 25)}));
        break;
    }
    case Icon::Web:
        p.setBrush(PaleBlue);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10.5, 4, 11, 24));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        break;
    }
}

} // namespace look
