#include "platform/ui/Icons.h"

#include "platform/ui/IconDrawing.h"
#include "platform/ui/Pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QtMath>

#include <array>
#include <cstddef>

namespace look {
namespace {

// The pictures drawn in this run; they go with the application, as every pixmap must.
class DrawnIcons : public QObject
{
public:
    static DrawnIcons *instance()
    {
        static QPointer<DrawnIcons> icons;
        if (!icons && qGuiApp)
            icons = new DrawnIcons(qGuiApp);
        return icons;
    }
    std::array<QIcon, IconCount> drawn;

private:
    using QObject::QObject;
};

QIcon draw(Icon which)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // At one pixel per point the picture was drawn when the program was built, by the same
    // code: the most common screen costs no drawing at start.
    if (ratio == 1.0) {
        const built::Picture &picture = built::DrawnIcons[std::size_t(which)];
        return QIcon(QPixmap::fromImage(built::image(picture)));
    }
    const int side = qCeil(IconSide * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(side / qreal(IconSide), side / qreal(IconSide));
    drawIconPicture(p, which);
    p.end();
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

} // namespace

QIcon icon(Icon which)
{
    // Drawn once, at the screen's pixel density: icons are at most 32 pixels wide.
    DrawnIcons *icons = DrawnIcons::instance();
    if (!icons)
        return draw(which);
    QIcon &cached = icons->drawn[std::size_t(which)];
    if (cached.isNull())
        cached = draw(which);
    return cached;
}

} // namespace look
