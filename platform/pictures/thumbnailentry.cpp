// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/thumbnailentry.h"

#include "platform/pictures/pngcodec.h"

#include <QBuffer>
#include <QImageReader>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A file URI of the longest path, every byte escaped, with room to spare.
constexpr qsizetype MaxTextBytes = 64 * 1024;
constexpr qsizetype SignatureSize = 8;
constexpr qsizetype ChunkFrame = 12; // length, type, CRC

const char *const Keys[] = {"Thumb::URI", "Thumb::MTime"};

quint32 bigEndian32(const char *p)
{
    return quint32(uchar(p[0])) << 24 | quint32(uchar(p[1])) << 16 | quint32(uchar(p[2])) << 8 | quint32(uchar(p[3]));
}

// The zlib stream `packed` inflated, or nothing when it is damaged or holds more than
// MaxTextBytes: the output is bounded, whatever the stream claims.
std::optional<QByteArray> inflateText(QByteArrayView packed)
{
    QByteArray out(MaxTextBytes + 1, Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    zs.avail_in = uInt(packed.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int status = inflate(&zs, Z_FINISH);
    const qsizetype produced = out.size() - qsizetype(zs.avail_out);
    inflateEnd(&zs);
    if (status != Z_STREAM_END || produced > MaxTextBytes)
        return std::nullopt;
    out.truncate(produced);
    return out;
}

// The value of a text chunk (tEXt, zTXt or iTXt) whose keyword is `key`, or nothing.
std::optional<QString> textValue(QByteArrayView type, QByteArrayView data)
{
    const qsizetype nul = data.indexOf('\0');
    if (nul < 0)
        return std::nullopt;
    QByteArrayView rest = data.sliced(nul + 1);
    if (type == "tEXt")
        return rest.size() <= MaxTextBytes ? std::optional(QString::fromLatin1(rest)) : std::nullopt;
    if (type == "zTXt") {
        if (rest.isEmpty() || rest[0] != '\0') // deflate is the one method
            return std::nullopt;
        const auto text = inflateText(rest.sliced(1));
        return text ? std::optional(QString::fromLatin1(*text)) : std::nullopt;
    }
    // iTXt: compression flag and method, language tag, translated keyword, then the text.
    if (rest.size() < 2)
        return std::nullopt;
    const bool compressed = rest[0] != '\0';
    if (compressed && rest[1] != '\0')
        return std::nullopt;
    rest = rest.sliced(2);
    for (int skip = 0; skip < 2; ++skip) {
        const qsizetype end = rest.indexOf('\0');
        if (end < 0)
            return std::nullopt;
        rest = rest.sliced(end + 1);
    }
    if (!compressed)
        return rest.size() <= MaxTextBytes ? std::optional(QString::fromUtf8(rest)) : std::nullopt;
    const auto text = inflateText(rest);
    return text ? std::optional(QString::fromUtf8(*text)) : std::nullopt;
}

} // namespace

QImage readThumbnailEntry(const QByteArray &bytes, int maxSide)
{
    if (bytes.size() > MaxThumbnailEntryBytes || !bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return {};
    // The picture's own chunks, passed on to the decoder; every other chunk is skipped.
    QByteArray picture = bytes.left(SignatureSize);
    // The same, ready for the quick decoder: the header's data, the IDAT data joined, and
    // whether anything it does not handle (a palette, a transparent colour, a bad CRC) came.
    QByteArrayView header;
    QByteArray compressed;
    bool plain = true;
    std::optional<QString> texts[std::size(Keys)];
    bool seen[std::size(Keys)] = {};
    qsizetype at = SignatureSize;
    bool ended = false;
    while (!ended && bytes.size() - at >= ChunkFrame) {
        const quint32 length = bigEndian32(bytes.constData() + at);
        if (length > quint32(bytes.size() - at - ChunkFrame))
            return {};
        const QByteArrayView type(bytes.constData() + at + 4, 4);
        const QByteArrayView data(bytes.constData() + at + 8, qsizetype(length));
        if (at == SignatureSize) {
            // The header comes first and says the picture fits its folder.
            if (type != "IHDR" || length != 13)
                return {};
            const quint32 width = bigEndian32(data.data());
            const quint32 height = bigEndian32(data.data() + 4);
            if (width == 0 || height == 0 || width > quint32(maxSide) || height > quint32(maxSide))
                return {};
        }
        if (type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND") {
            picture.append(bytes.constData() + at, ChunkFrame + qsizetype(length));
            ended = type == "IEND";
            const quint32 crc = bigEndian32(data.data() + data.size());
            plain = plain && (type == "IHDR" || type == "IDAT" || type == "IEND")
                    && quint32(libdeflate_crc32(0, type.data(), 4 + std::size_t(length))) == crc;
            if (type == "IHDR")
                header = data;
            else if (type == "IDAT")
                compressed.append(data);
        } else if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            const QByteArrayView key = data.first(std::max<qsizetype>(data.indexOf('\0'), 0));
            for (std::size_t k = 0; k < std::size(Keys); ++k) {
                // Only the first text of a key counts, so that many of them cost no more.
                if (key == Keys[k] && !seen[k]) {
                    seen[k] = true;
                    texts[k] = textValue(type, data);
                }
            }
        }
        at += ChunkFrame + qsizetype(length);
    }
    if (!ended)
        return {};
    QImage image = plain ? decodePlainPng(header, compressed) : QImage();
    if (image.isNull()) {
        QBuffer buffer(&picture);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        if (!reader.read(&image))
            return {};
    }
    for (std::size_t k = 0; k < std::size(Keys); ++k)
        if (texts[k])
            image.setText(QString::fromLatin1(Keys[k]), *texts[k]);
    return image;
}
