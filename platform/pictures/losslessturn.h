// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/turn.h"

#include <QByteArray>
#include <QString>

// A picture file's bytes turned as the user sees it, without losing anything: a JPEG
// through libjpeg-turbo's lossless transform of its DCT blocks, its markers kept, its EXIF
// orientation reset and its embedded thumbnail dropped; a lossless format (PNG, BMP, TIFF,
// lossless WebP, PNM) decoded upright and written again, a GIF frame by frame (gifturn); HEIC and AVIF through their
// orientation properties, no coded byte touched. Other formats are refused. Pure:
// bytes in, bytes out; any thread.

struct TurnedPicture
{
    enum class Status {
        Turned,
        Trimmed, // a JPEG whose size is not a whole number of blocks lost its edge strip
        CannotTurn, // a format that cannot be turned without loss (`format` says which)
        Failed, // damaged or unreadable (`reason`)
    };
    Status status = Status::Failed;
    QByteArray bytes;
    QString format; // lower case, as Qt names it: "jpeg", "png", "webp", "heif"...
    QString reason; // why it failed, or why it cannot be turned when the format alone does not say
    bool ok() const { return status == Status::Turned || status == Status::Trimmed; }
};

TurnedPicture turnPicture(const QByteArray &bytes, Turn turn);
