// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// searchbench: the search window ("Affichage Images", 796 x 502 page, offscreen) searching
// a large folder.
//
//   searchbench FOLDER [LIMIT_S]
//
// A search still running after LIMIT_S seconds (default 600) is stopped as Esc does; the
// figures after it are those of the part found. Another thread posts a key event to the
// window every 10 ms throughout, also while the window thread is busy; its delay to the
// window is the answer time. After the search, a
// jump to the end of the page and a scroll of 100 pages. Prints one line of "key=value"
// figures, the slowest events the window thread handled to stderr. The shared thumbnail
// cache is $XDG_CACHE_HOME's: the caller makes it fresh (cold) or keeps it (warm).

#include "bench/benchwait.h"
#include "bench/timedapplication.h"
#include "search/fsearchimg.h"
#include "search/thumbpage.h"

#include <QInputDevice>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// A key press that knows when it was posted.
class StampedKey : public QKeyEvent
{
public:
    explicit StampedKey(qint64 sent)
        : QKeyEvent(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier)
        , sent(sent)
    {
    }
    const qint64 sent;
};

// Posts a StampedKey to `target` every 10 ms from its own thread and notes each one's wait
// for the window thread.
class KeyProbe : public QObject
{
public:
    explicit KeyProbe(QObject *target)
        : m_target(target)
    {
        clock.start();
        target->installEventFilter(this);
        QInputDevice::primaryKeyboard(); // made here: the poster's events would make it on their thread
        m_poster = std::thread([this] {
            while (!m_stop.load()) {
                QCoreApplication::postEvent(m_target, new StampedKey(clock.nsecsElapsed()));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~KeyProbe() override { stop(); }

    void stop()
    {
        if (m_stop.exchange(true))
            return;
        m_poster.join();
        QCoreApplication::sendPostedEvents(m_target, QEvent::KeyPress);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F35)
            return false;
        delays << (clock.nsecsElapsed() - static_cast<StampedKey *>(event)->sent) / 1e6;
        return true;
    }

    // The p99 and the longest of the answers [from, to), in ms.
    std::pair<double, double> p99AndMax(qsizetype from, qsizetype to) const
    {
        QList<double> v = delays.mid(from, to - from);
        std::sort(v.begin(), v.end());
        if (v.isEmpty())
            return {0, 0};
        return {v[std::min<qsizetype>(v.size() - 1, qsizetype(0.99 * double(v.size())))], v.last()};
    }

    QElapsedTimer clock;
    QList<double> delays; // ms

private:
    QObject *m_target;
    std::atomic<bool> m_stop {false};
    std::thread m_poster;
};

// Notes when the page is painted with a thumbnail (any, or every cell of the view).
class PaintProbe : public QObject
{
public:
    ThumbPage *page = nullptr;
    bool wholeView = false;
    bool seen = false;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Paint && shown())
            seen = true;
        return false;
    }

    bool shown() const
    {
        const int scroll = page->verticalScrollBar()->value();
        const IndexRange visible = PageVisibleEntries(page->layout(), page->metrics(), int(page->entries().size()),
                                                      scroll, page->viewport()->height());
        int withPixels = 0;
        for (int i = visible.first; i < visible.end; ++i)
            withPixels += page->entries()[std::size_t(i)].Bitmap.isNull() ? 0 : 1;
        return wholeView ? withPixels == visible.end - visible.first && withPixels > 0 : withPixels > 0;
    }
};

long residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: searchbench FOLDER [LIMIT_S]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int limitMs = (argc > 2 ? std::max(1, atoi(argv[2])) : 600) * 1000;

    FSearchImg window;
    window.show();
    settle(200);
    app.slowest.clear(); // the window's first show is not the search's
    ThumbPage *page = window.page();
    QScrollBar *bar = page->verticalScrollBar();
    const long startMB = residentMegabytes();

    KeyProbe keys(&window);

    PaintProbe paints;
    paints.page = page;
    page->viewport()->installEventFilter(&paints);

    QElapsedTimer clock;
    double listMs = -1;
    int candidates = 0;
    QObject::connect(&window, &FSearchImg::listed, &window, [&](int count) {
        listMs = clock.nsecsElapsed() / 1e6;
        candidates = count;
    });
    clock.start();
    const double cpuBefore = threadCpuMs();
    window.searchFolder(folder);
    const double callMs = clock.nsecsElapsed() / 1e6;
    const double callCpuMs = threadCpuMs() - cpuBefore;
    waitWhile([&] { return !paints.seen && window.isSearching() && clock.elapsed() < limitMs; });
    const double firstThumbMs = paints.seen ? clock.nsecsElapsed() / 1e6 : -1;
    std::fprintf(stderr, "call_ms=%.0f call_cpu_ms=%.0f list_ms=%.0f first_thumb_ms=%.0f\n", callMs, callCpuMs,
                 listMs, firstThumbMs);

    waitWhile([&] { return window.isSearching() && clock.elapsed() < limitMs; });
    const bool stopped = window.isSearching();
    QElapsedTimer stopClock;
    stopClock.start();
    if (stopped)
        window.stopSearch(); // as Esc: the end, sort included, on the window thread
    const double stopMs = stopped ? stopClock.nsecsElapsed() / 1e6 : 0;
    const double searchMs = clock.nsecsElapsed() / 1e6;
    const int found = int(page->entries().size());
    const auto [searchP99, searchMaxKey] = keys.p99AndMax(0, keys.delays.size());
    const long searchMB = residentMegabytes();

    // A jump to the end of the page, every cell of the view shown.
    settle(500);
    paints.seen = false;
    paints.wholeView = true;
    clock.restart();
    bar->setValue(bar->maximum());
    waitWhile([&] { return !paints.seen && clock.elapsed() < 10000; });
    const double jumpMs = paints.seen ? clock.nsecsElapsed() / 1e6 : -1;

    // 100 pages down from the top, one every 16 ms.
    const qsizetype scrollFrom = keys.delays.size();
    bar->setValue(0);
    for (int k = 0; k < 100 && k * bar->pageStep() <= bar->maximum(); ++k) {
        bar->setValue(k * bar->pageStep());
        settle(16);
    }
    keys.stop();
    const double scrollP99 = keys.p99AndMax(scrollFrom, keys.delays.size()).first;

    std::printf("candidates=%d found=%d%s list_ms=%.0f call_ms=%.0f call_cpu_ms=%.0f first_thumb_ms=%.0f "
                "search_ms=%.0f pictures_per_s=%.0f stop_ms=%.1f key_p99_ms=%.1f key_max_ms=%.1f jump_end_ms=%.0f "
                "scroll_key_p99_ms=%.1f rss_start_MB=%ld rss_end_MB=%ld peak_MB=%ld\n",
                candidates, found, stopped ? " (stopped)" : "", listMs, callMs, callCpuMs, firstThumbMs, searchMs,
                found / (searchMs / 1000), stopMs, searchP99,
                searchMaxKey, jumpMs,
                scrollP99, startMB, searchMB, peakMegabytes());
    app.printSlowest();
    return found > 0 ? 0 : 1;
}
