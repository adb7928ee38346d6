// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// windowlatencybench: how long the main window takes to answer a key while it loads a folder
// of hostile pictures (tests/hostilefiles.h) and while each of them is pressed, zoomed and
// pressed again. A key event is posted every 10 ms; the delay from posting to its handling
// on the window thread is the answer time. Prints the median, the 99th percentile and the
// worst, with the load's time and the process's peak memory.
//
//   windowlatencybench [REPEAT]     (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "app/dialogs/userdialogs.h"
#include "app/formorvalis.h"
#include "app/sheet/sheetview.h"
#include "bench/keyprobe.h"
#include "tests/hostilefiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

class SilentDialogs : public UserDialogs
{
public:
    void showMessage(QWidget *, const QString &) override {}
    bool confirm(QWidget *, const QString &) override { return true; }
};

double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[std::min<qsizetype>(v.size() - 1, qsizetype(p * double(v.size())))];
}

void waitWhile(const std::function<bool()> &busy)
{
    while (busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeat = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    if (!hostile::makeSet(dir.path()))
        qFatal("cannot make the hostile pictures");

    for (int run = 0; run < repeat; ++run) {
        FormOrvalis w(dir.path(), std::make_shared<SilentDialogs>());
        w.resize(1127, 657);
        w.show();
        KeyProbe probe;
        probe.clock.start();
        w.installEventFilter(&probe);
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &w, [&] {
            probe.posted << probe.clock.nsecsElapsed();
            QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier));
        });
        ticker.start(10);

        QElapsedTimer load;
        load.start();
        w.openFolder(dir.path());
        waitWhile([&] { return w.isBuilding(); });
        const double loadMs = load.nsecsElapsed() / 1e6;

        // Every picture pressed, zoomed with the right button, then the zoom ended.
        QWidget *sheet = w.sheetView()->surface();
        for (int i = 0; i < w.folder().Sheet.count(); ++i) {
            if (!w.folder().Sheet.IsValidItem(i))
                continue;
            const Point o = w.folder().Sheet.CellOrigin(i);
            const QPoint at(o.x + 30, o.y + 30);
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::LeftButton}) {
                QTest::mousePress(sheet, b, Qt::ControlModifier, at);
                QTest::mouseRelease(sheet, b, Qt::ControlModifier, at);
                QElapsedTimer settle;
                settle.start();
                waitWhile([&] { return settle.elapsed() < 300; });
            }
        }
        ticker.stop();
        waitWhile([&] { return !probe.posted.isEmpty(); });
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::printf("run %d: load %.0f ms, %lld keys, answer median %.1f ms, p99 %.1f ms, worst %.1f ms, peak %ld MB\n",
                    run + 1, loadMs, static_cast<long long>(probe.delays.size()), percentile(probe.delays, 0.5),
                    percentile(probe.delays, 0.99), percentile(probe.delays, 1.0), usage.ru_maxrss / 1024);
    }
    return 0;
}
