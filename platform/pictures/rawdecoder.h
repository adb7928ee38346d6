// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QSize>
#include <QString>

// Camera RAW files shown from the preview they carry, read through LibRaw (its thread-safe
// build): the RAW data itself is never developed. LibRaw 0.20 knows one preview per file,
// usually the camera's full-size JPEG; that one is decoded with our JPEG decoder, reduced
// by DCT scaling for the box. A preview stored as a bitmap is taken when it fits the
// decoding budget. Any thread, several at once: each call owns its LibRaw handle.

// The RAW file's preview, turned by the file's flip when `request.upright` (or handed back
// in DecodedPicture::orientation with turnLater). The full size is that of the picture
// the camera recorded. Unreadable, with a French reason, for a file LibRaw cannot open
// or one without a usable preview.
DecodedPicture decodeRaw(const QString &path, const PictureRequest &request);

// The recorded picture's size (upright when asked); invalid when LibRaw cannot open it.
QSize rawSize(const QString &path, bool upright);

// LibRaw's flip (0, 3, 5 or 6) as an EXIF orientation (1, 3, 8 or 6).
int orientationOfRawFlip(int flip);

// The LibRaw the program runs with, as "0.20.2-Release".
QString rawLibraryVersion();
