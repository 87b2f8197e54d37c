// The product icon of every window, from the pixels rendered from its SVG at build time
// (RenderPictures.cpp). Nothing is decoded: reading a PNG, even through the reader built into
// Qt, first lists every image-format plugin, and a reader left to guess the format, or
// QIcon::addFile, loads them all, the SVG one with the SVG renderer among them.
#include "platform/ui/Icons.h"
#include "platform/ui/Pictures.h"

#include <QPixmap>

namespace look {

QIcon productIcon()
{
    // What window frames, task bars and switchers ask for; larger sizes are scaled from 64.
    QIcon icon;
    for (int i = 0; i < built::ProductIconCount; ++i)
        icon.addPixmap(QPixmap::fromImage(built::image(built::ProductIcon[i])));
    return icon;
}

} // namespace look
