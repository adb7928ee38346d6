#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QSize>

// Pictures turned upright by their EXIF orientation (1..8; 1 or any other value leaves
// them as stored).

// `size` with its sides exchanged when `swap`: stored to upright, or back.
QSize turned(QSize size, bool swap);

// Upright with the given orientation: the image turned and the full size swapped.
void makeUpright(DecodedPicture *picture, int orientation);
