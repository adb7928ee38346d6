// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// searchbench: times the search window's whole search of a folder (listing, decoding on
// the builder's workers, placing each thumbnail on the shown page, the final sort) and
// reports pictures per second. Runs on the offscreen platform unless told otherwise.

#include "search/fsearchimg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 3;
    if (const qsizetype at = args.indexOf(u"--repeat"_s); at >= 0 && at + 1 < args.size()) {
        repeat = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    if (args.size() != 1 || args.first().startsWith(u'-') || repeat < 1) {
        std::fprintf(stderr,
                     "usage: searchbench [--repeat N] FOLDER\n"
                     "  Searches FOLDER N times (default 3) with the search window shown and\n"
                     "  prints the median run: pictures found, seconds, pictures per second.\n");
        return 2;
    }
    const QString folder = args.first();

    FSearchImg window;
    window.show();
    std::vector<double> seconds;
    int found = 0;
    for (int i = 0; i < repeat; ++i) {
        QEventLoop loop;
        QObject::connect(&window, &FSearchImg::searchFinished, &loop, [&](int count) {
            found = count;
            loop.quit();
        });
        QElapsedTimer clock;
        clock.start();
        window.searchFolder(folder);
        loop.exec();
        seconds.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    std::vector<double> sorted = seconds;
    std::ranges::sort(sorted);
    const double median = sorted[sorted.size() / 2];

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("folder %s: %d pictures found, runs:", qPrintable(folder), found);
    for (double s : seconds)
        std::printf(" %.3f s", s);
    std::printf("\nmedian %.3f s, %.1f pictures/s, peak %.1f MB\n", median, found / median,
                double(usage.ru_maxrss) / 1024.0);
    return found > 0 ? 0 : 1;
}
