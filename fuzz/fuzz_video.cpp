// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Videos through the decoder the sheet uses, fed from memory through its own reads: byte 0
// picks the demuxer (as an extension would), byte 1 the box; the rest is the file.

#include "fuzz/formats.h"
#include "fuzz/fuzzsupport.h"
#include "platform/pictures/decodebudget.h"
#include "platform/pictures/videodecoder.h"

#include <QGuiApplication>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

using fuzzsupport::broken;

// Byte 0 taken modulo 3 picks the demuxer: 0x05 gives 5 % 3 = 2, "avi".
constexpr std::array<const char *, 3> Demuxers = {"mov", "matroska", "avi"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The offscreen platform lets the application start without a display; it is static so it
    // lives for the whole run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const char *demuxer = Demuxers[data[0] % Demuxers.size()];
    const QSize box = fuzzformats::Boxes[data[1] % fuzzformats::Boxes.size()];
    const uint8_t *file = data + 2;
    const qint64 length = qint64(size - 2);
    // The decoder reads only through this callback, which copies from the input buffer.
    const VideoBytes bytes {length, [file, length](qint64 at, std::uint8_t *to, int count) -> qint64 {
                                // at may equal length, which gives a read of 0 bytes at the end.
                                if (at < 0 || at > length || count < 0)
                                    broken("a read outside the file");
                                // Clamps to what is left: with length 100, at 90 and count 32, 10
                                // bytes are copied.
                                const qint64 n = std::min<qint64>(count, length - at);
                                std::memcpy(to, file + at, size_t(n));
                                return n;
                            }};

    // Half the run's time-out: past it the decoder must have given up by itself.
    const DecodedPicture picture =
            decodeVideo(bytes, demuxer, PictureRequest {QStringLiteral("fuzz"), box},
                        std::chrono::milliseconds(500));
    using Status = DecodedPicture::Status;
    // The data is in memory and never cancelled, so these statuses cannot be honest here.
    if (picture.status == Status::NotFound || picture.status == Status::CannotOpen
        || picture.status == Status::Cancelled)
        broken("a video in memory reported as not read");
    if (picture.status != Status::Ok) {
        if (!picture.image.isNull())
            broken("an image with a failure");
        if (picture.errorText.isEmpty())
            broken("a failure without a reason");
    } else {
        if (picture.image.isNull() || picture.image.format() != QImage::Format_RGB32)
            broken("an Ok video without an RGB32 image");
        if (picture.fullWidth <= 0 || picture.fullHeight <= 0)
            broken("an Ok video without its size");
        // One side may pass the box because of the aspect ratio. Only both sides above the box's
        // larger side plus one pixel are a fault: a 160x120 box gives a limit of 161, so 200x150
        // breaks and 200x100 passes. An empty box skips the check.
        if (!box.isEmpty() && picture.image.width() > std::max(box.width(), box.height()) + 1
            && picture.image.height() > std::max(box.width(), box.height()) + 1)
            broken("a frame larger than its box on both sides");
    }
    // Whatever the status, the shared budget must be back at its full size once the decode
    // returns.
    if (DecodeBudget::shared().available() != PictureRegistry::MaxDecodeBytes)
        broken("the decoding budget not given back");
    return 0;
}
