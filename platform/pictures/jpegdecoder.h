// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QByteArray>
#include <QSize>

#include <functional>

// JPEG decoding with libjpeg-turbo, straight into a QImage. Every function may be called
// from any thread, several at once: each call owns all of its state.

// The DCT scale denominator (8, 4, 2 or 1) for a width x height picture drawn fitted into
// box: the largest whose output, ceil(side / denominator), still covers the fitted size on
// both sides. 1 for an empty box or a picture smaller than its fit.
int jpegScaleDenominator(int width, int height, QSize box);

// How many scans a progressive picture of `blocks` DCT blocks (all components) may have;
// one with more is refused as Unreadable. Every scan walks the whole picture, so a file
// of a few kilobytes holding thousands of empty scans could keep a decoder busy for a
// minute. Encoders write about ten; the limit lets any picture have 32, and more only as
// far as the total walk stays near a second's work.
int jpegScanLimit(qint64 blocks);

// A picture of more DCT blocks (all components) than jpegFreeBlocks must hold at least a
// byte of data for every jpegBlocksPerByte blocks; one with less is refused as TooLarge
// from its header. Any real encoding, even of a blank page, stays far below that ratio.
inline constexpr qint64 jpegFreeBlocks = 20'000'000;
inline constexpr qint64 jpegBlocksPerByte = 1000;

// Decodes a whole JPEG file held in memory, reduced by jpegScaleDenominator for the box.
// Returns Ok, Unreadable (damaged header or stream, or more than jpegScanLimit scans;
// errorText says why), TooLarge (the output picture and libjpeg's working memory together
// above maxBytes, refused before the output is allocated; or too many blocks for the
// data, see jpegFreeBlocks) or Cancelled (`cancelled`, when set, answered true; it is
// asked between rows and between scans). A stream cut short after a complete header
// decodes, its missing part grey. No EXIF orientation is applied.
DecodedPicture decodeJpeg(const QByteArray &data, QSize box, qint64 maxBytes,
                          const std::function<bool()> &cancelled = {});

// The libjpeg-turbo the program is built with, as "2.1.5".
QString jpegLibraryVersion();
