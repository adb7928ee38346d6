// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// What the start of a JPEG file says before any pixel is decoded: the EXIF orientation and
// embedded thumbnail of its first APP1 "Exif" segment, and the picture's size from its
// frame header. Pure byte parsing of untrusted input, any thread: every offset is checked
// against the bytes given, only IFD0 and the IFD after it are looked at, so a hostile
// block costs at most one pass over those bytes and allocates nothing.

struct JpegHead
{
    bool isJpeg = false; // starts with SOI
    int orientation = 1; // EXIF orientation 1..8; 1 when absent or out of range
    // Embedded thumbnail (IFD1 JPEGInterchangeFormat, starting with SOI whatever its
    // Compression tag says): its bytes in the file; length 0
    // when there is none or it does not lie wholly inside its APP1 segment.
    std::size_t thumbnailOffset = 0;
    std::size_t thumbnailLength = 0;
    // From the first SOFn marker, as stored (before orientation); 0 when not reached.
    int width = 0;
    int height = 0;
    // The frame header was not reached within the bytes given; reading `wanted` bytes of
    // the file would reach past the segment that was cut (0 when nothing more helps:
    // damaged or scan reached first).
    std::size_t wanted = 0;
};

JpegHead ParseJpegHead(const std::uint8_t *data, std::size_t size);

// For a picture whose pixels were turned upright: sets the orientation in the first APP1
// "Exif" segment before the scan to 1 and unlinks IFD1, whose thumbnail shows the picture
// as it was, in place. True when such a segment was found and changed.
bool ResetJpegOrientation(std::uint8_t *data, std::size_t size);

// Orientations 5 to 8 turn the picture by a quarter: the upright width is the stored height.
constexpr bool OrientationSwapsAxes(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// Whether an embedded thumbnail of tw x th may stand for a pw x ph picture fitted into a
// bw x bh box (all as stored): same aspect within 2 % (a letterboxed or stale thumbnail is
// not), and at least as large as the fitted picture on both sides.
bool EmbeddedThumbnailFits(int pw, int ph, int tw, int th, int bw, int bh);
