// How each button picture is drawn: used by the program, for screens of other pixel densities,
// and by the build, which draws them once at one pixel per point (RenderPictures.cpp).
#pragma once

#include "platform/ui/Icons.h"

class QPainter;

namespace look {

// The pictures are drawn on a square of this many points.
constexpr int IconSide = 32;
constexpr int IconCount = int(Icon::Web) + 1;

// Draws which on a IconSide by IconSide square, in points: scale the painter for more pixels.
void drawIconPicture(QPainter &p, Icon which);

} // namespace look
