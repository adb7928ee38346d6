// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared cache's 128 px entries of a folder's pictures, written and read in memory:
// our PNG writer and reader (libdeflate) against Qt's (libpng and zlib, at the level the
// cache was written with before), side by side: microseconds an entry, median of the runs,
// and the bytes the entries take. No disk, one thread.
//   entrybench [--repeat N] FOLDER

#include "platform/pictures/pngcodec.h"
#include "platform/pictures/thumbnailentry.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The same two text chunks go into every entry from both writers, so the byte totals and the write
// times compare entries with the same content.
const QList<std::pair<QByteArray, QByteArray>> Texts{{"Thumb::URI", "file:///home/user/Images/IMG_0001.jpg"},
                                                      {"Thumb::MTime", "1700000000"}};

QByteArray qtEncode(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(70); // zlib level 2, libpng's filter choice per row
    for (const auto &[key, value] : Texts)
        writer.setText(QString::fromLatin1(key), QString::fromLatin1(value));
    writer.write(image);
    return bytes;
}

// The format is named, so Qt decodes as PNG without probing the data for its type.
QImage qtDecode(const QByteArray &png)
{
    QImage image;
    image.loadFromData(png, "PNG");
    return image;
}

// Median microseconds an item of `run` over `count` items.
double medianMicros(int repeat, int count, const std::function<void()> &run)
{
    // Each repeat runs over every item. Its time is divided by the item count, so each sample is
    // already microseconds per entry. For example, 9 000 µs over 300 entries gives 30 µs.
    std::vector<double> times;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer clock;
        clock.start();
        run();
        times.push_back(double(clock.nsecsElapsed()) / 1000.0 / count);
    }
    std::ranges::sort(times);
    // With an even repeat count this takes the upper of the two middle samples.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 9;
    // --repeat may come before or after the folder. It and the value after it are taken out,
    // leaving the folder as the only argument.
    if (const qsizetype at = args.indexOf(u"--repeat"_s); at >= 0 && at + 1 < args.size()) {
        // toInt gives 0 for text that is not a number, and the check below then rejects it with
        // the usage line.
        repeat = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    if (args.size() != 1 || repeat < 1) {
        std::fprintf(stderr, "usage: entrybench [--repeat N] FOLDER\n");
        return 2;
    }
    std::vector<QImage> pictures;
    const QDir folder(args.first());
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QImageReader reader(folder.filePath(name));
        reader.setAutoTransform(true);
        // Fits each picture inside a 128 × 128 box with its aspect kept: a 4000 × 3000 source is
        // read as 128 × 96.
        const QSize size = reader.size().scaled(128, 128, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
        QImage image = reader.read();
        // Files that do not decode are skipped. The rest are made RGB32 so both writers get the
        // same pixel format.
        if (!image.isNull())
            pictures.push_back(image.convertToFormat(QImage::Format_RGB32));
    }
    const int n = int(pictures.size());
    if (n == 0) {
        std::fprintf(stderr, "no pictures in %s\n", qPrintable(args.first()));
        return 1;
    }

    // Each picture is encoded once outside the timing. These entries feed the byte totals and the
    // three read measures.
    std::vector<QByteArray> ours, theirs;
    for (const QImage &p : pictures) {
        ours.push_back(encodePng(p, Texts));
        theirs.push_back(qtEncode(p));
    }
    qint64 oursBytes = 0, theirBytes = 0;
    for (int i = 0; i < n; ++i) {
        oursBytes += ours[i].size();
        theirBytes += theirs[i].size();
    }

    // Adding every result to a volatile keeps the compiler from dropping the encode and decode
    // calls whose results would otherwise go unused.
    volatile qsizetype sink = 0;
    const double qtWrite = medianMicros(repeat, n, [&] {
        for (const QImage &p : pictures)
            sink = sink + qtEncode(p).size();
    });
    const double ourWrite = medianMicros(repeat, n, [&] {
        for (const QImage &p : pictures)
            sink = sink + encodePng(p, Texts).size();
    });
    const double qtRead = medianMicros(repeat, n, [&] {
        for (const QByteArray &png : theirs)
            sink = sink + qtDecode(png).width();
    });
    // Our reader runs on Qt's entries too, so the read of entries already written by the Qt writer
    // can be compared with Qt's own reader.
    const double ourReadOfQt = medianMicros(repeat, n, [&] {
        for (const QByteArray &png : theirs)
            sink = sink + readThumbnailEntry(png, 128).width();
    });
    const double ourRead = medianMicros(repeat, n, [&] {
        for (const QByteArray &png : ours)
            sink = sink + readThumbnailEntry(png, 128).width();
    });

    std::printf("%d entries of 128 px, median of %d runs, one thread\n", n, repeat);
    std::printf("%-44s %10s %12s\n", "", "us/entry", "KB/entry");
    std::printf("%-44s %10.1f %12.1f\n", "write: Qt (libpng, zlib level 2)", qtWrite, theirBytes / 1024.0 / n);
    std::printf("%-44s %10.1f %12.1f\n", "write: ours (Up filter, libdeflate level 1)", ourWrite, oursBytes / 1024.0 / n);
    std::printf("%-44s %10.1f\n", "read: Qt, of Qt's entries", qtRead);
    std::printf("%-44s %10.1f\n", "read: ours, of Qt's entries", ourReadOfQt);
    std::printf("%-44s %10.1f\n", "read: ours, of our entries", ourRead);
    // Each ratio is Qt's time over ours, so above 1 means ours is quicker: 200 µs against 50 µs
    // prints 4.00x.
    std::printf("ratios: write %.2fx, read of Qt's %.2fx, read of ours %.2fx quicker than Qt\n", qtWrite / ourWrite,
                qtRead / ourReadOfQt, qtRead / ourRead);
    return 0;
}
