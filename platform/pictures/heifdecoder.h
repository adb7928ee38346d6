// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QSize>

#include <functional>

// HEIC/HEIF and AVIF pictures through libheif, straight into a QImage. Every function may
// be called from any thread, several at once: each call owns its libheif context.
//
// A HEIF file's rotation, mirroring and crop (irot, imir, clap) are part of the picture,
// not a hint like an EXIF tag: they are always applied, whatever PictureOptions::upright
// says, and every size here is that of the picture as shown.

// Whether this machine's libheif has a decoder for HEVC (HEIC, most HEIF) and for AV1
// (AVIF) pictures.
bool heifDecodesHevc();
bool heifDecodesAv1();

// Bytes a decode of a w x h picture takes in all: libheif's planes and its RGB output,
// then our RGB32 copy.
qint64 heifDecodeCost(int width, int height);

// Decodes the primary picture of the HEIF file open on `fd` (`size` bytes; read with
// pread, the file offset is left alone). With `embeddedThumbnail` and a box, the file's
// own thumbnail stands in when it has the picture's aspect and covers the box's fit, and
// only its bytes are read. The picture's declared size is checked against maxBytes
// (heifDecodeCost) before anything is decoded: TooLarge then. The decode then waits for
// that share of DecodeBudget::shared(). Unreadable for a damaged
// file or one this libheif has no decoder for (errorText says why), CannotOpen when the
// system refuses a read, Cancelled when `cancelled` answered true; it is asked before
// every read from the file, so between the tiles of a large picture. libheif has no
// reduced decode; with a box, its output is averaged down by a whole factor while it still
// covers the box's fit, which spares a whole-size copy (not for pictures with alpha).
DecodedPicture decodeHeif(int fd, qint64 size, QSize box, bool embeddedThumbnail,
                          qint64 maxBytes, const std::function<bool()> &cancelled = {});

// The primary picture's size as shown, from the file's header boxes alone; an invalid
// size when they cannot be read.
QSize heifSize(int fd, qint64 size);

// The EXIF dates and camera of the primary picture's EXIF block; empty when it has none
// or the file cannot be read.
ExifFacts heifExif(int fd, qint64 size);

// The libheif the program runs with, as "1.15.1".
QString heifLibraryVersion();
