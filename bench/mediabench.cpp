// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// mediabench: a video's and a RAW file's sheet cell against their references, side by side
// in one run. Videos: the real ThumbnailBuilder (one worker, shared cache off) against
// ffmpegthumbnailer at the same size on the same clip. RAW: the same builder on a DNG
// carrying a camera-size JPEG preview, against decodeJpeg of that preview's bytes alone,
// held in memory, reduced by DCT scaling for the same box (the floor no RAW cell can beat).
// Every figure is the median of --repeat runs, ours and the reference's in turn, all from
// the page cache.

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
#include <utility>
#include <vector>

#include <sys/resource.h>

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

// Processor time of this process and of its finished children, in milliseconds.
double processorMs()
{
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    rusage self {};
    rusage children {};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
}

struct Times
{
    double wall = 0; // medians, milliseconds
    double processor = 0;
};

// The medians of `ours` and `reference`, run in turn so that both meet the same load. On
// a loaded machine the wall times stretch with every thread's wait for a core; the
// processor times measure the work.
std::pair<Times, Times> timedSideBySide(const std::function<bool()> &ours,
                                        const std::function<bool()> &reference, int repeat,
                                        bool *ok)
{
    std::vector<double> wall[2];
    std::vector<double> processor[2];
    ours(); // warms the page cache and the libraries
    reference();
    for (int i = 0; i < repeat; ++i) {
        for (int which = 0; which < 2; ++which) {
            const double before = processorMs();
            QElapsedTimer timer;
            timer.start();
            *ok = (which == 0 ? ours() : reference()) && *ok;
            wall[which].push_back(double(timer.nsecsElapsed()) / 1e6);
            processor[which].push_back(processorMs() - before);
        }
    }
    return {Times {median(wall[0]), median(processor[0])}, Times {median(wall[1]), median(processor[1])}};
}

void printLine(const QString &name, Times cell, Times reference, const QString &what)
{
    std::printf("%-26s %8.1f %8.1f %6.2f %8.1f %8.1f %6.2f   (%s)\n", qPrintable(name), cell.wall,
                reference.wall, cell.wall / reference.wall, cell.processor, reference.processor,
                cell.processor / reference.processor, qPrintable(what));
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

// Its process start alone (libraries loaded, usage printed), to tell its decode apart.
bool startThumbnailer()
{
    QProcess process;
    process.start(u"ffmpegthumbnailer"_s, {u"-h"_s});
    return process.waitForFinished(60000);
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

    std::printf("%-26s %8s %8s %6s %8s %8s %6s\n", "file", "cell", "ref", "ratio", "cell_cpu",
                "ref_cpu", "ratio");
    if (!clips.isEmpty()) {
        const auto [start, again] = timedSideBySide(startThumbnailer, startThumbnailer, repeat, &ok);
        printLine(u"-"_s, start, again, u"ffmpegthumbnailer -h against itself: its process start alone"_s);
    }
    for (const QString &clip : clips) {
        const QString out = scratch.filePath(u"thumb.png"_s);
        const auto [cell, reference] =
                timedSideBySide([&] { return buildCell(builder, clip, side); },
                                [&] { return runThumbnailer(clip, side, out); }, repeat, &ok);
        printLine(QFileInfo(clip).fileName(), cell, reference,
                  u"ffmpegthumbnailer -s %1"_s.arg(side));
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
        const auto [cell, floor] = timedSideBySide(
                [&] { return buildCell(builder, dng, side); },
                [&] {
                    return decodeJpeg(jpeg, QSize(side, side), PictureRegistry::MaxDecodeBytes).status
                        == DecodedPicture::Status::Ok;
                },
                repeat, &ok);
        printLine(u"camera.dng"_s, cell, floor,
                  u"DCT-scaled decode of its %1x%2 preview"_s.arg(size.width()).arg(size.height()));
        // The same bytes as a JPEG file's cell: what any cell adds to the decode.
        const auto [jpegCell, again] = timedSideBySide(
                [&] { return buildCell(builder, photo, side); },
                [&] {
                    return decodeJpeg(jpeg, QSize(side, side), PictureRegistry::MaxDecodeBytes).status
                        == DecodedPicture::Status::Ok;
                },
                repeat, &ok);
        printLine(QFileInfo(photo).fileName(), jpegCell, again, u"the preview as a JPEG file's cell"_s);
    }
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    return 0;
}
