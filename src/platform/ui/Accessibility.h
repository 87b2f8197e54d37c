// How the configurator's windows read to assistive tools: a window as a frame with its title,
// decoration left out of what a screen reader walks.
#pragma once

class QWidget;

namespace look {

// Installs, once per process, the accessible interfaces of the configurator's own widgets: a
// top-level window made of a plain widget (the main window) reads as a frame named by its
// title, not as a filler; a widget marked as decoration reads as nothing.
void installAccessibility();

// Marks a widget that only draws (a dot between address boxes, a rule, a frame) as decoration:
// assistive tools are told it is invisible and has no role, so they pass over it.
void hideFromAssistiveTools(QWidget *widget);

} // namespace look
