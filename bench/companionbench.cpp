// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder of N pictures (default 100000) with FolderFileList, alone and with a
// RAW and a sidecar beside each picture, and the companion rule alone on 3N names and on
// 6N: its time should double, not more. Median of 5 runs each.
//
//   companionbench [COUNT]

#include "core/companions.h"
#include "platform/files/folderfilelist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Makes COUNT empty files named IMG_ plus a six-digit number. Without companions each stem gets
// only its .JPG, because the loop breaks after the first extension. With companions it also gets a
// .CR2 and a .xmp, so 3 × COUNT files in all.
void makeFiles(const QString &dir, int count, bool companions)
{
    for (int i = 0; i < count; ++i) {
        const QString stem = QDir(dir).filePath(QStringLiteral("IMG_%1").arg(i, 6, 10, QLatin1Char('0')));
        for (const char *extension : {".JPG", ".CR2", ".xmp"}) {
            QFile f(stem + QLatin1String(extension));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot create the files");
            if (!companions)
                break;
        }
    }
}

// Runs the callable five times and returns the middle of the sorted times, index 2, so one slow or
// fast outlier does not move the figure.
template<typename F>
double medianMs(F run)
{
    std::vector<double> times;
    for (int k = 0; k < 5; ++k) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// One folder serves all five runs. Each run builds a new FolderFileList on it, so each time
// includes the whole directory read.
double listingMs(int count, bool companions)
{
    QTemporaryDir dir;
    makeFiles(dir.path(), count, companions);
    return medianMs([&] {
        FolderFileList list;
        list.setDirectory(dir.path());
        // The listing must report COUNT entries in both cases. A count that differs, such as RAW
        // and sidecar files counted as entries of their own, ends the run.
        if (list.count() != count)
            qFatal("unexpected listing");
    });
}

// Builds the names in memory, three per stem, so the rule is timed without any disk work. The
// seven-digit numbers keep names the same width for 2 × COUNT stems up to 9 999 999.
double ruleMs(int count)
{
    std::vector<std::u16string> names;
    std::vector<bool> pictures;
    for (int i = 0; i < count; ++i) {
        const std::u16string stem = QStringLiteral("IMG_%1").arg(i, 7, 10, QLatin1Char('0')).toStdU16String();
        for (const char16_t *extension : {u".JPG", u".CR2", u".xmp"}) {
            names.push_back(stem + extension);
            // Only the .JPG is flagged as a picture: the character after the dot is J for it, C
            // for .CR2 and x for .xmp.
            pictures.push_back(extension[1] == u'J');
        }
    }
    return medianMs([&] {
        // Name 1 is the first stem's .CR2 and must belong to name 0, its .JPG, so a wrong result
        // stops the run.
        if (CompanionOwners(names, pictures)[1] != 0)
            qFatal("unexpected owner");
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which the clamp turns into 1.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    std::printf("listing %d pictures alone:            %.1f ms\n", count, listingMs(count, false));
    std::printf("listing %d pictures, RAW and sidecar: %.1f ms\n", count, listingMs(count, true));
    std::printf("companion rule, %d names:             %.1f ms\n", 3 * count, ruleMs(count));
    // Twice the stems gives 6N names, the second point of the doubling check.
    std::printf("companion rule, %d names:             %.1f ms\n", 6 * count, ruleMs(2 * count));
    return 0;
}
