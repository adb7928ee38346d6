// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QDateTime>
#include <QSize>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

// Videos shown as one of their frames, taken at about a tenth of their length (past a
// black opening title, before the end), decoded with FFmpeg's libraries. The container is
// read with the demuxer its extension names and no other, through our own reads, so that
// a hostile file can neither reach another demuxer nor make FFmpeg open another file.
//
// Bounded like pictures: the decoder's frames are weighed against the decoding budget
// before the decoder opens, no more than PictureRegistry::MaxDecodeBytes of the file is
// read, and one file gets MaxVideoTime, after which it is Unreadable. Any thread, several
// at once; the window thread never calls these (each may take that second).

struct VideoFamily
{
    const char *extension;
    const char *demuxer; // FFmpeg's name
};
inline constexpr VideoFamily VideoFamilies[] = {
        {"mp4", "mov"},      {"mov", "mov"},  {"m4v", "mov"}, {"3gp", "mov"},
        {"mkv", "matroska"}, {"webm", "matroska"}, {"avi", "avi"},
};

// The demuxer of a video file's extension, case ignored; nullptr for any other file.
const char *videoDemuxerOf(const QString &fileName);

inline constexpr std::chrono::milliseconds MaxVideoTime {1000};

// The bytes of a video: `size` of them, read by `readAt` (offset, destination, count; the
// count read, 0 at the end, -1 with errno on failure).
struct VideoBytes
{
    qint64 size = 0;
    std::function<qint64(qint64, std::uint8_t *, int)> readAt;
};

// The frame at a tenth of the video (the key frame before it: no frame is decoded in
// vain), scaled down to the box's fit when it is larger, turned by the video's rotation
// (always: players show it turned) unless turnLater hands it back in
// DecodedPicture::orientation. The full size is the frame's as shown (its pixel aspect
// applied). Unreadable with a French reason for a damaged file or one whose frame takes
// longer than `limit`; TooLarge when its frames would not fit the decoding budget;
// Cancelled when `request.cancelled` answered true (asked before every read).
DecodedPicture decodeVideo(const VideoBytes &bytes, const char *demuxer,
                           const PictureRequest &request,
                           std::chrono::milliseconds limit = MaxVideoTime);
// The same, for the video file open on `fd` (read with pread).
DecodedPicture decodeVideoFile(int fd, qint64 size, const char *demuxer,
                               const PictureRequest &request);

// The frame's size as shown, from the container's header; invalid when it has none.
QSize videoSize(int fd, qint64 size, const char *demuxer);

// When the video was shot: its container's creation_time (UTC), when it has one.
std::optional<QDateTime> videoCreationTime(const QString &path);

// libavcodec's version, as "59.37.100".
QString videoLibraryVersion();
