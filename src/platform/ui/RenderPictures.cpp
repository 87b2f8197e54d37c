// Build-time tool: makes the pictures the programs show from their first window, as a C++
// source of pixels (Pictures.h): the product icon rendered from its SVG at each size asked for,
// and every button picture drawn by the program's own code (IconDrawing.cpp) at one pixel per
// point. At run time they cost no SVG renderer, no image decoding, no image-format plugin and
// no drawing.
//
//   render_pictures SVG OUTPUT.cpp SIZE...
#include "platform/ui/IconDrawing.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QImage blank(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The pixels of image as an array named name, eight words to a line.
QByteArray pixelArray(const QImage &image, const QByteArray &name)
{
    QByteArray out = "alignas(16) const std::uint32_t " + name + "[] = {";
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++n) {
            char word[16];
            std::snprintf(word, sizeof word, "0x%08xu,", unsigned(row[x]));
            out += (n % 8 == 0 ? "\n    " : " ") + QByteArray(word);
        }
    }
    return out + "\n};\n\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_pictures SVG OUTPUT.cpp SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_pictures: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray source = "// Made by render_pictures when the program was built: do not edit.\n"
                        "#include \"platform/ui/Pictures.h\"\n\n#include <iterator>\n\n"
                        "namespace look::built {\n"
                        "namespace {\n\n";
    QByteArray productIcon, drawnIcons;
    for (int i = 3; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0 || side > 1024) {
            std::fprintf(stderr, "render_pictures: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image = blank(side);
        QPainter p(&image);
        svg.render(&p);
        p.end();
        const QByteArray name = "product" + QByteArray::number(side);
        source += pixelArray(image, name);
        productIcon += "    {" + QByteArray::number(side) + ", " + name + "},\n";
    }
    for (int i = 0; i < look::IconCount; ++i) {
        QImage image = blank(look::IconSide);
        QPainter p(&image);
        look::drawIconPicture(p, look::Icon(i));
        p.end();
        const QByteArray name = "icon" + QByteArray::number(i);
        source += pixelArray(image, name);
        drawnIcons += "    {" + QByteArray::number(look::IconSide) + ", " + name + "},\n";
    }
    source += "} // namespace\n\n"
              "const Picture ProductIcon[] = {\n"
        + productIcon
        + "};\n"
          "const int ProductIconCount = int(std::size(ProductIcon));\n\n"
          "const Picture DrawnIcons[] = {\n"
        + drawnIcons + "};\n\n} // namespace look::built\n";

    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size() || !out.commit()) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
