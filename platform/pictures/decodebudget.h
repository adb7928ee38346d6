// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// What a decode through Qt's readers would cost, weighed against PictureRegistry's
// budget before any pixel is allocated, and the answer for a picture past it.

// The memory that every decode of the process draws on together: each takes its share
// before it allocates and gives it back once its picture is out (the picture is then its
// caller's). Shares are granted in the order asked, so a decode that fits the whole waits
// only for those asked before it; no decode holds two shares, so none waits forever.
// Any thread.
class DecodeBudget
{
public:
    enum class Answer { Granted, TooLarge, Cancelled };

    explicit DecodeBudget(qint64 total);
    // PictureRegistry::MaxDecodeBytes, for every decode of the process.
    static DecodeBudget &shared();

    // Takes `bytes`, waiting for them while earlier shares hold them: TooLarge for more
    // than the whole, Cancelled as soon as `cancelled` (asked every few milliseconds)
    // answers true.
    Answer take(qint64 bytes, const std::function<bool()> &cancelled = {});
    void give(qint64 bytes);
    qint64 available() const;

private:
    const qint64 m_total;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_available;
    quint64 m_nextTicket = 0;
    std::deque<quint64> m_waiting; // tickets, first asked first
};

// A share of DecodeBudget::shared(), given back when it goes.
class DecodeShare
{
public:
    DecodeShare() = default;
    DecodeShare(const DecodeShare &) = delete;
    DecodeShare &operator=(const DecodeShare &) = delete;
    ~DecodeShare()
    {
        if (m_bytes > 0)
            DecodeBudget::shared().give(m_bytes);
    }
    DecodeBudget::Answer take(qint64 bytes, const std::function<bool()> &cancelled)
    {
        const DecodeBudget::Answer answer = DecodeBudget::shared().take(bytes, cancelled);
        if (answer == DecodeBudget::Answer::Granted)
            m_bytes += bytes;
        return answer;
    }

private:
    qint64 m_bytes = 0;
};

// Bytes a decode to `decoded` pixels of `format` takes, with the conversion to RGB32.
qint64 decodeCost(QSize decoded, QImage::Format format);

// The start of a PNG file that the checks below look at: signature, IHDR length and
// type, width, height, depth, colour type, compression, filter, interlace method.
inline constexpr qsizetype PngHeadBytes = 29;

// Whether Qt's PNG reader will scale a file row by row into a smaller picture rather than
// decode it whole first, given its head and the format the reader announces.
bool pngScalesWhileReading(const QByteArray &head, QImage::Format format);

// Whether the PNG's rows would take longer to inflate than a file of `fileSize` bytes
// justifies (PictureRegistry::PngFreeRowBytes, PngRowBytesPerByte).
bool pngRowsTooLong(const QByteArray &head, qint64 fileSize);

// A picture refused as TooLarge; `full` is its size from the header, 0 x 0 when unknown.
DecodedPicture tooLarge(QSize full);
