// The configurator's look: colours, fonts, picture buttons, the dialog header band and
// button bar, and the icons drawn for the buttons.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace look
{

inline const QColor WindowBackground { 248, 247, 237 };
inline const QColor PressedOrange { 255, 128, 0 };
inline const QColor HoverSkyBlue { 135, 206, 235 };
inline const QColor HoverYellow { 255, 255, 153 };
inline const QColor Grey { 128, 128, 128 };
inline const QColor TintCyan { 224, 250, 254 };

enum class Hover { SkyBlue, Yellow };

enum class Icon { New, Open, Communication, Dmx, UpdateDevice, Info, Options, Close, Ok, Cancel, Collapse, Expand };

// Background colour and the 11-pixel Verdana font of every window.
void applyWindowLook(QWidget *window);

// A plain-text label (texts from language files are never markup), named for tests and
// assistive tools, placed at pos with its natural size.
QLabel *makeLabel(QWidget *parent, const char *name, QPoint pos, const QString &text = QString());
// Resizes a label to its text after the text changed, keeping its place.
void fitLabel(QLabel *label);

// A picture button: icon, left-aligned caption, highlighted on hover, orange while pressed.
QPushButton *makePictureButton(
    QWidget *parent, const char *name, QRect geometry, Icon icon, Hover hover = Hover::Yellow);

QIcon icon(Icon which);

// The dialog header: L_SW_Code (the software code, grey 32-pixel Verdana) at (16, 8) and
// L_SW_Desc (grey bold) at (16, 42), on a 69-pixel title panel P_Title when withPanel.
struct Header {
    QWidget *panel = nullptr; // P_Title, or nullptr when the labels stand on the dialog
    QLabel *code = nullptr;
    QLabel *desc = nullptr;
};
Header makeHeader(QWidget *dialog, int width, const QString &softwareCode, bool withPanel = true);

// The 40-pixel bottom bar holding Btn_OK and Btn_Cancel; the caller places them.
QWidget *makeButtonBar(QWidget *dialog);

} // namespace look
