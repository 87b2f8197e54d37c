// Which captions from the text table a window cuts: each caption's width in its control's own
// font against the room the control gives it.
#pragma once

#include <QList>
#include <QString>

class QWidget;
class TextTable;

namespace shell {

struct CutCaption
{
    QString window; // the window's object name
    QString control; // the control's object name
    int index = -1; // the table entry the caption shows (the longest one it contains)
    QString text; // the whole caption
    int needed = 0; // pixels the caption needs (lines for a wrapped text)
    int available = 0; // pixels the control gives it (lines for a wrapped text)
    bool lines = false; // a wrapped text that needs more lines than it has room for
};

// The controls of window, and of the windows below it, whose caption shows an entry of table
// and does not fit: cut at the control's edge, elided, or running past the window's edge.
QList<CutCaption> cutCaptions(QWidget *window, const TextTable &table);

// "Software Options (TFSoftOptions) L_Sel_Lang, STR300: "..." needs 312 px, has 250"
QString describe(const CutCaption &cut);

} // namespace shell
