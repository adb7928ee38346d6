// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Times one application of the calendar wallpaper on a 3840 x 2160 screen: a stretched
// 4000 x 3000 background photo, week numbers, the timestamp and double frames on. Prints
// the median of N runs (default 7) for the composition, the bitmap file, the preview
// reduction and their sum, then for the blend alone over the calendar's boxes.
//
//   QT_QPA_PLATFORM=offscreen wallpaperbench [RUNS]

#include "core/composition.h"
#include "platform/desktop/calendartext.h"
#include "platform/pictures/bitmapfile.h"
#include "wallpaper/wallpapercomposer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Smooth gradients with grain, so that scaling has real work to do.
QImage photo()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x / 16 + grain) & 0xFF, (y / 12 + grain) & 0xFF, ((x + y) / 28) & 0xFF);
        }
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    CompositionRequest request;
    request.background = photo();
    request.today = {2024, 12, 10};
    request.names = regionalLocaleNames();
    request.screenWidth = 3840;
    request.screenHeight = 2160;
    request.timestampText = QStringLiteral("10-12-2024 18:05:09");
    CalendarOptions &o = request.options;
    o.PictureArrangement = 2;
    o.ShowWeekNumbers = true;
    o.ShowTimestamp = true;
    o.DayNameStyle = 0;
    for (ElementStyle &s : o.Styles)
        s.frame = FrameStyle::Double;
    // A calendar that covers a good part of the screen.
    o.DayFont.pixelSize = 60;
    o.DayNameFont.pixelSize = 48;
    o.TitleFont.pixelSize = 90;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("MonPapierPeint.bmp"));
    std::vector<double> compose, save, reduce, total, blend;
    Rect calendar{};
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const Composition c = composeWallpaper(request);
        const double composed = t.nsecsElapsed() / 1e6;
        QString error;
        if (!writeBitmapFile(c.picture, file, error))
            qFatal("%s", qPrintable(error));
        const double saved = t.nsecsElapsed() / 1e6;
        const QImage preview = reduceComposition(c.picture, 200, 150);
        const double reduced = t.nsecsElapsed() / 1e6;
        compose.push_back(composed);
        save.push_back(saved - composed);
        reduce.push_back(reduced - saved);
        total.push_back(reduced);

        // The blend alone: every box of the same layout on the same picture.
        QImage picture = c.picture;
        const PixelView pixels{picture.bits(), picture.width(), picture.height(), picture.bytesPerLine()};
        t.restart();
        BlendBox(pixels, c.layout.TitleBox, Rgb(0, 128, 192), 60);
        for (const CalendarBox &b : c.layout.Boxes)
            BlendBox(pixels, b.rect, Rgb(0, 128, 192), 60);
        blend.push_back(t.nsecsElapsed() / 1e6);
        calendar = {c.layout.TitleBox.left, c.layout.TitleBox.top, c.layout.TitleBox.right,
                    c.layout.Boxes.back().rect.bottom};
    }
    std::printf("screen 3840 x 2160, calendar %d x %d pixels, %d runs (median, ms)\n", calendar.width(),
                calendar.height(), runs);
    std::printf("compose  %8.1f\nbitmap   %8.1f\nreduce   %8.1f\ntotal    %8.1f\nblend    %8.2f\n", median(compose),
                median(save), median(reduce), median(total), median(blend));
    return 0;
}
