// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/posixio.h"
#include "platform/pictures/pictureregistry.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <utility>

#include <unistd.h>

// The readers PictureRegistry hands a picture file to, once it has opened it: our JPEG
// decoder with the file's EXIF orientation and thumbnail, or the Qt reader that the
// extension names. HEIF goes to heifdecoder.h on the same open file.

using posixio::FileHandle;

struct OpenedFile
{
    DecodedPicture::Status status = DecodedPicture::Status::NotFound;
    QString errorText;
    FileHandle handle;
    qint64 size = 0;
};

// Opens a regular file for reading without blocking on it: Ok with its size, NotFound,
// or CannotOpen with systemErrorText().
void openForReading(const QString &path, OpenedFile *opened);

// Reads the file's head first, then the file's thumbnail or the whole file as the request
// asks; turned upright by the EXIF orientation when asked.
DecodedPicture readJpeg(const OpenedFile &opened, const PictureRequest &request);
// The EXIF facts of the JPEG head, of a TIFF file's IFDs (read in growing pieces up to
// MaxTiffExifBytes from the start), of a WebP file's EXIF chunk; empty when unreadable.
ExifFacts readJpegExif(const OpenedFile &opened);
ExifFacts readTiffExif(const OpenedFile &opened);
ExifFacts readWebpExif(const OpenedFile &opened);
constexpr qint64 MaxTiffExifBytes = 16 * 1024 * 1024;
// The size from the frame header; an invalid size when it cannot be read.
QSize readJpegSize(const OpenedFile &opened, bool upright, ExifFacts *exif = nullptr);

// Reads with the Qt reader for `format` and no other; the file is handed over to it.
DecodedPicture readWithQt(OpenedFile &opened, const QByteArray &format,
                          const PictureRequest &request);
// The size the Qt reader for `format` announces; an invalid size when it has none.
QSize readSizeWithQt(OpenedFile &opened, const QByteArray &format, bool upright);
