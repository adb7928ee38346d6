// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/heifdecoder.h"

#include "core/geometry.h"
#include "core/heifboxes.h"
#include "core/jpeghead.h"
#include "platform/files/posixio.h"
#include "platform/files/systemerror.h"
#include "platform/pictures/decodebudget.h"

#include <QCoreApplication>

#include <libheif/heif.h>

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using Status = DecodedPicture::Status;

// libheif's planes (up to 3 bytes a pixel for a tiled picture, composed in RGB), its
// interleaved RGB(A) output, then our RGB32 copy made from it.
constexpr qint64 BytesPerPixel = 8;

// Embedded thumbnails are small; one whose decode would need more is not used.
constexpr qint64 MaxThumbnailDecodeBytes = 8 * 1024 * 1024;

void initialiseOnce()
{
    // Reference counted in libheif and never undone: the decoders stay for the process.
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

struct ContextFree
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleRelease
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};
struct OptionsFree
{
    void operator()(heif_decoding_options *options) const { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

// The file as libheif reads it: on demand, box by box and item by item, so that a file's
// thumbnail costs only its own bytes, and a cancel stops the next read.
struct Source
{
    int fd = -1;
    qint64 size = 0;
    qint64 position = 0;
    const std::function<bool()> *cancelled = nullptr;
    bool wasCancelled = false;
    int error = 0; // errno of a failed read
};

int64_t sourcePosition(void *userdata)
{
    return static_cast<Source *>(userdata)->position;
}

int sourceRead(void *data, size_t size, void *userdata)
{
    auto *source = static_cast<Source *>(userdata);
    if (*source->cancelled && (*source->cancelled)()) {
        source->wasCancelled = true;
        return 1;
    }
    const ssize_t n = posixio::preadAll(source->fd, static_cast<char *>(data), size,
                                        off_t(source->position));
    if (n < 0) {
        source->error = errno;
        return 1;
    }
    source->position += n;
    return size_t(n) == size ? 0 : 1; // shorter than it said; libheif reports the damage
}

int sourceSeek(int64_t position, void *userdata)
{
    auto *source = static_cast<Source *>(userdata);
    if (position < 0 || position > source->size)
        return 1;
    source->position = position;
    return 0;
}

heif_reader_grow_status sourceGrow(int64_t target, void *userdata)
{
    return target <= static_cast<Source *>(userdata)->size ? heif_reader_grow_status_size_reached
                                                           : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader SourceReader = {1, sourcePosition, sourceRead, sourceSeek, sourceGrow};

// Why a file was not read: cancelled, refused by the system, or `reason`.
DecodedPicture failure(const Source &source, const QString &reason)
{
    DecodedPicture failed;
    if (source.wasCancelled) {
        failed.status = Status::Cancelled;
    } else if (source.error != 0) {
        failed.status = Status::CannotOpen;
        failed.errorText = systemErrorText(source.error);
    } else {
        failed.status = Status::Unreadable;
        failed.errorText = reason;
    }
    return failed;
}

// libheif's own words for a damaged file.
QString reasonOf(const heif_error &error)
{
    return error.message && *error.message
            ? QString::fromUtf8(error.message)
            : QCoreApplication::translate("PictureRegistry", "fichier HEIF illisible");
}

// Opens the file's boxes (not its pixels) and its primary picture.
heif_error openPrimary(Source *source, Context *context, Handle *primary)
{
    initialiseOnce();
    context->reset(heif_context_alloc());
    if (!*context)
        return {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "libheif"};
    heif_error error = heif_context_read_from_reader(context->get(), &SourceReader, source, nullptr);
    if (error.code != heif_error_Ok)
        return error;
    heif_image_handle *handle = nullptr;
    error = heif_context_get_primary_image_handle(context->get(), &handle);
    primary->reset(handle);
    return error;
}

// The primary picture's EXIF block: libheif hands it with a 4-byte big-endian offset to
// the TIFF header before it.
ExifFacts exifOf(heif_image_handle *primary)
{
    constexpr size_t MaxExifBytes = 1024 * 1024;
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(primary, "Exif", &id, 1) != 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(primary, id);
    if (size < 4 || size > MaxExifBytes)
        return {};
    std::vector<uint8_t> block(size);
    if (heif_image_handle_get_metadata(primary, id, block.data()).code != heif_error_Ok)
        return {};
    const size_t skip = size_t(block[0]) << 24 | size_t(block[1]) << 16 | size_t(block[2]) << 8 | block[3];
    if (skip > size - 4)
        return {};
    return ParseExifTiff(block.data() + 4 + skip, size - 4 - skip);
}

// The meta box, read whole when it is no larger than this: a grid's size is in its tables.
constexpr qint64 MaxMetaBytes = 16 * 1024 * 1024;

// The size a tiled (grid) primary picture composes, from its own tables (libheif takes the
// declared ispe, which a file can make small, and allocates the grid's size); 0 x 0 when
// the primary picture is not a grid. `tile` is the size of one of its tiles.
QSize primaryGridSize(int fd, qint64 size, QSize *tile)
{
    // The top-level boxes, header by header, to the meta box.
    qint64 at = 0;
    std::vector<std::uint8_t> meta;
    while (at + 8 <= size) {
        std::uint8_t head[16];
        if (posixio::preadAll(fd, reinterpret_cast<char *>(head), sizeof head, off_t(at)) < 8)
            return {};
        quint64 boxSize = quint64(head[0]) << 24 | quint64(head[1]) << 16 | quint64(head[2]) << 8 | head[3];
        if (boxSize == 1)
            boxSize = qFromBigEndian<quint64>(head + 8);
        else if (boxSize == 0)
            boxSize = quint64(size - at);
        if (boxSize < 8 || boxSize > quint64(size - at))
            return {};
        if (std::memcmp(head + 4, "meta", 4) == 0) {
            if (boxSize > quint64(MaxMetaBytes))
                return {};
            meta.resize(boxSize);
            if (posixio::preadAll(fd, reinterpret_cast<char *>(meta.data()), meta.size(), off_t(at)) != ssize_t(meta.size()))
                return {};
            break;
        }
        at += qint64(boxSize);
    }
    const HeifBoxes boxes = ReadHeifMeta(meta.data(), meta.size());
    const HeifItem *primary = boxes.item(boxes.primary);
    if (!boxes.ok() || !primary || primary->type != "grid")
        return {};
    const auto range = HeifItemRange(boxes, *primary);
    if (!range || range->length > 64)
        return {};
    std::uint8_t data[64];
    if (primary->constructionMethod == 1) {
        // Within the meta box read above.
        std::memcpy(data, meta.data() + range->offset, std::size_t(range->length));
    } else if (posixio::preadAll(fd, reinterpret_cast<char *>(data), std::size_t(range->length), off_t(range->offset))
               != ssize_t(range->length)) {
        return {};
    }
    const auto grid = ParseHeifGrid(data, std::size_t(range->length));
    if (!grid)
        return {};
    const auto clamp = [](std::uint64_t side) { return int(std::min<std::uint64_t>(side, 1u << 24)); };
    *tile = QSize(clamp((grid->width + std::uint64_t(grid->columns) - 1) / std::uint64_t(grid->columns)),
                  clamp((grid->height + std::uint64_t(grid->rows) - 1) / std::uint64_t(grid->rows)));
    return QSize(clamp(grid->width), clamp(grid->height));
}

// The largest whole factor by which a w x h picture may shrink and still cover its fit in
// `box`; 1 when it may not.
int reductionFactor(int width, int height, QSize box)
{
    if (box.isEmpty())
        return 1;
    const Rect fit = FitRect(width, height, box.width(), box.height(), false);
    if (fit.width() <= 0 || fit.height() <= 0)
        return 1;
    return std::max(1, std::min(width / fit.width(), height / fit.height()));
}

// Interleaved RGB averaged over blocks of factor x factor pixels (partial at the right and
// bottom edges) into RGB32: one pass over libheif's output instead of a whole-size copy.
QImage averagedRgb(const uint8_t *pixels, int width, int height, int stride, int factor)
{
    const int outWidth = (width + factor - 1) / factor;
    const int outHeight = (height + factor - 1) / factor;
    QImage out(outWidth, outHeight, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    std::vector<quint64> sums(std::size_t(outWidth) * 3);
    for (int oy = 0; oy < outHeight; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = oy * factor;
        const int bottom = std::min(height, top + factor);
        for (int y = top; y < bottom; ++y) {
            const uint8_t *p = pixels + qsizetype(y) * stride;
            quint64 *sum = sums.data();
            for (int x = 0; x < width; sum += 3) {
                const int end = std::min(width, x + factor);
                for (; x < end; ++x, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
        }
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(oy));
        for (int ox = 0; ox < outWidth; ++ox) {
            const quint64 count =
                    quint64(bottom - top) * quint64(std::min(width, (ox + 1) * factor) - ox * factor);
            const quint64 *sum = sums.data() + 3 * ox;
            line[ox] = qRgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
        }
    }
    return out;
}

// The picture of `handle` with its transformations, as RGB32 or premultiplied ARGB32;
// reduced for `box` by a whole factor where it still covers the box's fit.
DecodedPicture decodeHandle(const Source &source, heif_image_handle *handle, QSize box, qint64 leastCost = 0)
{
    // The declared size, before its rotation and crop, is what the decoder allocates.
    DecodeShare share;
    const qint64 cost = std::max(leastCost, heifDecodeCost(
            std::max(heif_image_handle_get_width(handle), heif_image_handle_get_ispe_width(handle)),
            std::max(heif_image_handle_get_height(handle), heif_image_handle_get_ispe_height(handle))));
    switch (share.take(cost, *source.cancelled)) {
    case DecodeBudget::Answer::Granted: break;
    case DecodeBudget::Answer::TooLarge: return tooLarge(QSize(0, 0));
    case DecodeBudget::Answer::Cancelled: {
        DecodedPicture cancelled;
        cancelled.status = Status::Cancelled;
        return cancelled;
    }
    }
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    options->convert_hdr_to_8bit = 1;
    heif_image *decoded = nullptr;
    const heif_error error = heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA
                                                     : heif_chroma_interleaved_RGB,
                                               options.get());
    const Image image(decoded);
    if (error.code != heif_error_Ok || !image)
        return failure(source, reasonOf(error));

    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    const int depth = heif_image_get_bits_per_pixel(image.get(), heif_channel_interleaved);
    if (depth != (alpha ? 32 : 24))
        return failure(source, QCoreApplication::translate("PictureRegistry",
                                                           "profondeur de couleur HEIF non prise en charge"));
    if (!pixels || width <= 0 || height <= 0 || stride < width * (depth / 8))
        return failure(source, QCoreApplication::translate("PictureRegistry", "image HEIF décodée incomplète"));

    DecodedPicture result;
    const int factor = alpha ? 1 : reductionFactor(width, height, box);
    if (factor > 1) {
        result.image = averagedRgb(pixels, width, height, stride, factor);
        result.status = result.image.isNull() ? Status::TooLarge : Status::Ok;
        result.errorText = result.image.isNull() ? tooLargeText() : QString();
        return result;
    }
    const bool premultiplied = heif_image_handle_is_premultiplied_alpha(handle) != 0;
    const QImage::Format format = !alpha ? QImage::Format_RGB888
            : premultiplied              ? QImage::Format_RGBA8888_Premultiplied
                                         : QImage::Format_RGBA8888;
    // Wraps libheif's buffer; the conversion makes our own copy before it is released.
    const QImage wrapped(pixels, width, height, stride, format);
    result.image = wrapped.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                                 : QImage::Format_RGB32);
    if (result.image.isNull()) {
        result.status = Status::TooLarge;
        result.errorText = tooLargeText();
        return result;
    }
    result.status = Status::Ok;
    return result;
}

// The first of the primary picture's thumbnails that may stand for it in `box`, decoded;
// NotFound when none does (or none decodes), Cancelled or CannotOpen when reading stopped.
DecodedPicture embeddedThumbnail(const Source &source, heif_image_handle *primary, QSize box)
{
    const int width = heif_image_handle_get_width(primary);
    const int height = heif_image_handle_get_height(primary);
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(std::size_t(std::min(count, 16)));
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), int(ids.size()));
    for (int i = 0; i < listed; ++i) {
        heif_image_handle *found = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[std::size_t(i)], &found).code != heif_error_Ok)
            continue;
        const Handle thumbnail(found);
        const int tw = heif_image_handle_get_width(thumbnail.get());
        const int th = heif_image_handle_get_height(thumbnail.get());
        if (tw <= 0 || th <= 0 || heifDecodeCost(tw, th) > MaxThumbnailDecodeBytes
            || !EmbeddedThumbnailFits(width, height, tw, th, box.width(), box.height()))
            continue;
        DecodedPicture decoded = decodeHandle(source, thumbnail.get(), QSize());
        if (decoded.status == Status::Ok
            && EmbeddedThumbnailFits(width, height, decoded.image.width(), decoded.image.height(),
                                     box.width(), box.height()))
            return decoded;
        if (decoded.status == Status::Cancelled || decoded.status == Status::CannotOpen)
            return decoded;
    }
    return {};
}

} // namespace

bool heifDecodesHevc()
{
    initialiseOnce();
    return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
}

bool heifDecodesAv1()
{
    initialiseOnce();
    return heif_have_decoder_for_format(heif_compression_AV1) != 0;
}

qint64 heifDecodeCost(int width, int height)
{
    return qint64(std::max(width, 0)) * std::max(height, 0) * BytesPerPixel;
}

DecodedPicture decodeHeif(int fd, qint64 size, QSize box, bool embeddedThumbnail,
                          qint64 maxBytes, const std::function<bool()> &cancelled)
{
    Source source {fd, size, 0, &cancelled};
    Context context;
    Handle primary;
    const heif_error opened = openPrimary(&source, &context, &primary);
    if (opened.code != heif_error_Ok || !primary)
        return failure(source, reasonOf(opened));

    const int width = heif_image_handle_get_width(primary.get());
    const int height = heif_image_handle_get_height(primary.get());
    if (width <= 0 || height <= 0)
        return failure(source, QCoreApplication::translate("PictureRegistry", "taille d'image HEIF invalide"));
    ExifFacts exif = exifOf(primary.get());

    if (embeddedThumbnail && !box.isEmpty()) {
        DecodedPicture thumb = ::embeddedThumbnail(source, primary.get(), box);
        if (thumb.status != Status::NotFound) {
            thumb.fullWidth = width;
            thumb.fullHeight = height;
            thumb.fromEmbeddedThumbnail = thumb.status == Status::Ok;
            thumb.exif = std::move(exif);
            thumb.exifRead = true;
            return thumb;
        }
    }

    // The declared size, before its rotation and crop, is what the decoder allocates; a
    // grid composes its own size whatever it declares, one tile decoded at a time beside it.
    QSize tile;
    const QSize grid = primaryGridSize(fd, size, &tile);
    const int storedWidth = std::max({width, heif_image_handle_get_ispe_width(primary.get()), grid.width()});
    const int storedHeight = std::max({height, heif_image_handle_get_ispe_height(primary.get()), grid.height()});
    const qint64 cost = heifDecodeCost(storedWidth, storedHeight) + heifDecodeCost(tile.width(), tile.height());
    if (cost > maxBytes) {
        DecodedPicture refused;
        refused.status = Status::TooLarge;
        refused.errorText = tooLargeText();
        refused.fullWidth = width;
        refused.fullHeight = height;
        return refused;
    }
    // A tiled picture's canvas comes from its grid, not from the size checked above: no
    // side of it may run far past the declared ones. libheif holds coded pictures to the
    // same limit, and those are padded to whole coding blocks of up to 64 pixels.
    heif_context_set_maximum_image_size_limit(context.get(),
                                              std::max(storedWidth, storedHeight) + 2 * 64);
    // One thread for the tiles: the callers already decode one picture per core.
    heif_context_set_max_decoding_threads(context.get(), 1);

    DecodedPicture decoded = decodeHandle(source, primary.get(), box, cost);
    if (decoded.status == Status::Ok) {
        decoded.fullWidth = width;
        decoded.fullHeight = height;
    }
    decoded.exif = std::move(exif);
    decoded.exifRead = true;
    return decoded;
}

QSize heifSize(int fd, qint64 size)
{
    const std::function<bool()> never;
    Source source {fd, size, 0, &never};
    Context context;
    Handle primary;
    if (openPrimary(&source, &context, &primary).code != heif_error_Ok || !primary)
        return {};
    const QSize shown(heif_image_handle_get_width(primary.get()),
                      heif_image_handle_get_height(primary.get()));
    return shown.isEmpty() ? QSize() : shown;
}

ExifFacts heifExif(int fd, qint64 size)
{
    const std::function<bool()> never;
    Source source {fd, size, 0, &never};
    Context context;
    Handle primary;
    if (openPrimary(&source, &context, &primary).code != heif_error_Ok || !primary)
        return {};
    return exifOf(primary.get());
}

QString heifLibraryVersion()
{
    return QString::fromLatin1(heif_get_version());
}
