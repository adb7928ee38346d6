// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QImage>
#include <QSize>

// Pictures turned upright by their EXIF orientation (1..8; 1 or any other value leaves
// them as stored).

// `size` with its sides exchanged when `swap`: stored to upright, or back.
QSize turned(QSize size, bool swap);

// The image turned upright by the given orientation.
QImage uprightImage(const QImage &image, int orientation);

// Upright with the given orientation: the full size swapped, and the image turned unless
// `later`, which leaves it as stored with the orientation it needs.
void makeUpright(DecodedPicture *picture, int orientation, bool later = false);
