// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG path as the sheet, the search page and the views take it: the header read
// alone (a decode cancelled at its first question), then the decode for the box that the
// input's first byte picks (a thumbnail size, the fitted view or the unfitted one). One
// box per input, so that the time-out measures one decode. Checks what the decoder
// promises about its output.

#include "fuzz/formats.h"
#include "fuzz/fuzzsupport.h"
#include "platform/pictures/jpegdecoder.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using fuzzsupport::broken;

void check(const DecodedPicture &picture, QSize box, int headerWidth, int headerHeight)
{
    using Status = DecodedPicture::Status;
    if (picture.status == Status::Cancelled)
        broken("cancelled without being asked to");
    if (picture.status != Status::Ok) {
        if (!picture.image.isNull())
            broken("an image with a failure");
        return;
    }
    if (picture.image.isNull() || picture.image.format() != QImage::Format_RGB32)
        broken("Ok without an RGB32 image");
    if (picture.fullWidth != headerWidth || picture.fullHeight != headerHeight)
        broken("full size differs from the header's");
    // The output is the full picture reduced by the chosen DCT scale, so it covers the box.
    const int denominator = jpegScaleDenominator(picture.fullWidth, picture.fullHeight, box);
    const int w = (picture.fullWidth + denominator - 1) / denominator;
    const int h = (picture.fullHeight + denominator - 1) / denominator;
    if (picture.image.width() != w || picture.image.height() != h)
        broken("output size is not the scaled full size");
    if (qint64(w) * h * 4 >= PictureRegistry::MaxDecodeBytes)
        broken("output above the decoding budget");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QSize box = fuzzformats::Boxes[data[0] % fuzzformats::Boxes.size()];
    const QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const DecodedPicture header = decodeJpeg(bytes, box, PictureRegistry::MaxDecodeBytes,
                                             [] { return true; });
    if (header.status == DecodedPicture::Status::Ok)
        broken("decoded although cancelled");
    if (header.fullWidth < 0 || header.fullHeight < 0)
        broken("negative size from the header");
    if (header.fullWidth == 0) // no usable header: the decode fails the same way
        return 0;

    check(decodeJpeg(bytes, box, PictureRegistry::MaxDecodeBytes), box, header.fullWidth,
          header.fullHeight);
    return 0;
}
