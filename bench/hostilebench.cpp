// hostilebench: loads a folder of hostile pictures (tests/hostilefiles.h) through the real
// ThumbnailBuilder, as the sheet does, and reports what each file cost and the process's
// peak memory; then how long cancelling and destroying a builder in the middle of them
// takes. Each measurement runs in its own child process (this program re-run with
// --child), so that every peak memory figure is its own.

#include "hostilefiles.h"
#include "pictureregistry.h"
#include "thumbnailbuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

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

bool runChild(const QString &self, const QStringList &args)
{
    std::fflush(stdout);
    QProcess child;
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
    return ok ? 0 : 1;
}
