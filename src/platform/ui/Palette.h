// The fixed colours of the configurator, each named once, and the helpers that keep text
// readable on the fixed backgrounds whatever the desktop's palette.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace look {

inline const QColor WindowBackground {248, 247, 237};
inline const QColor PressedOrange {255, 128, 0};
inline const QColor HoverSkyBlue {135, 206, 235};
inline const QColor HoverYellow {255, 255, 153};
inline const QColor Grey {128, 128, 128};
inline const QColor Silver {192, 192, 192};
inline const QColor TintCyan {224, 250, 254};
inline const QColor FixedCellGrey {240, 240, 240};
// The frame of a group of controls.
inline const QColor GroupFrame {190, 190, 180};
// Text on every fixed background above. A dark desktop palette brings near-white text, which
// cannot be read on them: wherever a background is fixed, these fix the text with it.
inline const QColor Ink {0, 0, 0};
inline const QColor DisabledInk {120, 120, 120};
// The dark grey of the drawn icons, of the About box's texts and of picture-button captions.
inline const QColor DarkInk {51, 51, 51};
inline const QColor LinkBlue {0, 0, 255};
// The accent of the icons and the keyboard focus frame.
inline const QColor AccentBlue {0, 110, 170};
// The verdicts of a check: found, not found.
inline const QColor GoodGreen {0, 128, 0};
inline const QColor BadRed {255, 0, 0};

// "rgb(r,g,b)" for a style sheet.
QString rgb(const QColor &colour);

// The one way a widget's text gets a colour of its own: its text (WindowText) in colour, in
// every state.
void setTextColour(QWidget *widget, const QColor &colour);

// background on the fixed window colour with its fixed text: dark, grey when disabled,
// whatever the desktop's palette.
void setFixedColours(QPalette &palette, QPalette::ColorRole background, QPalette::ColorRole text);

// The window's colours for a control that draws its own panels (a tab control and its tabs)
// on the fixed background.
void useWindowColours(QWidget *control);

// A style sheet gives a widget and its children the desktop's palette, not the window's: these
// rules keep the text of selector (such as "QLabel, QCheckBox") fixed on the fixed background.
QString inkRules(const QString &selector);

} // namespace look
