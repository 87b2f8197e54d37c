/*
 * Builds the labels, header and OK/Cancel bar of a dialog and fits captions to the room they have.
 * Sizes are measured from the control's font at the time of the call, so a font must be set before
 * fitting, and a later change of font or size needs a new call. The returned structs only point to
 * the widgets and do not delete them.
 */
#include "platform/ui/DialogParts.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PictureButtons.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace look {

QLabel *makeLabel(QWidget *parent, const char *name, QPoint pos, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Set before measuring, so that text resembling markup is sized as the plain text it is shown
    // as.
    label->setTextFormat(Qt::PlainText);
    label->move(pos);
    label->adjustSize();
    return label;
}

void fitLabel(QLabel *label)
{
    label->adjustSize();
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

QString elide(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The width can be negative when a control's margins alone exceed its room.
    return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
}

void setFittedText(QLabel *label, const QString &text, int maxWidth, const QString &hint)
{
    label->setText(text);
    label->adjustSize();
    const bool fits = label->width() <= maxWidth;
    // With a natural width of 210, a text of 200 and maxWidth 120, around is 10, so the text is
    // cut to 110 and the label becomes 120 wide.
    if (!fits) {
        // What the label adds around its text (margins, indent) stays.
        const int around = label->width() - label->fontMetrics().horizontalAdvance(text);
        label->setText(elide(text, label->fontMetrics(), maxWidth - around));
        label->resize(maxWidth, label->height());
    }
    label->setToolTip(fits ? hint : hint.isEmpty() ? text : text + u'\n' + hint);
    // An empty name also clears the one left by an earlier, longer text.
    label->setAccessibleName(fits ? QString() : text);
    label->setProperty(WholeTextProperty, text);
}

void setFittedText(QAbstractButton *button, const QString &text, const QString &hint)
{
    // The whole caption goes in first because sizeHint() below depends on it. The button must
    // already have its final width.
    button->setText(text);
    button->setAccessibleName(text);
    button->setProperty(WholeTextProperty, text);
    const QFontMetrics metrics = button->fontMetrics();
    const int advance = metrics.horizontalAdvance(text);
    // What the button adds around its caption: icon or indicator, spacing, padding, border.
    const int room = button->width() - (button->sizeHint().width() - advance);
    if (advance <= room) {
        button->setToolTip(hint);
        return;
    }
    // A button 110 wide with a size hint of 150 and a caption of 120 adds 30 around it, leaving a
    // room of 80.
    button->setText(elide(text, metrics, room));
    button->setToolTip(hint.isEmpty() ? text : text + u'\n' + hint);
}

Header makeHeader(QWidget *dialog, int width, const QString &softwareCode, bool withPanel)
{
    Header h;
    QWidget *host = dialog;
    if (withPanel) {
        h.panel = new QWidget(dialog);
        h.panel->setObjectName(QStringLiteral("P_Title"));
        h.panel->setGeometry(0, 0, width, HeaderHeight);
        host = h.panel;
    }
    h.code = makeLabel(host, "L_SW_Code", QPoint(16, 8));
    h.code->setFont(headerCodeFont());
    // makeLabel sized the label for no text in the default font, so it is fitted again once font
    // and text are set.
    h.code->setText(softwareCode);
    fitLabel(h.code);
    // Left without text: the caller sets it and resizes the label, for instance with setLabelText.
    h.desc = makeLabel(host, "L_SW_Desc", QPoint(16, 42));
    h.desc->setFont(headerDescFont());
    for (QLabel *l : {h.code, h.desc})
        setTextColour(l, Grey);
    return h;
}

OkCancel makeOkCancel(QWidget *host, QRect okGeometry, QRect cancelGeometry)
{
    OkCancel b;
    b.ok = makePictureButton(host, "Btn_OK", okGeometry, Icon::Ok);
    b.cancel = makePictureButton(host, "Btn_Cancel", cancelGeometry, Icon::Cancel);
    b.ok->setDefault(true);
    return b;
}

ButtonBar makeOkCancelBar(QWidget *dialog, int okLeft, int cancelLeft)
{
    ButtonBar b;
    b.bar = new QWidget(dialog);
    b.bar->setObjectName(QStringLiteral("P_Buttons"));
    const OkCancel buttons = makeOkCancel(b.bar, QRect(okLeft, 6, 110, 28), QRect(cancelLeft, 6, 110, 28));
    b.ok = buttons.ok;
    b.cancel = buttons.cancel;
    return b;
}

ButtonBar makeBottomOkCancelBar(QWidget *dialog, QSize client, int okLeft, int cancelLeft)
{
    const ButtonBar b = makeOkCancelBar(dialog, okLeft, cancelLeft);
    // Placed once from the given size; the bar does not follow a later resize. A client height of
    // 300 puts its top at 260.
    b.bar->setGeometry(0, client.height() - ButtonBarHeight, client.width(), ButtonBarHeight);
    return b;
}

} // namespace look
