// The picture of the converter shown in the About box, drawn rather than shipped as a file.
#pragma once

#include <QPixmap>

QPixmap productPicture(int side);
