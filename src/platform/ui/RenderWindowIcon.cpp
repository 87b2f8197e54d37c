// Build-time tool: renders the product icon's SVG into the PNG pictures that the window icon
// is read from at run time (WindowIcon.cpp), so that the configurator needs neither the SVG
// renderer nor an image-format plugin to start.
//
//   render_window_icon SVG OUTPUT_FOLDER SIZE...   writes OUTPUT_FOLDER/veltrano-SIZE.png
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_window_icon SVG OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_window_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0 || side > 1024) {
            std::fprintf(stderr, "render_window_icon: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        svg.render(&p);
        p.end();
        const QString file = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/veltrano-%1.png").arg(side);
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "render_window_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
