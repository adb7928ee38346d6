// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Writes entries of the shared thumbnail cache (ThumbnailCache) on a thread of its own, so
// that encoding and writing an entry never holds up the next thumbnail. Entries are kept
// when the build that queued them is cancelled or replaced; the destructor writes every
// entry still queued before it returns. Any thread.
class ThumbnailCacheWriter
{
public:
    ThumbnailCacheWriter();
    ThumbnailCacheWriter(const ThumbnailCacheWriter &) = delete;
    ThumbnailCacheWriter &operator=(const ThumbnailCacheWriter &) = delete;
    ~ThumbnailCacheWriter();

    // ThumbnailCache(root).store() of `picture` turned upright by its EXIF `orientation`,
    // later. Waits while many entries are queued, so that their pictures stay few.
    void store(const QString &root, const QString &absolutePath, qint64 mtime, qint64 fileSize,
               const QImage &picture, int orientation, QSize full, int pixels);
    // ThumbnailCache(root).storeFailure(), later.
    void storeFailure(const QString &root, const QString &absolutePath, qint64 mtime);
    // Returns once every entry queued before the call is written.
    void drain();

private:
    void queue(std::function<void()> job);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_writing = false; // a job taken off m_jobs is being written
    bool m_stopping = false;
    std::thread m_thread; // last: starts once the rest is ready
};
