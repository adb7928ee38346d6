// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/formatreaders.h"

#include "core/geometry.h"
#include "core/jpeghead.h"
#include "platform/files/posixio.h"
#include "platform/files/systemerror.h"
#include "platform/pictures/decodebudget.h"
#include "platform/pictures/jpegdecoder.h"
#include "platform/pictures/orientation.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QImageIOHandler>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Status = DecodedPicture::Status;

// A picture file as Qt's readers see it. Once the request is cancelled its next read
// fails, so that a long decode (a huge PNG read reduced) stops within one read of data.
class CancellableFile : public QIODevice
{
public:
    CancellableFile(FileHandle &handle, qint64 size, const std::function<bool()> &cancelled)
        : m_fd(handle.release())
        , m_size(size)
        , m_cancelled(cancelled)
    {
        // Unbuffered: every read reaches readData, and seek has no buffer to keep in step.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~CancellableFile() override
    {
        close();
        ::close(m_fd);
    }

    bool wasCancelled() const { return m_wasCancelled; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 pos) override
    {
        return QIODevice::seek(pos) && ::lseek(m_fd, off_t(pos), SEEK_SET) == off_t(pos);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_cancelled && m_cancelled()) {
            m_wasCancelled = true;
            return -1;
        }
        return posixio::readAll(m_fd, data, size_t(maxSize));
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    int m_fd;
    qint64 m_size;
    const std::function<bool()> m_cancelled; // a copy: callers may pass a temporary
    bool m_wasCancelled = false;
};

// Reads bytes [data->size(), size) at their place in the file onto the end of *data.
int readMore(int fd, qint64 size, QByteArray *data)
{
    const qsizetype had = data->size();
    data->resize(qsizetype(size));
    const ssize_t got = posixio::preadAll(fd, data->data() + had, size_t(size - had), off_t(had));
    if (got < 0)
        return errno;
    data->truncate(had + qsizetype(got));
    return 0;
}

// The start of a JPEG file is read in pieces: APP1 with its thumbnail fits in 64 KiB, and
// the frame header rarely lies past a few more segments. A file whose head runs past
// MaxHeadBytes is read whole.
constexpr qint64 FirstHeadBytes = 64 * 1024;
constexpr qint64 MaxHeadBytes = 4 * 1024 * 1024;

// Reads the file's head into *data until its frame header is in. 0 or an errno.
int readJpegHead(int fd, qint64 fileSize, QByteArray *data, JpegHead *head)
{
    qint64 want = std::min(fileSize, FirstHeadBytes);
    for (;;) {
        if (const int error = readMore(fd, want, data))
            return error;
        *head = ParseJpegHead(reinterpret_cast<const std::uint8_t *>(data->constData()),
                              std::size_t(data->size()));
        if (head->wanted == 0 || data->size() < want || want >= std::min(fileSize, MaxHeadBytes))
            return 0;
        want = std::min({fileSize, MaxHeadBytes, std::max(qint64(head->wanted), 2 * want)});
    }
}

DecodedPicture cannotRead(int error)
{
    DecodedPicture failed;
    failed.status = Status::CannotOpen;
    failed.errorText = systemErrorText(error);
    return failed;
}

// Embedded thumbnails are tiny; one whose decode would need more is not one.
constexpr qint64 MaxThumbnailDecodeBytes = 4 * 1024 * 1024;

// Qt's ICNS reader allocates every length the file's elements and table of contents claim
// before it reads: a 300-byte file could ask for 2 GB. Every claim must fit in the file.
bool icnsLengthsFit(CancellableFile *device)
{
    const qint64 size = device->size();
    bool fits = true;
    for (qint64 at = 8; fits && at + 8 <= size;) {
        if (!device->seek(at))
            return false;
        const QByteArray header = device->read(8);
        if (header.size() != 8)
            return false;
        const quint32 length = qFromBigEndian<quint32>(header.constData() + 4);
        fits = length >= 8 && at + length <= size;
        if (fits && header.startsWith("TOC ")) {
            const QByteArray toc = device->read(length - 8);
            for (qsizetype entry = 0; fits && entry + 8 <= toc.size(); entry += 8)
                fits = qFromBigEndian<quint32>(toc.constData() + entry + 4) <= size;
        }
        at += length;
    }
    return device->seek(0) && fits;
}

// Only the decoder the extension names: no sniffing of the content for another one, so
// that a misnamed file cannot reach a reader nobody expected for it.
void keepToFormat(QImageReader *reader)
{
    reader->setAutoDetectImageFormat(false);
    reader->setDecideFormatFromContent(false);
}

bool turnsAxes(const QImageReader &reader)
{
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}

} // namespace

void openForReading(const QString &path, OpenedFile *opened)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO named like a picture must not hang a worker.
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = native.isEmpty() ? ENOENT : errno;
        opened->status = error == ENOENT || error == ENOTDIR ? Status::NotFound
                                                             : Status::CannotOpen;
        if (opened->status == Status::CannotOpen)
            opened->errorText = systemErrorText(error);
        return;
    }
    opened->handle.reset(fd);
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        opened->status = Status::CannotOpen;
        opened->errorText = systemErrorText(errno);
        return;
    }
    // Linux opens a directory for reading; only the read would fail.
    if (!S_ISREG(info.st_mode)) {
        opened->status = Status::CannotOpen;
        opened->errorText = systemErrorText(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        return;
    }
    opened->status = Status::Ok;
    opened->size = qint64(info.st_size);
}

DecodedPicture readJpeg(const OpenedFile &opened, const PictureRequest &request)
{
    const int fd = opened.handle.get();
    QByteArray data;
    JpegHead head;
    if (const int error = readJpegHead(fd, opened.size, &data, &head))
        return cannotRead(error);
    const int orientation = request.upright ? head.orientation : 1;
    // The decoder sees the picture as stored: the box turns with it.
    const QSize box = turned(request.box, OrientationSwapsAxes(orientation));

    if (request.embeddedThumbnail && head.thumbnailLength > 0 && head.width > 0
        && !box.isEmpty()) {
        const QByteArray bytes = QByteArray::fromRawData(
                data.constData() + head.thumbnailOffset, qsizetype(head.thumbnailLength));
        DecodedPicture thumb = decodeJpeg(bytes, QSize(), MaxThumbnailDecodeBytes);
        if (thumb.status == Status::Ok
            && EmbeddedThumbnailFits(head.width, head.height, thumb.image.width(),
                                     thumb.image.height(), box.width(), box.height())) {
            thumb.fullWidth = head.width;
            thumb.fullHeight = head.height;
            thumb.fromEmbeddedThumbnail = true;
            thumb.exif = head.exif;
            thumb.exifRead = true;
            makeUpright(&thumb, orientation, request.turnLater);
            return thumb;
        }
    }

    if (const int error = readMore(fd, opened.size, &data))
        return cannotRead(error);
    DecodedPicture decoded =
            decodeJpeg(data, box, PictureRegistry::MaxDecodeBytes, request.cancelled);
    decoded.exif = std::move(head.exif);
    decoded.exifRead = true;
    makeUpright(&decoded, orientation, request.turnLater);
    return decoded;
}

ExifFacts readJpegExif(const OpenedFile &opened)
{
    QByteArray data;
    JpegHead head;
    if (readJpegHead(opened.handle.get(), opened.size, &data, &head) != 0)
        return {};
    return std::move(head.exif);
}

ExifFacts readTiffExif(const OpenedFile &opened)
{
    QByteArray data;
    qint64 want = std::min(opened.size, FirstHeadBytes);
    const qint64 most = std::min(opened.size, MaxTiffExifBytes);
    // Each round reads past where the last one stopped, so a few rounds reach the limit.
    for (;;) {
        if (readMore(opened.handle.get(), want, &data) != 0)
            return {};
        std::size_t wanted = 0;
        ExifFacts facts = ParseExifTiff(reinterpret_cast<const std::uint8_t *>(data.constData()),
                                        std::size_t(data.size()), &wanted);
        if (wanted == 0 || data.size() < want || want >= most)
            return facts;
        want = std::min(most, std::max(qint64(std::min<std::size_t>(wanted, std::size_t(most))), 2 * want));
    }
}

ExifFacts readWebpExif(const OpenedFile &opened)
{
    // RIFF "WEBP", then chunks of a FourCC, a little-endian length and the payload padded
    // to an even length. EXIF comes after the picture's data, so only the chunk headers
    // are read on the way.
    constexpr int MaxChunks = 64;
    constexpr qint64 MaxExifBytes = 256 * 1024;
    const int fd = opened.handle.get();
    char header[12];
    if (posixio::preadAll(fd, header, 12, 0) != 12 || std::memcmp(header, "RIFF", 4) != 0
        || std::memcmp(header + 8, "WEBP", 4) != 0)
        return {};
    qint64 at = 12;
    for (int chunk = 0; chunk < MaxChunks && at + 8 <= opened.size; ++chunk) {
        char c[8];
        if (posixio::preadAll(fd, c, 8, off_t(at)) != 8)
            return {};
        const qint64 length = qFromLittleEndian<quint32>(c + 4);
        if (std::memcmp(c, "EXIF", 4) == 0) {
            QByteArray payload(qsizetype(std::min({length, MaxExifBytes, opened.size - at - 8})), '\0');
            const ssize_t got = posixio::preadAll(fd, payload.data(), size_t(payload.size()), off_t(at + 8));
            if (got < 0)
                return {};
            payload.truncate(qsizetype(got));
            if (payload.startsWith(QByteArrayView("Exif\0\0", 6)))
                payload.remove(0, 6);
            return ParseExifTiff(reinterpret_cast<const std::uint8_t *>(payload.constData()),
                                 std::size_t(payload.size()));
        }
        at += 8 + length + (length & 1);
    }
    return {};
}

QSize readJpegSize(const OpenedFile &opened, bool upright, ExifFacts *exif)
{
    QByteArray data;
    JpegHead head;
    const bool read = readJpegHead(opened.handle.get(), opened.size, &data, &head) == 0;
    if (exif)
        *exif = read ? std::move(head.exif) : ExifFacts();
    if (!read || head.width <= 0 || head.height <= 0)
        return {};
    return turned(QSize(head.width, head.height), upright && OrientationSwapsAxes(head.orientation));
}

DecodedPicture readWithQt(OpenedFile &opened, const QByteArray &format,
                          const PictureRequest &request)
{
    CancellableFile file(opened.handle, opened.size, request.cancelled);
    QSize box = request.box;
    DecodedPicture result;
    if (format == "icns" && !icnsLengthsFit(&file)) {
        result.status = Status::Unreadable;
        result.errorText = QCoreApplication::translate("PictureRegistry", "fichier icns incohérent");
        return result;
    }
    const QByteArray head = file.peek(PngHeadBytes); // before the reader moves on
    QImageReader reader(&file, format);
    keepToFormat(&reader);
    reader.setAutoTransform(request.upright);
    if (!reader.canRead()) {
        result.status = Status::Unreadable;
        result.errorText = reader.errorString();
        return result;
    }
    // Sizes below are as stored; the reader turns the picture itself.
    const bool swap = request.upright && turnsAxes(reader);
    if (swap)
        box = box.transposed();

    const QSize full = reader.size();
    QSize decoded = full;
    // A reader that announces no size may take what Qt's allocation limit allows.
    qint64 cost = PictureRegistry::MaxDecodeBytes;
    if (full.isValid()) {
        result.fullWidth = full.width();
        result.fullHeight = full.height();
        if (format == "png" && pngRowsTooLong(head, file.size()))
            return tooLarge(full);
        const QImage::Format pixelFormat = reader.imageFormat();
        if (!box.isEmpty() && !full.isEmpty() && format == "png"
            && pngScalesWhileReading(head, pixelFormat)) {
            const Rect fit = FitRect(full.width(), full.height(), box.width(), box.height(), false);
            if (fit.width() > 0 && fit.height() > 0 && fit.width() < full.width()
                && fit.height() < full.height()) {
                decoded = QSize(fit.width(), fit.height());
                reader.setScaledSize(decoded);
            }
        }
        cost = decodeCost(decoded, pixelFormat);
    }
    DecodeShare share;
    switch (share.take(cost, request.cancelled)) {
    case DecodeBudget::Answer::Granted: break;
    case DecodeBudget::Answer::TooLarge: return tooLarge(full);
    case DecodeBudget::Answer::Cancelled: result.status = Status::Cancelled; return result;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.status = file.wasCancelled() ? Status::Cancelled : Status::Unreadable;
        result.errorText = reader.errorString();
        return result;
    }
    if (result.fullWidth <= 0 || result.fullHeight <= 0) {
        result.fullWidth = image.width();
        result.fullHeight = image.height();
        // the image came out turned already
    } else if (swap) {
        std::swap(result.fullWidth, result.fullHeight);
    }
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    if (image.isNull())
        return tooLarge(QSize(result.fullWidth, result.fullHeight));
    result.status = Status::Ok;
    result.image = std::move(image);
    return result;
}

QSize readSizeWithQt(OpenedFile &opened, const QByteArray &format, bool upright)
{
    CancellableFile file(opened.handle, opened.size, {});
    QImageReader reader(&file, format);
    keepToFormat(&reader);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    return turned(size, upright && turnsAxes(reader));
}
