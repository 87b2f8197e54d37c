// The pictures of the configurator's buttons, made once per run, and the product icon.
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

// The picture of which, at most 32 pixels wide, at the screen's pixel density: made on first
// use and shared after (drawn when the program was built, for one pixel per point).
QIcon icon(Icon which);

// The product icon, rendered from its SVG when the program was built.
QIcon productIcon();

} // namespace look
