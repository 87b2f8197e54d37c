// The pictures made when the program is built (RenderPictures.cpp), compiled in as pixels:
// the product icon, rendered from its SVG, and the button pictures at one pixel per point.
// Made into images without decoding and without any image-format plugin.
#pragma once

#include <QImage>

#include <cstdint>

namespace look::built {

// A square picture: side by side pixels, row by row, premultiplied ARGB as 32-bit words.
struct Picture
{
    int side;
    const std::uint32_t *pixels;
};

extern const Picture ProductIcon[];
extern const int ProductIconCount;
// Indexed by look::Icon.
extern const Picture DrawnIcons[];

// An image over the picture's pixels, which it does not copy.
inline QImage image(const Picture &picture)
{
    return QImage(reinterpret_cast<const uchar *>(picture.pixels), picture.side, picture.side,
        qsizetype(picture.side) * 4, QImage::Format_ARGB32_Premultiplied);
}

} // namespace look::built
