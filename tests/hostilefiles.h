// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hostile picture files, made on the spot: small files that would each cost a decoder
// seconds or a gigabyte if it trusted them. Shared by the decoding tests and the hostile
// folder benchmark. Every maker returns false when it could not write its file.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QString>

#include <zlib.h>

#include <memory>

namespace hostile {

inline void putBigEndian32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

inline void putLittleEndian(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A progressive JPEG of side x side pixels followed by `extraScans` copies of its first
// scan's header with no data behind them. libjpeg warns about each and walks the whole
// picture for it all the same. 7000 scans make a file of about 100 KB.
inline bool manyScanJpeg(const QString &path, int side, int extraScans)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.setQuality(50);
        if (!writer.write(image))
            return false;
    }
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    if (sos < 0 || !jpeg.endsWith("\xFF\xD9"))
        return false;
    const int length = (uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]);
    const QByteArray header = jpeg.mid(sos, 2 + length);
    QByteArray out = jpeg.left(jpeg.size() - 2);
    out.reserve(out.size() + header.size() * extraScans + 2);
    for (int i = 0; i < extraScans; ++i)
        out.append(header);
    out.append("\xFF\xD9");
    return writeFile(path, out);
}

// An 8-bit run-length-encoded BMP of side x side pixels that ends its data at once: a file
// of 1 KB that asks for side² bytes, and four times that in RGB32.
inline bool rle8Bitmap(const QString &path, int side)
{
    QByteArray pixels;
    pixels.append(char(0)).append(char(1)); // end of bitmap
    const quint32 dataOffset = 14 + 40 + 256 * 4;
    QByteArray out("BM");
    putLittleEndian(out, dataOffset + quint32(pixels.size()), 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, dataOffset, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, quint32(side), 4);
    putLittleEndian(out, quint32(side), 4);
    putLittleEndian(out, 1, 2); // planes
    putLittleEndian(out, 8, 2); // bits per pixel
    putLittleEndian(out, 1, 4); // BI_RLE8
    putLittleEndian(out, quint32(pixels.size()), 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 256, 4);
    putLittleEndian(out, 0, 4);
    for (int i = 0; i < 256; ++i)
        putLittleEndian(out, quint32(i * 0x010101), 4);
    out.append(pixels);
    return writeFile(path, out);
}

// A black PNG of width x height: colour type 0 (grey), 2 (RGB) or 6 (RGBA), 8 or 16 bits,
// with or without Adam7 interlacing. Its data is deflated as it is made, so a picture of
// gigabytes costs a few megabytes of memory and makes a file of a few hundred kilobytes.
// With a `fileSize` beyond that, a private ancillary chunk after the data pads the file to
// exactly that many bytes (false when it is already larger).
inline bool blackPng(const QString &path, int width, int height, int colourType, int bitDepth,
                     bool interlaced, qint64 fileSize = 0)
{
    const int channels = colourType == 2 ? 3 : colourType == 6 ? 4 : 1;
    const qint64 bytesPerPixel = qint64(channels) * bitDepth / 8;

    z_stream zs {};
    if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK)
        return false;
    QByteArray idat;
    constexpr qsizetype Chunk = 1 << 20;
    const auto zeros = std::make_unique<Bytef[]>(Chunk);
    const auto out = std::make_unique<Bytef[]>(Chunk);
    bool ok = true;
    auto deflateBytes = [&](qint64 count, int flush) {
        do {
            const qint64 now = std::min<qint64>(count, Chunk);
            zs.next_in = zeros.get();
            zs.avail_in = uInt(now);
            count -= now;
            const int mode = count == 0 ? flush : Z_NO_FLUSH;
            do {
                zs.next_out = out.get();
                zs.avail_out = uInt(Chunk);
                if (deflate(&zs, mode) == Z_STREAM_ERROR)
                    ok = false;
                idat.append(reinterpret_cast<const char *>(out.get()), Chunk - zs.avail_out);
            } while (zs.avail_out == 0);
        } while (count > 0);
    };
    // Every row is its filter byte (0) and its pixels, all zero.
    qint64 raw = 0;
    if (!interlaced) {
        raw = height * (1 + width * bytesPerPixel);
    } else {
        const int pass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &p : pass) {
            const qint64 w = (width - p[0] + p[2] - 1) / p[2];
            const qint64 h = (height - p[1] + p[3] - 1) / p[3];
            if (w > 0 && h > 0)
                raw += h * (1 + w * bytesPerPixel);
        }
    }
    deflateBytes(raw, Z_FINISH);
    deflateEnd(&zs);
    if (!ok)
        return false;

    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    auto chunk = [&png](const char *type, const QByteArray &data) {
        putBigEndian32(png, quint32(data.size()));
        const QByteArray typed = QByteArray(type) + data;
        png.append(typed);
        putBigEndian32(png, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()),
                                          uInt(typed.size()))));
    };
    QByteArray ihdr;
    putBigEndian32(ihdr, quint32(width));
    putBigEndian32(ihdr, quint32(height));
    ihdr.append(char(bitDepth)).append(char(colourType)).append('\0').append('\0');
    ihdr.append(char(interlaced ? 1 : 0));
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    if (fileSize > 0) {
        const qint64 padding = fileSize - png.size() - 2 * 12; // this chunk's and IEND's frame
        if (padding < 0)
            return false;
        chunk("prVt", QByteArray(qsizetype(padding), 'p'));
    }
    chunk("IEND", {});
    return writeFile(path, png);
}

// A picture saved by Qt in `format` under `path`, whatever its extension says.
inline bool misnamed(const QString &path, const char *format)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 60));
    QImageWriter writer(path, format);
    return writer.write(image);
}

struct File
{
    QString name;
    const char *what;
};

// The hostile set, each one of the files a folder of pictures may hold.
inline const QList<File> &set()
{
    static const QList<File> files = {
        {QStringLiteral("h1-scans.jpg"), "progressive JPEG 4096² with 7000 empty scans"},
        {QStringLiteral("h2-rle8.bmp"), "RLE8 BMP 16384² that ends its data at once"},
        {QStringLiteral("h3-interlaced.png"), "interlaced grey PNG 16384²"},
        {QStringLiteral("h4-16bit.png"), "16-bit RGB PNG 8192²"},
        {QStringLiteral("h5-tiff.png"), "TIFF named .png"},
        {QStringLiteral("h6-png.jpg"), "PNG named .jpg"},
        {QStringLiteral("h7-big.png"), "plain RGB PNG 12000², 432 MB of rows from 400 KB"},
    };
    return files;
}

// Writes the whole set into `folder`.
inline bool makeSet(const QString &folder)
{
    const QString base = folder + u'/';
    const QList<File> &files = set();
    return manyScanJpeg(base + files[0].name, 4096, 7000)
            && rle8Bitmap(base + files[1].name, 16384)
            && blackPng(base + files[2].name, 16384, 16384, 0, 8, true)
            && blackPng(base + files[3].name, 8192, 8192, 2, 16, false)
            && misnamed(base + files[4].name, "tiff") && misnamed(base + files[5].name, "png")
            && blackPng(base + files[6].name, 12000, 12000, 2, 8, false);
}

} // namespace hostile
