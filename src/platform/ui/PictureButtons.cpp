#include "platform/ui/PictureButtons.h"

#include "platform/ui/Palette.h"

#include <QPushButton>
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

// The sheets are made once: every button of a kind shares the same text.
const QString &pictureButtonRules(Hover hover)
{
    static const QString rules[] = {
        buttonFaceRules(
            QStringLiteral("QPushButton"), HoverSkyBlue, 3, QStringLiteral("text-align: left; padding: 2px 6px;")),
        buttonFaceRules(
            QStringLiteral("QPushButton"), HoverYellow, 3, QStringLiteral("text-align: left; padding: 2px 6px;")),
    };
    return rules[hover == Hover::SkyBlue ? 0 : 1];
}

} // namespace

QPushButton *makePictureButton(QWidget *parent, const char *name, QRect geometry, Icon which, Hover hover)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIcon(icon(which));
    const int side = std::min(geometry.height() - 8, 32);
    button->setIconSize(QSize(side, side));
    button->setCursor(Qt::PointingHandCursor);
    // Polished first, the button reads its style sheet once: set on a button not yet polished,
    // the sheet is read at once and read again when the button is polished.
    button->ensurePolished();
    button->setStyleSheet(pictureButtonRules(hover));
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
