// The fonts of the look, each resolved once per run: every window and every header shares
// the same font objects, so the font database is asked once for each.
#pragma once

#include <QFont>
#include <QString>

namespace look {

// The 11-pixel Verdana of every window.
const QFont &windowFont();
// The header's software code (32 pixels) and its description (bold).
const QFont &headerCodeFont();
const QFont &headerDescFont();

// Under a style sheet a child takes the desktop's font, not its window's. These rules give
// every widget of the styled one the window's font.
QString windowFontRules();

} // namespace look
