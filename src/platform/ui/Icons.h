// The pictures of the configurator's buttons, drawn once per run, and the product icon.
#pragma once

#include <QIcon>

namespace look {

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

// The picture of which, at most 32 pixels wide, drawn at the screen's pixel density on first
// use and shared after.
QIcon icon(Icon which);

// The product icon, drawn from the SVG compiled into the program.
QIcon productIcon();

} // namespace look
