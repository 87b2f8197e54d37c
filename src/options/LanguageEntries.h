// The entries of the Software Options language tab: a flag and a name per language, each a
// button that looks like the picture or text it shows.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace options {

inline constexpr int FlagSide = 48;

// A flag picture drawn transparent: the colour of its bottom-left pixel is its background;
// larger than FlagSide it is scaled down. A file that is missing or is not a picture gives a
// null pixmap.
QPixmap loadFlag(const QString &path);

// A language entry's button named name at geometry.
QPushButton *makeEntryButton(QWidget *parent, const QByteArray &name, QRect geometry);
// Shows a language's name on its entry, at most maxWidth wide: a longer name is cut with "…"
// and is whole in the tool tip. A "&" in a file name is shown, never taken as a keyboard
// shortcut.
void showLanguageName(QPushButton *entry, const QString &language, int maxWidth);

} // namespace options
