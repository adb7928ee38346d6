// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Turning camera JPEGs: the whole "Tourner à droite" command (read, lossless transform,
// old bytes kept for "Annuler", synced write, journal) against `jpegtran -rotate 90` run
// once per file, over copies of the same files, side by side in one run.
//   turnbench [--repeat N] [FOLDER]
// Without FOLDER, 100 camera-like 4000 x 3000 JPEGs (orientation 6, embedded thumbnail)
// are made in a scratch folder first. Then 100 phone-like 4000 x 3000 HEICs (one heif-enc
// picture, copied) are turned the same way: through their orientation, nothing coded again.

#include "app/commands/turnpictures.h"
#include "platform/pictures/losslessturn.h"
#include "tests/exiffixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds one 4000 x 3000 picture, encodes it as a JPEG at quality 92 with a 160 x 120 thumbnail at
// quality 85, and hands both to exiffixture::withExif with orientation 6.
QByteArray cameraJpeg(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    // Seeding with the picture number makes every run draw the same pixels for the same seed.
    QRandomGenerator random{quint32(seed)};
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(24));
            // Each channel wraps at 256 through the mask, and the seed shifts red by 40 per
            // picture. For example, at x = 160 with seed 2 and noise 5, red is (10 + 80 + 5) &
            // 0xFF = 95.
            line[x] = qRgb((x / 16 + seed * 40 + noise) & 0xFF, (y / 12 + noise) & 0xFF, ((x + y) / 28 + noise) & 0xFF);
        }
    }
    QByteArray jpeg, thumb;
    QBuffer out(&jpeg), small(&thumb);
    out.open(QIODevice::WriteOnly);
    small.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG", 92);
    image.scaled(160, 120).save(&small, "JPEG", 85);
    const std::string tagged = exiffixture::withExif(jpeg.toStdString(), 6, thumb.toStdString());
    return QByteArray(tagged.data(), qsizetype(tagged.size()));
}

// Stops at the first copy that fails. QFile::copy does not overwrite an existing file, so the
// destination names must not exist yet; each run uses its own numbered folder.
bool copyFolder(const QString &from, const QString &to, const QStringList &names)
{
    QDir().mkpath(to);
    for (const QString &name : names)
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

// Takes the vector by value, so the caller's order is left alone. For an even count it returns the
// upper middle value; with 4 values it returns index 2. An empty vector has no median; every
// caller pushes at least one value, because repeat is at least 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Three runs unless --repeat says otherwise.
    int repeat = 3;
    QString source;
    const QStringList args = app.arguments();
    // Any argument other than --repeat and its value is taken as the folder, and the last one
    // given wins. A trailing --repeat with no value after it is also taken as the folder.
    for (int i = 1; i < args.size(); ++i) {
        // A value that is not a number reads as 0 and is raised to 1.
        if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else
            source = args[i];
    }
    // QTemporaryDir removes the folder and everything written under it when main returns.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/turnbench-XXXXXX"));
    // The journals and kept bytes go to the scratch folder, not to the user's state.
    qputenv("XDG_STATE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("state"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));
    if (source.isEmpty()) {
        source = scratch.filePath(QStringLiteral("camera"));
        QDir().mkpath(source);
        std::fprintf(stderr, "making 100 camera JPEGs in %s\n", qPrintable(source));
        // Five different pictures, each written twenty times: making them is the slow part.
        std::vector<QByteArray> pictures;
        // Only the pictures are encoded here; the loop below writes the bytes of picture i % 5 to
        // each file, so IMG_0007 holds picture 2.
        for (int i = 0; i < 5; ++i)
            pictures.push_back(cameraJpeg(i));
        for (int i = 0; i < 100; ++i) {
            QFile file(QDir(source).filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
            // A file that cannot be opened or written ends the benchmark with status 1.
            if (!file.open(QIODevice::WriteOnly) || file.write(pictures[std::size_t(i) % pictures.size()]) < 0)
                return 1;
        }
    }
    // Only .jpg and .JPG names, sorted by name. This one list drives both tools, so they turn the
    // same files in the same order.
    const QStringList names = QDir(source).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.JPG")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no JPEG in %s\n", qPrintable(source));
        return 1;
    }
    qint64 bytes = 0;
    for (const QString &name : names)
        bytes += QFileInfo(QDir(source).filePath(name)).size();
    std::printf("%lld JPEG files, %.1f MB, %d runs each (median)\n", static_cast<long long>(names.size()), double(bytes) / 1e6,
                repeat);

    std::vector<double> ours, theirs;
    for (int run = 0; run < repeat; ++run) {
        // Fresh copies each run, so that both turn the same untouched files from the page cache.
        const QString mine = scratch.filePath(QStringLiteral("ours-%1").arg(run));
        const QString reference = scratch.filePath(QStringLiteral("jpegtran-%1").arg(run));
        // Both copies are made before either clock starts, so copying is never timed.
        if (!copyFolder(source, mine, names) || !copyFolder(source, reference, names))
            return 1;

        QElapsedTimer clock;
        clock.start();
        for (const QString &name : names) {
            const QString in = QDir(reference).filePath(name);
            // One jpegtran process per file, so process start-up is part of its time. The output
            // goes beside the input with a .out suffix, and -copy all keeps the markers.
            // QProcess::execute returns -2 when the program cannot be started and -1 when it
            // crashes, so both end the run here too.
            const int status = QProcess::execute(QStringLiteral("jpegtran"), {QStringLiteral("-rotate"), QStringLiteral("90"),
                                                                             QStringLiteral("-copy"), QStringLiteral("all"),
                                                                             QStringLiteral("-outfile"), in + QStringLiteral(".out"), in});
            if (status != 0) {
                std::fprintf(stderr, "jpegtran failed on %s\n", qPrintable(in));
                return 1;
            }
        }
        theirs.push_back(double(clock.nsecsElapsed()) / 1e6);

        clock.restart();
        int failed = 0;
        // The first callback receives each message the command reports; the second member is left
        // empty.
        const auto outcomes = turnPictures(mine, names, Turn::Right,
                                           {[&failed](const QString &message) {
                                                // 3000 rows are not a whole number of 16-row blocks: the trim is said.
                                                if (message == turnTrimmedText())
                                                    return;
                                                // Any other message counts as a failure, and the run
                                                // is stopped after timing.
                                                ++failed;
                                                std::fprintf(stderr, "%s\n", qPrintable(message));
                                            },
                                            {}});
        ours.push_back(double(clock.nsecsElapsed()) / 1e6);
        // The run counts only when no message was counted and every outcome reports turned(), one
        // for each name.
        if (failed > 0 || int(std::count_if(outcomes.begin(), outcomes.end(), [](const TurnOutcome &o) { return o.turned(); })) != names.size())
            return 1;
        // The turned copies and the state folder are removed, so the next run starts from
        // untouched files and an empty journal, and disk use stays bounded.
        QDir(mine).removeRecursively();
        QDir(reference).removeRecursively();
        QDir(scratch.filePath(QStringLiteral("state"))).removeRecursively();
    }
    const double a = median(ours), b = median(theirs);
    std::printf("%-34s %10s %10s\n", "", "total ms", "ms/file");
    std::printf("%-34s %10.0f %10.1f\n", "Tourner a droite (orvalis)", a, a / double(names.size()));
    std::printf("%-34s %10.0f %10.1f\n", "jpegtran -rotate 90 (per file)", b, b / double(names.size()));
    std::printf("ratio orvalis / jpegtran: %.2f\n", a / b);

    // HEIC: one 4000 x 3000 picture written by heif-enc, copied 100 times.
    const QString heicSource = scratch.filePath(QStringLiteral("heic"));
    QDir().mkpath(heicSource);
    // The JPEG is decoded back to pixels and written as PNG, which heif-enc reads as its input.
    const QString png = scratch.filePath(QStringLiteral("camera.png"));
    const QString heic = QDir(heicSource).filePath(QStringLiteral("IMG_0000.heic"));
    {
        const QByteArray jpeg = cameraJpeg(1);
        if (!QImage::fromData(jpeg).save(png))
            return 1;
    }
    std::fprintf(stderr, "making 100 HEICs (heif-enc, once)\n");
    // Encoding happens once, at quality 80 with the ultrafast preset; the other 99 files are byte
    // copies, so building the set stays quick.
    if (QProcess::execute(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("80"), QStringLiteral("-p"),
                                                        QStringLiteral("preset=ultrafast"), png, QStringLiteral("-o"), heic})
        != 0) {
        std::fprintf(stderr, "heif-enc failed\n");
        return 1;
    }
    // The list starts with the encoded file itself; the loop adds IMG_0001 to IMG_0099 as copies
    // of it.
    QStringList heics {QStringLiteral("IMG_0000.heic")};
    for (int i = 1; i < 100; ++i) {
        heics << QStringLiteral("IMG_%1.heic").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::copy(heic, QDir(heicSource).filePath(heics.back())))
            return 1;
    }
    // Size before turning, compared after the runs with the size of a turned copy.
    const qint64 heicBytes = QFileInfo(heic).size();
    std::vector<double> heicRuns;
    qint64 turnedBytes = 0;
    for (int run = 0; run < repeat; ++run) {
        const QString mine = scratch.filePath(QStringLiteral("heic-%1").arg(run));
        if (!copyFolder(heicSource, mine, heics))
            return 1;
        QElapsedTimer clock;
        clock.start();
        int failed = 0;
        // The outcomes are not checked here. Every message counts as a failure, since no trim
        // message is exempted for HEIC.
        turnPictures(mine, heics, Turn::Right,
                     {[&failed](const QString &message) {
                          ++failed;
                          std::fprintf(stderr, "%s\n", qPrintable(message));
                      },
                      {}});
        heicRuns.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Only the first file is measured; the copies are byte-identical, so one stands for all.
        // The last run's value is the one printed.
        turnedBytes = QFileInfo(QDir(mine).filePath(heics.front())).size();
        if (failed > 0)
            return 1;
        QDir(mine).removeRecursively();
        QDir(scratch.filePath(QStringLiteral("state"))).removeRecursively();
    }
    // The container edit alone, in memory: what the command adds to reading and the synced write.
    QFile heicFile(heic);
    if (!heicFile.open(QIODevice::ReadOnly))
        return 1;
    // The file is read once; the loop below times only turnPicture on those same bytes, with no
    // file access.
    const QByteArray heicContent = heicFile.readAll();
    std::vector<double> editRuns;
    for (int run = 0; run < repeat; ++run) {
        QElapsedTimer clock;
        clock.start();
        // Called heics.size() times, 100, so the per-file figure lines up with the command's.
        for (int i = 0; i < heics.size(); ++i)
            if (!turnPicture(heicContent, Turn::Right).ok())
                return 1;
        editRuns.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double h = median(heicRuns), e = median(editRuns);
    std::printf("%-34s %10.0f %10.1f\n", "Tourner a droite, 100 HEIC", h, h / double(heics.size()));
    std::printf("%-34s %10.0f %10.1f\n", "  of which the irot edit in memory", e, e / double(heics.size()));
    // The sign is always printed. For example, 2,400,000 bytes turned to 2,400,016 prints +16.
    std::printf("HEIC file %.1f MB, turned %+lld bytes (no re-encoding)\n", double(heicBytes) / 1e6,
                static_cast<long long>(turnedBytes - heicBytes));
    return 0;
}
