// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/thumbnailcachewriter.h"

#include "core/jpeghead.h"
#include "platform/pictures/orientation.h"
#include "platform/pictures/thumbnailcache.h"

namespace {

// A decoded picture for a thumbnail is at most a few hundred kilobytes.
constexpr std::size_t MaxQueued = 64;

} // namespace

ThumbnailCacheWriter::ThumbnailCacheWriter()
    : m_thread([this] { run(); })
{
}

ThumbnailCacheWriter::~ThumbnailCacheWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so that run() cannot check its wait condition, miss this flag and
        // then sleep for good.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join(); // after the last queued entry
}

void ThumbnailCacheWriter::store(const QString &root, const QString &absolutePath, qint64 mtime,
                                 qint64 fileSize, const QImage &picture, int orientation,
                                 QSize full, int pixels)
{
    // The lambda captures by copy, so the root, the path and the picture stay in the job after
    // store() returns, whatever the caller does with its own copies.
    queue([=] {
        // Scaled to the entry's size first, then turned: turning the entry's few pixels
        // costs less than turning the decode.
        const bool swaps = OrientationSwapsAxes(orientation);
        const QSize upright = turned(picture.size(), swaps);
        const int side = ThumbnailCache::sideFor(pixels);
        QImage entry = picture;
        if (upright.width() > side || upright.height() > side) {
            // Example: a 4000x3000 decode with a swapping orientation and a side of 128 is
            // 3000x4000 upright, fits as 96x128, and is scaled as stored to 128x96; turning then
            // gives the 96x128 entry.
            const QSize stored = turned(upright.scaled(side, side, Qt::KeepAspectRatio), swaps);
            entry = picture.scaled(stored, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        ThumbnailCache(root).store(absolutePath, mtime, fileSize, uprightImage(entry, orientation),
                                   full, pixels);
    });
}

void ThumbnailCacheWriter::storeFailure(const QString &root, const QString &absolutePath,
                                        qint64 mtime)
{
    queue([=] { ThumbnailCache(root).storeFailure(absolutePath, mtime); });
}

void ThumbnailCacheWriter::drain()
{
    std::unique_lock lock(m_mutex);
    // m_writing is needed because a job taken off the queue leaves m_jobs empty while it is still
    // being written.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_writing; });
}

void ThumbnailCacheWriter::queue(std::function<void()> job)
{
    std::unique_lock lock(m_mutex);
    // run() notifies after each job, which wakes callers waiting here.
    m_changed.wait(lock, [this] { return m_jobs.size() < MaxQueued; });
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

void ThumbnailCacheWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        // The queue is empty only when stopping, so the destructor's join comes after every queued
        // job.
        if (m_jobs.empty())
            return; // stopping, and everything written
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_writing = true;
        // Unlocked during the job, so queue() and drain() are not held up by the encoding and
        // writing.
        lock.unlock();
        job();
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
