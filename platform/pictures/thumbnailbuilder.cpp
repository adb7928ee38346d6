// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/thumbnailbuilder.h"

#include "core/geometry.h"
#include "core/jpeghead.h"
#include "platform/files/systemerror.h"
#include "platform/pictures/capturereader.h"
#include "platform/pictures/orientation.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailcache.h"
#include "platform/pictures/thumbrender.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

using Outcome = ThumbResult::Outcome;
using Status = DecodedPicture::Status;

// Jobs kept submitted per worker: enough that no worker idles while the window thread
// drains results, few enough that memory stays bounded and the first cells come fast.
constexpr int JobsAheadPerWorker = 4;

// The decoded picture, as stored, scaled to the cell's R and then turned upright: turning
// R's few pixels costs less than turning the decode. Qt's smooth scaling averages the same
// areas either way round.
QImage scaledUpright(const QImage &picture, int orientation, int fullWidth, int fullHeight,
                     int thumbSize)
{
    const Rect r = FitRect(fullWidth, fullHeight, thumbSize, thumbSize, true);
    if (orientation <= 1 || r.width() <= 0 || r.height() <= 0 || picture.isNull())
        return uprightImage(picture, orientation);
    const QSize stored = turned(QSize(r.width(), r.height()), OrientationSwapsAxes(orientation));
    return uprightImage(picture.scaled(stored, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                        orientation);
}

// Worker side: everything about one picture. Sets *placeholder when the picture is to be
// shown as the placeholder, which the builder's thread fills in. `cancelled` stops a long
// decode; the result is then of no use to anybody. With a `known` upright size, the
// thumbnail only: neither that size nor the capture is read again.
ThumbResult buildOne(const QString &path, QSize known, int thumbSize, ThumbRenderer render,
                     const PictureOptions &options, const QString &cacheRoot,
                     ThumbnailCacheWriter *cacheWriter, const std::function<bool()> &cancelled,
                     bool *placeholder)
{
    ThumbResult result;
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            result.outcome = Outcome::Missing;
        } else {
            result.outcome = Outcome::CannotOpen;
            result.errorText = systemErrorText(error);
        }
        return result;
    }
    result.fileSize = quint64(info.st_size);
    // The capture time comes with every outcome but Missing: from the EXIF the decode
    // read, else from the few bytes that hold it.
    const auto captureFrom = [&](const ExifFacts *facts) {
        if (std::optional<PictureCapture> video = videoCapture(path)) {
            result.capture = *video;
            return;
        }
        result.capture = captureOf(facts ? *facts : PictureRegistry::instance().readExif(path),
                                   info.st_mtim);
    };

    const PictureRegistry &registry = PictureRegistry::instance();
    const bool video = registry.kindOf(path) == PictureKind::Video;
    // Entries of the shared cache are upright: without turning, ours would not be and
    // theirs would not match the sheet.
    const ThumbnailCache cache(cacheRoot);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool shared = options.sharedCache && options.upright && cache.covers(absolute);
    const qint64 mtime = qint64(info.st_mtim.tv_sec);
    if (shared) {
        const QImage cached = cache.find(absolute, mtime, thumbSize);
        ExifFacts exif;
        const QSize full = cached.isNull() ? QSize()
                : known.isValid()          ? known
                                           : registry.readSize(path, true, &exif);
        if (full.isValid() && !full.isEmpty()) {
            result.outcome = Outcome::Built;
            result.pictureWidth = full.width();
            result.pictureHeight = full.height();
            result.thumbnail = render(cached, full.width(), full.height(), thumbSize);
            if (video)
                paintFilmStrip(&result.thumbnail, full.width(), full.height());
            if (!known.isValid())
                captureFrom(&exif);
            return result;
        }
    }

    // Decoded large enough for the cache's entry too (128 px for a thumbnail of up to
    // 128); for a photo the DCT scale that a thumbnail takes usually covers it already.
    const int side = shared ? ThumbnailCache::sideFor(thumbSize) : thumbSize;
    PictureRequest request {path, QSize(side, side), cancelled};
    request.upright = options.upright;
    request.embeddedThumbnail = options.embeddedThumbnails;
    request.turnLater = true;
    DecodedPicture decoded = registry.read(request);
    if (decoded.status != Status::NotFound && decoded.status != Status::Cancelled && !known.isValid())
        captureFrom(decoded.exifRead ? &decoded.exif : nullptr);
    switch (decoded.status) {
    case Status::Ok:
        result.outcome = Outcome::Built;
        result.pictureWidth = decoded.fullWidth;
        result.pictureHeight = decoded.fullHeight;
        result.thumbnail = render(scaledUpright(decoded.image, decoded.orientation,
                                                decoded.fullWidth, decoded.fullHeight, thumbSize),
                                  decoded.fullWidth, decoded.fullHeight, thumbSize);
        if (video)
            paintFilmStrip(&result.thumbnail, decoded.fullWidth, decoded.fullHeight);
        if (shared && !decoded.fromEmbeddedThumbnail && !cancelled())
            cacheWriter->store(cacheRoot, absolute, mtime, qint64(info.st_size), decoded.image,
                               decoded.orientation, QSize(decoded.fullWidth, decoded.fullHeight), thumbSize);
        return result;
    case Status::NotFound: // vanished since the stat
    case Status::Cancelled:
        result.outcome = Outcome::Missing;
        result.fileSize = 0;
        return result;
    case Status::CannotOpen:
        result.outcome = Outcome::CannotOpen;
        result.errorText = decoded.errorText;
        return result;
    case Status::Unreadable:
    case Status::TooLarge:
        if (shared)
            cacheWriter->storeFailure(cacheRoot, absolute, mtime);
        break;
    }
    if (!showsPlaceholder(decoded, path)) {
        result.outcome = Outcome::BitmapUnreadable;
        result.errorText = decoded.errorText;
        return result;
    }
    result.outcome = Outcome::Built;
    result.pictureWidth = 100;
    result.pictureHeight = 40;
    result.placeholder = true;
    *placeholder = true;
    return result;
}

} // namespace

ThumbnailBuilder::ThumbnailBuilder(int workerCount, QObject *parent)
    : QObject(parent)
{
    const int workers = workerCount > 0 ? workerCount : std::max(1, QThread::idealThreadCount());
    m_pool.setMaxThreadCount(workers);
    m_aheadLimit = JobsAheadPerWorker * workers;
}

ThumbnailBuilder::~ThumbnailBuilder()
{
    cancel();
    // Results posted meanwhile die with this object's pending events.
    m_pool.waitForDone();
}

namespace {

QString prefixOf(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

quint64 ThumbnailBuilder::start(const QStringList &paths, int thumbSize, qreal devicePixelRatio)
{
    return startBuild({}, paths, {}, thumbSize, devicePixelRatio, false);
}

quint64 ThumbnailBuilder::start(const QString &folder, const QStringList &names, int thumbSize,
                                qreal devicePixelRatio)
{
    return startBuild(prefixOf(folder), names, {}, thumbSize, devicePixelRatio, false);
}

quint64 ThumbnailBuilder::startOpen(const QString &folder, const QStringList &names, int thumbSize,
                                    qreal devicePixelRatio)
{
    return startBuild(prefixOf(folder), names, {}, thumbSize, devicePixelRatio, true);
}

void ThumbnailBuilder::extend(const QStringList &names)
{
    if (!m_running || !m_open || !m_queue || names.size() < m_paths.size())
        return;
    m_open = false;
    m_paths = names;
    {
        const std::lock_guard<std::mutex> hold(m_queue->lock);
        m_queue->paths = names;
        m_queue->order.grow(int(names.size()));
    }
    submitMore();
    deliver(); // every result of the first names may be in already
}

quint64 ThumbnailBuilder::start(const QStringList &paths, const QList<QSize> &knownSizes, int thumbSize,
                                qreal devicePixelRatio)
{
    return startBuild({}, paths, knownSizes, thumbSize, devicePixelRatio, false);
}

quint64 ThumbnailBuilder::startBuild(const QString &folderPrefix, const QStringList &paths,
                                     const QList<QSize> &knownSizes, int thumbSize, qreal devicePixelRatio,
                                     bool open)
{
    m_pool.clear();
    const quint64 generation = m_generation.fetch_add(1) + 1;
    m_folderPrefix = folderPrefix;
    m_paths = paths;
    m_knownSizes = knownSizes;
    m_devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    m_thumbSize = std::max(1, qRound(thumbSize * m_devicePixelRatio));
    m_buildRenderer = m_renderer ? m_renderer : renderThumbnail;
    m_options = pictureOptions();
    m_cacheRoot = ThumbnailCache::defaultRoot();
    // A new queue: jobs of the old build still running take nothing from this one.
    m_queue = std::make_shared<Queue>();
    m_queue->order = NearestFirst(int(m_paths.size()));
    m_queue->paths = m_paths;
    m_open = open;
    m_nextSubmit = 0;
    m_nextEmit = 0;
    m_arrived.clear();
    m_running = true;

    if (m_paths.isEmpty()) {
        // Queued, so a caller connecting after start() still hears it.
        QMetaObject::invokeMethod(
                this,
                [this, generation] {
                    if (generation == m_generation.load())
                        deliver();
                },
                Qt::QueuedConnection);
    } else {
        submitMore();
    }
    return generation;
}

void ThumbnailBuilder::cancel()
{
    m_pool.clear();
    m_generation.fetch_add(1);
    m_running = false;
    m_open = false;
    m_queue.reset();
    m_arrived.clear();
    m_folderPrefix.clear();
    m_paths.clear();
    m_knownSizes.clear();
    m_nextSubmit = 0;
    m_nextEmit = 0;
}

void ThumbnailBuilder::focus(int first, int last)
{
    if (!m_running || !m_queue)
        return;
    const std::lock_guard<std::mutex> hold(m_queue->lock);
    m_queue->order.focus(first, last);
}

void ThumbnailBuilder::setRenderer(ThumbRenderer renderer)
{
    m_renderer = renderer;
}

quint64 ThumbnailBuilder::generation() const
{
    return m_generation.load();
}

bool ThumbnailBuilder::isRunning() const
{
    return m_running;
}

int ThumbnailBuilder::workerCount() const
{
    return m_pool.maxThreadCount();
}

void ThumbnailBuilder::submitMore()
{
    const quint64 generation = m_generation.load();
    const qsizetype limit = std::min(m_paths.size(), m_nextEmit + m_aheadLimit);
    for (; m_nextSubmit < limit; ++m_nextSubmit) {
        // The job takes its path when it begins, so that a focus() meanwhile counts.
        m_pool.start([this, generation, queue = m_queue, prefix = m_folderPrefix,
                      known = m_knownSizes,
                      thumbSize = m_thumbSize, ratio = m_devicePixelRatio,
                      render = m_buildRenderer, options = m_options,
                      cacheRoot = m_cacheRoot] {
            // A job of a cancelled or replaced build costs nothing, and one that is running
            // when its build goes stops at the decoder's next check.
            const auto stale = [this, generation] {
                return m_generation.load(std::memory_order_relaxed) != generation;
            };
            int index = -1;
            qsizetype place = 0;
            QString path;
            {
                const std::lock_guard<std::mutex> hold(queue->lock);
                if (stale())
                    return;
                index = queue->order.next();
                place = queue->taken++;
                if (index >= 0)
                    path = prefix + queue->paths.at(index);
            }
            if (index < 0)
                return;
            bool placeholder = false;
            ThumbResult result = buildOne(path, known.value(index), thumbSize, render, options, cacheRoot,
                                          &m_cacheWriter, stale, &placeholder);
            if (stale())
                return;
            result.thumbnail.setDevicePixelRatio(ratio);
            result.generation = generation;
            result.index = index;
            // The destructor waits for this job, so `this` is alive here; the posted call
            // is discarded with the builder if it goes first.
            QMetaObject::invokeMethod(
                    this, [this, place, result, placeholder] { accept(place, result, placeholder); },
                    Qt::QueuedConnection);
        });
    }
}

void ThumbnailBuilder::accept(qsizetype place, const ThumbResult &result, bool placeholder)
{
    if (!m_running || result.generation != m_generation.load())
        return;
    ThumbResult &kept = m_arrived[place] = result;
    if (placeholder) {
        // Drawn at the first failure: its text starts the fonts, which a folder of good
        // pictures never needs before its first thumbnail.
        if (m_placeholderSize != m_thumbSize || m_placeholder.isNull()) {
            m_placeholder = renderThumbnail(unreadablePlaceholder(), 100, 40, m_thumbSize);
            m_placeholder.setDevicePixelRatio(m_devicePixelRatio);
            m_placeholderSize = m_thumbSize;
        }
        kept.thumbnail = m_placeholder;
    }
    deliver();
}

void ThumbnailBuilder::deliver()
{
    // A slot that runs a nested event loop brings us back here; the outer call goes on
    // once that slot returns, which keeps one result at a time and the order.
    if (m_delivering)
        return;
    m_delivering = true;
    while (m_running) {
        if (m_nextEmit == m_paths.size()) {
            if (m_open)
                break; // the rest of the names are to come
            m_running = false;
            emit finished(m_generation.load()); // its slot may start the next build
            continue;
        }
        const auto next = m_arrived.find(m_nextEmit);
        if (next == m_arrived.end())
            break;
        const ThumbResult result = std::move(next->second);
        m_arrived.erase(next);
        ++m_nextEmit;
        submitMore();
        emit resultReady(result); // its slot may cancel or start another build
    }
    m_delivering = false;
}
