// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/rawdecoder.h"

#include "core/jpeghead.h"
#include "platform/pictures/decodebudget.h"
#include "platform/pictures/jpegdecoder.h"
#include "platform/pictures/orientation.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <libraw/libraw.h>

#include <cstdlib>
#include <memory>

namespace {

using Status = DecodedPicture::Status;

// libraw_close runs when a RawHandle leaves scope, on every return path of the functions below.
struct RawCloser
{
    void operator()(libraw_data_t *raw) const { libraw_close(raw); }
};
using RawHandle = std::unique_ptr<libraw_data_t, RawCloser>;

// A camera's preview is a few megabytes; a length claiming more is a damaged file.
constexpr unsigned MaxPreviewBytes = 64u * 1024 * 1024;

// Status Unreadable with the reason; the sizes stay 0.
DecodedPicture unreadable(const QString &reason)
{
    DecodedPicture failed;
    failed.status = Status::Unreadable;
    failed.errorText = reason;
    return failed;
}

// Null when LibRaw cannot open the file.
RawHandle openRaw(const QString &path)
{
    // Without the default callbacks, which write to stderr.
    RawHandle raw(libraw_init(LIBRAW_OPIONS_NO_MEMERR_CALLBACK | LIBRAW_OPIONS_NO_DATAERR_CALLBACK));
    // LibRaw takes the path as bytes in the local file name encoding, hence QFile::encodeName.
    if (!raw || libraw_open_file(raw.get(), QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return nullptr;
    return raw;
}

// The size of the picture the camera recorded, when the preview has its aspect; else the
// preview's own, so that the preview is never drawn stretched.
QSize shownSize(const libraw_data_t &raw, QSize preview)
{
    const QSize recorded(raw.sizes.width, raw.sizes.height);
    // No preview size: the recorded size, even when that is empty too.
    if (preview.isEmpty())
        return recorded;
    // Cross product of the two sizes, 0 for equal aspects; the tolerance lets the
    // width-over-height ratios differ by up to 1/50. Recorded 6000×4000 with a 1620×1080 preview
    // gives 0, so 6000×4000; with 1920×1080 the skew of 1,200,000 exceeds 86,400 and the preview's
    // size wins.
    const qint64 skew = qint64(recorded.width()) * preview.height()
            - qint64(recorded.height()) * preview.width();
    const bool sameAspect = std::abs(skew) <= qint64(recorded.height()) * preview.height() / 50;
    return !recorded.isEmpty() && sameAspect ? recorded : preview;
}

DecodedPicture decodeBitmapPreview(const libraw_thumbnail_t &thumb,
                                   const std::function<bool()> &cancelled)
{
    const int colours = thumb.tcolors;
    const qint64 rowBytes = qint64(thumb.twidth) * colours;
    // Only grey or RGB, and the stated length must hold every row packed without padding: a
    // 160×120 RGB preview needs 57600 bytes.
    if ((colours != 1 && colours != 3) || thumb.twidth == 0 || thumb.theight == 0
        || qint64(thumb.tlength) < rowBytes * thumb.theight)
        return unreadable(QCoreApplication::translate("RawDecoder", "aperçu du fichier RAW incohérent"));
    DecodeShare share;
    // The budget is asked for 4 bytes a pixel, the RGB32 result; refused or cancelled while
    // waiting, no pixel is copied.
    switch (share.take(qint64(thumb.twidth) * thumb.theight * 4, cancelled)) {
    case DecodeBudget::Answer::Granted: break;
    case DecodeBudget::Answer::TooLarge: return tooLarge(QSize(thumb.twidth, thumb.theight));
    case DecodeBudget::Answer::Cancelled: {
        DecodedPicture stopped;
        stopped.status = Status::Cancelled;
        return stopped;
    }
    }
    // Wraps LibRaw's buffer without copying; the conversion to RGB32 gives the image the result
    // keeps, which outlives the handle.
    const QImage stored(reinterpret_cast<const uchar *>(thumb.thumb), thumb.twidth, thumb.theight,
                        qsizetype(rowBytes),
                        colours == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    DecodedPicture decoded;
    decoded.image = stored.convertToFormat(QImage::Format_RGB32);
    // A null conversion is taken as a failed allocation and reported as TooLarge with the
    // preview's size.
    if (decoded.image.isNull())
        return tooLarge(QSize(thumb.twidth, thumb.theight));
    decoded.status = Status::Ok;
    decoded.fullWidth = thumb.twidth;
    decoded.fullHeight = thumb.theight;
    return decoded;
}

} // namespace

// LibRaw's flip values map to EXIF orientations: 3 to 3, 5 to 8, 6 to 6; 0 and any other value to
// 1, left as stored.
int orientationOfRawFlip(int flip)
{
    switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
    }
}

DecodedPicture decodeRaw(const QString &path, const PictureRequest &request)
{
    const RawHandle raw = openRaw(path);
    if (!raw)
        return unreadable(QCoreApplication::translate("RawDecoder", "fichier RAW illisible ou d'un appareil inconnu"));
    // A reference: LibRaw fills this struct in place, so after libraw_unpack_thumb it shows the
    // unpacked preview.
    const libraw_thumbnail_t &thumb = raw->thumbnail;
    // Its length is known from the file's header before any preview byte is read; its
    // format only once unpacked.
    if (thumb.tlength == 0)
        return unreadable(QCoreApplication::translate("RawDecoder", "le fichier RAW ne contient pas d'aperçu"));
    if (thumb.tlength > MaxPreviewBytes)
        return unreadable(QCoreApplication::translate("RawDecoder", "aperçu du fichier RAW incohérent"));
    // Cancellation is asked once, before unpacking reads the preview's bytes.
    if (request.cancelled && request.cancelled()) {
        DecodedPicture stopped;
        stopped.status = Status::Cancelled;
        return stopped;
    }
    if (libraw_unpack_thumb(raw.get()) != LIBRAW_SUCCESS || !thumb.thumb)
        return unreadable(QCoreApplication::translate("RawDecoder", "aperçu du fichier RAW illisible"));

    // Orientation 1 when not upright, which makes makeUpright below do nothing.
    const int orientation = request.upright ? orientationOfRawFlip(raw->sizes.flip) : 1;
    DecodedPicture decoded;
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG) {
        // The decoder sees the preview as stored: the box turns with it.
        const QSize box = turned(request.box, OrientationSwapsAxes(orientation));
        // fromRawData copies nothing: the bytes stay LibRaw's, alive as long as `raw` is.
        decoded = decodeJpeg(QByteArray::fromRawData(thumb.thumb, qsizetype(thumb.tlength)), box,
                             PictureRegistry::MaxDecodeBytes, request.cancelled);
    } else if (thumb.tformat == LIBRAW_THUMBNAIL_BITMAP) {
        decoded = decodeBitmapPreview(thumb, request.cancelled);
    } else {
        return unreadable(QCoreApplication::translate("RawDecoder", "aperçu du fichier RAW d'un type non pris en charge"));
    }
    if (decoded.status != Status::Ok)
        return decoded;
    // The size is settled on the stored orientation, before makeUpright exchanges its sides.
    const QSize shown = shownSize(*raw, QSize(decoded.fullWidth, decoded.fullHeight));
    decoded.fullWidth = shown.width();
    decoded.fullHeight = shown.height();
    makeUpright(&decoded, orientation, request.turnLater);
    return decoded;
}

QSize rawSize(const QString &path, bool upright)
{
    const RawHandle raw = openRaw(path);
    // The preview is not unpacked: its size comes from what LibRaw read on opening; a file LibRaw
    // cannot open gives an empty size and so the invalid result.
    const QSize shown = raw ? shownSize(*raw, QSize(raw->thumbnail.twidth, raw->thumbnail.theight))
                            : QSize();
    if (shown.isEmpty())
        return {};
    return turned(shown,
                  upright && OrientationSwapsAxes(orientationOfRawFlip(raw->sizes.flip)));
}

QString rawLibraryVersion()
{
    return QString::fromLatin1(libraw_version());
}
