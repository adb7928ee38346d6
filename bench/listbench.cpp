// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// listbench: the folder change's work off the window thread, step by step.
//
//   listbench FOLDER [REPEAT]
//
// Times FolderFileList::read (readdir, the mask, companions and the natural order) and
// SheetLists::of (the sheet's items and lines) on FOLDER, in a fresh process (the
// first run, whose memory is new to the process, as at the program's first folder) and
// then REPEAT times (default 9); prints the first run and the medians, in ms, with the
// processor time of the whole process over the same runs.

#include "app/sheet/folderloader.h"
#include "platform/files/folderfilelist.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <vector>

namespace {

double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Run
{
    double readMs, listsMs, cpuMs;
    long faults;
};

Run once(const QString &folder)
{
    QElapsedTimer clock;
    const long faults = minorFaults();
    const double cpu = processCpuMs();
    clock.start();
    FolderFileList::Listing listing = FolderFileList::read(folder, FolderFileList::defaultMask());
    const double readMs = clock.nsecsElapsed() / 1e6;
    SheetLists lists = SheetLists::of(listing.names);
    const double listsMs = clock.nsecsElapsed() / 1e6 - readMs;
    const Run run{readMs, listsMs, processCpuMs() - cpu, minorFaults() - faults};
    if (lists.items.size() != std::size_t(listing.names.size()))
        qFatal("lists out of step");
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: listbench FOLDER [REPEAT]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int repeat = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    const Run first = once(folder);
    std::vector<double> reads, lists, cpus, faults;
    for (int i = 0; i < repeat; ++i) {
        const Run run = once(folder);
        reads.push_back(run.readMs);
        lists.push_back(run.listsMs);
        cpus.push_back(run.cpuMs);
        faults.push_back(double(run.faults));
    }
    std::printf("first: read_ms=%.1f lists_ms=%.1f cpu_ms=%.1f faults=%ld  median of %d: read_ms=%.1f lists_ms=%.1f "
                "cpu_ms=%.1f faults=%.0f\n",
                first.readMs, first.listsMs, first.cpuMs, first.faults, repeat, median(reads), median(lists),
                median(cpus), median(faults));
    return 0;
}
