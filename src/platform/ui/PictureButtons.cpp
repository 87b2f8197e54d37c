#include "platform/ui/PictureButtons.h"

#include "platform/ui/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>

#include <algorithm>

namespace look {
namespace {

// The fixed face of the buttons made here, for the button class of selector; extra adds to its
// main rule.
QString buttonFaceRules(const QString &selector, const QColor &hoverColour, int radius, const QString &extra)
{
    return QStringLiteral("%1 { %6 border: 1px solid %2; border-radius: %7px; background: %3; color: %8; }"
                          "%1:hover { background: %4; }"
                          "%1:pressed { background: %5; }"
                          "%1:disabled { color: %2; }")
        .arg(selector, rgb(Grey), rgb(WindowBackground.lighter(103)), rgb(hoverColour), rgb(PressedOrange), extra,
            QString::number(radius), rgb(DarkInk));
}

// The face of a picture button, painted by the button itself: the same face as the small icon
// buttons' style sheet gives them (a one-pixel grey border with rounded corners round a light
// fill, the hover colour under the mouse, orange while pressed, grey text when disabled), with
// the picture and caption on the left. A style sheet per button would cost every window's
// start a sheet read and a style of its own for each button.
class PictureButton : public QPushButton
{
public:
    PictureButton(QWidget *parent, const QColor &hover)
        : QPushButton(parent)
        , m_hover(hover)
    {
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        // The caption and the picture beside it, or room for four letters when there is
        // neither, inside the border and the padding.
        QSize content;
        if (!icon().isNull())
            content = QSize(iconSize().width() + IconSpacing, iconSize().height());
        const QString caption = text();
        const QSize textSize
            = fontMetrics().size(Qt::TextShowMnemonic, caption.isEmpty() ? QStringLiteral("XXXX") : caption);
        if (!caption.isEmpty() || content.width() == 0)
            content.rwidth() += textSize.width();
        if (!caption.isEmpty() || content.height() == 0)
            content.setHeight(std::max(content.height(), textSize.height()));
        return content + QSize(2 * (Border + PaddingX), 2 * (Border + PaddingY));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        QPainter p(this);
        paintFace(p, option.state);
        const QRect contents
            = rect().adjusted(Border + PaddingX, Border + PaddingY, -(Border + PaddingX), -(Border + PaddingY));
        paintLabel(p, option, contents);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = contents;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }

private:
    static constexpr int Border = 1;
    static constexpr int PaddingX = 6;
    static constexpr int PaddingY = 2;
    static constexpr qreal Radius = 3;
    // Between the picture and the caption, as Qt's buttons leave it.
    static constexpr int IconSpacing = 4;

    void paintFace(QPainter &p, QStyle::State state) const
    {
        // Pressed outranks the mouse over it, which outranks the plain face; a disabled button
        // does not light up under the mouse.
        const bool lit = (state & QStyle::State_MouseOver) && (state & QStyle::State_Enabled);
        const QColor fill = (state & QStyle::State_Sunken) ? PressedOrange
            : lit                                          ? m_hover
                                                           : WindowBackground.lighter(103);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The fill reaches the middle of the border, round at the corners.
        const QRectF r(rect());
        const qreal half = Border / 2.0;
        QPainterPath face;
        face.addRoundedRect(r.adjusted(half, half, -half, -half), Radius - half, Radius - half);
        p.fillPath(face, fill);

        // The border: each side a straight one-pixel strip between its corners, and each
        // corner a quarter circle on the fill's edge, drawn in two halves of 45 degrees, each
        // with the side it meets. Bottom, right, left, then top, each over the one before.
        const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height(), d = 2 * Radius - Border;
        const QRectF topLeft(x + half, y + half, d, d), topRight(x + w - 2 * Radius + half, y + half, d, d);
        const QRectF bottomLeft(x + half, y + h - 2 * Radius + half, d, d);
        const QRectF bottomRight(x + w - 2 * Radius + half, y + h - 2 * Radius + half, d, d);
        struct Arc
        {
            QRectF circle;
            int start, span; // degrees
        };
        struct Side
        {
            QRectF strip;
            Arc arcs[2];
        };
        const Side sides[] = {
            {{x + Radius, y + h - Border, w - 2 * Radius, Border}, {{bottomLeft, -90, -45}, {bottomRight, -90, 45}}},
            {{x + w - Border, y + Radius, Border, h - 2 * Radius}, {{topRight, 45, -45}, {bottomRight, 315, 45}}},
            {{x, y + Radius, Border, h - 2 * Radius}, {{topLeft, 135, 45}, {bottomLeft, 180, 45}}},
            {{x + Radius, y, w - 2 * Radius, Border}, {{topLeft, 135, -45}, {topRight, 45, 45}}},
        };
        QPen pen(Grey, Border);
        pen.setCapStyle(Qt::SquareCap);
        for (const Side &side : sides) {
            p.setPen(Qt::NoPen);
            p.setBrush(Grey);
            p.drawRect(side.strip);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            for (const Arc &arc : side.arcs)
                p.drawArc(arc.circle, arc.start * 16, arc.span * 16);
        }
        p.restore();
    }

    void paintLabel(QPainter &p, const QStyleOptionButton &option, const QRect &contents) const
    {
        const QStyle::State state = option.state;
        QRect textRect = contents;
        int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            flags |= Qt::TextHideMnemonic;
        if (!option.icon.isNull()) {
            QIcon::Mode mode = (state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
            if (mode == QIcon::Normal && (state & QStyle::State_HasFocus))
                mode = QIcon::Active;
            const QPixmap picture = option.icon.pixmap(
                option.iconSize, devicePixelRatio(), mode, (state & QStyle::State_On) ? QIcon::On : QIcon::Off);
            const QSize pictureSize = picture.deviceIndependentSize().toSize();
            QRect pictureRect(
                QPoint(contents.x(), contents.y() + (contents.height() - pictureSize.height()) / 2), pictureSize);
            pictureRect = QStyle::visualRect(option.direction, contents, pictureRect);
            if (option.direction == Qt::RightToLeft)
                textRect.setRight(pictureRect.left() - IconSpacing);
            else
                textRect.setLeft(pictureRect.right() + 1 + IconSpacing);
            p.drawPixmap(pictureRect, picture);
        }
        QPalette palette = option.palette;
        palette.setColor(QPalette::ButtonText, (state & QStyle::State_Enabled) ? DarkInk : Grey);
        style()->drawItemText(
            &p, textRect, flags, palette, state & QStyle::State_Enabled, option.text, QPalette::ButtonText);
    }

    QColor m_hover;
};

} // namespace

QPushButton *makePictureButton(QWidget *parent, const char *name, QRect geometry, Icon which, Hover hover)
{
    auto *button = new PictureButton(parent, hover == Hover::SkyBlue ? HoverSkyBlue : HoverYellow);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIcon(icon(which));
    const int side = std::min(geometry.height() - 8, 32);
    button->setIconSize(QSize(side, side));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton *makeIconButton(QWidget *parent, const char *name, QRect geometry, Icon which)
{
    static const QString rules
        = buttonFaceRules(QStringLiteral("QToolButton"), HoverYellow, 2, QStringLiteral("padding: 0;"));
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIcon(icon(which));
    button->setIconSize(geometry.size() - QSize(2, 2));
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->ensurePolished();
    button->setStyleSheet(rules);
    return button;
}

} // namespace look
