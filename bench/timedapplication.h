// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>

// Times every event the window thread hands out, to tell what holds the probe keys up.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // One record per timed outermost event: its duration in milliseconds, the Qt event type as a
    // plain int, and the class name of the object it was sent to.
    struct Slow
    {
        double ms;
        int type;
        QByteArray receiver;
    };
    QList<Slow> slowest; // the outermost events, longest first, a few

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Events sent while another is still being handled pass straight through untimed, so their
        // time is counted once, inside the outermost event's. The counter is raised here and
        // lowered again on both paths.
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        const int type = int(event->type());
        // The class name is read before dispatch, so nothing about the receiver is read once
        // notify has returned.
        const QByteArray name = receiver->metaObject()->className();
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = timer.nsecsElapsed() / 1e6;
        // An event is admitted while fewer than 8 are kept, or when it beats the shortest one
        // kept. For example, with 8 kept and the last at 3.0 ms, a 5.0 ms event is appended,
        // sorted in, and the 3.0 ms one is cut off.
        if (slowest.size() < 8 || ms > slowest.last().ms) {
            slowest << Slow{ms, type, name};
            std::sort(slowest.begin(), slowest.end(), [](const Slow &a, const Slow &b) { return a.ms > b.ms; });
            slowest.resize(std::min<qsizetype>(slowest.size(), 8));
        }
        return handled;
    }

    void printSlowest() const
    {
        // Prints in stored order, longest first, to stderr.
        for (const Slow &slow : slowest)
            std::fprintf(stderr, "slow event: %.1f ms, type %d to %s\n", slow.ms, slow.type, slow.receiver.constData());
    }

private:
    // Nesting depth of notify calls; 0 means no event is being handled.
    int m_depth = 0;
};
