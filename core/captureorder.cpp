// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/captureorder.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr std::int64_t MicrosPerSecond = 1000000;

// A camera missing from the map gets 0, so leaving a camera out and giving it an offset of 0 order
// the pictures the same way.
std::int64_t offsetOf(const ClockOffsets &offsets, const CameraId &camera)
{
    const auto it = offsets.find(camera);
    return it == offsets.end() ? 0 : it->second;
}

} // namespace

CameraId CameraOf(const PictureCapture &capture)
{
    return {capture.camera, capture.serial};
}

std::vector<int> CaptureOrder(const ThumbInfo &info, const std::vector<int> &nameRank,
                              const ClockOffsets &offsets)
{
    // The sort key is compared field by field. Unknown times sort after known ones, since false is
    // less than true. Then come the corrected instant, the name rank and the index. Keys never
    // tie, so the result does not depend on std::sort being unstable.
    struct Key
    {
        bool unknown;
        std::int64_t instant;
        int rank;
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(info.size());
    for (std::size_t i = 0; i < info.size(); ++i) {
        const PictureCapture &c = info[i].capture;
        // When `nameRank` is too short, the item's own position stands in as its rank.
        const int rank = i < nameRank.size() ? nameRank[i] : int(i);
        if (!c.time.known()) {
            // The instant is left at 0 because the unknown flag already puts these keys last, and
            // among them rank decides.
            keys.push_back({true, 0, rank, int(i)});
            continue;
        }
        // Offsets are bounded, so the sum stays far inside 64 bits.
        const std::int64_t offset = offsetOf(offsets, CameraOf(c)) * MicrosPerSecond;
        // Example: an instant of 1,000,000 µs with an offset of +2 s gives a key of 3,000,000 µs.
        keys.push_back({false, c.instant + offset, rank, int(i)});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return std::tie(a.unknown, a.instant, a.rank, a.index)
             < std::tie(b.unknown, b.instant, b.rank, b.index);
    });
    std::vector<int> order;
    order.reserve(keys.size());
    for (const Key &k : keys)
        order.push_back(k.index);
    return order;
}

std::vector<CameraSummary> SummariseCameras(const ThumbInfo &info, const ClockOffsets &offsets)
{
    std::map<CameraId, CameraSummary> cameras;
    for (const InfoLine &line : info) {
        const PictureCapture &c = line.capture;
        // operator[] makes a camera's summary the first time the camera is seen. The map keeps the
        // cameras sorted by name, then by serial.
        CameraSummary &s = cameras[CameraOf(c)];
        s.camera = CameraOf(c);
        ++s.pictures;
        if (!c.time.known())
            continue;
        const std::int64_t at = c.instant + offsetOf(offsets, s.camera) * MicrosPerSecond;
        // The first timed picture seeds both bounds. While timed is still 0, the stored 0 must
        // stay out of min and max.
        s.first = s.timed == 0 ? at : std::min(s.first, at);
        s.last = s.timed == 0 ? at : std::max(s.last, at);
        ++s.timed;
    }
    std::vector<CameraSummary> out;
    out.reserve(cameras.size());
    // The empty name sorts first in the map, so two passes are needed. Named cameras go out first,
    // and every camera with no name is appended after them.
    for (auto &[id, summary] : cameras)
        if (!id.name.empty())
            out.push_back(summary);
    for (auto &[id, summary] : cameras)
        if (id.name.empty())
            out.push_back(summary);
    return out;
}

std::int64_t OffsetToMatch(const PictureCapture &reference, std::int64_t referenceOffset,
                           const PictureCapture &other)
{
    // Example: the reference reads 10 s with a 5 s offset and other reads 12 s. That gives 15 − 12
    // = 3 s, so other's camera needs +3.
    const std::int64_t micros = reference.instant + referenceOffset * MicrosPerSecond - other.instant;
    const std::int64_t seconds = std::llround(double(micros) / double(MicrosPerSecond));
    return std::clamp(seconds, -MaxClockOffsetSeconds, MaxClockOffsetSeconds);
}

OffsetParts SplitOffset(std::int64_t seconds)
{
    OffsetParts p;
    p.negative = seconds < 0;
    // The parts come from the magnitude and the sign is kept apart. Example: -90061 gives
    // negative, 1 day, 1 hour, 1 minute and 1 second.
    const std::int64_t s = p.negative ? -seconds : seconds;
    p.days = s / 86400;
    p.hours = int(s / 3600 % 24);
    p.minutes = int(s / 60 % 60);
    p.seconds = int(s % 60);
    return p;
}

std::int64_t JoinOffset(const OffsetParts &p)
{
    // The parts are not range-checked: 25 hours join as 90000 seconds, and only the total is
    // clamped.
    const std::int64_t s = p.days * 86400 + p.hours * 3600 + p.minutes * 60 + p.seconds;
    return std::clamp(p.negative ? -s : s, -MaxClockOffsetSeconds, MaxClockOffsetSeconds);
}
