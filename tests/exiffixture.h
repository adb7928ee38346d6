// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds EXIF APP1 segments for tests: an orientation tag in IFD0 and, optionally, a JPEG
// thumbnail in IFD1, in either byte order; or text tags (dates, camera) in IFD0 and the
// Exif IFD. Standard C++ only, so core tests can use it.

#include <cstdint>
#include <string>
#include <vector>

namespace exiffixture {

struct Writer
{
    bool little = false;
    std::string bytes;

    void u16(unsigned v)
    {
        if (little) {
            bytes += char(v & 0xFF);
            bytes += char(v >> 8 & 0xFF);
        } else {
            bytes += char(v >> 8 & 0xFF);
            bytes += char(v & 0xFF);
        }
    }
    void u32(std::uint32_t v)
    {
        if (little) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        } else {
            u16(v >> 16);
            u16(v & 0xFFFF);
        }
    }
    // One IFD entry with its value held inline.
    void entry(unsigned tag, unsigned type, std::uint32_t value)
    {
        u16(tag);
        u16(type);
        u32(1);
        if (type == 3) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    }
};

// The TIFF block: IFD0 at 8 with the orientation (none when 0), IFD1 with the thumbnail
// right after it when `thumbnail` is not empty.
inline std::string tiffBlock(int orientation, const std::string &thumbnail, bool little, std::uint32_t compression = 6)
{
    Writer w;
    w.little = little;
    w.bytes = little ? std::string("II") : std::string("MM");
    w.u16(42);
    w.u32(8);
    const unsigned count0 = orientation ? 1 : 0;
    w.u16(count0);
    if (orientation)
        w.entry(0x0112, 3, std::uint32_t(orientation));
    const std::uint32_t ifd1 = 8 + 2 + 12 * count0 + 4;
    w.u32(thumbnail.empty() ? 0 : ifd1);
    if (!thumbnail.empty()) {
        const std::uint32_t data = ifd1 + 2 + 3 * 12 + 4;
        w.u16(3);
        w.entry(0x0103, 3, compression);
        w.entry(0x0201, 4, data);
        w.entry(0x0202, 4, std::uint32_t(thumbnail.size()));
        w.u32(0);
        w.bytes += thumbnail;
    }
    return w.bytes;
}

// An ASCII tag and its text (without the NUL, which is added).
struct Tag
{
    unsigned tag;
    std::string text;
};

// A TIFF block: IFD0 with `ifd0` tags and a link to an Exif IFD holding `exif`, their
// longer texts after the IFDs; exifAt >= 0 links somewhere else instead.
inline std::string tiffWithTags(const std::vector<Tag> &ifd0, const std::vector<Tag> &exif, bool little,
                                long exifAt = -1)
{
    Writer w;
    w.little = little;
    w.bytes = little ? "II" : "MM";
    w.u16(42);
    w.u32(8);
    const std::uint32_t ifd0Size = 2 + 12 * std::uint32_t(ifd0.size() + 1) + 4;
    const std::uint32_t exifIfd = 8 + ifd0Size;
    const std::uint32_t exifSize = 2 + 12 * std::uint32_t(exif.size()) + 4;
    const std::uint32_t data = exifIfd + exifSize;
    std::string values;
    const auto put = [&](const Tag &t) {
        const std::string v = t.text + '\0';
        w.u16(t.tag);
        w.u16(2);
        w.u32(std::uint32_t(v.size()));
        if (v.size() <= 4) {
            w.bytes += v + std::string(4 - v.size(), '\0');
        } else {
            w.u32(data + std::uint32_t(values.size()));
            values += v;
        }
    };
    w.u16(unsigned(ifd0.size() + 1));
    for (const Tag &t : ifd0)
        put(t);
    w.entry(0x8769, 4, exifAt >= 0 ? std::uint32_t(exifAt) : exifIfd);
    w.u32(0);
    w.u16(unsigned(exif.size()));
    for (const Tag &t : exif)
        put(t);
    w.u32(0);
    return w.bytes + values;
}

// A whole APP1 segment, marker included.
inline std::string app1(const std::string &tiff)
{
    const std::size_t length = tiff.size() + 8;
    std::string s = "\xFF\xE1";
    s += char(length >> 8 & 0xFF);
    s += char(length & 0xFF);
    s += std::string("Exif\0\0", 6);
    s += tiff;
    return s;
}

// `jpeg` with `segment` put right after its SOI marker.
inline std::string withSegment(const std::string &jpeg, const std::string &segment)
{
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

inline std::string withExif(const std::string &jpeg, int orientation,
                            const std::string &thumbnail = {}, bool little = false, std::uint32_t compression = 6)
{
    return withSegment(jpeg, app1(tiffBlock(orientation, thumbnail, little, compression)));
}

} // namespace exiffixture
