// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the start of a JPEG file says before any pixel is decoded: the EXIF orientation,
// dates, camera and embedded thumbnail of its first APP1 "Exif" segment, and the picture's
// size from its frame header. Pure byte parsing of untrusted input, any thread: every
// offset is checked against the bytes given, only IFD0, the Exif IFD it points to and the
// IFD after IFD0 are looked at (never one twice), so a hostile block costs at most one
// pass over those bytes and allocates only the few short texts it keeps.

// The EXIF texts that say when and with what a picture was taken, as stored (up to the
// first NUL, at most MaxText bytes); empty when absent. Read from IFD0 (Make, Model,
// DateTime) and the Exif IFD (the rest).
struct ExifFacts
{
    static constexpr std::size_t MaxText = 64;

    std::string dateTimeOriginal; // 0x9003
    std::string subSecOriginal; // 0x9291
    std::string offsetOriginal; // 0x9011
    std::string createDate; // 0x9004, DateTimeDigitized
    std::string subSecDigitized; // 0x9292
    std::string offsetDigitized; // 0x9012
    std::string dateTime; // 0x0132, IFD0
    std::string subSec; // 0x9290
    std::string offset; // 0x9010
    std::string make; // 0x010F
    std::string model; // 0x0110
    std::string bodySerial; // 0xA431

    bool operator==(const ExifFacts &) const = default;
};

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
    ExifFacts exif;
};

JpegHead ParseJpegHead(const std::uint8_t *data, std::size_t size);

// A bare TIFF structure ("II*\0" or "MM\0*" first): a TIFF file's head, the EXIF block of
// a HEIF or WebP file. *wanted (may be null) is set to how many bytes from the start the
// structures named in it would take when some lie past `size`, else 0, so that a caller
// reading a file in pieces knows what more would help.
ExifFacts ParseExifTiff(const std::uint8_t *data, std::size_t size, std::size_t *wanted = nullptr);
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
