// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// thumbbench: runs the real ThumbnailBuilder over a folder and reports its speed and
// memory for several worker counts and thumbnail sides. Each run is a child process (this
// program re-run with --child) so that peak memory figures do not mix.

#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <optional>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Thumbnail sides tried by default, in pixels; --side replaces the whole list with its one value.
constexpr int Sides[] = {56, 72, 88};

// How the pictures are read, as the preferences say: "upright,embedded,cache" is the
// program's default; "none" reads every picture whole, as stored.
PictureOptions parseOptions(const QString &list)
{
    // Each known word only turns its flag on, so order and duplicates do not matter, and a word
    // such as "none" matches nothing and leaves all three flags off.
    const QStringList words = list.split(u',');
    return PictureOptions {words.contains(u"upright"_s), words.contains(u"embedded"_s),
                           words.contains(u"cache"_s)};
}

void usage()
{
    std::fprintf(stderr,
                 "usage: thumbbench [--jpeg-only] [--repeat N] [--workers N] [--side S]\n"
                 "                  [--options LIST] [--cache DIR | --fresh-cache] FOLDER\n"
                 "  Builds the thumbnails of FOLDER's pictures (sorted by name) with 1 worker\n"
                 "  and with one worker per core, at sides 56, 72 and 88, each run in its own\n"
                 "  process, and prints one line per configuration.\n"
                 "  --jpeg-only  only the JPEG files of the folder\n"
                 "  --repeat N   N runs per configuration (default 1): the median run's\n"
                 "               speed and first result, the highest peak memory\n"
                 "  --workers N  only N workers; --side S only side S\n"
                 "  --options L  comma list of upright, embedded, cache (default all three;\n"
                 "               none: every picture decoded whole, as stored)\n"
                 "  --cache DIR  XDG_CACHE_HOME of the runs (default: the environment's)\n"
                 "  --fresh-cache  every run starts from its own empty cache\n");
}

// The parent counts with this list and each child builds from it, so both see the same pictures as
// long as the folder does not change between runs.
QStringList picturesOf(const QString &folder, bool jpegOnly)
{
    const PictureRegistry &registry = PictureRegistry::instance();
    QDir dir(folder);
    QStringList paths;
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const PictureKind kind = registry.kindOf(name);
        // Names the registry does not recognise are dropped; with jpegOnly, every kind other than
        // JPEG is dropped too.
        if (kind == PictureKind::Unknown || (jpegOnly && kind != PictureKind::Jpeg))
            continue;
        paths.append(dir.filePath(name));
    }
    return paths;
}

// The child: one build, one line "pictures failed seconds cpu_seconds first_ms maxrss_kb"
// on stdout.
int runChild(int argc, char **argv, int workers, int side, const QString &folder, bool jpegOnly,
             const PictureOptions &options)
{
    // The options are set before the application and the builder exist, once per child process.
    setPictureOptions(options);
    // Fonts for the placeholder need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList paths = picturesOf(folder, jpegOnly);

    ThumbnailBuilder builder(workers);
    QElapsedTimer clock;
    qint64 firstNs = -1;
    int received = 0;
    int failed = 0;
    // The first result of any outcome fixes the first-result time; a result counts as failed
    // unless it was built and carries a thumbnail, so a Built result with a null image is still a
    // failure.
    QObject::connect(&builder, &ThumbnailBuilder::resultReady, &app, [&](const ThumbResult &r) {
        if (firstNs < 0)
            firstNs = clock.nsecsElapsed();
        ++received;
        if (r.outcome != ThumbResult::Outcome::Built || r.thumbnail.isNull())
            ++failed;
    });
    qint64 totalNs = 0;
    // The clock starts just before builder.start, so totalNs covers the build itself but not the
    // application's construction.
    QObject::connect(&builder, &ThumbnailBuilder::finished, &app, [&] {
        totalNs = clock.nsecsElapsed();
        app.quit();
    });
    clock.start();
    builder.start(paths, side);
    app.exec();

    // ru_maxrss is in kilobytes on Linux, and the user and system times include the process's
    // start-up, as the parent's Figures notes.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    // The six fields must stay in the order runConfiguration reads them back; if no result ever
    // arrived, firstNs is still -1 and the first-result figure prints as a negative value.
    std::printf("%d %d %.6f %.6f %.3f %ld\n", received, failed, double(totalNs) / 1e9,
                seconds(usage.ru_utime) + seconds(usage.ru_stime), double(firstNs) / 1e6,
                long(usage.ru_maxrss));
    // A nonzero exit makes the parent count the run as failed, even though the line above has been
    // printed.
    return received == paths.size() ? 0 : 1;
}

struct Figures
{
    int pictures = 0;
    int failed = 0;
    double seconds = 0;
    double cpuSeconds = 0; // user + system, start-up included
    double firstMs = 0;
    long maxRssKb = 0;
};

std::optional<Figures> runConfiguration(const QString &self, int workers, int side,
                                        const QString &folder, bool jpegOnly,
                                        const QString &options, const QString &cache,
                                        bool freshCache)
{
    // The child branch of main reads these as argv[2] to argv[5], with --jpeg-only as argv[6];
    // options is always passed, since main replaces an empty value with the default, so the child
    // always gets at least six arguments.
    QStringList args {u"--child"_s, QString::number(workers), QString::number(side), folder,
                      options};
    if (jpegOnly)
        args.append(u"--jpeg-only"_s);
    QProcess child;
    // A new temporary directory is made on every call; it is removed when the function returns,
    // after the child has ended, so each fresh-cache run starts from an empty cache.
    QTemporaryDir fresh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // --fresh-cache wins over --cache, and --cache wins over the inherited environment.
    if (freshCache)
        env.insert(u"XDG_CACHE_HOME"_s, fresh.path());
    else if (!cache.isEmpty())
        env.insert(u"XDG_CACHE_HOME"_s, cache);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, args);
    // The wait has no time limit; a crash or a nonzero exit code both yield no figures.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return std::nullopt;
    QString line = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    QTextStream in(&line);
    Figures f;
    in >> f.pictures >> f.failed >> f.seconds >> f.cpuSeconds >> f.firstMs >> f.maxRssKb;
    if (in.status() != QTextStream::Ok)
        return std::nullopt;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    // Child mode is detected before any application object exists, because runChild builds its own
    // QGuiApplication while the parent only needs a QCoreApplication.
    if (argc >= 6 && std::strcmp(argv[1], "--child") == 0) {
        const bool jpegOnly = argc >= 7 && std::strcmp(argv[6], "--jpeg-only") == 0;
        return runChild(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]),
                        QString::fromLocal8Bit(argv[4]), jpegOnly,
                        parseOptions(QString::fromLocal8Bit(argv[5])));
    }

    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Each flag is removed from args as it is read, so a correct command line leaves exactly the
    // folder behind.
    const bool jpegOnly = args.removeAll(u"--jpeg-only"_s) > 0;
    int repeat = 1;
    // Only the first occurrence of a flag and its value are removed; a flag given last, with no
    // value after it, stays in args and then triggers the usage message.
    const auto take = [&args](const QString &flag) {
        QString value;
        if (const qsizetype at = args.indexOf(flag); at >= 0 && at + 1 < args.size()) {
            value = args.at(at + 1);
            args.remove(at, 2);
        }
        return value;
    };
    if (const QString value = take(u"--repeat"_s); !value.isEmpty())
        repeat = value.toInt();
    // An absent or non-numeric value gives 0, which means no restriction.
    const int onlyWorkers = take(u"--workers"_s).toInt();
    const int onlySide = take(u"--side"_s).toInt();
    QString options = take(u"--options"_s);
    if (options.isEmpty())
        options = u"upright,embedded,cache"_s;
    const QString cache = take(u"--cache"_s);
    const bool freshCache = args.removeAll(u"--fresh-cache"_s) > 0;
    // A --repeat value that is zero, negative or not a number is rejected here.
    if (args.size() != 1 || args.first().startsWith(u'-') || repeat < 1) {
        usage();
        return 2;
    }
    const QString folder = args.first();
    const int count = picturesOf(folder, jpegOnly).size();
    if (count == 0) {
        std::fprintf(stderr, "thumbbench: no pictures in %s\n", qPrintable(folder));
        return 1;
    }

    // On an 8-core machine the worker counts are {1, 8}; on one core only {1}; --workers replaces
    // either list.
    QList<int> workerCounts {1};
    const int cores = std::max(1, QThread::idealThreadCount());
    if (cores > 1)
        workerCounts.append(cores);
    if (onlyWorkers > 0)
        workerCounts = {onlyWorkers};
    QList<int> sides(std::begin(Sides), std::end(Sides));
    if (onlySide > 0)
        sides = {onlySide};

    std::printf("folder %s%s: %d pictures, %d cores, options %s%s\n", qPrintable(folder),
                jpegOnly ? " (JPEG only)" : "", count, cores, qPrintable(options),
                freshCache ? ", fresh cache each run" : "");
    std::printf("%7s %5s %8s %6s %9s %9s %10s %9s %8s\n", "workers", "side", "pictures",
                "failed", "pics/s", "ms/pic", "cpu_ms/pic", "first_ms", "peak_MB");
    int status = 0;
    for (int workers : workerCounts) {
        for (int side : sides) {
            QList<Figures> runs;
            long peakKb = 0;
            // Each repeat is a separate child process, so the peak memory of one run never
            // includes another's.
            for (int i = 0; i < repeat; ++i) {
                if (const auto f = runConfiguration(app.applicationFilePath(), workers, side,
                                                    folder, jpegOnly, options, cache,
                                                    freshCache)) {
                    runs.append(*f);
                    peakKb = std::max(peakKb, f->maxRssKb);
                }
            }
            // If any repeat fails, the whole configuration prints "run failed", the exit status
            // becomes 1, and the remaining configurations still run.
            if (runs.size() != repeat) {
                std::printf("%7d %5d  run failed\n", workers, side);
                status = 1;
                continue;
            }
            // The median run: other load on the machine skews single runs.
            std::sort(runs.begin(), runs.end(),
                      [](const Figures &a, const Figures &b) { return a.seconds < b.seconds; });
            // The index is size / 2: with 4 runs sorted by wall time it takes the third run. Its
            // speed, processor time and first result come from that one run, but its peak memory
            // is replaced by the highest of all runs.
            Figures median = runs.at(runs.size() / 2);
            median.maxRssKb = peakKb;
            // Example: 200 pictures in 4.0 s print as 50.0 pics/s and 20.00 ms/pic.
            const Figures *f = &median;
            // ms/pic is wall time per picture, so it falls with more workers; cpu_ms/pic
            // hardly moves with the machine's other load.
            std::printf("%7d %5d %8d %6d %9.1f %9.2f %10.2f %9.1f %8.1f\n", workers, side,
                        f->pictures, f->failed, f->pictures / f->seconds,
                        f->seconds * 1000.0 / f->pictures, f->cpuSeconds * 1000.0 / f->pictures,
                        f->firstMs, double(f->maxRssKb) / 1024.0);
            // Flushing after each line makes every configuration's figures appear as soon as it
            // finishes, even when stdout is a pipe.
            std::fflush(stdout);
        }
    }
    // The status is 1 if any configuration failed, otherwise 0.
    return status;
}
