/*
 * Builds three pixel-sized Verdana fonts on first use and hands out references, so callers share
 * one object per role. The style-sheet rules read family and size back from the window font, which
 * keeps sheets and widgets in step.
 */
#include "platform/ui/Fonts.h"

namespace look {
namespace {

QFont verdana(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace

const QFont &windowFont()
{
    static const QFont font = verdana(11);
    return font;
}

const QFont &headerCodeFont()
{
    static const QFont font = verdana(32);
    return font;
}

const QFont &headerDescFont()
{
    static const QFont font = verdana(11, true);
    return font;
}

QString windowFontRules()
{
    const QFont &f = windowFont();
    return QStringLiteral("QWidget { font-family: \"%1\"; font-size: %2px; }")
        .arg(f.family(), QString::number(f.pixelSize()));
}

} // namespace look
