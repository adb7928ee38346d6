// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/orientation.h"

#include "core/jpeghead.h"

#include <QImage>
#include <QTransform>

#include <utility>

// Qt's mirrored(horizontal, vertical) does the flips: 2 and 4 flip one axis, 3 flips both (a half
// turn), and 5 and 7 flip horizontally before turning. 1 and any value outside 2..8 give the image
// back unchanged.
QImage uprightImage(const QImage &image, int orientation)
{
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return image.mirrored(true, false).transformed(QTransform().rotate(270));
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

QSize turned(QSize size, bool swap)
{
    return swap ? size.transposed() : size;
}

void makeUpright(DecodedPicture *picture, int orientation, bool later)
{
    if (orientation <= 1)
        return;
    if (later)
        picture->orientation = orientation;
    else if (!picture->image.isNull())
        picture->image = uprightImage(picture->image, orientation);
    // Runs for `later` and for a null image too, so the full size describes the upright picture
    // however the pixels are left.
    if (OrientationSwapsAxes(orientation))
        std::swap(picture->fullWidth, picture->fullHeight);
}
