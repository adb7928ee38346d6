#pragma once

#include "pictureregistry.h"

#include <QByteArray>
#include <QSize>

// JPEG decoding with libjpeg-turbo, straight into a QImage. Every function may be called
// from any thread, several at once: each call owns all of its state.

// True when data opens with a JPEG start-of-image marker.
bool looksLikeJpeg(const QByteArray &data);

// The DCT scale denominator (8, 4, 2 or 1) for a width x height picture drawn fitted into
// box: the largest whose output, ceil(side / denominator), still covers the fitted size on
// both sides. 1 for an empty box or a picture smaller than its fit.
int jpegScaleDenominator(int width, int height, QSize box);

// Decodes a whole JPEG file held in memory, reduced by jpegScaleDenominator for the box.
// Returns Ok, Unreadable (damaged header or stream; errorText is libjpeg's message) or
// TooLarge (output above maxPixels, refused before allocation, or libjpeg's own working
// memory above maxPixels * 4 bytes). A stream cut short after a complete header decodes,
// its missing part grey. No EXIF orientation is applied.
DecodedPicture decodeJpeg(const QByteArray &data, QSize box, qint64 maxPixels);
