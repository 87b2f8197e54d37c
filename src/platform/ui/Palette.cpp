/*
 * Keeps text dark on the fixed light background by two routes, palette entries and style-sheet
 * rules, which share Ink and DisabledInk so both give the same colours.
 */
#include "platform/ui/Palette.h"

#include <QStringList>
#include <QWidget>

namespace look {

QString rgb(const QColor &colour)
{
    return QStringLiteral("rgb(%1,%2,%3)")
        .arg(QString::number(colour.red()), QString::number(colour.green()), QString::number(colour.blue()));
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    // The palette is edited as a copy and set back whole, so its other roles keep their colours.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

void setFixedColours(QPalette &palette, QPalette::ColorRole background, QPalette::ColorRole text)
{
    palette.setColor(background, WindowBackground);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, text, Ink);
    palette.setColor(QPalette::Disabled, text, DisabledInk);
}

void useWindowColours(QWidget *control)
{
    QPalette pal = control->palette();
    setFixedColours(pal, QPalette::Button, QPalette::ButtonText);
    control->setPalette(pal);
}

QString inkRules(const QString &selector)
{
    QStringList disabled;
    // Each part needs its own suffix, as one at the end would bind only to the last: "QLabel,
    // QCheckBox" gives "QLabel:disabled, QCheckBox:disabled".
    for (const QString &s : selector.split(u',', Qt::SkipEmptyParts))
        disabled << s.trimmed() + QStringLiteral(":disabled");
    return QStringLiteral("%1 { color: %2; } %3 { color: %4; }")
        .arg(selector, rgb(Ink), disabled.join(QStringLiteral(", ")), rgb(DisabledInk));
}

} // namespace look
