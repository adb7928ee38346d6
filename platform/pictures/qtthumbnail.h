// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/thumbnail.h"

#include <QImage>

// A thumbnail's pixels as the sheet draws them.
class QtThumbnail : public Thumbnail
{
public:
    explicit QtThumbnail(QImage image)
        : image(std::move(image))
    {
    }
    QImage image;
};

inline const QImage *thumbImage(const ThumbHandle &handle)
{
    auto *t = static_cast<const QtThumbnail *>(handle.get());
    return t ? &t->image : nullptr;
}
