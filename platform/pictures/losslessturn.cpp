// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/losslessturn.h"

#include "core/heifboxes.h"
#include "core/jpeghead.h"
#include "platform/pictures/gifturn.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include <memory>

#include <libheif/heif.h>
#include <turbojpeg.h>

namespace {

// Sends a picture file's bytes, by their leading signature, down one of four lossless paths and
// wraps every outcome in a TurnedPicture. A JPEG's target EXIF orientation becomes a TurboJPEG
// block transform, trimmed when edge blocks are partial, and its orientation tag is then reset. A
// HEIF file's orientation boxes are rewritten and read back, refusing mirrors the decoder cannot
// show at high bit depth. Anything else goes through Qt: decoded upright, turned and written again
// when the format is lossless and holds one image. failed() leaves the default Failed status;
// cannot() marks CannotTurn.
TurnedPicture failed(const QString &format, const QString &reason)
{
    TurnedPicture out;
    out.format = format;
    out.reason = reason;
    return out;
}

TurnedPicture cannot(const QString &format, const QString &reason = {})
{
    TurnedPicture out;
    out.status = TurnedPicture::Status::CannotTurn;
    out.format = format;
    out.reason = reason;
    return out;
}

// TurboJPEG's operation for an EXIF orientation: what takes the stored blocks upright.
int transformFor(int orientation)
{
    // Orientation 1, 0 or any value outside 2..8 gives TJXOP_NONE, so the file is only copied and
    // its orientation reset.
    switch (orientation) {
    case 2: return TJXOP_HFLIP;
    case 3: return TJXOP_ROT180;
    case 4: return TJXOP_VFLIP;
    case 5: return TJXOP_TRANSPOSE;
    case 6: return TJXOP_ROT90;
    case 7: return TJXOP_TRANSVERSE;
    case 8: return TJXOP_ROT270;
    default: return TJXOP_NONE;
    }
}

// Whether `op` has partial blocks to move to the top or the left: those cannot be
// turned and are trimmed, as `jpegtran -trim` does.
bool needsTrim(int op, int width, int height, int subsampling)
{
    // Partial blocks exist when a side is not a whole number of MCUs: with 4:2:0 the MCU is 16 x
    // 16, so a width of 1000 leaves 1000 % 16 = 8 columns over.
    const bool ragged = width % tjMCUWidth[subsampling] != 0;
    const bool short_ = height % tjMCUHeight[subsampling] != 0;
    switch (op) {
    case TJXOP_HFLIP:
    case TJXOP_ROT270: return ragged;
    case TJXOP_VFLIP:
    case TJXOP_ROT90: return short_;
    case TJXOP_TRANSVERSE:
    case TJXOP_ROT180: return ragged || short_;
    // Transpose keeps the top-left corner in place, so its partial edges stay at the right and
    // bottom and need no trim.
    default: return false;
    }
}

TurnedPicture turnJpeg(const QByteArray &bytes, Turn turn)
{
    const QString format = QStringLiteral("jpeg");
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const JpegHead head = ParseJpegHead(data, std::size_t(bytes.size()));
    const int op = transformFor(TurnedOrientation(head.orientation, turn));

    // Owned by a unique_ptr so every early return below destroys the handle.
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitTransform(), tjDestroy);
    if (!handle)
        return failed(format, QString::fromUtf8(tjGetErrorStr2(nullptr)));
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colourspace)
        != 0)
        return failed(format, QString::fromUtf8(tjGetErrorStr2(handle.get())));
    // Unknown subsampling (TJSAMP_UNKNOWN in newer versions) has no block size to go by.
    if (subsampling < 0 || subsampling >= TJ_NUMSAMP)
        return cannot(format);

    // Zero-initialised: no crop region and no custom filter, only the operation and the trim
    // option.
    tjtransform transform{};
    transform.op = op;
    const bool trim = needsTrim(op, width, height, subsampling);
    if (trim)
        transform.options |= TJXOPT_TRIM;
    unsigned char *turned = nullptr;
    unsigned long turnedSize = 0;
    // Markers (EXIF, ICC profile, comments) are copied: only the orientation changes.
    const int result = tjTransform(handle.get(), data, static_cast<unsigned long>(bytes.size()), 1, &turned,
                                   &turnedSize, &transform, TJFLAG_LIMITSCANS);
    // TurboJPEG allocates the output itself; owning it right away frees it on the failure path
    // too.
    const std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(turned, tjFree);
    if (result != 0 || !turned)
        return failed(format, QString::fromUtf8(tjGetErrorStr2(handle.get())));

    TurnedPicture out;
    out.status = trim ? TurnedPicture::Status::Trimmed : TurnedPicture::Status::Turned;
    out.format = format;
    // Copied out before `owned` frees TurboJPEG's buffer at return.
    out.bytes = QByteArray(reinterpret_cast<const char *>(turned), qsizetype(turnedSize));
    ResetJpegOrientation(reinterpret_cast<std::uint8_t *>(out.bytes.data()), std::size_t(out.bytes.size()));
    return out;
}

// A WebP file is lossless when its image chunk is VP8L (in a VP8X file, the first image
// chunk decides; an animation has several frames and is refused before).
bool isLosslessWebp(const QByteArray &bytes)
{
    // Chunks start after the 12-byte RIFF header; each has a four-byte id and a little-endian
    // size, and odd payloads are padded: a chunk of size 13 at 12 puts the next at 12 + 8 + 13 + 1
    // = 34.
    qsizetype at = 12;
    // Stops once no whole chunk header fits; a file with neither VP8 nor VP8L before that counts
    // as lossy.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        if (id == "VP8L")
            return true;
        if (id == "VP8 ")
            return false;
        const quint32 size = quint32(quint8(bytes[at + 4])) | quint32(quint8(bytes[at + 5])) << 8
                | quint32(quint8(bytes[at + 6])) << 16 | quint32(quint8(bytes[at + 7])) << 24;
        at += 8 + qsizetype(size) + qsizetype(size & 1);
    }
    return false;
}

// Bits per colour of the primary picture as libheif reads the file; 0 when it cannot.
int heifBitDepth(const QByteArray &bytes)
{
    heif_init(nullptr);
    std::unique_ptr<heif_context, void (*)(heif_context *)> context(heif_context_alloc(), heif_context_free);
    heif_image_handle *found = nullptr;
    // Reading without copy is fine because `bytes` outlives the context, which is freed on return.
    if (!context
        || heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr).code
                != heif_error_Ok
        || heif_context_get_primary_image_handle(context.get(), &found).code != heif_error_Ok)
        return 0;
    const std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> primary(found, heif_image_handle_release);
    // For example 10 for a ten-bit HEIC; the original bytes serve because the coded pictures are
    // left unchanged by the turn.
    return heif_image_handle_get_luma_bits_per_pixel(primary.get());
}

// HEIC and AVIF are lossy: their coded pictures stay as they are and only the orientation
// properties (irot, imir) change, for the primary picture and its thumbnails.
TurnedPicture turnHeif(const QByteArray &bytes, Turn turn)
{
    const QString format = QStringLiteral("heif");
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const HeifTurned turned = TurnHeif(data, std::size_t(bytes.size()), turn);
    switch (turned.fault) {
    case HeifBoxes::Fault::None: break;
    case HeifBoxes::Fault::Sequence:
        return cannot(format, QCoreApplication::translate("LosslessTurn", "c'est une séquence d'images"));
    case HeifBoxes::Fault::Unsupported:
        return failed(format, QCoreApplication::translate("LosslessTurn", "sa table HEIF « %1 » ne peut pas être réécrite")
                                      .arg(QString::fromStdString(turned.detail)));
    case HeifBoxes::Fault::Damaged:
        return failed(format, QCoreApplication::translate("LosslessTurn", "fichier HEIF illisible"));
    }
    TurnedPicture out;
    out.status = TurnedPicture::Status::Turned;
    out.format = format;
    // Sized exactly to the plan from TurnHeif and filled by turned.write from the input.
    out.bytes = QByteArray(qsizetype(turned.size), Qt::Uninitialized);
    auto *written = reinterpret_cast<std::uint8_t *>(out.bytes.data());
    turned.write(data, written);
    // libheif 1.15 shows no mirrored picture of more than 8 bits a colour.
    const HeifBoxes boxes = ReadHeifBoxes(written, turned.size);
    const int shown = HeifOrientation(written, boxes, *boxes.item(boxes.primary));
    if ((shown == 2 || shown == 4 || shown == 5 || shown == 7) && heifBitDepth(bytes) > 8)
        return cannot(format, QCoreApplication::translate("LosslessTurn", "une image HEIF de plus de 8 bits par couleur ne peut pas être affichée en miroir"));
    return out;
}

TurnedPicture rewrite(const QByteArray &bytes, Turn turn)
{
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    // Detected from the content, not from a name; empty when no image plugin recognises the bytes.
    const QString format = QString::fromLatin1(reader.format()).toLower();
    static const QStringList lossless = {QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("tiff"),
                                         QStringLiteral("webp"), QStringLiteral("ppm"), QStringLiteral("pgm"),
                                         QStringLiteral("pbm")};
    if (format.isEmpty())
        return failed(format, reader.errorString());
    // Checked before the lossless list so a lossy WebP gets its own reason rather than a bare
    // refusal.
    if (format == u"webp" && !isLosslessWebp(bytes))
        return cannot(format, QCoreApplication::translate("LosslessTurn", "le format WebP avec perte n'a pas d'orientation"));
    // Several images (animation, multi-page TIFF) are refused, as only the first would be read and
    // written back.
    if (!lossless.contains(format) || reader.imageCount() > 1)
        return cannot(format);
    // Any stored orientation is applied first, so the turn acts on the picture as the user sees
    // it.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return failed(format, reader.errorString());
    switch (turn) {
    // Qt's y axis points down, so a negative angle turns counter-clockwise on screen.
    case Turn::Left: image = image.transformed(QTransform().rotate(-90)); break;
    case Turn::Right: image = image.transformed(QTransform().rotate(90)); break;
    case Turn::Mirror: image = image.mirrored(true, false); break;
    }
    TurnedPicture out;
    // The writer fills out.bytes directly through this buffer.
    QBuffer output(&out.bytes);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, format.toLatin1());
    if (format == u"webp")
        writer.setQuality(100); // Qt's WebP writer is lossless at 100
    if (format == u"tiff")
        writer.setCompression(1); // LZW
    if (!writer.write(image))
        return failed(format, writer.errorString());
    out.status = TurnedPicture::Status::Turned;
    out.format = format;
    return out;
}

} // namespace

TurnedPicture turnPicture(const QByteArray &bytes, Turn turn)
{
    // JPEG files start with the SOI marker; "ftyp" at offset 4 is the first box type of an ISO
    // base media file, as HEIC and AVIF are.
    if (bytes.startsWith("\xFF\xD8"))
        return turnJpeg(bytes, turn);
    if (bytes.mid(4, 4) == "ftyp")
        return turnHeif(bytes, turn);
    if (bytes.startsWith("GIF8")) {
        const TurnedGif gif = turnGif(bytes, turn);
        // turnGif signals failure by empty bytes, with its reason.
        if (gif.bytes.isEmpty())
            return failed(QStringLiteral("gif"), gif.reason);
        TurnedPicture out;
        out.status = TurnedPicture::Status::Turned;
        out.format = QStringLiteral("gif");
        out.bytes = gif.bytes;
        return out;
    }
    return rewrite(bytes, turn);
}
