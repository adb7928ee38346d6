// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/jpeghead.h"

#include "core/geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint16_t TagOrientation = 0x0112;
constexpr std::uint16_t TagThumbnailOffset = 0x0201;
constexpr std::uint16_t TagThumbnailLength = 0x0202;
constexpr std::uint16_t TagExifIfd = 0x8769;
constexpr std::uint16_t TypeAscii = 2;
constexpr std::uint16_t TypeShort = 3;
constexpr std::uint16_t TypeLong = 4;
constexpr std::uint16_t TypeUndefined = 7;

// Where each text tag goes: IFD0's and the Exif IFD's.
struct TextTag
{
    std::uint16_t tag;
    std::string ExifFacts::*field;
};
constexpr TextTag Ifd0Texts[] = {
    {0x010F, &ExifFacts::make},
    {0x0110, &ExifFacts::model},
    {0x0132, &ExifFacts::dateTime},
};
constexpr TextTag ExifIfdTexts[] = {
    {0x9003, &ExifFacts::dateTimeOriginal}, {0x9291, &ExifFacts::subSecOriginal},
    {0x9011, &ExifFacts::offsetOriginal},   {0x9004, &ExifFacts::createDate},
    {0x9292, &ExifFacts::subSecDigitized},  {0x9012, &ExifFacts::offsetDigitized},
    {0x9290, &ExifFacts::subSec},           {0x9010, &ExifFacts::offset},
    {0xA431, &ExifFacts::bodySerial},
};

// A TIFF structure inside the APP1 segment; every read is bounds-checked.
class Tiff
{
public:
    Tiff(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool readHeader(std::uint32_t *firstIfd)
    {
        if (m_size < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_little = true;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_little = false;
        else
            return false;
        if (u16(2) != 42)
            return false;
        *firstIfd = u32(4);
        return true;
    }

    bool has(std::size_t offset, std::size_t length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }
    // As has(), remembering how far the bytes would have to reach when they are not there.
    bool reaches(std::size_t offset, std::size_t length)
    {
        if (has(offset, length))
            return true;
        if (offset <= SIZE_MAX - length)
            m_wanted = std::max(m_wanted, offset + length);
        return false;
    }
    std::size_t wanted() const { return m_wanted; }
    std::uint16_t u16(std::size_t at) const
    {
        const std::uint8_t *p = m_data + at;
        return m_little ? std::uint16_t(p[0] | p[1] << 8) : std::uint16_t(p[0] << 8 | p[1]);
    }
    void put16(std::size_t at, std::uint16_t v)
    {
        std::uint8_t *p = const_cast<std::uint8_t *>(m_data) + at;
        p[m_little ? 0 : 1] = std::uint8_t(v & 0xFF);
        p[m_little ? 1 : 0] = std::uint8_t(v >> 8);
    }
    void put32(std::size_t at, std::uint32_t v)
    {
        put16(at + (m_little ? 0 : 2), std::uint16_t(v & 0xFFFF));
        put16(at + (m_little ? 2 : 0), std::uint16_t(v >> 16));
    }
    std::uint32_t u32(std::size_t at) const
    {
        const std::uint8_t *p = m_data + at;
        return m_little ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8
                        | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24
                        : std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16
                        | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    }
    // A SHORT or LONG value held in the entry itself (count 1).
    bool inlineValue(std::size_t entry, std::uint32_t *value) const
    {
        const std::uint16_t type = u16(entry + 2);
        if (u32(entry + 4) != 1)
            return false;
        if (type == TypeShort)
            *value = u16(entry + 8);
        else if (type == TypeLong)
            *value = u32(entry + 8);
        else
            return false;
        return true;
    }
    // Number of whole 12-byte entries of the IFD at `offset`, its first entry in *first and
    // the position of its next-IFD link in *next (0 when the link is cut off).
    std::size_t entries(std::uint32_t offset, std::size_t *first, std::size_t *next)
    {
        *next = 0;
        if (!reaches(offset, 2))
            return 0;
        const std::size_t count = u16(offset);
        *first = std::size_t(offset) + 2;
        const std::size_t room = (m_size - *first) / 12;
        if (count > room) {
            reaches(*first, count * 12 + 4);
            return room; // a huge count only ever walks the bytes there are
        }
        if (reaches(*first + count * 12, 4))
            *next = *first + count * 12;
        return count;
    }
    // An ASCII (or UNDEFINED, as some cameras write) value, up to its first NUL and at
    // most ExifFacts::MaxText bytes; empty when it does not lie within the bytes.
    std::string text(std::size_t entry)
    {
        const std::uint16_t type = u16(entry + 2);
        if (type != TypeAscii && type != TypeUndefined)
            return {};
        const std::uint32_t count = u32(entry + 4);
        std::size_t at = entry + 8;
        if (count > 4) {
            at = u32(entry + 8);
            if (!reaches(at, count))
                return {};
        }
        const std::size_t length = std::min<std::size_t>(count, ExifFacts::MaxText);
        const auto *begin = reinterpret_cast<const char *>(m_data + at);
        return std::string(begin, std::find(begin, begin + length, '\0'));
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    bool m_little = false;
    std::size_t m_wanted = 0;
};

template<std::size_t N>
void readText(Tiff &tiff, std::size_t entry, const TextTag (&tags)[N], ExifFacts *facts)
{
    const std::uint16_t tag = tiff.u16(entry);
    for (const TextTag &t : tags)
        if (t.tag == tag)
            facts->*t.field = tiff.text(entry);
}

// IFD0 and the Exif IFD it points to (never IFD0 again); *next is IFD0's link onwards.
void walkFacts(Tiff &tiff, std::uint32_t ifd0, int *orientation, std::size_t *next,
               ExifFacts *facts)
{
    std::size_t first = 0;
    const std::size_t count0 = tiff.entries(ifd0, &first, next);
    std::uint32_t exifIfd = 0;
    for (std::size_t i = 0; i < count0; ++i) {
        const std::size_t entry = first + i * 12;
        std::uint32_t value = 0;
        switch (tiff.u16(entry)) {
        case TagOrientation:
            if (tiff.inlineValue(entry, &value) && value >= 1 && value <= 8)
                *orientation = int(value);
            break;
        case TagExifIfd:
            if (tiff.inlineValue(entry, &value))
                exifIfd = value;
            break;
        default: readText(tiff, entry, Ifd0Texts, facts); break;
        }
    }
    if (exifIfd == 0 || exifIfd == ifd0)
        return;
    std::size_t exifNext = 0;
    const std::size_t count = tiff.entries(exifIfd, &first, &exifNext);
    for (std::size_t i = 0; i < count; ++i)
        readText(tiff, first + i * 12, ExifIfdTexts, facts);
}

// tiffStart: where the TIFF header lies in the file, for the thumbnail's file offset.
void parseExif(const std::uint8_t *tiffData, std::size_t tiffSize, std::size_t tiffStart,
               JpegHead *head)
{
    Tiff tiff(tiffData, tiffSize);
    std::uint32_t ifd0 = 0;
    if (!tiff.readHeader(&ifd0))
        return;
    std::size_t first = 0, next = 0;
    walkFacts(tiff, ifd0, &head->orientation, &next, &head->exif);
    if (next == 0)
        return;
    const std::uint32_t ifd1 = tiff.u32(next);
    if (ifd1 == 0 || ifd1 == ifd0)
        return;
    const std::size_t count1 = tiff.entries(ifd1, &first, &next);
    std::uint32_t offset = 0, length = 0;
    for (std::size_t i = 0; i < count1; ++i) {
        const std::size_t entry = first + i * 12;
        std::uint32_t value = 0;
        if (!tiff.inlineValue(entry, &value))
            continue;
        switch (tiff.u16(entry)) {
        case TagThumbnailOffset: offset = value; break;
        case TagThumbnailLength: length = value; break;
        default: break;
        }
    }
    // A JPEG whatever the Compression tag says: editors write 0 or 1 over a valid JPEG
    // thumbnail. An uncompressed (TIFF strip) one fails the SOI test.
    if (offset != 0 && length >= 4 && tiff.has(offset, length)
        && tiffData[offset] == 0xFF && tiffData[offset + 1] == 0xD8) {
        head->thumbnailOffset = tiffStart + offset;
        head->thumbnailLength = length;
    }
}

bool isFrameHeader(std::uint8_t marker)
{
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
        && marker != 0xCC;
}

} // namespace

JpegHead ParseJpegHead(const std::uint8_t *data, std::size_t size)
{
    JpegHead head;
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return head;
    head.isJpeg = true;
    bool exifSeen = false;
    std::size_t pos = 2;
    for (;;) {
        // Fill bytes: any number of 0xFF before the marker code.
        while (pos < size && data[pos] == 0xFF && pos + 1 < size && data[pos + 1] == 0xFF)
            ++pos;
        if (pos + 2 > size) {
            head.wanted = pos + 4;
            return head;
        }
        if (data[pos] != 0xFF)
            return head; // damaged: not a marker where one must be
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            pos += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return head; // the scan (or something broken) before any frame header
        if (pos + 4 > size) {
            head.wanted = pos + 4;
            return head;
        }
        const std::size_t length = std::size_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length < 2)
            return head;
        const std::size_t body = pos + 4;
        const std::size_t end = pos + 2 + length;
        if (end > size) {
            // The frame header needs only its first bytes; anything else is skipped whole.
            head.wanted = isFrameHeader(marker) ? body + 5 : end + 4;
            if (!isFrameHeader(marker) || body + 5 > size)
                return head;
        }
        if (isFrameHeader(marker)) {
            if (length < 7)
                return head;
            head.height = int(data[body + 1]) << 8 | data[body + 2];
            head.width = int(data[body + 3]) << 8 | data[body + 4];
            head.wanted = 0;
            return head;
        }
        if (marker == 0xE1 && !exifSeen && length >= 8
            && std::memcmp(data + body, "Exif\0\0", 6) == 0) {
            exifSeen = true;
            parseExif(data + body + 6, length - 8, body + 6, &head);
        }
        pos = end;
    }
}

ExifFacts ParseExifTiff(const std::uint8_t *data, std::size_t size, std::size_t *wanted)
{
    ExifFacts facts;
    Tiff tiff(data, size);
    std::uint32_t ifd0 = 0;
    if (wanted)
        *wanted = size < 8 ? 8 : 0;
    if (!tiff.readHeader(&ifd0))
        return facts;
    int orientation = 1;
    std::size_t next = 0;
    walkFacts(tiff, ifd0, &orientation, &next, &facts);
    if (wanted)
        *wanted = tiff.wanted();
    return facts;
}

bool EmbeddedThumbnailFits(int pw, int ph, int tw, int th, int bw, int bh)
{
    if (pw <= 0 || ph <= 0 || tw <= 0 || th <= 0)
        return false;
    // |tw/th - pw/ph| <= 2 % of pw/ph, without division.
    const long long lhs = static_cast<long long>(tw) * ph - static_cast<long long>(pw) * th;
    const long long scaled = static_cast<long long>(pw) * th;
    if ((lhs < 0 ? -lhs : lhs) * 50 > scaled)
        return false;
    const Rect fit = FitRect(pw, ph, bw, bh, false);
    return tw >= fit.width() && th >= fit.height();
}

bool ResetJpegOrientation(std::uint8_t *data, std::size_t size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    std::size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return false;
        const std::size_t length = std::size_t(data[pos + 2]) << 8 | data[pos + 3];
        const std::size_t body = pos + 4;
        if (length < 2 || pos + 2 + length > size)
            return false;
        if (marker == 0xE1 && length >= 8 + 8 && std::memcmp(data + body, "Exif\0\0", 6) == 0) {
            // The TIFF writer is the same object as the reader: the bytes are ours here.
            Tiff tiff(data + body + 6, length - 8);
            std::uint32_t ifd0 = 0;
            if (!tiff.readHeader(&ifd0))
                return false;
            std::size_t first = 0, next = 0;
            const std::size_t count = tiff.entries(ifd0, &first, &next);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t entry = first + i * 12;
                std::uint32_t value = 0;
                if (tiff.u16(entry) == TagOrientation && tiff.inlineValue(entry, &value)) {
                    if (tiff.u16(entry + 2) == TypeShort)
                        tiff.put16(entry + 8, 1);
                    else
                        tiff.put32(entry + 8, 1);
                }
            }
            if (next != 0)
                tiff.put32(next, 0);
            return true;
        }
        pos += 2 + length;
    }
    return false;
}
