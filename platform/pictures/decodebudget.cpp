// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/decodebudget.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>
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

DecodeBudget::DecodeBudget(qint64 total)
    : m_total(total)
    , m_available(total)
{
}

DecodeBudget &DecodeBudget::shared()
{
    static DecodeBudget budget(PictureRegistry::MaxDecodeBytes);
    return budget;
}

DecodeBudget::Answer DecodeBudget::take(qint64 bytes, const std::function<bool()> &cancelled)
{
    if (bytes > m_total)
        return Answer::TooLarge;
    bytes = std::max<qint64>(bytes, 0);
    std::unique_lock lock(m_mutex);
    const quint64 ticket = m_nextTicket++;
    m_waiting.push_back(ticket);
    for (;;) {
        if (m_waiting.front() == ticket && m_available >= bytes) {
            m_waiting.pop_front();
            m_available -= bytes;
            m_changed.notify_all(); // the next in line may fit as well
            return Answer::Granted;
        }
        if (cancelled) {
            if (cancelled()) {
                std::erase(m_waiting, ticket);
                m_changed.notify_all(); // the next in line may be first now
                return Answer::Cancelled;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        } else {
            m_changed.wait(lock);
        }
    }
}

void DecodeBudget::give(qint64 bytes)
{
    const std::lock_guard lock(m_mutex);
    m_available += std::max<qint64>(bytes, 0);
    m_changed.notify_all();
}

qint64 DecodeBudget::available() const
{
    const std::lock_guard lock(m_mutex);
    return m_available;
}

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
