// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// mediabench: a video's and a RAW file's sheet cell against their references, side by side
// in one run. Videos: the real ThumbnailBuilder (one worker, shared cache off) against
// ffmpegthumbnailer at the same size on the same clip. RAW: the same builder on a DNG
// carrying a camera-size JPEG preview, against decodeJpeg of that preview's bytes alone,
// held in memory, reduced by DCT scaling for the same box (the floor no RAW cell can beat).
// Every figure is the median of --repeat runs, all from the page cache.

#include "platform/pictures/jpegdecoder.h"
#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "tests/rawfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: mediabench [--side S] [--repeat N] --jpeg PHOTO.jpg CLIP...\n"
                 "  Times a sheet cell of side S (default 128) for each CLIP against\n"
                 "  ffmpegthumbnailer -s S, and for a DNG made around PHOTO.jpg as its preview\n"
                 "  against the DCT-scaled decode of that JPEG alone.\n");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double timedMs(const std::function<bool()> &work, int repeat, bool *ok)
{
    std::vector<double> times;
    work(); // warms the page cache and the libraries
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        *ok = work() && *ok;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// One cell through the real builder, as the sheet builds it.
bool buildCell(ThumbnailBuilder &builder, const QString &path, int side)
{
    bool built = false;
    QEventLoop loop;
    const auto result = QObject::connect(&builder, &ThumbnailBuilder::resultReady, &loop,
                                         [&built](const ThumbResult &r) {
                                             built = r.outcome == ThumbResult::Outcome::Built && !r.placeholder;
                                         });
    const auto done = QObject::connect(&builder, &ThumbnailBuilder::finished, &loop, &QEventLoop::quit);
    builder.start({path}, side);
    loop.exec();
    QObject::disconnect(result);
    QObject::disconnect(done);
    return built;
}

bool runThumbnailer(const QString &clip, int side, const QString &out)
{
    return QProcess::execute(u"ffmpegthumbnailer"_s, {u"-i"_s, clip, u"-o"_s, out, u"-s"_s,
                                                      QString::number(side), u"-c"_s, u"png"_s, u"-q"_s, u"8"_s})
        == 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int side = 128;
    int repeat = 9;
    QString photo;
    QStringList clips;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--side"_s && i + 1 < args.size())
            side = args[++i].toInt();
        else if (args[i] == u"--repeat"_s && i + 1 < args.size())
            repeat = args[++i].toInt();
        else if (args[i] == u"--jpeg"_s && i + 1 < args.size())
            photo = args[++i];
        else if (args[i].startsWith(u"--"_s))
            return usage(), 2;
        else
            clips << args[i];
    }
    if (side <= 0 || repeat <= 0 || (photo.isEmpty() && clips.isEmpty()))
        return usage(), 2;

    QTemporaryDir scratch;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(u"cache"_s)));
    // The shared cache off: every run decodes.
    setPictureOptions(PictureOptions {true, true, false, true});
    ThumbnailBuilder builder(1);
    bool ok = true;

    std::printf("%-34s %8s %12s %10s\n", "file", "cell_ms", "reference_ms", "ratio");
    for (const QString &clip : clips) {
        const double cell = timedMs([&] { return buildCell(builder, clip, side); }, repeat, &ok);
        const QString out = scratch.filePath(u"thumb.png"_s);
        const double reference = timedMs([&] { return runThumbnailer(clip, side, out); }, repeat, &ok);
        std::printf("%-34s %8.1f %12.1f %10.2f   (ffmpegthumbnailer -s %d)\n",
                    qPrintable(QFileInfo(clip).fileName()), cell, reference, cell / reference, side);
    }

    if (!photo.isEmpty()) {
        QFile file(photo);
        const QByteArray jpeg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QSize size = QImageReader(photo).size();
        const QString dng = scratch.filePath(u"camera.dng"_s);
        // A sensor a little larger than the preview, as cameras record.
        if (jpeg.isEmpty() || !size.isValid()
            || !rawfixture::writeDngWithPreview(dng, jpeg, size, size + QSize(32, 24), 1,
                                                rawfixture::Preview::Jpeg)) {
            std::fprintf(stderr, "cannot make the DNG around %s\n", qPrintable(photo));
            return 1;
        }
        const double cell = timedMs([&] { return buildCell(builder, dng, side); }, repeat, &ok);
        const double floor = timedMs(
                [&] {
                    return decodeJpeg(jpeg, QSize(side, side), PictureRegistry::MaxDecodeBytes).status
                        == DecodedPicture::Status::Ok;
                },
                repeat, &ok);
        std::printf("%-34s %8.1f %12.1f %10.2f   (DCT-scaled decode of its %dx%d preview)\n",
                    "camera.dng", cell, floor, cell / floor, size.width(), size.height());
    }
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    return 0;
}
