// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The slideshow at its fastest speed over a folder, in the real window (offscreen): how long
// after each tick its picture is on the sheet, and how many ticks found the picture still
// decoding. Usage: slidebench FOLDER [SLIDES]

#include "app/dialogs/userdialogs.h"
#include "app/formorvalis.h"
#include "app/panels/namelist.h"
#include "app/sheet/sheetview.h"
#include "app/viewing/slideshow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: slidebench FOLDER [SLIDES]\n");
        return 2;
    }
    const int slides = argc > 2 ? std::atoi(argv[2]) : 40;

    const QString folder = QString::fromLocal8Bit(argv[1]);
    FormOrvalis w(folder);
    w.resize(1127, 657);
    w.show();
    w.openFolder(folder);
    (void)QTest::qWaitFor([&] { return !w.isBuilding(); }, 600000);

    auto *list = w.findChild<NameList *>(QStringLiteral("fileList"));
    auto *timer = w.findChild<QTimer *>(QStringLiteral("slideTimer"));
    w.findChild<QSlider *>(QStringLiteral("speedSlider"))->setValue(16);
    list->setCurrentRow(0);

    QElapsedTimer clock;
    std::vector<double> latencies;
    int ticks = 0;
    // The tick's timer event, seen before the slideshow's own timeout handler runs.
    struct TickClock : QObject
    {
        QElapsedTimer &clock;
        int &ticks;
        TickClock(QElapsedTimer &c, int &t)
            : clock(c)
            , ticks(t)
        {
        }
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Timer) {
                ++ticks;
                clock.start();
            }
            return false;
        }
    } tickClock(clock, ticks);
    timer->installEventFilter(&tickClock);
    QObject::connect(w.slideshow(), &Slideshow::slideShown, [&] { latencies.push_back(clock.nsecsElapsed() / 1e6); });
    for (QAction *a : w.findChildren<QAction *>())
        if (a->text() == QLatin1String("Diaporama"))
            a->trigger();
    (void)QTest::qWaitFor([&] { return int(latencies.size()) >= slides || !w.slideshow()->isRunning(); }, 600000);

    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies.empty() ? 0.0 : latencies[std::size_t(q * (latencies.size() - 1))]; };
    std::printf("view %dx%d, %zu slides in %d ticks (%d lost while decoding)\n", w.sheetView()->viewport()->width(),
                w.sheetView()->viewport()->height(), latencies.size(), ticks, ticks - int(latencies.size()));
    std::printf("tick to picture on the sheet: median %.1f ms, p90 %.1f ms, max %.1f ms\n", at(0.5), at(0.9), at(1.0));
    return 0;
}
