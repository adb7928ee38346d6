// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/makethumbnail.h"

#include "core/searchpage.h"

#include <QPainter>

QImage MakeThumbnail(const QImage &picture, int fullWidth, int fullHeight, int thumbSize)
{
    const PictureSize size = ThumbnailSize(fullWidth, fullHeight, thumbSize, thumbSize);
    if (size.width <= 0 || size.height <= 0 || picture.isNull())
        return {};
    const QSize target(size.width, size.height);
    // Smooth rather than dropped rows and columns: the decoder has already done most of the
    // reduction, so this costs little and keeps fine detail from aliasing.
    const QImage scaled = picture.size() == target
            ? picture
            : picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!scaled.hasAlphaChannel())
        return scaled.convertToFormat(QImage::Format_RGB32);
    QImage thumb(target, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    QPainter painter(&thumb);
    painter.drawImage(0, 0, scaled);
    return thumb;
}
