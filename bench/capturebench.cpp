// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// capturebench: capture times read from a folder of camera JPEGs, and the sheet re-sorted
// after a camera's clock offset changes (bench/run-capture.sh).
//   capturebench make SRC OUT N   N camera-like JPEGs in OUT from the JPEGs of SRC
//   capturebench read FOLDER      every picture's capture read, two threads
//   capturebench resort N         N pictures of 4 cameras re-sorted after an offset change

#include "app/capture/capturesort.h"
#include "app/sheet/foldersheet.h"
#include "platform/pictures/capturereader.h"
#include "tests/exiffixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

double cpuSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QStringList jpegsOf(const QString &folder)
{
    QDir dir(folder);
    QStringList paths;
    for (const QString &name : dir.entryList({u"*.jpg"_s, u"*.JPG"_s}, QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

QByteArray jpegOf(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

// As a camera writes its files: 1600 x 1200 pictures made from the source photos, each
// with Make, Model, serial, dates with sub-seconds and offset, a 30 KB maker note's worth
// of bytes and a 160 x 120 thumbnail in its EXIF block.
int make(const QString &source, const QString &out, int count)
{
    const QStringList sources = jpegsOf(source);
    if (sources.isEmpty()) {
        std::fprintf(stderr, "no JPEG in %s\n", qPrintable(source));
        return 1;
    }
    QDir().mkpath(out);
    struct Base
    {
        std::string jpeg;
        std::string thumbnail;
    };
    std::vector<Base> bases;
    for (const QString &path : sources.mid(0, 16)) {
        const QImage picture = QImage(path).scaled(1600, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (picture.isNull())
            continue;
        bases.push_back({jpegOf(picture, 88).toStdString(),
                         jpegOf(picture.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85)
                                 .toStdString()});
    }
    static const char *models[][2] = {{"Canon", "Canon EOS R6"}, {"NIKON CORPORATION", "NIKON Z 6"},
                                      {"Apple", "iPhone 13"}, {"FUJIFILM", "X-T4"}};
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        const Base &base = bases[std::size_t(i) % bases.size()];
        const auto *camera = models[i % 4];
        const int minute = i / 4;
        char date[32];
        std::snprintf(date, sizeof date, "2024:07:%02d %02d:%02d:%02d", 1 + minute / 1440, minute / 60 % 24,
                      minute % 60, int(random() % 60));
        const std::vector<exiffixture::Tag> ifd0 = {{0x010F, camera[0]}, {0x0110, camera[1]}, {0x0132, date}};
        const std::vector<exiffixture::Tag> exif = {
            {0x9003, date}, {0x9004, date}, {0x9291, std::to_string(random() % 100)},
            {0x9011, "+02:00"}, {0xA431, std::to_string(1000 + i % 4)},
            {0x927C, std::string(30000, 'M')}};
        std::string tiff = exiffixture::tiffWithTags(ifd0, exif, i % 2 == 0);
        // The thumbnail after the texts, pointed at from an IFD1 linked from IFD0.
        const std::size_t ifd1 = tiff.size();
        exiffixture::Writer w;
        w.little = i % 2 == 0;
        w.u16(2);
        w.entry(0x0201, 4, std::uint32_t(ifd1 + 2 + 2 * 12 + 4));
        w.entry(0x0202, 4, std::uint32_t(base.thumbnail.size()));
        w.u32(0);
        tiff += w.bytes + base.thumbnail;
        exiffixture::Writer link;
        link.little = w.little;
        link.u32(std::uint32_t(ifd1));
        const std::size_t linkAt = 8 + 2 + 12 * (ifd0.size() + 1);
        tiff.replace(linkAt, 4, link.bytes);
        const std::string file = exiffixture::withSegment(base.jpeg, exiffixture::app1(tiff));
        QFile f(QDir(out).filePath(QString::asprintf("P%05d.jpg", i)));
        if (!f.open(QIODevice::WriteOnly) || f.write(file.data(), qint64(file.size())) != qint64(file.size()))
            return 1;
    }
    std::printf("camera JPEGs: %d files in %s\n", count, qPrintable(out));
    return 0;
}

// Split alternately between two threads, like the two djpeg chains it is compared with.
int read(const QString &folder)
{
    const QStringList paths = jpegsOf(folder);
    std::atomic<int> exif {0};
    QElapsedTimer clock;
    const double cpu0 = cpuSeconds();
    clock.start();
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (qsizetype i = t; i < paths.size(); i += 2)
                if (readCapture(paths[i]).time.source == CaptureTime::Source::Exif)
                    ++exif;
        });
    for (std::thread &t : threads)
        t.join();
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    // "pictures exif_dated wall_s cpu_s"
    std::printf("%lld %d %.6f %.6f\n", static_cast<long long>(paths.size()), exif.load(), wall, cpu);
    return exif.load() == paths.size() ? 0 : 1;
}

int resort(int count)
{
    QTemporaryDir folder;
    for (int i = 0; i < count; ++i) {
        QFile f(folder.filePath(QString::asprintf("IMG_%05d.jpg", i)));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    FolderSheet sheet;
    sheet.CurrentFolder = folder.path();
    sheet.FileList.setDirectory(folder.path());
    std::mt19937 random(11);
    for (const QString &name : sheet.FileList.names()) {
        sheet.Sheet.AppendName(name.toStdU16String());
        InfoLine line;
        line.capture.time.source = CaptureTime::Source::Exif;
        line.capture.instant = std::int64_t(random() % (86400LL * 30)) * 1000000;
        line.capture.camera = "Camera " + std::to_string(random() % 4);
        sheet.Sheet.thumbInfo.push_back(line);
    }
    CaptureSort sort(sheet);
    sort.sortByCapture();
    // The whole change as the "Appareils" window makes it (re-sort, then the offsets file
    // written), and the re-sort alone.
    std::vector<double> whole, sortOnly;
    for (int run = 0; run < 21; ++run) {
        QElapsedTimer clock;
        clock.start();
        sort.setOffset(CameraId{"Camera 1", ""}, (run % 2 ? -1 : 1) * 3600 * (run + 1));
        whole.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        sort.sortByCapture();
        sortOnly.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    sort.committed();
    std::sort(whole.begin(), whole.end());
    std::sort(sortOnly.begin(), sortOnly.end());
    std::printf("re-sort of %d pictures after an offset change: median %.2f ms, worst %.2f ms; with the offsets "
                "file written: median %.2f ms, worst %.2f ms\n",
                sheet.Sheet.count(), sortOnly[sortOnly.size() / 2], sortOnly.back(), whole[whole.size() / 2], whole.back());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args[1] == "make"_L1)
        return make(args[2], args[3], args[4].toInt());
    if (args.size() >= 3 && args[1] == "read"_L1)
        return read(args[2]);
    if (args.size() >= 3 && args[1] == "resort"_L1)
        return resort(args[2].toInt());
    std::fprintf(stderr, "usage: capturebench make SRC OUT N | read FOLDER | resort N\n");
    return 2;
}
