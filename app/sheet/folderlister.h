// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/sheet/folderloader.h"
#include "platform/files/folderfilelist.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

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
    void read(const QString &directory, const QString &mask, SheetLists shownBefore = {});
    void cancel();
    // From read() until listed() is emitted or the reading is cancelled.
    bool isReading() const { return m_reading; }

signals:
    void listed(const std::shared_ptr<ListedFolder> &folder);

private:
    QThreadPool m_pool;
    // Moved on by every request and cancel: a worker's reading is wanted while it is its own.
    std::atomic<quint64> m_generation {0};
    bool m_reading = false;
};
