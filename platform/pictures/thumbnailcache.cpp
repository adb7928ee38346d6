// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/thumbnailcache.h"

#include "core/fileuri.h"
#include "platform/files/ownfolder.h"
#include "platform/files/posixio.h"
#include "platform/pictures/pngcodec.h"
#include "platform/pictures/thumbnailentry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <iterator>


#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The folder, under the root, where storeFailure records pictures that could not be decoded;
// forget clears it too.
const char FailFolder[] = "fail/orvalis-1.0";

// One of the cache's own folders (`folder` under the root), opened without following
// links; made, and made private, when `create`.
int openCacheFolder(const QString &root, const QString &folder, bool create)
{
    // The root is split into its parent and its own name, so openOwnFolder starts at the parent
    // and opens each name in turn: root "/home/u/.cache/thumbnails" with folder "fail/orvalis-1.0"
    // gives "/home/u/.cache" and the parts thumbnails, fail, orvalis-1.0.
    const QFileInfo info(root);
    return openOwnFolder(info.absolutePath(), QStringList{info.fileName()} + folder.split(u'/'), create);
}

// Reads a cache entry: a regular file of an entry's size at most, never through a link
// (a FIFO put there must not block a worker), a PNG no larger than its folder allows.
QImage readEntry(int folderFd, const QString &name, int maxSide)
{
    if (folderFd < 0)
        return {};
    // O_NOFOLLOW makes a link under the entry's name fail the open, so it reads as a missing
    // entry.
    const int fd = ::openat(folderFd, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    QFile entry;
    struct stat info;
    // Until entry.open succeeds the descriptor is ours to close; after it, AutoCloseHandle hands
    // it to the QFile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxThumbnailEntryBytes
        || !entry.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    // At most one byte past the limit is read, so a file that grew after the fstat still costs a
    // bounded read.
    return readThumbnailEntry(entry.read(MaxThumbnailEntryBytes + 1), maxSide);
}

} // namespace

ThumbnailCache::ThumbnailCache(QString root)
    : m_root(std::move(root))
{
}

QString ThumbnailCache::defaultRoot()
{
    // An empty or relative XDG_CACHE_HOME counts as unset, and ~/.cache is used instead.
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + u"/.cache"_s;
    return QDir::cleanPath(base + u"/thumbnails"_s);
}

QByteArray ThumbnailCache::uriOf(const QString &absolutePath)
{
    // The URI is built from the path's local bytes, so its hash follows the name as stored on disk
    // rather than its Unicode form.
    const QByteArray native = QFile::encodeName(absolutePath);
    return QByteArray::fromStdString(FileUri(native.toStdString()));
}

QString ThumbnailCache::entryName(const QString &absolutePath)
{
    // The entry's name is the 32 hex digits of the URI's MD5 followed by ".png".
    const QByteArray md5 = QCryptographicHash::hash(uriOf(absolutePath), QCryptographicHash::Md5);
    return QString::fromLatin1(md5.toHex()) + u".png"_s;
}

bool ThumbnailCache::covers(const QString &absolutePath) const
{
    // Pictures inside the cache's own tree are not covered, so its entries never get entries of
    // their own.
    return !m_root.isEmpty() && QDir::isAbsolutePath(absolutePath)
        && !QDir::cleanPath(absolutePath).startsWith(m_root + u'/');
}

QImage ThumbnailCache::find(const QString &absolutePath, qint64 mtime, int pixels) const
{
    if (!covers(absolutePath))
        return {};
    const QString name = entryName(absolutePath);
    const QString uri = QString::fromLatin1(uriOf(absolutePath));
    const QString time = QString::number(mtime);
    // Folders are tried in their listed order, skipping those smaller than the request: a folder
    // whose side is below sideFor(pixels) is passed over.
    for (const Folder &f : Folders) {
        if (f.side < sideFor(pixels))
            continue; // an enlargement would be soft
        const int side = f.side;
        // A folder that cannot be opened gives a negative descriptor, and readEntry then returns a
        // null image.
        const posixio::FileHandle dir{openCacheFolder(m_root, QString::fromUtf16(f.name), false)};
        QImage image = readEntry(dir.get(), name, side);
        // Some writers give the time with a fraction; the whole seconds must match.
        const QString entryTime = image.text(u"Thumb::MTime"_s).section(u'.', 0, 0);
        // Both the URI and the whole seconds of the time must match; an entry for another file or
        // for an older version of this one is skipped, and the next folder is tried.
        if (!image.isNull() && image.text(u"Thumb::URI"_s) == uri && entryTime == time)
            return image;
    }
    return {};
}

bool ThumbnailCache::writeEntry(const QString &folder, const QString &absolutePath,
                                const QImage &image, const TextList &texts) const
{
    // The standard wants the cache private to its user; a folder of it that is a link or
    // another user's is not written into.
    const posixio::FileHandle dir{openCacheFolder(m_root, folder, true)};
    if (dir.get() < 0)
        return false;

    // Plain tEXt chunks right after IHDR: some readers of the cache look at tEXt only.
    const QByteArray bytes = encodePng(image, texts);
    if (bytes.isEmpty())
        return false;

    const QByteArray target = QFile::encodeName(entryName(absolutePath));
    // A random base-36 suffix beside the target name; with O_EXCL, the open fails rather than
    // reuse a file already there.
    const QByteArray temp = target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const int fd = ::openat(dir.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool written = posixio::writeAll(fd, bytes.constData(), size_t(bytes.size()));
    const bool closed = ::close(fd) == 0;
    // The close result counts as well as the write's. The rename is within one folder, so a reader
    // sees either the old entry or the complete new one. On any failure the temporary file is
    // removed.
    if (!written || !closed || ::renameat(dir.get(), temp.constData(), dir.get(), target.constData()) != 0) {
        ::unlinkat(dir.get(), temp.constData(), 0);
        return false;
    }
    return true;
}

// The first folder whose side is at least `pixels`, else the last one: by the builder's note,
// anything up to 128 maps to 128.
int ThumbnailCache::sideFor(int pixels)
{
    for (const Folder &f : Folders)
        if (pixels <= f.side)
            return f.side;
    return Folders[std::size(Folders) - 1].side;
}

bool ThumbnailCache::store(const QString &absolutePath, qint64 mtime, qint64 fileSize,
                           const QImage &picture, QSize full, int pixels) const
{
    if (!covers(absolutePath) || picture.isNull())
        return false;
    const int side = sideFor(pixels);
    // Only a larger picture is reduced, keeping its shape: 256 x 192 for side 128 becomes 128 x
    // 96.
    const QImage image = picture.width() > side || picture.height() > side
            ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture;
    TextList texts {{"Thumb::URI", uriOf(absolutePath)},
                    {"Thumb::MTime", QByteArray::number(mtime)},
                    {"Thumb::Size", QByteArray::number(fileSize)}};
    if (full.isValid()) {
        texts.append(std::pair(QByteArray("Thumb::Image::Width"), QByteArray::number(full.width())));
        texts.append(std::pair(QByteArray("Thumb::Image::Height"), QByteArray::number(full.height())));
    }
    texts.append(std::pair(QByteArray("Software"), QByteArray("Orvalis")));
    // sideFor only returns a side taken from Folders, so this search always finds a folder.
    const auto folder = std::find_if(std::begin(Folders), std::end(Folders), [side](const Folder &f) { return f.side == side; });
    return writeEntry(QString::fromUtf16(folder->name), absolutePath, image, texts);
}

bool ThumbnailCache::storeFailure(const QString &absolutePath, qint64 mtime) const
{
    if (!covers(absolutePath))
        return false;
    // A failure marker is a one-pixel transparent PNG; only its URI and time texts matter.
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const TextList texts {{"Thumb::URI", uriOf(absolutePath)},
                          {"Thumb::MTime", QByteArray::number(mtime)},
                          {"Software", "Orvalis"}};
    return writeEntry(QString::fromLatin1(FailFolder), absolutePath, image, texts);
}

void ThumbnailCache::forget(const QString &absolutePath) const
{
    const QString name = entryName(absolutePath);
    // Each size folder and the failure folder lose the entry; a name absent from one is simply not
    // removed there.
    for (const QString &folder : {u"normal"_s, u"large"_s, u"x-large"_s, u"xx-large"_s, QString::fromLatin1(FailFolder)})
        QFile::remove(m_root + u'/' + folder + u'/' + name);
}
