// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/folderlister.h"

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

void FolderLister::read(const QString &directory, const QString &mask, SheetLists shownBefore)
{
    const quint64 generation = ++m_generation;
    m_reading = true;
    auto before = std::make_shared<SheetLists>(std::move(shownBefore));
    // The destructor waits for the job: the lister outlives everything it touches.
    m_pool.start([this, generation, directory, mask, before] {
        *before = {};
        const auto stale = [this, generation] { return m_generation != generation; };
        auto folder = std::make_shared<ListedFolder>();
        folder->listing = FolderFileList::read(directory, mask, stale);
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
    ++m_generation;
    m_reading = false;
}
