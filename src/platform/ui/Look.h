// The configurator's look: colours, fonts, picture buttons, the dialog header band and
// button bar, and the icons drawn for the buttons.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QString>

#include <functional>
#include <span>

class QAbstractButton;
class QFontMetrics;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QToolButton;
class QWidget;

namespace look {

inline const QColor WindowBackground {248, 247, 237};
inline const QColor PressedOrange {255, 128, 0};
inline const QColor HoverSkyBlue {135, 206, 235};
inline const QColor HoverYellow {255, 255, 153};
inline const QColor Grey {128, 128, 128};
inline const QColor TintCyan {224, 250, 254};
inline const QColor FixedCellGrey {240, 240, 240};
// Text on every fixed background above. A dark desktop palette brings near-white text, which
// cannot be read on them: wherever a background is fixed, these fix the text with it.
inline const QColor Ink {0, 0, 0};
inline const QColor DisabledInk {120, 120, 120};
inline const QColor LinkBlue {0, 0, 255};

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

// The look and the keyboard conventions of every window: the background colour with its text
// colours, the 11-pixel Verdana font; Enter presses the focused button as Space does; a
// button that has the focus from the keyboard shows a focus frame; each show centres the
// window on its screen by its frame.
void applyWindowLook(QWidget *window);

// A style sheet gives a widget and its children the desktop's palette, not the window's: these
// rules keep the text of selector (such as "QLabel, QCheckBox") fixed on the fixed background.
QString inkRules(const QString &selector);
// The same for the font: under a style sheet a child takes the desktop's font, not its
// window's. These rules give every widget of the styled one the window's 11-pixel font.
QString windowFontRules();
// The window's colours for a control that draws its own panels (a tab control and its tabs)
// on the fixed background.
void useWindowColours(QWidget *control);

// Window flags of a dialog the user cannot resize: title and close box, neither minimise nor
// maximise.
void setFixedDialogFlags(QWidget *dialog);

// The product icon, drawn from the SVG compiled into the program.
QIcon productIcon();

// A plain-text label (texts from language files are never markup), named for tests and
// assistive tools, placed at pos with its natural size.
QLabel *makeLabel(QWidget *parent, const char *name, QPoint pos, const QString &text = QString());
// Resizes a label to its text after the text changed, keeping its place.
void fitLabel(QLabel *label);

// text as it fits in width pixels of metrics' font: whole, or cut at the right with "…".
QString elide(const QString &text, const QFontMetrics &metrics, int width);
// Shows text on label at its natural width, at most maxWidth: a longer text is elided, and its
// whole text becomes the label's tool tip (and what a screen reader says).
void setFittedText(QLabel *label, const QString &text, int maxWidth);
// Shows text as button's caption within the button's width (beside its icon or indicator); a
// caption that does not fit is elided, and the tool tip carries the whole caption ahead of the
// hint. The hint is the tool tip otherwise.
void setFittedText(QAbstractButton *button, const QString &text, const QString &hint = QString());

// A picture button: icon, left-aligned caption, highlighted on hover, orange while pressed.
QPushButton *makePictureButton(
    QWidget *parent, const char *name, QRect geometry, Icon icon, Hover hover = Hover::Yellow);

// A small button that shows only an icon (a group's collapse or expand button), keyboard
// focus by Tab only. Its icon is drawn dark, so its face is fixed light with it, highlighted on
// hover and orange while pressed like a picture button: a dark desktop palette would otherwise
// paint the dark icon on a dark face.
QToolButton *makeIconButton(QWidget *parent, const char *name, QRect geometry, Icon icon);

QIcon icon(Icon which);

// The dialog header: L_SW_Code (the software code, grey 32-pixel Verdana) at (16, 8) and
// L_SW_Desc (grey bold) at (16, 42), on a 69-pixel title panel P_Title when withPanel.
struct Header
{
    QWidget *panel = nullptr; // P_Title, or nullptr when the labels stand on the dialog
    QLabel *code = nullptr;
    QLabel *desc = nullptr;
};
Header makeHeader(QWidget *dialog, int width, const QString &softwareCode, bool withPanel = true);

// Btn_OK and Btn_Cancel as picture buttons on host. OK is the dialog's default button, so
// Enter in a field presses it; Cancel never takes Enter unless it has the focus.
struct OkCancel
{
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
OkCancel makeOkCancel(QWidget *host, QRect okGeometry, QRect cancelGeometry);

// The 40-pixel bottom bar P_Buttons with Btn_OK at okLeft and Btn_Cancel at cancelLeft, both
// 110 x 28 and 6 pixels below the bar's top. The caller places the bar.
struct ButtonBar
{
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

// Centres a window on its screen by its frame (title bar and borders included). A window not
// shown yet counts with the frame of the windows already shown, so its first place is the same
// as its later ones.
void centreOnScreen(QWidget *window);

// Whether the widget can take the focus from the keyboard now.
bool canTakeFocus(const QWidget *widget);

// The "." key of an address typed in octet boxes: in a box of chain but the last, it moves the
// focus to the next box (when that box can take it) with its text selected. True when the key
// was "." and is to be swallowed, also in the last box.
bool dotJumpsToNextBox(const QKeyEvent *event, const QLineEdit *box, std::span<QLineEdit *const> chain);

// Runs action, inside the user-action guard, whenever button is clicked. Every button of
// every window is connected this way: the guard sits at the connection, never in a handler.
void onClicked(QAbstractButton *button, QObject *context, std::function<void()> action);

} // namespace look
