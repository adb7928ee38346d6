// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/jpegdecoder.h"

#include "core/geometry.h"
#include "platform/pictures/decodebudget.h"

#include <QCoreApplication>
#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <csetjmp>
#include <type_traits>
#include <cstdio> // jpeglib.h uses FILE and size_t without including their headers

#include <jerror.h>
#include <jpeglib.h>

namespace {

using Status = DecodedPicture::Status;

// RGB32 is 0xffRRGGBB in native order. The alpha variants, unlike the X ones, promise an
// opaque fourth byte, which RGB32 requires.
constexpr J_COLOR_SPACE NativeRgb32 =
        Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct ErrorManager
{
    jpeg_error_mgr pub; // first, so libjpeg's pointer to it is also a pointer to us
    jmp_buf jump;
    int code;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's rows, tables and pools besides the output and the coefficients: a few
// megabytes for the widest pictures.
constexpr qint64 JpegWorkingBytes = 8 * 1024 * 1024;

// Everything libjpeg writes lives here, in the caller's frame, so nothing the jump back
// returns to is left indeterminate and no destructor is skipped. cinfo comes first: the
// progress monitor finds the session from libjpeg's pointer to it.
struct JpegSession
{
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    jpeg_progress_mgr progress;
    const JOCTET *data;
    unsigned long size;
    int boxWidth;
    int boxHeight;
    qint64 maxBytes;
    qint64 share; // taken from DecodeBudget::shared(), given back by decodeJpeg
    const std::function<bool()> *cancelled;
    QImage *image;
    int fullWidth;
    int fullHeight;
    bool tooLarge;
    int maxScans;
    bool tooManyScans;
    bool wasCancelled;
    bool dataEnded; // libjpeg met the end of the data before the picture's end
};
static_assert(std::is_standard_layout_v<JpegSession>);

// libjpeg calls this between rows of output and, for a progressive picture, between the
// rows of every scan it takes in, so both checks bite long before a hostile file has
// cost much.
void progressMonitor(j_common_ptr common)
{
    auto *s = reinterpret_cast<JpegSession *>(common);
    if (s->cinfo.input_scan_number > s->maxScans) {
        s->tooManyScans = true;
        longjmp(s->error.jump, 1);
    }
    if (*s->cancelled && (*s->cancelled)()) {
        s->wasCancelled = true;
        longjmp(s->error.jump, 1);
    }
}

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *error = reinterpret_cast<ErrorManager *>(cinfo->err);
    error->code = cinfo->err->msg_code;
    (*cinfo->err->format_message)(cinfo, error->message);
    longjmp(error->jump, 1);
}

// Warnings (corrupt data, premature end) are not failures: libjpeg carries on and the
// picture shows what could be decoded. Nothing goes to stderr; the premature end is noted.
void emitMessage(j_common_ptr common, int level)
{
    if (level >= 0)
        return;
    ++common->err->num_warnings;
    // A marker met inside the data ends it too, unless restart markers let decoding resume.
    const int code = common->err->msg_code;
    auto *s = reinterpret_cast<JpegSession *>(common);
    if (code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && s->cinfo.restart_interval == 0))
        s->dataEnded = true;
}

inline uint mul255(uint a, uint b)
{
    const uint t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Turns libjpeg's CMYK bytes into RGB32 in place; both take four bytes a pixel.
void cmykRowToRgb32(JSAMPROW row, JDIMENSION width, bool adobeInverted)
{
    auto *out = reinterpret_cast<QRgb *>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        const JSAMPLE *p = row + 4 * x;
        uint c = p[0], m = p[1], y = p[2], k = p[3];
        if (!adobeInverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(int(mul255(c, k)), int(mul255(m, k)), int(mul255(y, k)));
    }
}

// Only trivially destructible locals here: libjpeg's error exit jumps over this frame.
void decodeSteps(JpegSession *s)
{
    jpeg_decompress_struct *cinfo = &s->cinfo;
    jpeg_create_decompress(cinfo);
    cinfo->progress = &s->progress;
    jpeg_mem_src(cinfo, s->data, s->size);
    jpeg_read_header(cinfo, TRUE);
    s->fullWidth = int(cinfo->image_width);
    s->fullHeight = int(cinfo->image_height);
    qint64 blocks = 0;
    for (int i = 0; i < cinfo->num_components; ++i)
        blocks += qint64(cinfo->comp_info[i].width_in_blocks) * cinfo->comp_info[i].height_in_blocks;
    s->maxScans = jpegScanLimit(blocks);
    // libjpeg decodes every block of the picture also when the data ran out long before:
    // a header of a few hundred bytes announcing 60000 x 60000 pixels costs seconds of
    // grey. Past a quarter second's walk, a picture needs data in proportion to its size.
    if (blocks > jpegFreeBlocks && blocks / jpegBlocksPerByte > qint64(s->size)) {
        s->tooLarge = true;
        return;
    }

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : NativeRgb32;
    cinfo->dct_method = JDCT_ISLOW;
    cinfo->do_fancy_upsampling = TRUE;
    cinfo->scale_num = 1;
    cinfo->scale_denom = unsigned(
            jpegScaleDenominator(s->fullWidth, s->fullHeight, QSize(s->boxWidth, s->boxHeight)));
    jpeg_calc_output_dimensions(cinfo);

    const JDIMENSION width = cinfo->output_width;
    const JDIMENSION height = cinfo->output_height;
    const qint64 outputBytes = qint64(width) * qint64(height) * 4;
    if (outputBytes >= s->maxBytes) {
        s->tooLarge = true;
        return;
    }
    // The decode's share of the program's budget: the output, the coefficients of every
    // block that a picture of several scans keeps whatever the output scale, and libjpeg's
    // rows and tables. What the output leaves of it bounds libjpeg's own buffers; past
    // that libjpeg fails, no swap.
    const qint64 coefficients =
            jpeg_has_multiple_scans(cinfo) ? blocks * qint64(sizeof(JBLOCK)) : 0;
    const qint64 share = std::min(s->maxBytes, outputBytes + coefficients + JpegWorkingBytes);
    switch (DecodeBudget::shared().take(share, *s->cancelled)) {
    case DecodeBudget::Answer::Granted: break;
    case DecodeBudget::Answer::TooLarge: s->tooLarge = true; return;
    case DecodeBudget::Answer::Cancelled: s->wasCancelled = true; return;
    }
    s->share = share;
    cinfo->mem->max_memory_to_use = long(share - outputBytes);
    *s->image = QImage(int(width), int(height), QImage::Format_RGB32);
    if (s->image->isNull()) {
        s->tooLarge = true;
        return;
    }

    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 4 || cinfo->output_width != width
        || cinfo->output_height != height)
        ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);

    const bool adobeInverted = cmyk && cinfo->saw_Adobe_marker;
    uchar *bits = s->image->bits();
    const qsizetype bytesPerLine = s->image->bytesPerLine();
    // Several rows a call let libjpeg hand over a whole iMCU row at once.
    constexpr int BatchRows = 16;
    JSAMPROW rows[BatchRows];
    // Once a one-scan picture's data has ended, libjpeg goes on decoding empty blocks into
    // one flat colour: seconds for a short file that announces 60000 x 60000 pixels. Two
    // more block rows let the rows around the end settle (upsampling reads one ahead);
    // the rest are copies of the last, which is then that flat colour.
    const bool oneScan = !jpeg_has_multiple_scans(cinfo);
    const JDIMENSION settleRows = JDIMENSION(2 * cinfo->max_v_samp_factor * DCTSIZE);
    JDIMENSION stopAt = height;
    while (cinfo->output_scanline < height) {
        if (oneScan && s->dataEnded && stopAt == height)
            stopAt = std::min(height, cinfo->output_scanline + settleRows);
        if (cinfo->output_scanline >= stopAt && cinfo->output_scanline > 0) {
            const uchar *last = bits + qsizetype(cinfo->output_scanline - 1) * bytesPerLine;
            for (JDIMENSION y = cinfo->output_scanline; y < height; ++y)
                std::copy_n(last, bytesPerLine, bits + qsizetype(y) * bytesPerLine);
            break;
        }
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(BatchRows, height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = bits + qsizetype(first + i) * bytesPerLine;
        const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, count);
        if (got == 0) // cannot happen with a memory source; guards against a stall
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        if (cmyk) {
            for (JDIMENSION i = 0; i < got; ++i)
                cmykRowToRgb32(rows[i], width, adobeInverted);
        }
    }
    // jpeg_finish_decompress is skipped on purpose: it only checks what follows the last
    // scan, and trailing junk must not throw away a complete picture.
}

// Returns false when libjpeg bailed out through errorExit.
bool guardedDecode(JpegSession *s)
{
    if (setjmp(s->error.jump))
        return false;
    decodeSteps(s);
    return true;
}

} // namespace

int jpegScanLimit(qint64 blocks)
{
    // An empty scan costs about 10 ns a block; 20 M blocks walked is a quarter second. The upper bound caps the per-scan overhead of a tiny picture.
    constexpr qint64 BlockWalks = jpegFreeBlocks;
    constexpr int AtLeast = 32;
    constexpr int AtMost = 500;
    if (blocks <= 0)
        return AtMost;
    return int(std::clamp<qint64>(BlockWalks / blocks, AtLeast, AtMost));
}

int jpegScaleDenominator(int width, int height, QSize box)
{
    if (box.isEmpty() || width <= 0 || height <= 0)
        return 1;
    const Rect fit = FitRect(width, height, box.width(), box.height(), false);
    for (int denominator : {8, 4, 2}) {
        const int w = (width + denominator - 1) / denominator;
        const int h = (height + denominator - 1) / denominator;
        if (w >= fit.width() && h >= fit.height())
            return denominator;
    }
    return 1;
}

DecodedPicture decodeJpeg(const QByteArray &data, QSize box, qint64 maxBytes,
                          const std::function<bool()> &cancelled)
{
    QImage image;
    JpegSession session {};
    session.data = reinterpret_cast<const JOCTET *>(data.constData());
    session.size = static_cast<unsigned long>(data.size());
    session.boxWidth = box.width();
    session.boxHeight = box.height();
    session.maxBytes = maxBytes;
    session.cancelled = &cancelled;
    session.image = &image;
    session.cinfo.err = jpeg_std_error(&session.error.pub);
    session.error.pub.error_exit = errorExit;
    session.error.pub.emit_message = emitMessage;
    session.progress.progress_monitor = progressMonitor;

    const bool finished = guardedDecode(&session);
    // Safe also when creation failed: libjpeg clears its memory manager pointer first.
    jpeg_destroy_decompress(&session.cinfo);
    if (session.share > 0)
        DecodeBudget::shared().give(session.share);

    DecodedPicture result;
    result.fullWidth = session.fullWidth;
    result.fullHeight = session.fullHeight;
    if (session.wasCancelled) {
        result.status = Status::Cancelled;
        return result;
    }
    if (session.tooManyScans) {
        result.status = Status::Unreadable;
        result.errorText = QCoreApplication::translate("PictureRegistry", "image progressive de plus de %1 passes").arg(session.maxScans);
        return result;
    }
    if (!finished) {
        const int code = session.error.code;
        const bool memory = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE
                || code == JERR_IMAGE_TOO_BIG;
        result.status = memory ? Status::TooLarge : Status::Unreadable;
        result.errorText = QString::fromLocal8Bit(session.error.message);
        return result;
    }
    if (session.tooLarge) {
        result.status = Status::TooLarge;
        result.errorText = tooLargeText();
        return result;
    }
    if (image.isNull()) {
        result.status = Status::Unreadable;
        return result;
    }
    result.status = Status::Ok;
    result.image = std::move(image);
    return result;
}

QString jpegLibraryVersion()
{
    // libjpeg-turbo's version is known from its headers only: 2001005 for 2.1.5.
    constexpr int number = LIBJPEG_TURBO_VERSION_NUMBER;
    return QStringLiteral("%1.%2.%3").arg(number / 1000000).arg(number / 1000 % 1000).arg(number % 1000);
}
