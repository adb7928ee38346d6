// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// How a file command tells the window what happens while it runs: every failure as it
// happens (the loop then goes on) and the progress after each file. Either may be empty.
// Window thread only.
struct FileCommandReport
{
    std::function<void(const QString &message)> failed; // a plain box, before the loop goes on
    std::function<void(int index)> progressed;

    void fail(const QString &message) const
    {
        if (failed)
            failed(message);
    }
    void progress(int index) const
    {
        if (progressed)
            progressed(index);
    }
};
