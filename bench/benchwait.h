// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window benchmarks' waits and measures.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

#include <sys/resource.h>

// Sleeps in the event loop between events, as the program does: a loop that polls would
// take a core from the workers of a two-core machine. The probe keys wake it every 10 ms.
inline void waitWhile(const std::function<bool()> &busy)
{
    while (busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

inline void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer wake; // the loop wakes up at the end, probe keys or not
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(std::max(1, ms));
    waitWhile([&] { return t.elapsed() < ms; });
}

// The window thread's processor time: what the folder change costs, whatever else the
// machine runs.
inline double threadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline long peakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
