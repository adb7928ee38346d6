// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

// The pictures a search reads, and where each goes on the page at the end.
struct SearchListing
{
    QStringList names; // without folder, in the order the file system lists them
    QStringList paths; // the same with the folder
    std::vector<int> ranks; // ranks[i]: the place of names[i] once sorted (EntryRanks)
};

// The files of `folder` itself whose extension the registry knows, case ignored; the extra
// formats only with `extraFormats`. Folders are never entered, whatever their name. Stops
// early, with what it had, once `stop` is set. Any thread: it is made off the window
// thread, a folder of 100 000 names taking a good part of a second.
SearchListing listSearchFolder(const QString &folder, bool extraFormats, const std::atomic<bool> &stop);
