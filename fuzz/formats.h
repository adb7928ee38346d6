// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the picture fuzzer and the seed maker: the first byte of a picture input picks
// the extension its file is named with, the second the box it is read for. The list is
// fixed here, not taken from the registry, so that a kept input means the same on every
// machine; an extension this machine has no reader for is read as Unreadable all the same.

#include <QSize>

#include <array>
#include <cstddef>

namespace fuzzformats {

inline constexpr std::array<const char *, 31> Extensions = {
    "bmp", "dib", "rle", "jpg", "jpeg", "jpe", "jfif", "png", "gif", "ico",
    "cur", "tga", "vst", "vda", "win", "icb", "tif", "tiff", "webp", "ppm",
    "pgm", "pbm", "pnm", "xpm", "xbm", "icns", "wbmp", "mng", "heic", "heif",
    "avif",
};

// The boxes the program reads pictures for: the sheet's three thumbnail sizes, the search
// page's, a fitted view on a large screen, and the unfitted enlarged view (full size).
inline constexpr std::array<QSize, 6> Boxes = {
    QSize(56, 56), QSize(72, 72), QSize(88, 88), QSize(100, 100), QSize(2536, 1436), QSize(),
};

inline int extensionIndex(const char *extension)
{
    for (std::size_t i = 0; i < Extensions.size(); ++i) {
        const char *a = Extensions[i];
        const char *b = extension;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b)
            return int(i);
    }
    return -1;
}

} // namespace fuzzformats
