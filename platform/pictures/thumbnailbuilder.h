// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/capturetime.h"
#include "core/nearestfirst.h"
#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/thumbnailcachewriter.h"

#include <QImage>
#include <QMetaType>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

// One picture's thumbnail, or why there is none.
struct ThumbResult
{
    enum class Outcome {
        Built, // thumbnail set; an undecodable non-bitmap picture gets the placeholder's
        Missing, // no such file (links followed)
        BitmapUnreadable, // a bitmap-kind file that cannot be decoded
        CannotOpen, // exists but cannot be read: permission, a directory, ...
    };

    quint64 generation = 0;
    int index = -1;
    Outcome outcome = Outcome::Missing;
    QImage thumbnail; // Built only
    int pictureWidth = 0; // of the picture shown (100 x 40 for the placeholder)
    int pictureHeight = 0;
    quint64 fileSize = 0; // bytes, from stat
    QString errorText; // reason for CannotOpen (systemErrorText) / BitmapUnreadable
    bool placeholder = false; // Built, but the thumbnail stands for an undecodable picture
    // When and with what it was taken: from the EXIF block the decode read, else from a
    // read of the file's head, else from its modification time. Unknown when Missing.
    PictureCapture capture;
};
Q_DECLARE_METATYPE(ThumbResult)

// Draws the thumbnail of side thumbSize from a decoded picture, which may be reduced from
// its full size. Runs on worker threads, several at once. renderThumbnail by default.
using ThumbRenderer = QImage (*)(const QImage &picture, int fullWidth, int fullHeight,
                                 int thumbSize);

// Builds the thumbnails of a folder's pictures on a pool of worker threads and hands them
// back on the builder's own thread, each path once, in index order unless focus() asks for
// other paths first. Workers decode and render QImages only; everything else (results,
// signals, state) stays on the builder's thread.
//
// Every function, the constructor and the destructor are for the builder's thread only
// (the thread it lives in, which must run an event loop). Do not delete the builder
// directly from a slot of its own signals; use deleteLater.
class ThumbnailBuilder : public QObject
{
    Q_OBJECT

public:
    // workerCount 0 = one per core.
    explicit ThumbnailBuilder(int workerCount = 0, QObject *parent = nullptr);
    // Cancels and waits for the workers: none touches the builder once it is gone. A
    // running JPEG decode stops at its next row or scan, any other decode is bounded by
    // PictureRegistry::MaxDecodeBytes, so this does not wait long. Then writes the entries
    // of the shared thumbnail cache still queued, of every build.
    ~ThumbnailBuilder() override;

    // Starts building thumbnails of side thumbSize (at least 1, in logical pixels) for
    // `paths` (full paths, in sheet order) and replaces any running build; they are made
    // at thumbSize x devicePixelRatio device pixels and carry that ratio; the build keeps the pictureOptions()
    // of this moment. Never emits from inside the call: even an empty list gets its
    // finished() later, from the event loop. Returns the new build's generation.
    quint64 start(const QStringList &paths, int thumbSize, qreal devicePixelRatio = 1.0);
    // As start(), for the files `names` of `folder`: a folder's 100 000 names need no
    // 100 000 full paths made and kept beside them.
    quint64 start(const QString &folder, const QStringList &names, int thumbSize, qreal devicePixelRatio = 1.0);
    // As start(folder, names, ...), for the first names of a list that extend() completes:
    // finished() waits for it.
    quint64 startOpen(const QString &folder, const QStringList &names, int thumbSize, qreal devicePixelRatio = 1.0);
    // The whole list of the running open build, which starts with the names it was given
    // (their results keep their indices); the build then ends as any other.
    void extend(const QStringList &names);
    // As start(), for pictures built before whose upright size the caller knows (`knownSizes`,
    // by index; an invalid size counts as unknown): their thumbnails only. The capture is not
    // read, nor the size when the shared cache has the thumbnail; such a result carries the
    // known size.
    quint64 start(const QStringList &paths, const QList<QSize> &knownSizes, int thumbSize,
                  qreal devicePixelRatio = 1.0);
    // Drops everything of the current build: neither resultReady nor finished is emitted
    // for it any more. The generation moves on, so generation() no longer matches it, and
    // the decodes running for it stop early (start() of another build does the same).
    void cancel();
    // The paths first..last, then those nearest them, go before the rest of the running
    // build: a worker takes the nearest path not taken yet when it begins a job.
    void focus(int first, int last);

    // The renderer of the builds started from now on; nullptr restores the default.
    void setRenderer(ThumbRenderer renderer);

    quint64 generation() const;
    // From start() until finished() is emitted or the build is cancelled or replaced.
    bool isRunning() const;
    int workerCount() const;

signals:
    // One per path, each carrying its generation and its index, in the order the workers
    // took them: 0, 1, 2, ... while focus() is not called. The next one waits until the
    // slot of the previous returns, also when that slot runs a nested event loop (a message
    // box). A slot may call start(), cancel() or focus().
    void resultReady(const ThumbResult &result);
    // After the last resultReady of a build that was neither cancelled nor replaced.
    void finished(quint64 generation);

private:
    // The paths of one build not taken by a worker yet, shared with its jobs.
    struct Queue
    {
        std::mutex lock;
        NearestFirst order;
        QStringList paths; // as the build has them: extend() lengthens them
        qsizetype taken = 0; // how many were handed out: a result's place in the delivery
    };

    quint64 startBuild(const QString &folderPrefix, const QStringList &paths, const QList<QSize> &knownSizes,
                       int thumbSize, qreal devicePixelRatio, bool open);
    void submitMore();
    void accept(qsizetype place, const ThumbResult &result, bool placeholder);
    void deliver();

    QThreadPool m_pool;
    // Written on the builder's thread, read by workers to skip jobs of an old build.
    std::atomic<quint64> m_generation {0};
    QString m_folderPrefix; // "folder/" that the names of m_paths are in; empty: full paths
    QStringList m_paths;
    QList<QSize> m_knownSizes; // by index, the running build's
    int m_thumbSize = 0; // in device pixels
    qreal m_devicePixelRatio = 1.0;
    PictureOptions m_options; // the running build's, taken at start()
    QString m_cacheRoot; // the shared thumbnail cache's, taken at start()
    ThumbnailCacheWriter m_cacheWriter; // for every build, cancelled ones too
    ThumbRenderer m_renderer = nullptr; // as set
    ThumbRenderer m_buildRenderer = nullptr; // the running build's, never null while running
    std::shared_ptr<Queue> m_queue; // the running build's
    int m_aheadLimit = 0; // jobs submitted ahead of the next result to emit
    qsizetype m_nextSubmit = 0;
    qsizetype m_nextEmit = 0; // the place, in the order taken, of the next result to emit
    bool m_running = false;
    bool m_open = false; // started by startOpen() and not extended yet
    bool m_delivering = false;
    // Drawn here rather than in workers (text may need the GUI thread), at the first failure.
    QImage m_placeholder;
    int m_placeholderSize = 0;
    std::map<qsizetype, ThumbResult> m_arrived; // by place; bounded by m_aheadLimit
};
