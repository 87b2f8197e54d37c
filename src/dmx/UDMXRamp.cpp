/*
 * Asks for two levels in a small dialog of fixed size. The spin boxes keep each value within 0 to
 * 255, so OK accepts without a check of its own. The caller runs the dialog and reads both levels
 * once it is accepted. Neither box limits the other, so the first level may be higher than the
 * last.
 */
#include "dmx/UDMXRamp.h"

#include "app/UComon.h"
#include "dmx/DmxValidation.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/UserActions.h"
#include "platform/ui/WindowConventions.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

QSpinBox *makeLevelBox(QWidget *parent, const char *name, QRect geometry, const QString &label, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setRange(0, 255); // the levels a channel takes, so whatever is typed is valid
    // Must follow setRange: a new QSpinBox covers 0 to 99 and clamps what it is given, so 255
    // would end as 99.
    box->setValue(value);
    box->setAccessibleName(label);
    return box;
}

} // namespace

TFDMXRamp::TFDMXRamp(const UComon &state, QWidget *parent)
    : QDialog(parent)
{
    const TextTable &texts = state.Texts;
    setObjectName(QStringLiteral("TFDMXRamp"));
    look::setFixedDialogFlags(this);
    look::applyWindowLook(this);
    setFixedSize(ClientWidth, ClientHeight);
    setWindowTitle(texts.text(dmxdoc::TxtRampTitle));
    const look::Header header = look::makeHeader(this, ClientWidth, state.SoftwareCode);
    header.desc->setText(texts.text(dmxdoc::TxtRampTitle));
    look::fitLabel(header.desc);

    // In the order of the layout, which is the Tab order: first, last, OK, Cancel.
    L_First_Level = look::makeLabel(this, "L_First_Level", QPoint(16, 85), texts.text(dmxdoc::TxtRampFirst));
    // The label is made first because its text also serves as the accessible name of the box.
    E_First_Level = makeLevelBox(this, "E_First_Level", QRect(180, 81, 104, 22), L_First_Level->text(), 0);
    L_Last_Level = look::makeLabel(this, "L_Last_Level", QPoint(16, 117), texts.text(dmxdoc::TxtRampLast));
    E_Last_Level = makeLevelBox(this, "E_Last_Level", QRect(180, 113, 104, 22), L_Last_Level->text(), 255);

    const look::ButtonBar bar = look::makeBottomOkCancelBar(this, QSize(ClientWidth, ClientHeight), 16, 134);
    Btn_OK = bar.ok;
    Btn_Cancel = bar.cancel;
    look::setFittedText(Btn_OK, texts.text(dmxdoc::TxtOk));
    look::setFittedText(Btn_Cancel, texts.text(dmxdoc::TxtCancel));
    look::onClicked(Btn_OK, this, [this] { accept(); });
    look::onClicked(Btn_Cancel, this, [this] { reject(); });

    E_First_Level->setFocus();
    // With the 0 selected, the first digit typed replaces it.
    E_First_Level->selectAll();
}

int TFDMXRamp::firstLevel() const
{
    return E_First_Level->value();
}

int TFDMXRamp::lastLevel() const
{
    return E_Last_Level->value();
}

void TFDMXRamp::setLevels(int first, int last)
{
    // The boxes clamp these values as well: 300 becomes 255 and -5 becomes 0.
    E_First_Level->setValue(first);
    E_Last_Level->setValue(last);
}
