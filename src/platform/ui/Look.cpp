#include "platform/ui/Look.h"

#include "platform/Guard.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtMath>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace look
{
namespace
{

QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QFont verdana(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void drawIcon(QPainter &p, Icon which)
{
    const QColor ink(51, 51, 51);
    const QColor accent(0, 110, 170);
    p.setRenderHint(QPainter::Antialiasing);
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
        p.setPen(QPen(accent, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16.5, 13), QPointF(16.5, 23));
        p.drawLine(QPointF(11.5, 18), QPointF(21.5, 18));
        break;
    }
    case Icon::Open: {
        p.setBrush(QColor(250, 215, 120));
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
        p.setBrush(QColor(210, 230, 245));
        p.drawRect(QRectF(11, 4, 10, 7));
        p.drawRect(QRectF(3, 21, 10, 7));
        p.drawRect(QRectF(19, 21, 10, 7));
        p.drawLine(QPointF(16, 11), QPointF(16, 16));
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        p.drawLine(QPointF(8, 16), QPointF(8, 21));
        p.drawLine(QPointF(24, 16), QPointF(24, 21));
        break;
    case Icon::Dmx:
        for (int i = 0; i < 3; ++i) {
            const qreal x = 8 + i * 8;
            p.drawLine(QPointF(x, 5), QPointF(x, 27));
            const qreal knob = 9 + ((i * 7) % 15);
            p.setBrush(accent);
            p.drawRect(QRectF(x - 3, knob, 6, 5));
            p.setBrush(Qt::NoBrush);
        }
        break;
    case Icon::UpdateDevice:
        p.setBrush(QColor(200, 200, 190));
        p.drawRect(QRectF(5, 18, 22, 10));
        p.setPen(QPen(accent, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 3), QPointF(16, 14));
        p.drawLine(QPointF(11, 9), QPointF(16, 14));
        p.drawLine(QPointF(21, 9), QPointF(16, 14));
        break;
    case Icon::Info:
        p.setBrush(QColor(210, 230, 245));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(16, 10));
        p.drawLine(QPointF(16, 15), QPointF(16, 23));
        break;
    case Icon::Options: {
        // Teeth first, then the body over their inner ends: stroking the merged outline of
        // the whole gear cost more than every other icon of the main window together.
        p.setBrush(QColor(220, 220, 210));
        for (int i = 0; i < 8; ++i) {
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
        p.setPen(QPen(QColor(190, 40, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case Icon::Ok:
        p.setPen(QPen(QColor(0, 140, 60), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({ QPointF(7, 17), QPointF(13, 23), QPointF(25, 9) }));
        break;
    case Icon::Cancel:
        p.setPen(QPen(QColor(190, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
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
        const qreal tip = which == Icon::Next ? 22 : 10;
        const qreal back = which == Icon::Next ? 13 : 19;
        p.drawPolyline(QPolygonF({ QPointF(back, 7), QPointF(tip, 16), QPointF(back, 25) }));
        break;
    }
    case Icon::Web:
        p.setBrush(QColor(210, 230, 245));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10.5, 4, 11, 24));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        break;
    }
}

} // namespace

void applyWindowLook(QWidget *window)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, WindowBackground);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    window->setFont(verdana(11));
}

QLabel *makeLabel(QWidget *parent, const char *name, QPoint pos, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(pos);
    label->adjustSize();
    return label;
}

void fitLabel(QLabel *label)
{
    label->adjustSize();
}

QPushButton *makePictureButton(QWidget *parent, const char *name, QRect geometry, Icon which, Hover hover)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIcon(icon(which));
    const int side = std::min(geometry.height() - 8, 32);
    button->setIconSize(QSize(side, side));
    button->setCursor(Qt::PointingHandCursor);
    const QColor hoverColour = hover == Hover::SkyBlue ? HoverSkyBlue : HoverYellow;
    button->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 2px 6px; border: 1px solid %1;"
                       " border-radius: 3px; background: %2; color: rgb(51,51,51); }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:focus { border: 1px solid rgb(0,110,170); }"
                       "QPushButton:pressed { background: %4; }"
                       "QPushButton:disabled { color: %1; }")
            .arg(rgb(Grey), rgb(WindowBackground.lighter(103)), rgb(hoverColour), rgb(PressedOrange)));
    return button;
}

QIcon icon(Icon which)
{
    // Drawn once, at the screen's pixel density: icons are at most 32 pixels wide.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int side = qCeil(32 * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(side / 32.0, side / 32.0);
    drawIcon(p, which);
    p.end();
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

Header makeHeader(QWidget *dialog, int width, const QString &softwareCode, bool withPanel)
{
    Header h;
    QWidget *host = dialog;
    if (withPanel) {
        h.panel = new QWidget(dialog);
        h.panel->setObjectName(QStringLiteral("P_Title"));
        h.panel->setGeometry(0, 0, width, 69);
        host = h.panel;
    }
    h.code = makeLabel(host, "L_SW_Code", QPoint(16, 8));
    h.code->setFont(verdana(32));
    h.code->setText(softwareCode);
    fitLabel(h.code);
    h.desc = makeLabel(host, "L_SW_Desc", QPoint(16, 42));
    h.desc->setFont(verdana(11, true));
    for (QLabel *l : { h.code, h.desc }) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Grey);
        l->setPalette(pal);
    }
    return h;
}

OkCancel makeOkCancel(QWidget *host, QRect okGeometry, QRect cancelGeometry)
{
    OkCancel b;
    b.ok = makePictureButton(host, "Btn_OK", okGeometry, Icon::Ok);
    b.cancel = makePictureButton(host, "Btn_Cancel", cancelGeometry, Icon::Cancel);
    b.ok->setDefault(true);
    return b;
}

ButtonBar makeOkCancelBar(QWidget *dialog, int okLeft, int cancelLeft)
{
    ButtonBar b;
    b.bar = new QWidget(dialog);
    b.bar->setObjectName(QStringLiteral("P_Buttons"));
    const OkCancel buttons = makeOkCancel(b.bar, QRect(okLeft, 6, 110, 28), QRect(cancelLeft, 6, 110, 28));
    b.ok = buttons.ok;
    b.cancel = buttons.cancel;
    return b;
}

QLabel *makeLinkLabel(QWidget *parent, const char *name, QRect geometry, std::function<void()> onClick)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setGeometry(geometry);
    QObject::connect(label, &QLabel::linkActivated, label,
        [onClick = std::move(onClick)](const QString &) { platform::runGuarded(onClick); });
    return label;
}

void setLink(QLabel *label, const QString &url, const QString &text)
{
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
}

void setPlainText(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void onClicked(QAbstractButton *button, QObject *context, std::function<void()> action)
{
    QObject::connect(button, &QAbstractButton::clicked, context,
        [action = std::move(action)] { platform::runGuarded(action); });
}

} // namespace look
