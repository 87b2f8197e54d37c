// The configurator's buttons with a picture: a captioned picture button and a small icon-only
// button, both on a fixed light face.
#pragma once

#include "platform/ui/Icons.h"

#include <QRect>

class QPushButton;
class QToolButton;
class QWidget;

namespace look {

enum class Hover { SkyBlue, Yellow };

// A picture button: icon, left-aligned caption, highlighted on hover, orange while pressed.
QPushButton *makePictureButton(
    QWidget *parent, const char *name, QRect geometry, Icon icon, Hover hover = Hover::Yellow);

// A small button that shows only an icon (a group's collapse or expand button), keyboard
// focus by Tab only. Its icon is drawn dark, so its face is fixed light with it, highlighted on
// hover and orange while pressed like a picture button: a dark desktop palette would otherwise
// paint the dark icon on a dark face.
QToolButton *makeIconButton(QWidget *parent, const char *name, QRect geometry, Icon icon);

} // namespace look
