// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/sheet/folderloader.h"
#include "platform/files/folderfilelist.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// A folder read for the sheet: its listing, and the sheet's lists made from it.
struct ListedFolder
{
    FolderFileList::Listing listing;
    SheetLists lists;
};

// Reads a folder on a worker thread: readdir, the mask, companions and the natural order
// (FolderFileList::read), then the sheet's lists. The latest request wins: a reading asked
// for before another, or before cancel(), is never delivered. Window thread only.
class FolderLister : public QObject
{
    Q_OBJECT
public:
    explicit FolderLister(QObject *parent = nullptr);
    // Drops the running reading and waits for its worker.
    ~FolderLister() override;

    // `shownBefore`, the lists of the folder the sheet showed, are freed on the worker too.
    // A large folder's first `firstCount` names may come first, through firstListed().
    void read(const QString &directory, const QString &mask, SheetLists shownBefore = {}, int firstCount = 0);
    void cancel();
    // The first names told by firstListed() are built and shown: the reading, which waited
    // for that (a quarter of a second at most) so as not to take the cores from them, goes on.
    void firstScreenShown();
    // From read() until listed() is emitted or the reading is cancelled.
    bool isReading() const { return m_reading; }

signals:
    // The start of the listing to come (FolderFileList::FirstNames), at most once a reading.
    void firstListed(const QStringList &names);
    void listed(const std::shared_ptr<ListedFolder> &folder);

private:
    QThreadPool m_pool;
    // Moved on by every request and cancel: a worker's reading is wanted while it is its own.
    std::atomic<quint64> m_generation {0};
    bool m_reading = false;
    // The reading that waits for its first screen, and the last generation shown.
    std::mutex m_waitLock;
    std::condition_variable m_shown;
    quint64 m_shownGeneration = 0;
};
