// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// startbench: what the program's own hostile state costs a start. The main window starts
// on a folder of pictures and loads their thumbnails, once with an empty state and cache
// ("none"), once with honest cache entries for the pictures ("honest"), and once with the
// hostile journals and cache entries of tests/hostilestate.h ("hostile"): a journal linked
// to a FIFO, one linked to a real journal, a 250 MB journal of one pair, one named from a
// clock run ahead to 2033, 300 batches cut short, and for every picture a cache entry of
// 100 text chunks that each inflate to 7.9 MB. Each start runs once, in its own child
// process, with its state made fresh; prints the wall time from the window's construction
// to its last thumbnail and the child's peak memory, then hostile / none.
//
//   startbench [PICTURES]     (default 4; offscreen unless QT_QPA_PLATFORM says otherwise)

#include "app/dialogs/userdialogs.h"
#include "app/formorvalis.h"
#include "platform/pictures/thumbnailcache.h"
#include "tests/hostilestate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Questions closed unanswered, as a user who decides later: the batches stay.
class ClosedDialogs : public UserDialogs
{
public:
    void showMessage(QWidget *, const QString &) override {}
    bool confirm(QWidget *, const QString &) override { return false; }
    int choose(QWidget *, const QString &, const QStringList &) override { return -1; }
};

bool fail(const char *what)
{
    std::fprintf(stderr, "startbench: %s\n", what);
    return false;
}

qint64 mtimeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_mtime) : 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The cache entries of every picture of `folder`: honest, or with 100 text bombs.
bool makeEntries(const QString &folder, const QString &cacheHome, bool bombs)
{
    const QString normal = cacheHome + QStringLiteral("/thumbnails/normal");
    if (!QDir().mkpath(normal))
        return fail("cannot make the cache");
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        const QString path = QDir(folder).filePath(name);
        QByteArray entry = hostilestate::cacheEntry(ThumbnailCache::uriOf(path), mtimeOf(path));
        if (bombs)
            entry = hostilestate::withTextBombs(entry, 100);
        if (!writeFile(normal + u'/' + ThumbnailCache::entryName(path), entry))
            return fail("cannot write an entry");
    }
    return true;
}

bool makeHostileJournals(const QString &stateHome, const QString &folder)
{
    const QString journals = stateHome + QStringLiteral("/orvalis");
    const QDir dir(journals);
    if (!QDir().mkpath(journals))
        return fail("cannot make the journal folder");
    const QString fifo = stateHome + QStringLiteral("/fifo");
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0
        || !QFile::link(fifo, dir.filePath(QStringLiteral("001765000000001-1-0000.journal"))))
        return fail("cannot make the FIFO journal");
    const QByteArray one = hostilestate::journalHead("rename-one", folder, folder,
                                                     {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}});
    const QString real = stateHome + QStringLiteral("/real.journal");
    if (!writeFile(real, one) || !QFile::link(real, dir.filePath(QStringLiteral("001765000000002-1-0000.journal"))))
        return fail("cannot make the linked journal");
    if (!hostilestate::floodedJournal(dir.filePath(QStringLiteral("001765000000003-1-0000.journal")), folder, 36000000))
        return fail("cannot make the flooded journal");
    if (!writeFile(dir.filePath(QStringLiteral("001999999999999-1-0000.journal")), one + "done 0\ncomplete\n"))
        return fail("cannot make the journal from 2033");
    for (int i = 0; i < 300; ++i)
        if (!writeFile(dir.filePath(QStringLiteral("s%1.journal").arg(i)), one))
            return fail("cannot make the batches cut short");
    return true;
}

long peakRssKb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Processor time of every thread so far: steadier than wall time on a busy machine.
double cpuMs()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) / 1e3;
}

// One start in this process: the window built, shown, and its folder's thumbnails loaded.
int childStart(const QString &folder)
{
    QElapsedTimer clock;
    clock.start();
    const double startCpu = cpuMs();
    FormOrvalis w(folder, std::make_shared<ClosedDialogs>());
    w.resize(1127, 657);
    w.show();
    const double shownMs = double(clock.nsecsElapsed()) / 1e6;
    w.openFolder(folder);
    if (!QTest::qWaitFor([&] { return !w.isBuilding(); }, 600000)) {
        fail("the load did not end");
        return 1;
    }
    std::printf("%.1f %.1f %.1f %ld\n", shownMs, double(clock.nsecsElapsed()) / 1e6, cpuMs() - startCpu, peakRssKb() / 1024);
    return 0;
}

struct Figures
{
    double shownMs = 0; // the window built and shown, the journals read
    double ms = 0;
    double cpuMs = 0; // processor time of all threads
    long peakMb = 0;
};

bool runChild(const QString &mode, const QString &folder, Figures &figures)
{
    QTemporaryDir home;
    const QString state = home.filePath(QStringLiteral("state"));
    const QString cache = home.filePath(QStringLiteral("cache"));
    if (!home.isValid() || !QDir().mkpath(state) || !QDir().mkpath(cache))
        return fail("cannot make a home");
    if ((mode == u"honest" && !makeEntries(folder, cache, false))
        || (mode == u"hostile" && (!makeEntries(folder, cache, true) || !makeHostileJournals(state, folder))))
        return false;
    // The state's own writing (the 250 MB journal) reaches the disk before the start, so
    // that the start does not pay for it.
    ::sync();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), state);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), folder});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return fail("a start failed");
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    if (out.size() != 4)
        return fail("a start printed nothing");
    figures = {out[0].toDouble(), out[1].toDouble(), out[2].toDouble(), out[3].toLong()};
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == u"--child")
        return childStart(args[2]);

    const int pictures = args.size() > 1 ? std::max(1, args[1].toInt()) : 4;
    QTemporaryDir folder;
    for (int i = 0; i < pictures; ++i) {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(QColor(40 + 40 * i, 120, 200));
        if (!photo.save(folder.filePath(QStringLiteral("photo%1.jpg").arg(i)), "JPG", 90)) {
            fail("cannot make the pictures");
            return 1;
        }
    }
    std::printf("%d pictures of 4000 x 3000, one start each\n", pictures);
    std::printf("%-8s %10s %10s %8s %8s\n", "state", "shown ms", "loaded ms", "cpu ms", "peak MB");
    Figures none, honest, hostile;
    for (auto &[mode, figures] : {std::pair(QStringLiteral("none"), &none), std::pair(QStringLiteral("honest"), &honest),
                                  std::pair(QStringLiteral("hostile"), &hostile)}) {
        if (!runChild(mode, folder.path(), *figures))
            return 1;
        std::printf("%-8s %10.1f %10.1f %8.1f %8ld\n", qPrintable(mode), figures->shownMs, figures->ms, figures->cpuMs,
                    figures->peakMb);
    }
    std::printf("hostile / none: %.2f (wall), %.2f (processor), %.2f (peak memory)\n", hostile.ms / none.ms,
                hostile.cpuMs / none.cpuMs, double(hostile.peakMb) / double(none.peakMb));
    return 0;
}
