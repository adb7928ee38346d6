// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// hostilebench: loads a folder of hostile pictures (tests/hostilefiles.h) through the real
// ThumbnailBuilder, as the sheet does, and reports what each file cost and the process's
// peak memory; then how long cancelling and destroying a builder in the middle of them
// takes; then what large PNGs, hostile and not, cost read for a thumbnail. Each
// measurement runs in its own child process (this program re-run with --child), so that
// every peak memory figure is its own.

#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "tests/hostilefiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include <sys/resource.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Side = 72;
// The view of a picture on a large screen.
const QSize ViewBox(1920, 1080);

long peakRssKb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QStringList picturesOf(const QString &folder)
{
    QDir dir(folder);
    QStringList paths;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

const char *outcomeName(const ThumbResult &r)
{
    switch (r.outcome) {
    case ThumbResult::Outcome::Built:
        return r.pictureWidth == 100 && r.pictureHeight == 40 ? "placeholder" : "built";
    case ThumbResult::Outcome::Missing:
        return "missing";
    case ThumbResult::Outcome::BitmapUnreadable:
        return "bitmap-unreadable";
    case ThumbResult::Outcome::CannotOpen:
        return "cannot-open";
    }
    return "?";
}

// One folder build; with one worker the gap between two results is the later file's time.
int childBuild(const QString &folder, int workers)
{
    const QStringList paths = picturesOf(folder);
    ThumbnailBuilder builder(workers);
    QElapsedTimer clock;
    qint64 last = 0;
    QObject::connect(&builder, &ThumbnailBuilder::resultReady, [&](const ThumbResult &r) {
        const qint64 now = clock.nsecsElapsed();
        std::printf("  %-20s %-18s %8.1f ms\n", qPrintable(QFileInfo(paths.at(r.index)).fileName()),
                    outcomeName(r), double(now - last) / 1e6);
        last = now;
    });
    QObject::connect(&builder, &ThumbnailBuilder::finished, qApp, &QCoreApplication::quit);
    clock.start();
    builder.start(paths, Side);
    qApp->exec();
    std::printf("  whole folder %.1f ms, %d worker(s), peak RSS %.1f MB\n",
                double(clock.nsecsElapsed()) / 1e6, builder.workerCount(), peakRssKb() / 1024.0);
    return 0;
}

// Every file read for a view of the screen's size and at full size, one after the other.
int childViews(const QString &folder)
{
    const PictureRegistry &registry = PictureRegistry::instance();
    for (const QString &path : picturesOf(folder)) {
        for (const QSize box : {ViewBox, QSize()}) {
            QElapsedTimer clock;
            clock.start();
            const DecodedPicture picture = registry.read({path, box});
            static const char *const names[] = {"ok", "not-found", "cannot-open", "unreadable",
                                                "too-large", "cancelled"};
            std::printf("  %-20s %-10s %-11s %4dx%-4d %8.1f ms\n",
                        qPrintable(QFileInfo(path).fileName()),
                        box.isEmpty() ? "full" : "1920x1080", names[int(picture.status)],
                        picture.image.width(), picture.image.height(),
                        double(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("  peak RSS %.1f MB\n", peakRssKb() / 1024.0);
    return 0;
}

// A build of eight copies of the many-scan JPEG, replaced after `delayMs` by a build of
// one quick file: how long until that file's result (the workers must first leave the
// old decodes). Then the same build destroyed after `delayMs`: how long the destructor
// waits for the workers.
int childCancel(const QString &folder, int delayMs)
{
    const QDir dir(folder);
    const QStringList slow(8, dir.filePath(hostile::set().at(0).name));
    const QStringList quick {dir.filePath(hostile::set().at(5).name)};
    {
        ThumbnailBuilder builder;
        builder.start(slow, Side);
        QThread::msleep(ulong(delayMs));
        QElapsedTimer clock;
        QObject::connect(&builder, &ThumbnailBuilder::finished, qApp, &QCoreApplication::quit);
        clock.start();
        builder.start(quick, Side);
        qApp->exec();
        std::printf("  %3d ms into the build: next build's result after %.1f ms\n", delayMs,
                    double(clock.nsecsElapsed()) / 1e6);
    }
    auto *builder = new ThumbnailBuilder;
    builder->start(slow, Side);
    QThread::msleep(ulong(delayMs));
    QElapsedTimer clock;
    clock.start();
    delete builder;
    std::printf("  %3d ms into the build: destructor took %.1f ms\n", delayMs,
                double(clock.nsecsElapsed()) / 1e6);
    return 0;
}

// Large PNGs beside the hostile set: the most rows any file may ask for, all black, and a
// panorama past that, with the noise of a photograph so that it compresses as one.
const QString LargeFolder = u"large"_s;
const QStringList LargeNames = {u"rows-within-budget.png"_s, u"panorama.png"_s};

// Written as it is deflated, one IDAT chunk a megabyte, so that it takes little memory.
bool panoramaPng(const QString &path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool ok = true;
    auto chunk = [&](const char *type, const QByteArray &data) {
        QByteArray bytes;
        hostile::putBigEndian32(bytes, quint32(data.size()));
        const QByteArray typed = QByteArray(type) + data;
        bytes.append(typed);
        hostile::putBigEndian32(bytes, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()),
                                                     uInt(typed.size()))));
        ok = ok && file.write(bytes) == bytes.size();
    };
    file.write("\x89PNG\r\n\x1A\n", 8);
    QByteArray ihdr;
    hostile::putBigEndian32(ihdr, quint32(width));
    hostile::putBigEndian32(ihdr, quint32(height));
    ihdr.append(char(8)).append(char(2)).append(3, '\0');
    chunk("IHDR", ihdr);

    z_stream zs {};
    if (deflateInit(&zs, Z_BEST_SPEED) != Z_OK)
        return false;
    std::vector<Bytef> row(size_t(1 + 3 * width));
    QByteArray out(1 << 20, Qt::Uninitialized);
    quint32 noise = 2463534242u;
    for (int y = 0; y < height && ok; ++y) {
        row[0] = 0;
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            Bytef *p = &row[size_t(1 + 3 * x)];
            p[0] = Bytef(x * 200 / width + (noise & 7));
            p[1] = Bytef(y * 200 / height + (noise >> 3 & 7));
            p[2] = Bytef(100 + (noise >> 6 & 7));
        }
        zs.next_in = row.data();
        zs.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(out.size());
            ok = ok && deflate(&zs, flush) != Z_STREAM_ERROR;
            if (zs.avail_out < uInt(out.size()))
                chunk("IDAT", out.left(out.size() - qsizetype(zs.avail_out)));
        } while (ok && zs.avail_out == 0);
    }
    deflateEnd(&zs);
    chunk("IEND", {});
    return ok;
}

bool makeLarge(const QString &folder)
{
    // 8000 x 11184 RGB: 24001 bytes a row, just within PngFreeRowBytes.
    const int rows = int(PictureRegistry::PngFreeRowBytes / 24001);
    return QDir().mkpath(folder)
            && hostile::blackPng(folder + u'/' + LargeNames[0], 8000, rows, 2, 8, false)
            && panoramaPng(folder + u'/' + LargeNames[1], 16000, 6000);
}

double threadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The big plain PNG of the set and the large ones, each read for a thumbnail `repeat`
// times: the median wall and processor time.
int childLargePng(const QString &folder, int repeat)
{
    const PictureRegistry &registry = PictureRegistry::instance();
    QStringList paths {QDir(folder).filePath(hostile::set().at(6).name)};
    for (const QString &name : LargeNames)
        paths.append(QDir(folder).filePath(LargeFolder + u'/' + name));
    for (const QString &path : paths) {
        std::vector<double> wall, cpu;
        DecodedPicture picture;
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer clock;
            clock.start();
            const double cpuStart = threadCpuMs();
            picture = registry.read({path, QSize(Side, Side)});
            cpu.push_back(threadCpuMs() - cpuStart);
            wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        static const char *const names[] = {"ok", "not-found", "cannot-open", "unreadable",
                                            "too-large", "cancelled"};
        std::printf("  %-24s %9.1f KB %5dx%-5d %-9s %4dx%-3d median %8.1f ms, cpu %8.1f ms\n",
                    qPrintable(QFileInfo(path).fileName()), double(QFileInfo(path).size()) / 1024,
                    picture.fullWidth, picture.fullHeight, names[int(picture.status)],
                    picture.image.width(), picture.image.height(), wall[wall.size() / 2],
                    cpu[cpu.size() / 2]);
    }
    return 0;
}

bool runChild(const QString &self, const QStringList &args)
{
    std::fflush(stdout);
    // A shared thumbnail cache of its own, empty: no child reads what an earlier one wrote.
    QTemporaryDir cache;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CACHE_HOME"_s, cache.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(self, args);
    return child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit
            && child.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts for the placeholder need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        QGuiApplication app(argc, argv);
        const QString what = QString::fromLocal8Bit(argv[2]);
        const QString folder = QString::fromLocal8Bit(argv[3]);
        if (what == "build"_L1 && argc >= 5)
            return childBuild(folder, std::atoi(argv[4]));
        if (what == "views"_L1)
            return childViews(folder);
        if (what == "cancel"_L1 && argc >= 5)
            return childCancel(folder, std::atoi(argv[4]));
        if (what == "make-large"_L1)
            return makeLarge(folder) ? 0 : 1;
        if (what == "png"_L1 && argc >= 5)
            return childLargePng(folder, std::atoi(argv[4]));
        return 2;
    }

    QGuiApplication app(argc, argv);
    // hostilebench [FOLDER]: the set is made in FOLDER when it holds no file yet, or in a
    // temporary folder.
    QTemporaryDir temp;
    QString folder = app.arguments().value(1);
    if (folder.isEmpty()) {
        if (!temp.isValid())
            return 1;
        folder = temp.path();
    }
    if (QDir(folder).isEmpty(QDir::Files)) {
        QElapsedTimer clock;
        clock.start();
        if (!QDir().mkpath(folder) || !hostile::makeSet(folder)) {
            std::fprintf(stderr, "hostilebench: cannot make the hostile files\n");
            return 1;
        }
        std::printf("hostile set made in %s in %.1f s\n", qPrintable(folder),
                    double(clock.elapsed()) / 1000);
    }
    // In a child, so that no later child starts from this process's memory.
    const QString large = QDir(folder).filePath(LargeFolder);
    if (!QFileInfo::exists(QDir(large).filePath(LargeNames.last()))) {
        QElapsedTimer clock;
        clock.start();
        if (!runChild(app.applicationFilePath(), {u"--child"_s, u"make-large"_s, large})) {
            std::fprintf(stderr, "hostilebench: cannot make the large PNGs\n");
            return 1;
        }
        std::printf("large PNGs made in %s in %.1f s\n", qPrintable(large),
                    double(clock.elapsed()) / 1000);
    }
    for (const hostile::File &file : hostile::set()) {
        std::printf("  %-20s %8.1f KB  %s\n", qPrintable(file.name),
                    double(QFileInfo(QDir(folder).filePath(file.name)).size()) / 1024, file.what);
    }

    const QString self = app.applicationFilePath();
    const int cores = std::max(1, QThread::idealThreadCount());
    bool ok = true;
    std::printf("\nthumbnails (%d px), one worker: time per file\n", Side);
    ok = runChild(self, {u"--child"_s, u"build"_s, folder, u"1"_s}) && ok;
    std::printf("\nthumbnails (%d px), %d workers\n", Side, cores);
    ok = runChild(self, {u"--child"_s, u"build"_s, folder, QString::number(cores)}) && ok;
    std::printf("\nviews, one file at a time\n");
    ok = runChild(self, {u"--child"_s, u"views"_s, folder}) && ok;
    std::printf("\ncancelling a build of many-scan JPEGs\n");
    for (const int delayMs : {20, 200})
        ok = runChild(self, {u"--child"_s, u"cancel"_s, folder, QString::number(delayMs)}) && ok;
    std::printf("\nlarge PNGs read for a thumbnail (%d px), median of 5\n", Side);
    ok = runChild(self, {u"--child"_s, u"png"_s, folder, u"5"_s}) && ok;
    return ok ? 0 : 1;
}
