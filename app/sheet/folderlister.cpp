// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/folderlister.h"

#include "app/sheet/foldersheet.h"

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

void FolderLister::read(const QString &directory, const QString &mask)
{
    const quint64 generation = ++m_generation;
    m_reading = true;
    // The destructor waits for the job: the lister outlives everything it touches.
    m_pool.start([this, generation, directory, mask] {
        const auto stale = [this, generation] { return m_generation != generation; };
        auto folder = std::make_shared<ListedFolder>();
        folder->listing = FolderFileList::read(directory, mask, stale);
        if (stale())
            return;
        const QStringList &names = folder->listing.names;
        folder->items.reserve(std::size_t(names.size()));
        for (const QString &name : names)
            folder->items.push_back(ThumbItem{name.toStdU16String(), nullptr});
        folder->paths = FolderSheet::pathsIn(directory, names);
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
