// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QObject>

#include <algorithm>

// Stamps each probe key (F35, posted with its time in `posted`) as it reaches the window.
class KeyProbe : public QObject
{
public:
    QElapsedTimer clock;
    QList<qint64> posted;
    QList<double> delays; // ms

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F35) {
            const qint64 sent = posted.takeFirst();
            delays << (clock.nsecsElapsed() - sent) / 1e6;
            return true;
        }
        return false;
    }
    // The p99 of the answers since `from`, in ms.
    double p99(qsizetype from) const
    {
        QList<double> v = delays.mid(from);
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0 : v[std::min<qsizetype>(v.size() - 1, qsizetype(0.99 * double(v.size())))];
    }
};
