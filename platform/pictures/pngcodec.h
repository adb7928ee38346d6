// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>

#include <utility>

// The shared thumbnail cache's PNG entries, read and written in one pass through
// libdeflate: an entry is a few tens of kilobytes read by the thousand, and inflating it
// through libpng and zlib was a third of a warm folder's time. Only the PNG that thumbnails
// are (8 bits a channel, RGB or RGBA, not interlaced) is handled; anything else is left to
// Qt's reader. Any thread.

// The pixels of a PNG from its IHDR chunk's data and its IDAT chunks' data joined: RGB32
// or ARGB32, as Qt's reader gives them; a null image when the header is not such a PNG,
// or the data does not inflate to exactly its rows.
QImage decodePlainPng(QByteArrayView header, QByteArrayView compressed);

// A whole PNG file of `image` (RGBA where it has an alpha channel, else RGB) with one tEXt
// chunk per text, in their order, right after IHDR; empty when a text cannot be written.
QByteArray encodePng(const QImage &image, const QList<std::pair<QByteArray, QByteArray>> &texts);
