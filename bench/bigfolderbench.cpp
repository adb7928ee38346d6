// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// bigfolderbench: the main window on a large folder, offscreen, at 1127 x 657.
//
//   bigfolderbench FOLDER [LOAD_LIMIT_S]   the load, a scroll through the whole sheet and a
//                                          jump to its end
//   bigfolderbench --commit COUNT          "Valider" of the reversed sheet of COUNT empty
//                                          files, then "Annuler"
//   bigfolderbench --edit COUNT            on a sheet of COUNT empty files: a drag of the
//                                          first picture onto the last, a Shift range over
//                                          all, the trash of 1 000 selected pictures
//
// The folder change is timed from the call to the moment the sheet holds names (the
// listing, read off the window thread, has landed and the load started, or for a large
// folder its first screen's names): open_ms, and the window thread's processor time
// meanwhile, open_cpu_ms (call_ms: the call alone).
// After the first screen, a jump to the end while the load runs (jump_in_load_ms, -1 when
// the end was not shown within LOAD_LIMIT_S), and back to the top.
// A key event is posted to the window every 10 ms throughout; its delay to the window
// thread is the answer time. A load still running after LOAD_LIMIT_S seconds is stopped
// (Esc) and the figures after it are those of the part loaded. The shared thumbnail cache
// is $XDG_CACHE_HOME's: the caller makes it fresh (cold) or keeps it (warm). Prints one
// line of "key=value" figures, and the slowest events the window thread handled to stderr.

#include "app/dialogs/userdialogs.h"
#include "app/formorvalis.h"
#include "app/sheet/foldersheet.h"
#include "app/sheet/sheetview.h"
#include "bench/keyprobe.h"
#include "bench/benchwait.h"
#include "bench/timedapplication.h"
#include "core/naming.h"
#include "platform/pictures/qtthumbnail.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

class SilentDialogs : public UserDialogs
{
public:
    int messages = 0;
    void showMessage(QWidget *, const QString &) override { ++messages; }
    bool confirm(QWidget *, const QString &) override { return true; }
};

// Notes when the sheet is painted with every cell of the view showing its pixels.
class PaintProbe : public QObject
{
public:
    FormOrvalis *window = nullptr;
    bool armed = false;
    bool seen = false;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Paint && viewShown())
            seen = true;
        return false;
    }

    bool viewShown() const
    {
        const ThumbSheet &sheet = window->folder().Sheet;
        SheetView *view = window->sheetView();
        const int top = view->verticalScrollBar()->value();
        const int bottom = top + view->viewport()->height();
        const int columns = std::max(1, sheet.geometry.ColumnCount);
        const int first = top / sheet.geometry.CellHeight * columns;
        const int last = std::min(sheet.count() - 1, (bottom / sheet.geometry.CellHeight + 1) * columns - 1);
        if (first > last)
            return false;
        for (int i = first; i <= last; ++i) {
            if (!sheet.IsValidItem(i))
                return false;
            const QImage *image = thumbImage(sheet.thumbList[std::size_t(i)].thumbnail);
            if (!image || image->isNull())
                return false;
        }
        return true;
    }
};


QAction *action(FormOrvalis &w, const QString &text)
{
    for (QAction *a : w.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    qFatal("no action %s", qPrintable(text));
}

// COUNT empty files photo_000000.jpg… in FOLDER: a sheet of that many names, fast.
void makeEmptyPictures(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile f(QDir(folder).filePath(QStringLiteral("photo_%1.jpg").arg(i, 6, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot create the files");
    }
}

// The window at the benchmark's size, FOLDER opened and its load finished.
void showLoaded(FormOrvalis &w, const QString &folder)
{
    w.resize(1127, 657);
    w.show();
    w.openFolder(folder);
    waitWhile([&] { return w.isBuilding(); });
}

int commitBench(int count)
{
    QTemporaryDir dir, state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    makeEmptyPictures(dir.path(), count);
    auto dialogs = std::make_shared<SilentDialogs>();
    FormOrvalis w(dir.path(), dialogs);
    showLoaded(w, dir.path());
    // The order a long series of drags would leave: every picture moved.
    auto &folder = const_cast<FolderSheet &>(w.folder());
    std::reverse(folder.Sheet.thumbList.begin(), folder.Sheet.thumbList.end());
    std::reverse(folder.Sheet.thumbInfo.begin(), folder.Sheet.thumbInfo.end());
    folder.PendingMoves = true;
    ::sync();
    QElapsedTimer timer;
    timer.start();
    action(w, QStringLiteral("Valider"))->trigger();
    const double commitMs = timer.nsecsElapsed() / 1e6;
    const QString firstName = QString::fromStdU16String(OrderPrefix(0, PositionDigits(count)))
        + QStringLiteral("photo_%1.jpg").arg(count - 1, 6, 10, QLatin1Char('0'));
    if (dialogs->messages || !QFile::exists(dir.filePath(firstName)))
        qFatal("the commit did not rename every file as reversed");
    ::sync();
    timer.restart();
    action(w, QStringLiteral("Annuler"))->trigger();
    waitWhile([&] { return w.isBuilding(); });
    const double undoMs = timer.nsecsElapsed() / 1e6;
    if (!QFile::exists(dir.filePath(QStringLiteral("photo_000000.jpg"))))
        qFatal("the undo did not give the names back");
    std::printf("count=%d commit_ms=%.1f commit_us_per_picture=%.2f undo_ms=%.1f undo_us_per_picture=%.2f\n", count,
                commitMs, commitMs * 1000 / count, undoMs, undoMs * 1000 / count);
    return 0;
}

// The window thread's time for one user action: its events, then whatever they queued.
double actionMs(const std::function<void()> &act)
{
    QElapsedTimer timer;
    timer.start();
    act();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

void mouse(QWidget *surface, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, surface->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(surface, &event);
}

int editBench(int count)
{
    QTemporaryDir dir, state, trash;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(trash.path()));
    makeEmptyPictures(dir.path(), count);
    auto dialogs = std::make_shared<SilentDialogs>();
    FormOrvalis w(dir.path(), dialogs);
    showLoaded(w, dir.path());
    settle(200);
    SheetView *view = w.sheetView();
    QWidget *surface = view->surface();
    QScrollBar *bar = view->verticalScrollBar();
    const ThumbSheet &sheet = w.folder().Sheet;
    const auto centre = [&](int index) {
        const Point o = sheet.CellOrigin(index);
        return QPoint(o.x + sheet.geometry.CellWidth / 2, o.y + sheet.geometry.CellHeight / 2);
    };
    const int last = sheet.count() - 1;

    // The first picture, carried to the end of the sheet and dropped on the last.
    mouse(surface, QEvent::MouseButtonPress, centre(0));
    bar->setValue(bar->maximum());
    settle(100);
    mouse(surface, QEvent::MouseMove, centre(last));
    const double dropMs = actionMs([&] { mouse(surface, QEvent::MouseButtonRelease, centre(last)); });
    if (w.folder().nameAt(last) != QStringLiteral("photo_000000.jpg"))
        qFatal("the drag did not move the first picture to the end");
    settle(100);

    // A Shift range from the first picture to the last.
    bar->setValue(0);
    settle(100);
    mouse(surface, QEvent::MouseButtonPress, centre(0));
    mouse(surface, QEvent::MouseButtonRelease, centre(0));
    bar->setValue(bar->maximum());
    settle(100);
    const double rangeMs = actionMs([&] {
        mouse(surface, QEvent::MouseButtonPress, centre(last), Qt::ShiftModifier);
        mouse(surface, QEvent::MouseButtonRelease, centre(last), Qt::ShiftModifier);
    });
    for (int i = 0; i < sheet.count(); ++i)
        if (!sheet.IsSelected(i))
            qFatal("the Shift range left picture %d out", i);

    // 1 000 pictures spread over the sheet go to the trash.
    view->ClearSelection();
    auto &folder = const_cast<FolderSheet &>(w.folder());
    const int step = std::max(1, count / 1000);
    int marked = 0;
    for (int i = 0; i < count && marked < 1000; i += step, ++marked)
        folder.Sheet.SetSelected(i, true);
    folder.PendingMoves = false;
    settle(100);
    QElapsedTimer timer;
    timer.start();
    const double trashMs = actionMs([&] { action(w, QStringLiteral("Supprimer")) ->trigger(); });
    if (sheet.count() != count - marked)
        qFatal("the trash left %d pictures", sheet.count());
    std::printf("count=%d drop_ms=%.1f shift_range_ms=%.1f trash_%d_ms=%.1f\n", count, dropMs, rangeMs, marked,
                trashMs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bigfolderbench FOLDER [LOAD_LIMIT_S] | --commit COUNT\n");
        return 2;
    }
    if (QByteArray(argv[1]) == "--edit")
        return editBench(argc > 2 ? std::max(1, atoi(argv[2])) : 100000);
    if (QByteArray(argv[1]) == "--commit")
        return commitBench(argc > 2 ? std::max(1, atoi(argv[2])) : 1000);
    const QString folderPath = QString::fromLocal8Bit(argv[1]);
    const int loadLimitMs = (argc > 2 ? std::max(1, atoi(argv[2])) : 1800) * 1000;

    auto dialogs = std::make_shared<SilentDialogs>();
    FormOrvalis w(QDir::tempPath(), dialogs);
    w.resize(1127, 657);
    w.show();
    settle(200);
    app.slowest.clear(); // the window's first show is not the load's

    KeyProbe keys;
    keys.clock.start();
    w.installEventFilter(&keys);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &w, [&] {
        keys.posted << keys.clock.nsecsElapsed();
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier));
    });
    ticker.start(10);

    PaintProbe paints;
    paints.window = &w;
    w.sheetView()->surface()->installEventFilter(&paints);

    // The load: folder change, first cell painted, the whole load.
    QElapsedTimer clock;
    paints.armed = true;
    clock.start();
    const double cpuBefore = threadCpuMs();
    w.openFolder(folderPath);
    const double callMs = clock.nsecsElapsed() / 1e6;
    waitWhile([&] { return w.folder().Sheet.count() == 0 && w.isBuilding(); });
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double openCpuMs = threadCpuMs() - cpuBefore;
    waitWhile([&] { return !paints.seen && w.isBuilding() && clock.elapsed() < loadLimitMs; });
    const double firstCellMs = clock.nsecsElapsed() / 1e6;

    // A jump to the end while the load is still at the top: the end's cells shown, then back.
    // The end of the whole sheet: a large folder's first screen comes before its listing.
    waitWhile([&] { return w.folder().FileList.count() == 0 && w.isBuilding(); });
    QScrollBar *bar = w.sheetView()->verticalScrollBar();
    QElapsedTimer jumpClock;
    paints.seen = false;
    jumpClock.start();
    bar->setValue(bar->maximum());
    waitWhile([&] { return !paints.seen && clock.elapsed() < loadLimitMs; });
    const double jumpInLoadMs = paints.seen ? jumpClock.nsecsElapsed() / 1e6 : -1;
    paints.armed = false;
    bar->setValue(0);
    // Told at once: a 100 000-picture run is often stopped before its end.
    std::fprintf(stderr, "call_ms=%.0f open_ms=%.0f open_cpu_ms=%.0f first_cell_ms=%.0f jump_in_load_ms=%.0f\n",
                 callMs, openMs, openCpuMs, firstCellMs, jumpInLoadMs);
    waitWhile([&] { return w.isBuilding() && clock.elapsed() < loadLimitMs; });
    const bool stopped = w.isBuilding();
    if (stopped)
        action(w, QStringLiteral("Arreter affichage"))->trigger();
    waitWhile([&] { return w.isBuilding(); });
    const double loadMs = clock.nsecsElapsed() / 1e6;
    const double loadP99 = keys.p99(0);
    int built = 0;
    for (int i = 0; i < w.folder().Sheet.count(); ++i)
        built += w.folder().Sheet.IsValidItem(i) ? 1 : 0;

    // Scrolling through the whole sheet a page at a time, one page every 16 ms.
    const qsizetype scrollFrom = keys.delays.size();
    clock.restart();
    for (int v = 0; v <= bar->maximum(); v += bar->pageStep()) {
        bar->setValue(v);
        settle(16);
    }
    const double scrollMs = clock.nsecsElapsed() / 1e6;
    const double scrollP99 = keys.p99(scrollFrom);

    // A jump from the top to the end, once the top is shown again.
    bar->setValue(0);
    settle(1000);
    paints.seen = false;
    paints.armed = true;
    clock.restart();
    bar->setValue(bar->maximum());
    waitWhile([&] { return !paints.seen && clock.elapsed() < 10000; });
    const double jumpMs = clock.nsecsElapsed() / 1e6;
    ticker.stop();
    waitWhile([&] { return !keys.posted.isEmpty(); });

    std::printf("pictures=%d built=%d%s call_ms=%.0f open_ms=%.0f open_cpu_ms=%.0f first_cell_ms=%.0f jump_in_load_ms=%.0f "
                "load_ms=%.0f load_key_p99_ms=%.1f "
                "scroll_ms=%.0f scroll_key_p99_ms=%.1f jump_end_ms=%.1f peak_MB=%ld\n",
                w.folder().Sheet.count(), built, stopped ? " (stopped)" : "", callMs, openMs, openCpuMs, firstCellMs,
                jumpInLoadMs, loadMs, loadP99,
                scrollMs, scrollP99, jumpMs, peakMegabytes());
    app.printSlowest();
    return 0;
}
