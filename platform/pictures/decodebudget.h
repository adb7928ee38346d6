#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// What a decode through Qt's readers would cost, weighed against PictureRegistry's
// budget before any pixel is allocated, and the answer for a picture past it.

// Bytes a decode to `decoded` pixels of `format` takes, with the conversion to RGB32.
qint64 decodeCost(QSize decoded, QImage::Format format);

// The start of a PNG file that the checks below look at: signature, IHDR length and
// type, width, height, depth, colour type, compression, filter, interlace method.
inline constexpr qsizetype PngHeadBytes = 29;

// Whether Qt's PNG reader will scale a file row by row into a smaller picture rather than
// decode it whole first, given its head and the format the reader announces.
bool pngScalesWhileReading(const QByteArray &head, QImage::Format format);

// Whether the PNG's rows would take longer to inflate than a file of `fileSize` bytes
// justifies (PictureRegistry::PngFreeRowBytes, PngRowBytesPerByte).
bool pngRowsTooLong(const QByteArray &head, qint64 fileSize);

// A picture refused as TooLarge; `full` is its size from the header, 0 x 0 when unknown.
DecodedPicture tooLarge(QSize full);
