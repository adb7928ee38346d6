// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture whose corners tell which way it is turned, and one picture's thumbnail built
// through the real builder: shared by the orientation tests of every format.

#include "platform/pictures/thumbnailbuilder.h"

#include <QImage>
#include <QSignalSpy>

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// `width` x `width / 2` as stored: white, a red block of `block` pixels at the top-left
// corner, a green one at the top-right.
inline QImage cornerPicture(int width, int block)
{
    QImage image(width, width / 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < block; ++y) {
        for (int x = 0; x < block; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
            image.setPixel(width - 1 - x, y, qRgb(0, 255, 0));
        }
    }
    return image;
}

// The colour near `corner` of `rect` in `image`, `inset` pixels in from both edges.
inline QColor near(const QImage &image, QRect rect, Corner corner, int inset)
{
    const int x = corner == TopLeft || corner == BottomLeft ? rect.left() + inset : rect.right() - inset;
    const int y = corner == TopLeft || corner == TopRight ? rect.top() + inset : rect.bottom() - inset;
    return image.pixelColor(x, y);
}

inline bool isRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
inline bool isGreen(QColor c) { return c.green() > 180 && c.red() < 90 && c.blue() < 90; }
inline bool isBlue(QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }

// Builds one picture's thumbnail through the real builder; empty when it does not come.
inline ThumbResult buildThumbnail(const QString &path, int side)
{
    ThumbnailBuilder builder(1);
    QSignalSpy results(&builder, &ThumbnailBuilder::resultReady);
    QSignalSpy finished(&builder, &ThumbnailBuilder::finished);
    builder.start({path}, side);
    if (!finished.wait(20000) || results.size() != 1)
        return {};
    return results.at(0).at(0).value<ThumbResult>();
}
