// The parts every dialog is made of: plain-text labels, captions fitted to their room, the
// header band with the software code, and the OK/Cancel buttons with their bar.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QAbstractButton;
class QFontMetrics;
class QLabel;
class QPushButton;
class QWidget;

namespace look {

// A plain-text label (texts from language files are never markup), named for tests and
// assistive tools, placed at pos with its natural size.
QLabel *makeLabel(QWidget *parent, const char *name, QPoint pos, const QString &text = QString());
// Resizes a label to its text after the text changed, keeping its place.
void fitLabel(QLabel *label);
// Sets a label's text and resizes it to it.
void setLabelText(QLabel *label, const QString &text);

// The dynamic property that holds a control's whole caption where it shows less of it (an elided
// caption) or something else (a link's markup); the fit check measures it.
inline constexpr char WholeTextProperty[] = "wholeText";

// text as it fits in width pixels of metrics' font: whole, or cut at the right with "…".
QString elide(const QString &text, const QFontMetrics &metrics, int width);
// Shows text on label at its natural width, at most maxWidth: a longer text is elided, and its
// whole text becomes the label's tool tip (and what a screen reader says). A hint, when given,
// is the tool tip, after the whole text when that is cut.
void setFittedText(QLabel *label, const QString &text, int maxWidth, const QString &hint = QString());
// Shows text as button's caption within the button's width (beside its icon or indicator); a
// caption that does not fit is elided, and the tool tip carries the whole caption ahead of the
// hint. The hint is the tool tip otherwise.
void setFittedText(QAbstractButton *button, const QString &text, const QString &hint = QString());

// The dialog header: L_SW_Code (the software code, grey 32-pixel Verdana) at (16, 8) and
// L_SW_Desc (grey bold) at (16, 42), on a 69-pixel title panel P_Title when withPanel.
struct Header
{
    QWidget *panel = nullptr; // P_Title, or nullptr when the labels stand on the dialog
    QLabel *code = nullptr;
    QLabel *desc = nullptr;
};
inline constexpr int HeaderHeight = 69;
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
// The same bar placed at the bottom of a dialog of the given client size.
ButtonBar makeBottomOkCancelBar(QWidget *dialog, QSize client, int okLeft, int cancelLeft);

} // namespace look
