// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/folderlister.h"

#include <chrono>

FolderLister::FolderLister(QObject *parent)
    : QObject(parent)
{
    // One reading at a time: one a newer request replaced stops at its next step.
    m_pool.setMaxThreadCount(1);
}

FolderLister::~FolderLister()
{
    cancel();
    m_pool.waitForDone();
}

void FolderLister::read(const QString &directory, const QString &mask, SheetLists shownBefore, int firstCount)
{
    quint64 generation = 0;
    {
        // Under the lock: a reading waiting for its first screen sees it is stale.
        const std::lock_guard<std::mutex> hold(m_waitLock);
        generation = ++m_generation;
    }
    m_shown.notify_all();
    m_reading = true;
    auto before = std::make_shared<SheetLists>(std::move(shownBefore));
    // The destructor waits for the job: the lister outlives everything it touches.
    m_pool.start([this, generation, directory, mask, before, firstCount] {
        *before = {};
        const auto stale = [this, generation] { return m_generation != generation; };
        const auto tell = [this, generation, stale](const QStringList &names) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, names] {
                    if (m_generation == generation)
                        emit firstListed(names);
                },
                Qt::QueuedConnection);
            // On two cores the rest of the order would halve the speed of the first screen.
            std::unique_lock<std::mutex> hold(m_waitLock);
            m_shown.wait_for(hold, std::chrono::milliseconds(250),
                             [this, generation, stale] { return m_shownGeneration == generation || stale(); });
        };
        auto folder = std::make_shared<ListedFolder>();
        folder->listing = FolderFileList::read(directory, mask, stale, {firstCount, tell});
        if (stale())
            return;
        folder->lists = SheetLists::of(folder->listing.names);
        QMetaObject::invokeMethod(
            this,
            [this, generation, folder] {
                if (m_generation != generation)
                    return;
                m_reading = false;
                emit listed(folder);
            },
            Qt::QueuedConnection);
    });
}

void FolderLister::cancel()
{
    {
        const std::lock_guard<std::mutex> hold(m_waitLock);
        ++m_generation;
    }
    m_shown.notify_all();
    m_reading = false;
}

void FolderLister::firstScreenShown()
{
    {
        const std::lock_guard<std::mutex> hold(m_waitLock);
        m_shownGeneration = m_generation;
    }
    m_shown.notify_all();
}
