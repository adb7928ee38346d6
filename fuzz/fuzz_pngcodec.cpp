// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The cache entries' own PNG reader and writer: any compressed data gives a null picture or
// one of exactly the header's size and kind, and any picture written reads back equal,
// through the reader and through the whole entry reader.

#include "fuzz/fuzzsupport.h"
#include "platform/pictures/pngcodec.h"
#include "platform/pictures/thumbnailentry.h"

#include <QGuiApplication>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace {

using fuzzsupport::broken;

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QGuiApplication app(*argc, *argv);
    return 0;
}

// Byte 0: width - 1 (6 bits), alpha (bit 6), round trip (bit 7); byte 1: height - 1 (6
// bits). The rest is the compressed rows to read, or the pixels to write (cycled).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int width = (data[0] & 63) + 1, height = (data[1] & 63) + 1;
    const bool alpha = data[0] & 64, roundTrip = data[0] & 128;
    const QByteArrayView rest(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    if (!roundTrip) {
        char header[13] = {};
        qToBigEndian<quint32>(quint32(width), header);
        qToBigEndian<quint32>(quint32(height), header + 4);
        header[8] = 8;
        header[9] = alpha ? 6 : 2;
        const QImage image = decodePlainPng(QByteArrayView(header, 13), rest);
        if (!image.isNull()
            && (image.size() != QSize(width, height)
                || image.format() != (alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)))
            broken("a picture of another size or kind than its header");
        return 0;
    }

    QImage picture(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    qsizetype at = 0;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x, at += 4) {
            const auto byte = [&](int k) { return uchar(rest[(at + k) % rest.size()]); };
            line[x] = qRgba(byte(0), byte(1), byte(2), alpha ? byte(3) : 255);
        }
    }
    const QByteArray png = encodePng(picture, {{"Thumb::URI", "file:///a.jpg"}});
    if (png.isEmpty())
        broken("a picture could not be written");
    const QImage back = readThumbnailEntry(png, 64);
    if (!samePixels(back, picture))
        broken("a written picture reads back otherwise");
    if (back.text(QStringLiteral("Thumb::URI")) != QLatin1StringView("file:///a.jpg"))
        broken("a written text reads back otherwise");
    return 0;
}
