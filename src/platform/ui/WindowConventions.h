// The conventions every window of the configurator keeps: its colours and font, Enter
// presses the focused button, a focus frame around the button the keyboard is on, and each
// show centres the window on its screen.
#pragma once

class QWidget;

namespace look {

// The look and the keyboard conventions of every window: the background colour with its text
// colours, the 11-pixel Verdana font; Enter presses the focused button as Space does; a
// button that has the focus from the keyboard shows a focus frame; each show centres the
// window on its screen by its frame.
void applyWindowLook(QWidget *window);

// Window flags of a dialog the user cannot resize: title and close box, neither minimise nor
// maximise.
void setFixedDialogFlags(QWidget *dialog);

// Centres a window on its screen by its frame (title bar and borders included). A window not
// shown yet counts with the frame of the windows already shown, so its first place is the same
// as its later ones.
void centreOnScreen(QWidget *window);

// Whether the widget can take the focus from the keyboard now.
bool canTakeFocus(const QWidget *widget);

} // namespace look
