// The picture of the converter shown in the About box, drawn rather than shipped as a file: one
// of the painted pictures, beside Icons, with its own colours.
#pragma once

#include <QPixmap>

QPixmap productPicture(int side);
