#include "platform/ui/ProductPicture.h"

#include <QLinearGradient>
#include <QPainter>

// A small DIN-rail converter seen from the front: grey housing on a rail, a terminal block
// top and bottom, an RJ45 socket for EtherNet/IP, a DMX socket and three status LEDs.
QPixmap productPicture(int side)
{
    QPixmap pixmap(side * 2, side * 2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side * 2 / 100.0, side * 2 / 100.0);

    // DIN rail behind the housing.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 170, 165));
    p.drawRect(QRectF(0, 44, 100, 12));
    p.setBrush(QColor(140, 140, 135));
    p.drawRect(QRectF(0, 47, 100, 6));

    // Housing.
    QLinearGradient body(22, 0, 78, 0);
    body.setColorAt(0, QColor(205, 208, 205));
    body.setColorAt(0.5, QColor(235, 237, 233));
    body.setColorAt(1, QColor(190, 193, 190));
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(22, 6, 56, 88), 3, 3);

    // Terminal blocks with their screws.
    p.setBrush(QColor(40, 140, 70));
    p.drawRect(QRectF(26, 8, 48, 10));
    p.drawRect(QRectF(26, 82, 48, 10));
    p.setBrush(QColor(200, 200, 200));
    for (int i = 0; i < 4; ++i) {
        p.drawEllipse(QPointF(32 + i * 12, 13), 3, 3);
        p.drawEllipse(QPointF(32 + i * 12, 87), 3, 3);
    }

    // Front label.
    p.setBrush(QColor(0, 90, 150));
    p.drawRect(QRectF(28, 22, 44, 12));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(28, 22, 44, 12), Qt::AlignCenter, QStringLiteral("PX40213"));

    // Status LEDs.
    const QColor leds[] = {QColor(60, 200, 60), QColor(250, 180, 0), QColor(220, 40, 40)};
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(leds[i]);
        p.drawEllipse(QPointF(34 + i * 8, 40), 2.2, 2.2);
    }

    // RJ45 (EtherNet/IP) and the DMX socket.
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(30, 50, 16, 14));
    p.setBrush(QColor(230, 200, 90));
    p.drawRect(QRectF(33, 52, 10, 3));
    p.setBrush(QColor(70, 70, 70));
    p.drawEllipse(QPointF(62, 62), 8, 8);
    p.setBrush(QColor(30, 30, 30));
    for (const QPointF pin : {QPointF(59, 60), QPointF(65, 60), QPointF(62, 65)})
        p.drawEllipse(pin, 1.3, 1.3);

    p.setPen(QColor(60, 60, 60));
    f.setPixelSize(5);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(26, 66, 24, 8), Qt::AlignCenter, QStringLiteral("EtherNet/IP"));
    p.drawText(QRectF(52, 72, 20, 8), Qt::AlignCenter, QStringLiteral("DMX"));
    p.end();

    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}
