// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/thumbrender.h"

#include "core/geometry.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

QImage renderThumbnail(const QImage &picture, int fullWidth, int fullHeight, int thumbSize)
{
    if (thumbSize <= 0)
        return {};
    QImage thumb(thumbSize, thumbSize, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    const Rect r = FitRect(fullWidth, fullHeight, thumbSize, thumbSize, true);
    if (r.width() <= 0 || r.height() <= 0 || picture.isNull())
        return thumb;

    // Scaling to R's exact size first keeps every pixel inside R; Qt's smooth scale
    // averages whole source areas when shrinking, so even a 10x reduction does not alias.
    const QImage scaled = picture.size() == QSize(r.width(), r.height())
            ? picture
            : picture.scaled(r.width(), r.height(), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    QPainter painter(&thumb);
    painter.drawImage(r.left, r.top, scaled); // composites a picture with alpha over white

    // Four filled edges rather than drawRect: exact pixels also when R is one pixel thin.
    const QColor black(Qt::black);
    painter.fillRect(r.left, r.top, r.width(), 1, black);
    painter.fillRect(r.left, r.bottom - 1, r.width(), 1, black);
    painter.fillRect(r.left, r.top, 1, r.height(), black);
    painter.fillRect(r.right - 1, r.top, 1, r.height(), black);
    return thumb;
}

void paintFilmStrip(QImage *thumbnail, int fullWidth, int fullHeight)
{
    const int side = thumbnail->width();
    const Rect r = FitRect(fullWidth, fullHeight, side, side, true);
    // Wide enough to read as film on a small cell, narrow enough to leave the picture.
    const int band = std::max(4, std::min(r.width(), r.height()) / 10);
    if (r.width() < 3 * band || r.height() < band)
        return;
    const int hole = std::max(2, band / 2);
    const int inset = (band - hole) / 2;
    QPainter painter(thumbnail);
    for (const int x : {r.left, r.right - band}) {
        painter.fillRect(x, r.top, band, r.height(), QColor(Qt::black));
        for (int y = r.top + inset; y + hole <= r.bottom - inset; y += 2 * hole)
            painter.fillRect(x + inset, y, hole, hole, QColor(235, 235, 235));
    }
}

bool showsPlaceholder(const DecodedPicture &picture, const QString &fileName)
{
    using Status = DecodedPicture::Status;
    return (picture.status == Status::Unreadable || picture.status == Status::TooLarge)
        && PictureRegistry::instance().kindOf(fileName) != PictureKind::Bitmap;
}

QImage unreadablePlaceholder()
{
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, QCoreApplication::translate("ThumbRender", "erreur"));
    return image;
}
