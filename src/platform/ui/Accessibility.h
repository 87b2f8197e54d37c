// How the configurator's windows read to assistive tools: a window as a frame with its title,
// decoration left out of what a screen reader walks.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace look {

// Installs, once per process, the accessible interfaces of the configurator's own widgets: a
// top-level window made of a plain widget (the main window) reads as a frame named by its
// title, not as a filler; a decoration reads as nothing.
void installAccessibility();

// A label or frame that only draws (a dot between address boxes, a rule, a box around other
// controls): assistive tools are told it is invisible and has no role, so they pass over it.
// Classes of their own, because the standard interface of a QLabel or QFrame would answer first.
class DecorativeLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
};

class DecorativeFrame : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// A box that shows a fixed value: read-only, and read by assistive tools as a text box that is
// not editable (the standard interface calls every line edit editable, even a disabled one).
class FixedValueEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FixedValueEdit(QWidget *parent = nullptr)
        : QLineEdit(parent)
    {
        setReadOnly(true);
    }
};

} // namespace look
