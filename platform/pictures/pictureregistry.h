// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "core/jpeghead.h"
#include "platform/pictures/pictureoptions.h"

#include <functional>

// The picture formats this machine can read, chosen by file extension, and the one entry
// point that decodes a picture file into a QImage. Every function may be called from any
// thread, several at once; nothing here touches QPixmap.

enum class PictureKind { Bitmap, Jpeg, Generic, Heif, Raw, Video, Unknown };

struct PictureRequest
{
    QString path; // file to read
    QSize box; // the box the picture will be fitted into; invalid or empty = full size
    // Asked now and then during a long decode, on the decoding thread; true stops it with
    // Status::Cancelled. JPEG is asked between rows and scans, other formats before each
    // read from the file.
    std::function<bool()> cancelled = {};
    // Turn the picture by its EXIF orientation (JPEG tag, TIFF/WebP through Qt); sizes
    // are then those of the upright picture. HEIF turns its pictures itself, always.
    bool upright = pictureOptions().upright;
    // JPEG and HEIF with a box: answer with the file's own thumbnail when it has the
    // picture's aspect and covers the box's fit, reading only the bytes it takes.
    bool embeddedThumbnail = false;
    // With upright, a JPEG's image is left as stored and its orientation handed back in
    // DecodedPicture::orientation, for a caller that turns it once scaled down.
    bool turnLater = false;
};

struct DecodedPicture
{
    enum class Status { Ok, NotFound, CannotOpen, Unreadable, TooLarge, Cancelled };

    Status status = Status::NotFound;
    // Format_RGB32, or Format_ARGB32_Premultiplied when the picture has alpha. For a
    // request with a box it may be reduced, but it still covers the box's fit when the
    // picture is larger than that fit; the caller does the final scaling.
    QImage image;
    // The picture's real size from its header, also when decoded reduced or refused as
    // TooLarge; 0 when the header could not be read.
    int fullWidth = 0;
    int fullHeight = 0;
    // systemErrorText() for CannotOpen, the decoder's text for Unreadable, tooLargeText()
    // for TooLarge.
    QString errorText;
    // The image is the file's embedded EXIF thumbnail, not a decode of the picture.
    bool fromEmbeddedThumbnail = false;
    // The EXIF orientation the image still needs (PictureRequest::turnLater), else 1.
    // The full size above is upright all the same.
    int orientation = 1;
    // The EXIF dates and camera, when the read came across the file's EXIF block (JPEG
    // head, HEIF metadata); exifRead says the reader looked, found or not.
    ExifFacts exif;
    bool exifRead = false;
};

// The reason given with a picture refused as TooLarge.
QString tooLargeText();


class PictureRegistry
{
public:
    // Built on first use. Building it sets Qt's process-wide QImageReader allocation
    // limit to MaxDecodeBytes.
    static const PictureRegistry &instance();

    // By the extension after the last '.', case ignored.
    PictureKind kindOf(const QString &fileName) const;
    bool isRegistered(const QString &fileName) const;
    // Lower case, without dot, sorted.
    QStringList extensions() const;
    // HEIC/HEIF, AVIF, WebP, TIFF, camera RAW and videos: listed by the folder and the
    // search window only while PictureOptions::extraFormats is on. Decoded all the same
    // when asked for.
    bool isExtraFormat(const QString &fileName) const;

    // Decodes with the decoder that the file's extension names, and that one only: a file
    // it cannot read is Unreadable, whatever its content would suit. A picture whose
    // decode would take more than MaxDecodeBytes is read reduced for the box where the
    // format allows (JPEG DCT scaling, PNG row-by-row scaling), else refused as TooLarge
    // from its header, before any pixel is allocated. A PNG is also refused so when its
    // rows would take far longer to inflate than its file size justifies (PngFreeRowBytes).
    // HEIC/HEIF and AVIF go through libheif where it has the decoder (heifdecoder.h),
    // camera RAW files show their own preview (rawdecoder.h), videos a frame at a tenth
    // of their length (videodecoder.h).
    DecodedPicture read(const PictureRequest &request) const;
    // The picture's size from its header only (upright when asked), without decoding;
    // an invalid size when the header cannot be read. With `exif`, also the file's EXIF
    // facts as readExif gives them, from the same read where the format allows.
    QSize readSize(const QString &path, bool upright, ExifFacts *exif = nullptr) const;
    // The EXIF dates and camera of a JPEG, HEIF/AVIF, TIFF or WebP file, from the few
    // bytes that hold them and without decoding; empty for other formats, for a file
    // without them, and for one that cannot be read.
    ExifFacts readExif(const QString &path) const;

    // Memory the decodes of the process take together (DecodeBudget): the decoded
    // pictures, the decoders' own buffers and the conversions to RGB32. A decode waits for
    // its share while others hold it. A 64 Mpx picture still decodes whole; a larger JPEG
    // or plain PNG is read reduced for a thumbnail or a view.
    static constexpr qint64 MaxDecodeBytes = qint64(256) * 1024 * 1024;

    // A PNG is inflated whole however reduced it is read, so its time goes with the bytes
    // of its rows (about 4 ns of processor time a byte, most of it in zlib), and the
    // reduced read that lifts the memory bound would leave that time unbounded. Rows
    // within the decoding budget (a second's work) are read from any file; past it, the
    // file must hold a byte for every PngRowBytesPerByte bytes of rows. Photographs
    // compress about 2:1 and detailed drawings some tens to one; past 200:1 at that size
    // lies a nearly empty canvas, like the 400 KB file of zeros that inflates to 432 MB
    // (1.6 s).
    static constexpr qint64 PngFreeRowBytes = MaxDecodeBytes;
    static constexpr qint64 PngRowBytesPerByte = 200;

private:
    PictureRegistry();

    struct Entry
    {
        PictureKind kind = PictureKind::Unknown;
        QByteArray qtFormat; // QImageReader format, FFmpeg's demuxer for Video; else empty
        bool extra = false; // shown only with PictureOptions::extraFormats
    };

    Entry entryFor(const QString &fileName) const;

    QHash<QString, Entry> m_entries;
};
