// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hostile or damaged files of the program's own state, made on the spot: rename journals
// and shared thumbnail cache entries as other programs, a full disk, a crash or another
// user can leave them. Shared by the tests, the fuzzers' seeds and the start benchmark.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace hostilestate {

inline void putBigEndian32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// One PNG chunk: length, type, data, CRC.
inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray out;
    putBigEndian32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    putBigEndian32(out, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
    return out;
}

inline QByteArray deflated(const QByteArray &bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
                  uLong(bytes.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

// A cache entry as the desktop's thumbnailers write one: a side x side PNG with its
// Thumb::URI and Thumb::MTime in tEXt chunks.
inline QByteArray cacheEntry(const QByteArray &uri, qint64 mtime, int side = 128)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    const QByteArray texts = pngChunk("tEXt", "Thumb::URI" + QByteArray(1, '\0') + uri)
            + pngChunk("tEXt", "Thumb::MTime" + QByteArray(1, '\0') + QByteArray::number(mtime));
    constexpr qsizetype AfterHeader = 8 + 4 + 4 + 13 + 4;
    return png.left(AfterHeader) + texts + png.mid(AfterHeader);
}

// `entry` with `chunks` compressed text chunks under `key` before its end, each a few
// kilobytes that inflate to `inflated` bytes: a reader that takes every text whole inflates
// chunks x inflated bytes. 100 chunks of 7.9 MB make an entry of about 770 KB.
inline QByteArray withTextBombs(const QByteArray &entry, int chunks, int inflated = 7900000,
                                const QByteArray &key = "Comment")
{
    const QByteArray data = key + QByteArray(1, '\0') + QByteArray(1, '\0') + deflated(QByteArray(inflated, 'A'));
    const QByteArray bomb = pngChunk("zTXt", data);
    QByteArray bombs;
    bombs.reserve(bomb.size() * chunks);
    for (int i = 0; i < chunks; ++i)
        bombs.append(bomb);
    constexpr qsizetype IendSize = 12;
    return entry.left(entry.size() - IendSize) + bombs + entry.right(IendSize);
}

// The head of a rename journal of one folder as a batch writes it, with its pairs.
inline QByteArray journalHead(const QByteArray &kind, const QString &folder, const QString &target,
                              const QList<std::pair<QString, QString>> &pairs)
{
    QByteArray text = "orvalis-journal 1\nkind " + kind + "\nfolder " + folder.toUtf8() + "\ntarget "
            + target.toUtf8() + "\ncount " + QByteArray::number(pairs.size()) + '\n';
    for (const auto &[from, to] : pairs)
        text += from.toUtf8() + '\t' + to.toUtf8() + '\n';
    return text + "end\n";
}

// A journal of one pair followed by `doneLines` "done" lines for it: 36 million of them make
// 250 MB. Written in pieces, so that its size costs no memory here.
inline bool floodedJournal(const QString &path, const QString &folder, qint64 doneLines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(journalHead("rename-one", folder, folder, {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}})) < 0)
        return false;
    const QByteArray block = QByteArray("done 0\n").repeated(1 << 16);
    for (qint64 left = doneLines; left > 0; left -= 1 << 16) {
        const qsizetype lines = qsizetype(std::min<qint64>(left, 1 << 16));
        if (file.write(block.constData(), lines * 7) != lines * 7)
            return false;
    }
    return true;
}

} // namespace hostilestate
