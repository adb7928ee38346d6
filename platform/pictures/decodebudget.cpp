#include "platform/pictures/decodebudget.h"

#include <QtEndian>

#include <limits>

namespace {

bool isPngHead(const QByteArray &head)
{
    return head.size() >= PngHeadBytes && head.mid(12, 4) == "IHDR";
}

// Bytes of filtered rows a PNG inflates to, from its IHDR (an interlaced picture's passes
// add a little); -1 when the header is not one Qt would read.
qint64 pngRowBytes(const QByteArray &head)
{
    if (!isPngHead(head))
        return -1;
    const qint64 width = qFromBigEndian<quint32>(head.constData() + 16);
    const qint64 height = qFromBigEndian<quint32>(head.constData() + 20);
    int channels = 0;
    switch (head.at(25)) {
    case 0: case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 2: channels = 3; break;
    case 6: channels = 4; break;
    default: return -1;
    }
    if (width == 0 || height == 0)
        return -1;
    // Both below 2^32 and at most 64 bits a pixel: a row fits, the product may not.
    const qint64 rowBytes = 1 + (width * channels * uchar(head.at(24)) + 7) / 8;
    return height > std::numeric_limits<qint64>::max() / rowBytes
            ? std::numeric_limits<qint64>::max() : height * rowBytes;
}

} // namespace

qint64 decodeCost(QSize decoded, QImage::Format format)
{
    const qint64 pixels = qint64(decoded.width()) * decoded.height();
    // A format the reader does not announce is counted as the widest common one.
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const bool converted = format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied;
    return pixels * bits / 8 + (converted ? pixels * 4 : 0);
}

// Qt scales while reading 8-bit colour pictures without interlacing, which it reads into
// these two formats.
bool pngScalesWhileReading(const QByteArray &head, QImage::Format format)
{
    if (!isPngHead(head))
        return false;
    const bool interlaced = head.at(28) != 0;
    return !interlaced && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32);
}

bool pngRowsTooLong(const QByteArray &head, qint64 fileSize)
{
    const qint64 rows = pngRowBytes(head);
    return rows > PictureRegistry::PngFreeRowBytes
        && rows > fileSize * PictureRegistry::PngRowBytesPerByte;
}

DecodedPicture tooLarge(QSize full)
{
    DecodedPicture result;
    result.status = DecodedPicture::Status::TooLarge;
    result.errorText = tooLargeText();
    result.fullWidth = full.width();
    result.fullHeight = full.height();
    return result;
}
