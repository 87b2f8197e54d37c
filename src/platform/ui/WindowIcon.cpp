// The product icon of every window, from PNG pictures rendered from its SVG at build time
// (RenderWindowIcon.cpp). Each is read by the PNG reader built into Qt, named up front: a
// reader left to guess the format, or QIcon::addFile, first loads every image-format plugin,
// the SVG one with the SVG renderer among them, which costs the configurator's start more than
// the icon itself.
#include "platform/ui/Icons.h"

#include <QImageReader>
#include <QPixmap>

namespace look {

QIcon productIcon()
{
    QIcon icon;
    // What window frames, task bars and switchers ask for; larger sizes are scaled from 64.
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QImageReader reader(QStringLiteral(":/icons/veltrano-%1.png").arg(side), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace look
