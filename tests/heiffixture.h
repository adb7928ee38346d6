// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// HEIC and AVIF fixtures written with libheif's own encoders (x265 and aom on Debian), as
// heif-enc and phones write them: an orientation as irot/imir boxes, and an embedded
// thumbnail that may be any picture, so that a test can tell which one was drawn.

#include <QImage>
#include <QString>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

namespace heiffixture {

inline bool canEncode(bool av1)
{
    heif_init(nullptr);
    const heif_encoder_descriptor *found = nullptr;
    return heif_get_encoder_descriptors(av1 ? heif_compression_AV1 : heif_compression_HEVC, nullptr, &found, 1)
            == 1;
}

namespace detail {

struct ImageRelease
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};
using Image = std::unique_ptr<heif_image, ImageRelease>;

inline Image toHeif(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_image *image = nullptr;
    if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
        != heif_error_Ok)
        return {};
    Image owned(image);
    if (heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code != heif_error_Ok)
        return {};
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, plane + qsizetype(y) * stride);
    return owned;
}

} // namespace detail

// Writes `picture` (stored as given; shown turned by `orientation`, 1 to 8 as in EXIF) to
// `path`, HEVC or AV1, with `thumbnail` as its embedded thumbnail unless null. False when
// this libheif cannot encode or write it.
inline bool write(const QString &path, const QImage &picture, bool av1, const QImage &thumbnail = {},
                  int orientation = 1)
{
    heif_init(nullptr);
    std::unique_ptr<heif_context, void (*)(heif_context *)> context(heif_context_alloc(), heif_context_free);
    heif_encoder *found = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), av1 ? heif_compression_AV1 : heif_compression_HEVC,
                                            &found)
                .code
        != heif_error_Ok)
        return false;
    std::unique_ptr<heif_encoder, void (*)(heif_encoder *)> encoder(found, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 90);
    if (av1)
        heif_encoder_set_parameter(encoder.get(), "speed", "8");
    std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options *)> options(
            heif_encoding_options_alloc(), heif_encoding_options_free);
    options->image_orientation = heif_orientation(orientation);

    const detail::Image image = detail::toHeif(picture);
    heif_image_handle *handle = nullptr;
    if (!image
        || heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), &handle).code
                != heif_error_Ok)
        return false;
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> primary(handle,
                                                                                  heif_image_handle_release);
    if (!thumbnail.isNull()) {
        // Through encode_thumbnail, as heif-enc does (assign_thumbnail swaps its two pictures
        // in libheif 1.15): the thumbnail is drawn from twice its size down to its own.
        const detail::Image large = detail::toHeif(thumbnail.scaled(thumbnail.size() * 2));
        heif_image_handle *thumbHandle = nullptr;
        if (!large
            || heif_context_encode_thumbnail(context.get(), large.get(), primary.get(), encoder.get(), options.get(),
                                             std::max(thumbnail.width(), thumbnail.height()), &thumbHandle)
                            .code
                    != heif_error_Ok
            || !thumbHandle)
            return false;
        heif_image_handle_release(thumbHandle);
    }
    return heif_context_write_to_file(context.get(), path.toLocal8Bit().constData()).code == heif_error_Ok;
}

} // namespace heiffixture
