// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/capturereader.h"

#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/videodecoder.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

// Reads the wall-clock value as a local time to learn the zone's offset then. For noon on a summer
// day in a UTC+2 zone it gives 120; a time the zone never showed gives 0.
int localOffsetAt(std::int64_t wallMicros)
{
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(wallMicros / 1000, Qt::UTC);
    const QDateTime local(wall.date(), wall.time(), Qt::LocalTime);
    return local.isValid() ? local.offsetFromUtc() / 60 : 0;
}

PictureCapture captureOf(const ExifFacts &facts, const timespec &mtime)
{
    PictureCapture c;
    c.camera = CameraName(facts.make, facts.model);
    c.serial = facts.bodySerial;
    c.time = CaptureFromExif(facts);
    if (c.time.known()) {
        // The machine's offset is looked up only for an EXIF time that carries none of its own.
        c.instant = CaptureInstant(c.time, c.time.hasOffset ? 0 : localOffsetAt(c.time.wallMicros));
        return c;
    }
    // The modification time, in microseconds since the epoch.
    c.instant = std::int64_t(mtime.tv_sec) * 1000000 + mtime.tv_nsec / 1000;
    const int offset = QDateTime::fromMSecsSinceEpoch(c.instant / 1000).offsetFromUtc() / 60;
    c.time.source = CaptureTime::Source::FileTime;
    c.time.hasOffset = true;
    c.time.offsetMinutes = offset;
    // The wall reading is the instant shifted by the local offset: 10:00 UTC with offset 120 reads
    // 12:00.
    c.time.wallMicros = c.instant + std::int64_t(offset) * 60 * 1000000;
    return c;
}

std::optional<PictureCapture> videoCapture(const QString &path)
{
    // Only files registered as Video are asked for a container time.
    if (PictureRegistry::instance().kindOf(path) != PictureKind::Video)
        return std::nullopt;
    const std::optional<QDateTime> created = videoCreationTime(path);
    if (!created)
        return std::nullopt;
    // Shown as the local clock read it then, ordered by the instant.
    PictureCapture c;
    // Milliseconds to microseconds.
    c.instant = created->toMSecsSinceEpoch() * 1000;
    c.time.source = CaptureTime::Source::Container;
    c.time.hasOffset = true;
    c.time.offsetMinutes = created->toLocalTime().offsetFromUtc() / 60;
    c.time.wallMicros = c.instant + std::int64_t(c.time.offsetMinutes) * 60 * 1000000;
    return c;
}

PictureCapture readCapture(const QString &path)
{
    struct stat info;
    // A file that cannot be stat'ed gives a default PictureCapture; neither video nor EXIF is
    // read.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (std::optional<PictureCapture> video = videoCapture(path))
        return *video;
    return captureOf(PictureRegistry::instance().readExif(path), info.st_mtim);
}
