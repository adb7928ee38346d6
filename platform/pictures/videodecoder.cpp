// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/videodecoder.h"

#include "core/geometry.h"
#include "core/jpeghead.h"
#include "platform/files/posixio.h"
#include "platform/pictures/decodebudget.h"
#include "platform/pictures/formatreaders.h"
#include "platform/pictures/orientation.h"

#include <QCoreApplication>
#include <QImage>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Status = DecodedPicture::Status;
using Clock = std::chrono::steady_clock;

DecodedPicture failed(Status status, const QString &reason = {})
{
    DecodedPicture picture;
    picture.status = status;
    picture.errorText = reason;
    return picture;
}

// Frames the decoder may hold besides the one handed out: H.264 and HEVC keep at most 16
// for reference and reordering, 5 or 6 at 4K; with our RGB32 copy and the scaler's lines.
constexpr qint64 BytesPerPixel = 12 * 3 / 2 + 4;
// Larger frames than any camera's; FFmpeg would take them, the budget would not.
constexpr int MaxSide = 16384;
// No single packet of a frame is this large, and none of FFmpeg's allocations either.
constexpr int MaxPacketBytes = 64 * 1024 * 1024;
constexpr int IoBufferBytes = 64 * 1024;

// Where the demuxer reads, how long it may go on, and why it stopped.
struct Reader
{
    const VideoBytes *bytes = nullptr;
    const std::function<bool()> *cancelled = nullptr;
    qint64 position = 0;
    qint64 read = 0;
    Clock::time_point deadline;
    bool wasCancelled = false;
    bool timedOut = false;

    bool stop()
    {
        if (*cancelled && (*cancelled)())
            wasCancelled = true;
        else if (Clock::now() > deadline)
            timedOut = true;
        return wasCancelled || timedOut;
    }
};

int readPacket(void *opaque, uint8_t *buffer, int size)
{
    auto *reader = static_cast<Reader *>(opaque);
    if (reader->stop())
        return AVERROR_EXIT;
    const qint64 left = reader->bytes->size - reader->position;
    if (left <= 0)
        return AVERROR_EOF;
    // Past the budget's worth of reads, a file is spinning the demuxer in place.
    if (reader->read > PictureRegistry::MaxDecodeBytes)
        return AVERROR_INVALIDDATA;
    const qint64 got = reader->bytes->readAt(reader->position, buffer, int(std::min<qint64>(size, left)));
    if (got < 0)
        return AVERROR(errno);
    if (got == 0)
        return AVERROR_EOF;
    reader->position += got;
    reader->read += got;
    return int(got);
}

int64_t seekTo(void *opaque, int64_t offset, int whence)
{
    auto *reader = static_cast<Reader *>(opaque);
    const qint64 size = reader->bytes->size;
    qint64 to = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = reader->position + offset; break;
    case SEEK_END: to = size + offset; break;
    default: return AVERROR(EINVAL);
    }
    if (to < 0 || to > size)
        return AVERROR(EINVAL);
    reader->position = to;
    return to;
}

int interrupted(void *opaque)
{
    return static_cast<Reader *>(opaque)->stop() ? 1 : 0;
}

// A file never names another one to open: no references, playlists or external tracks.
int refuseOpen(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **)
{
    return AVERROR(EPERM);
}

struct IoFree
{
    void operator()(AVIOContext *io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct FormatFree
{
    void operator()(AVFormatContext *format) const { avformat_close_input(&format); }
};
struct CodecFree
{
    void operator()(AVCodecContext *codec) const { avcodec_free_context(&codec); }
};
struct PacketFree
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameFree
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct ScalerFree
{
    void operator()(SwsContext *scaler) const { sws_freeContext(scaler); }
};

void limitAllocations()
{
    // Process-wide: a header claiming a huge table meets this rather than the system.
    static const bool once = [] {
        av_max_alloc(size_t(PictureRegistry::MaxDecodeBytes));
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)once;
}

// An opened container and its video stream.
class Container
{
public:
    Container(const VideoBytes &bytes, const std::function<bool()> &cancelled,
              std::chrono::milliseconds limit)
    {
        limitAllocations();
        m_reader.bytes = &bytes;
        m_reader.cancelled = &cancelled;
        m_reader.deadline = Clock::now() + limit;
    }

    Reader &reader() { return m_reader; }
    AVFormatContext *format() const { return m_format.get(); }
    AVStream *stream() const { return m_stream; }

    // Opens with `demuxer` and finds the video stream; false when either fails.
    bool open(const char *demuxer)
    {
        const AVInputFormat *input = demuxer ? av_find_input_format(demuxer) : nullptr;
        auto *buffer = static_cast<unsigned char *>(av_malloc(IoBufferBytes));
        if (!input || !buffer)
            return av_free(buffer), false;
        m_io.reset(avio_alloc_context(buffer, IoBufferBytes, 0, &m_reader, readPacket, nullptr, seekTo));
        if (!m_io)
            return av_free(buffer), false;
        AVFormatContext *format = avformat_alloc_context();
        if (!format)
            return false;
        format->pb = m_io.get();
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->interrupt_callback = {interrupted, &m_reader};
        format->io_open = refuseOpen;
        if (avformat_open_input(&format, nullptr, input, nullptr) < 0)
            return false; // freed by avformat_open_input
        m_format.reset(format);
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0)
            return false;
        m_stream = format->streams[index];
        // Most containers give the frame's size in their header; the others are probed.
        if (m_stream->codecpar->width <= 0 && avformat_find_stream_info(format, nullptr) < 0)
            return false;
        return true;
    }

    // The frame's size as stored, with the pixel aspect applied.
    QSize shownSize() const
    {
        const AVCodecParameters *codec = m_stream->codecpar;
        AVRational aspect = codec->sample_aspect_ratio;
        if (aspect.num <= 0 || aspect.den <= 0)
            aspect = m_stream->sample_aspect_ratio;
        int width = codec->width;
        if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den)
            width = int(std::lround(double(width) * aspect.num / aspect.den));
        if (width <= 0 || codec->height <= 0 || width > MaxSide || codec->height > MaxSide)
            return {};
        return QSize(width, codec->height);
    }

    // The rotation players apply, as an EXIF orientation (1, 3, 6 or 8).
    int orientation() const
    {
        size_t size = 0;
        const uint8_t *matrix = av_stream_get_side_data(m_stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
        if (!matrix || size < 9 * sizeof(int32_t))
            return 1;
        const double angle = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
        if (std::isnan(angle))
            return 1;
        // Counter-clockwise in the matrix; the picture turns clockwise by its opposite.
        const long clockwise = ((-std::lround(angle / 90.0)) % 4 + 4) % 4;
        return clockwise == 1 ? 6 : clockwise == 2 ? 3 : clockwise == 3 ? 8 : 1;
    }

    // Moves to the key frame at or before a tenth of the length; stays at the start for a
    // video of unknown length or one that cannot seek.
    void seekToATenth()
    {
        // The stream's own length where the container's is unknown before probing (AVI).
        const AVRational base = m_stream->time_base;
        int64_t duration = m_stream->duration;
        if ((duration <= 0 || duration == AV_NOPTS_VALUE) && m_format->duration > 0
            && m_format->duration != AV_NOPTS_VALUE)
            duration = av_rescale_q(m_format->duration, AV_TIME_BASE_Q, base);
        if (duration <= 0 || duration == AV_NOPTS_VALUE || base.num <= 0 || base.den <= 0)
            return;
        const int64_t start = m_stream->start_time == AV_NOPTS_VALUE ? 0 : m_stream->start_time;
        if (av_seek_frame(m_format.get(), m_stream->index, start + duration / 10, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(m_format.get(), m_stream->index, start, AVSEEK_FLAG_BACKWARD);
    }

private:
    Reader m_reader;
    std::unique_ptr<AVIOContext, IoFree> m_io;
    std::unique_ptr<AVFormatContext, FormatFree> m_format;
    AVStream *m_stream = nullptr;
};

DecodedPicture stoppedOrUnreadable(const Reader &reader)
{
    if (reader.wasCancelled)
        return failed(Status::Cancelled);
    if (reader.timedOut)
        return failed(Status::Unreadable, QCoreApplication::translate("VideoDecoder", "vidéo trop longue à lire"));
    return failed(Status::Unreadable, QCoreApplication::translate("VideoDecoder", "vidéo illisible ou endommagée"));
}

// The first frame the decoder gives from where the container stands.
bool decodeFirstFrame(Container &container, AVCodecContext *codec, AVFrame *frame)
{
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!packet)
        return false;
    bool ended = false;
    while (!container.reader().stop()) {
        if (!ended) {
            const int read = av_read_frame(container.format(), packet.get());
            if (read == AVERROR(EAGAIN))
                continue;
            if (read < 0) {
                ended = true;
                avcodec_send_packet(codec, nullptr); // hands out the frames it holds
            } else if (packet->stream_index == container.stream()->index) {
                const bool fits = packet->size <= MaxPacketBytes;
                // A damaged packet is skipped; the next key frame may still decode.
                if (fits)
                    avcodec_send_packet(codec, packet.get());
                av_packet_unref(packet.get());
                if (!fits)
                    return false;
            } else {
                av_packet_unref(packet.get());
                continue;
            }
        }
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0)
            return true;
        if (received != AVERROR(EAGAIN) || ended)
            return false;
    }
    return false;
}

// The frame scaled to `size` as RGB32. The scaler writes whole vectors past a row's end:
// it scales into FFmpeg's padded frame, which is then copied row by row.
QImage toImage(const AVFrame *frame, QSize size)
{
    if (frame->format < 0 || frame->width <= 0 || frame->height <= 0)
        return {};
    std::unique_ptr<SwsContext, ScalerFree> scaler(
            sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), size.width(),
                           size.height(), AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr, nullptr));
    std::unique_ptr<AVFrame, FrameFree> scaled(av_frame_alloc());
    if (!scaler || !scaled)
        return {};
    scaled->format = AV_PIX_FMT_BGRA;
    scaled->width = size.width();
    scaled->height = size.height();
    if (av_frame_get_buffer(scaled.get(), 0) < 0
        || sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, scaled->data,
                     scaled->linesize)
                != size.height())
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), scaled->data[0] + qsizetype(y) * scaled->linesize[0],
                    size_t(size.width()) * 4);
    return image;
}

} // namespace

const char *videoDemuxerOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.lastIndexOf(u'/') > dot)
        return nullptr;
    const QString extension = fileName.mid(dot + 1).toLower();
    for (const VideoFamily &family : VideoFamilies) {
        if (extension == QLatin1String(family.extension))
            return family.demuxer;
    }
    return nullptr;
}

DecodedPicture decodeVideo(const VideoBytes &bytes, const char *demuxer,
                           const PictureRequest &request, std::chrono::milliseconds limit)
{
    Container container(bytes, request.cancelled, limit);
    if (!container.open(demuxer))
        return stoppedOrUnreadable(container.reader());
    const QSize shown = container.shownSize();
    const AVCodecParameters *parameters = container.stream()->codecpar;
    const AVCodec *decoder = avcodec_find_decoder(parameters->codec_id);
    if (shown.isEmpty() || !decoder)
        return failed(Status::Unreadable, QCoreApplication::translate("VideoDecoder", "vidéo sans image lisible"));

    // Its frames' share of the budget; the wait for it is not the file's time.
    DecodeShare share;
    const Clock::time_point asked = Clock::now();
    switch (share.take(qint64(parameters->width) * parameters->height * BytesPerPixel, request.cancelled)) {
    case DecodeBudget::Answer::Granted: break;
    case DecodeBudget::Answer::TooLarge: return tooLarge(shown);
    case DecodeBudget::Answer::Cancelled: return failed(Status::Cancelled);
    }
    container.reader().deadline += Clock::now() - asked;

    std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0)
        return stoppedOrUnreadable(container.reader());
    // One thread: the sheet decodes several files at once already.
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return stoppedOrUnreadable(container.reader());

    container.seekToATenth();
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!frame || !decodeFirstFrame(container, codec.get(), frame.get()))
        return stoppedOrUnreadable(container.reader());

    const int orientation = container.orientation();
    // The box as the frame is stored; the frame itself may differ from the header.
    const QSize box = turned(request.box, OrientationSwapsAxes(orientation));
    QSize size = shown;
    if (!box.isEmpty()) {
        const Rect fit = FitRect(shown.width(), shown.height(), box.width(), box.height(), false);
        if (fit.width() > 0 && fit.height() > 0 && fit.width() < shown.width())
            size = QSize(fit.width(), fit.height());
    }
    DecodedPicture decoded;
    decoded.image = toImage(frame.get(), size);
    if (decoded.image.isNull())
        return failed(Status::Unreadable, QCoreApplication::translate("VideoDecoder", "vidéo illisible ou endommagée"));
    decoded.status = Status::Ok;
    decoded.fullWidth = shown.width();
    decoded.fullHeight = shown.height();
    makeUpright(&decoded, orientation, request.turnLater);
    return decoded;
}

namespace {

VideoBytes fileBytes(int fd, qint64 size)
{
    return {size, [fd](qint64 at, std::uint8_t *data, int count) -> qint64 {
                return posixio::preadAll(fd, reinterpret_cast<char *>(data), size_t(count), off_t(at));
            }};
}

} // namespace

DecodedPicture decodeVideoFile(int fd, qint64 size, const char *demuxer,
                               const PictureRequest &request)
{
    return decodeVideo(fileBytes(fd, size), demuxer, request);
}

QSize videoSize(int fd, qint64 size, const char *demuxer)
{
    const VideoBytes bytes = fileBytes(fd, size);
    const std::function<bool()> never;
    Container container(bytes, never, MaxVideoTime);
    if (!container.open(demuxer))
        return {};
    return turned(container.shownSize(), OrientationSwapsAxes(container.orientation()));
}

std::optional<QDateTime> videoCreationTime(const QString &path)
{
    const char *demuxer = videoDemuxerOf(path);
    OpenedFile opened;
    if (demuxer)
        openForReading(path, &opened);
    if (!demuxer || opened.status != Status::Ok)
        return std::nullopt;
    const VideoBytes bytes = fileBytes(opened.handle.get(), opened.size);
    const std::function<bool()> never;
    Container container(bytes, never, MaxVideoTime);
    if (!container.open(demuxer))
        return std::nullopt;
    const AVDictionaryEntry *entry = av_dict_get(container.format()->metadata, "creation_time", nullptr, 0);
    if (!entry)
        entry = av_dict_get(container.stream()->metadata, "creation_time", nullptr, 0);
    if (!entry)
        return std::nullopt;
    QDateTime when = QDateTime::fromString(QString::fromLatin1(entry->value), Qt::ISODateWithMs);
    if (!when.isValid())
        return std::nullopt;
    return when.toUTC();
}

QString videoLibraryVersion()
{
    const unsigned version = avcodec_version();
    return QStringLiteral("%1.%2.%3").arg(version >> 16).arg((version >> 8) & 0xff).arg(version & 0xff);
}
