// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/pngcodec.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Filter-type byte values of the PNG standard, stored first in each row.
enum Filter : uchar { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// PNG stores its integers most significant byte first.
quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

void appendBigEndian32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char(value >> shift & 0xFF);
}

// A chunk is length, type, data and CRC; the CRC covers type and data but not the length, hence
// `start` taken after it.
void appendChunk(QByteArray &out, const char *type, QByteArrayView data)
{
    appendBigEndian32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    appendBigEndian32(out, quint32(libdeflate_crc32(0, out.constData() + start, size_t(out.size() - start))));
}

// Picks the neighbour nearest a + b - c, ties going to a, then b. With a = 10, b = 20, c = 15: p =
// 15, distances 5, 5 and 0, so c.
uchar paethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; `previous` is the row above, already unfiltered
// (zeros for the first row).
bool unfilterRow(uchar filter, uchar *row, const uchar *previous, int bytes, int bpp)
{
    switch (filter) {
    case None:
        return true;
    // The first bpp bytes have no left neighbour and stay as stored; with bpp 3, row[3] adds
    // row[0].
    case Sub:
        for (int i = bpp; i < bytes; ++i)
            row[i] = uchar(row[i] + row[i - bpp]);
        return true;
    case Up:
        for (int i = 0; i < bytes; ++i)
            row[i] = uchar(row[i] + previous[i]);
        return true;
    // Left counts as 0 for the first pixel, so only half the byte above is added. The sum is taken
    // in int before halving: 200 and 100 give 150, not a wrapped value.
    case Average:
        for (int i = 0; i < bpp; ++i)
            row[i] = uchar(row[i] + (previous[i] >> 1));
        for (int i = bpp; i < bytes; ++i)
            row[i] = uchar(row[i] + ((row[i - bpp] + previous[i]) >> 1));
        return true;
    case Paeth:
        // With left and upper-left both 0 the predictor always picks the byte above, so the first
        // pixel just adds previous.
        for (int i = 0; i < bpp; ++i)
            row[i] = uchar(row[i] + previous[i]);
        for (int i = bpp; i < bytes; ++i)
            row[i] = uchar(row[i] + paethPredictor(row[i - bpp], previous[i], previous[i - bpp]));
        return true;
    // Any other filter byte fails the whole decode.
    default:
        return false;
    }
}

struct DecompressorFree
{
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};
struct CompressorFree
{
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

// Level 1: on 128 px photos about the size of zlib's level 2 after libpng's filters, in
// a fraction of its time (bench/entrybench); the write is on the path of a cold folder's
// next thumbnail.
constexpr int CompressionLevel = 1;

} // namespace

QImage decodePlainPng(QByteArrayView header, QByteArrayView compressed)
{
    // IHDR's data is exactly 13 bytes: width, height, then five one-byte fields.
    if (header.size() != 13)
        return {};
    const auto *h = reinterpret_cast<const uchar *>(header.data());
    const quint32 width = bigEndian32(h), height = bigEndian32(h + 4);
    const uchar depth = h[8], colour = h[9], compression = h[10], filtering = h[11], interlace = h[12];
    // Only 8-bit truecolour (2) or truecolour with alpha (6), standard compression and filtering,
    // no interlace. The 4096 bound keeps the buffer at most 4096 × (4 × 4096 + 1) bytes, about 64
    // MiB, and every size within int.
    if (depth != 8 || (colour != 2 && colour != 6) || compression != 0 || filtering != 0 || interlace != 0
        || width == 0 || height == 0 || width > 4096 || height > 4096)
        return {};
    const int bpp = colour == 6 ? 4 : 3;
    const int rowBytes = int(width) * bpp;
    // One filter byte leads each row: 128 × 96 RGB takes 96 × (384 + 1) = 36960 bytes.
    std::vector<uchar> raw(std::size_t(height) * std::size_t(rowBytes + 1));

    // One decompressor per thread, made at that thread's first call and reused; if it could not be
    // made, every later call on that thread returns null as well.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor{libdeflate_alloc_decompressor()};
    if (!decompressor)
        return {};
    // Exactly the rows, no byte more or less: anything else is a damaged entry.
    if (libdeflate_zlib_decompress(decompressor.get(), compressed.data(), std::size_t(compressed.size()), raw.data(),
                                   raw.size(), nullptr)
        != LIBDEFLATE_SUCCESS)
        return {};

    // ARGB32, not premultiplied, so PNG's straight alpha is copied as it is.
    QImage image(int(width), int(height), colour == 6 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const std::vector<uchar> zeros(std::size_t(rowBytes), 0);
    const uchar *previous = zeros.data();
    for (int y = 0; y < int(height); ++y) {
        uchar *row = raw.data() + std::size_t(y) * std::size_t(rowBytes + 1);
        // Unfiltered in place, so this row then serves as the next one's `previous`.
        if (!unfilterRow(row[0], row + 1, previous, rowBytes, bpp))
            return {};
        const uchar *p = row + 1;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        if (bpp == 4)
            for (quint32 x = 0; x < width; ++x, p += 4)
                out[x] = qRgba(p[0], p[1], p[2], p[3]);
        else
            for (quint32 x = 0; x < width; ++x, p += 3)
                out[x] = qRgb(p[0], p[1], p[2]);
        previous = row + 1;
    }
    return image;
}

QByteArray encodePng(const QImage &image, const QList<std::pair<QByteArray, QByteArray>> &texts)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    // Both targets are 32-bit, so each scan line reads as QRgb; a premultiplied source comes out
    // with straight alpha.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = pixels.width(), height = pixels.height();
    const int bpp = alpha ? 4 : 3;
    const int rowBytes = width * bpp;

    // Every row filtered with Up: close to libpng's per-row choice in size on photos, and
    // the quickest filter to undo for the many reads that follow one write.
    std::vector<uchar> rows(std::size_t(height) * std::size_t(rowBytes + 1));
    // `line` holds this row's bytes and `above` the last one's, zero for the first row; swapping
    // them passes the row on without a copy.
    std::vector<uchar> line(static_cast<std::size_t>(rowBytes));
    std::vector<uchar> above(std::size_t(rowBytes), 0);
    for (int y = 0; y < height; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        uchar *l = line.data();
        for (int x = 0; x < width; ++x) {
            *l++ = uchar(qRed(in[x]));
            *l++ = uchar(qGreen(in[x]));
            *l++ = uchar(qBlue(in[x]));
            if (alpha)
                *l++ = uchar(qAlpha(in[x]));
        }
        uchar *out = rows.data() + std::size_t(y) * std::size_t(rowBytes + 1);
        out[0] = Up;
        for (int i = 0; i < rowBytes; ++i)
            out[i + 1] = uchar(line[std::size_t(i)] - above[std::size_t(i)]);
        line.swap(above);
    }

    thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressor{
            libdeflate_alloc_compressor(CompressionLevel)};
    if (!compressor)
        return {};
    // Sized for libdeflate's worst case, then cut to what was written; 0 means the data did not
    // fit.
    QByteArray packed(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), rows.size())), Qt::Uninitialized);
    const std::size_t packedSize =
            libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), packed.data(), std::size_t(packed.size()));
    if (packedSize == 0)
        return {};
    packed.truncate(qsizetype(packedSize));

    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    png.reserve(png.size() + packed.size() + 512);
    QByteArray header;
    appendBigEndian32(header, quint32(width));
    appendBigEndian32(header, quint32(height));
    // Depth 8, colour type 6 or 2, then compression, filter method and interlace all 0: the fields
    // decodePlainPng accepts.
    header.append(char(8)).append(char(alpha ? 6 : 2)).append(char(0)).append(char(0)).append(char(0));
    appendChunk(png, "IHDR", header);
    // A key or value that cannot be written empties the whole result, not just its chunk; one NUL
    // separates keyword and text.
    for (const auto &[key, value] : texts) {
        // A keyword is 1 to 79 Latin-1 characters without NUL; the text has no NUL either.
        if (key.isEmpty() || key.size() > 79 || key.contains('\0') || value.contains('\0'))
            return {};
        appendChunk(png, "tEXt", key + '\0' + value);
    }
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}
