// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small DNG written byte by byte, as no Debian tool writes one from scratch: a CFA raw
// image of zeros in IFD 0 and, in its sub-IFD, the preview a camera would store (a JPEG,
// or an uncompressed RGB bitmap).

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <vector>

namespace rawfixture {

enum class Preview { Jpeg, Bitmap, None };

struct TiffEntry
{
    quint16 tag;
    quint16 type; // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG
    std::vector<quint32> values; // ASCII: one char per value
};

inline int typeBytes(quint16 type)
{
    return type == 3 ? 2 : type == 4 ? 4 : 1;
}

// Writes the IFD at `at` in `file`, its longer values from `extra` on; `next` = next IFD.
inline void writeIfd(QByteArray *file, int at, int extra, const std::vector<TiffEntry> &entries)
{
    auto put = [file](int offset, quint32 value, int bytes) {
        if (file->size() < offset + bytes)
            file->resize(offset + bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            (*file)[offset + i] = char((value >> (8 * i)) & 0xff);
    };
    put(at, quint32(entries.size()), 2);
    int slot = at + 2;
    for (const TiffEntry &entry : entries) {
        put(slot, entry.tag, 2);
        put(slot + 2, entry.type, 2);
        put(slot + 4, quint32(entry.values.size()), 4);
        const int size = typeBytes(entry.type) * int(entry.values.size());
        int valueAt = slot + 8;
        if (size > 4) {
            valueAt = extra;
            put(slot + 8, quint32(extra), 4);
            extra += (size + 1) & ~1;
        }
        for (std::size_t i = 0; i < entry.values.size(); ++i)
            put(valueAt + int(i) * typeBytes(entry.type), entry.values[i], typeBytes(entry.type));
        slot += 12;
    }
    put(slot, 0, 4);
}

inline std::vector<quint32> ascii(const char *text)
{
    std::vector<quint32> values;
    for (const char *c = text; *c; ++c)
        values.push_back(quint32(quint8(*c)));
    values.push_back(0);
    return values;
}

// A DNG of a `rawSize` sensor (the recorded picture) with `coded` as its preview of
// `previewSize`: a JPEG file's bytes, or RGB rows for a bitmap. The raw image must have
// more pixels than the preview: LibRaw takes the largest image for the raw one.
inline bool writeDngWithPreview(const QString &path, const QByteArray &coded, QSize previewSize,
                                QSize rawSize, int orientation, Preview kind)
{
    constexpr int Ifd0 = 8, Extra0 = 400, SubIfd = 1024, Extra1 = 1400, RawData = 4096;
    const int rawBytes = rawSize.width() * rawSize.height();
    const int previewAt = RawData + rawBytes;

    QByteArray file("II*\0", 4);
    file.append("\x08\0\0\0", 4);
    const quint32 w = quint32(rawSize.width()), h = quint32(rawSize.height());
    const quint32 o = quint32(orientation);
    std::vector<TiffEntry> raw = {
            {254, 4, {0}},          {256, 4, {w}},           {257, 4, {h}},
            {258, 3, {8}},          {259, 3, {1}},           {262, 3, {32803}},
            {273, 4, {quint32(RawData)}}, {274, 3, {o}},     {277, 3, {1}},
            {278, 4, {h}},          {279, 4, {quint32(rawBytes)}},
    };
    if (kind != Preview::None)
        raw.push_back({330, 4, {quint32(SubIfd)}});
    raw.push_back({33421, 3, {2, 2}});
    raw.push_back({33422, 1, {0, 1, 1, 2}});
    raw.push_back({50706, 1, {1, 4, 0, 0}});
    raw.push_back({50708, 2, ascii("Orvalis Test")});
    writeIfd(&file, Ifd0, Extra0, raw);

    if (kind != Preview::None) {
        const quint32 pw = quint32(previewSize.width()), ph = quint32(previewSize.height());
        const bool jpeg = kind == Preview::Jpeg;
        writeIfd(&file, SubIfd, Extra1,
                 {{254, 4, {1}},
                  {256, 4, {pw}},
                  {257, 4, {ph}},
                  {258, 3, {8, 8, 8}},
                  {259, 3, {jpeg ? 7u : 1u}},
                  {262, 3, {jpeg ? 6u : 2u}},
                  {273, 4, {quint32(previewAt)}},
                  {274, 3, {o}},
                  {277, 3, {3}},
                  {278, 4, {ph}},
                  {279, 4, {quint32(coded.size())}},
                  {284, 3, {1}}});
    }
    file.resize(RawData + rawBytes, '\0');
    file.append(coded);

    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

// The same with `preview` stored as asked and the EXIF `orientation`.
inline bool writeDng(const QString &path, const QImage &preview, QSize rawSize, int orientation,
                     Preview kind = Preview::Jpeg)
{
    QByteArray coded;
    if (kind == Preview::Jpeg) {
        QBuffer buffer(&coded);
        buffer.open(QIODevice::WriteOnly);
        if (!preview.save(&buffer, "JPEG", 95))
            return false;
    } else if (kind == Preview::Bitmap) {
        const QImage rgb = preview.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y)
            coded.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    }
    return writeDngWithPreview(path, coded, preview.size(), rawSize, orientation, kind);
}

} // namespace rawfixture
