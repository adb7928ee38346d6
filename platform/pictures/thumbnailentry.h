// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// One entry of the shared thumbnail cache read from its bytes, which any program may have
// written. Only the chunks a thumbnail needs reach the PNG decoder, and only the first text
// of each key that tells which file it stands for is read, inflated to a few kilobytes at
// most: a hostile entry costs about what an honest one does. Any thread.

// An entry larger than this is not read: a 256 px PNG, 16 bits a channel and stored
// uncompressed, stays well below.
constexpr qint64 MaxThumbnailEntryBytes = 1024 * 1024;

// The picture of a PNG entry at most maxSide pixels a side, with its Thumb::URI and
// Thumb::MTime as the image's texts (absent when missing or too long); a null image when
// the bytes are not such a PNG.
QImage readThumbnailEntry(const QByteArray &bytes, int maxSide);
