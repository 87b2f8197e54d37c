// The configurator's look: colours, fonts, picture buttons, the dialog header band and
// button bar, and the icons drawn for the buttons.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QObject;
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

enum class Icon {
    New,
    Open,
    Communication,
    Dmx,
    UpdateDevice,
    Info,
    Options,
    Close,
    Ok,
    Cancel,
    Collapse,
    Expand,
    Previous,
    Next,
    Web
};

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

// Btn_OK and Btn_Cancel as picture buttons on host. OK is the dialog's default button, so
// Enter in a field presses it; Cancel never takes Enter unless it has the focus.
struct OkCancel {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
OkCancel makeOkCancel(QWidget *host, QRect okGeometry, QRect cancelGeometry);

// The 40-pixel bottom bar P_Buttons with Btn_OK at okLeft and Btn_Cancel at cancelLeft, both
// 110 x 28 and 6 pixels below the bar's top. The caller places the bar.
struct ButtonBar {
    QWidget *bar = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
inline constexpr int ButtonBarHeight = 40;
ButtonBar makeOkCancelBar(QWidget *dialog, int okLeft, int cancelLeft);

// A link label: shows one link whose text comes from a language file and never acts as
// markup; a click on the link runs onClick inside the user-action guard.
QLabel *makeLinkLabel(QWidget *parent, const char *name, QRect geometry, std::function<void()> onClick);
// The label's text as the link <a href="url">text</a>, both escaped.
void setLink(QLabel *label, const QString &url, const QString &text);
// The label's text as plain text, without a link.
void setPlainText(QLabel *label, const QString &text);

// Centres a window on its screen by its frame (title bar and borders included).
void centreOnScreen(QWidget *window);

// Runs action, inside the user-action guard, whenever button is clicked. Every button of
// every window is connected this way: the guard sits at the connection, never in a handler.
void onClicked(QAbstractButton *button, QObject *context, std::function<void()> action);

} // namespace look
