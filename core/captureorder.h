// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/capturetime.h"
#include "core/thumblist.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The sheet in capture-time order, the cameras of a folder and their clock offsets: the
// offsets change the order only, never the files. Pure functions, any thread.

// A camera as the folder knows it: its name and body serial ("" for either when unknown).
struct CameraId
{
    std::string name;
    std::string serial;

    auto operator<=>(const CameraId &) const = default;
};

CameraId CameraOf(const PictureCapture &capture);

// Seconds to add to a camera's clock; cameras not listed have none.
using ClockOffsets = std::map<CameraId, std::int64_t>;

// The largest offset a camera may be given: ten years, far past any clock left unset.
constexpr std::int64_t MaxClockOffsetSeconds = std::int64_t(3660) * 86400;

// The sheet's positions in capture order: by instant corrected by the camera's offset,
// ties by nameRank (the item's place in the folder's name order). Items whose time is not
// known come last, in name order. `nameRank` has one entry per item of `info`.
std::vector<int> CaptureOrder(const ThumbInfo &info, const std::vector<int> &nameRank,
                              const ClockOffsets &offsets);

struct CameraSummary
{
    CameraId camera;
    int pictures = 0;
    // Corrected by the camera's offset, over the pictures whose time is known; equal to
    // 0 with `timed` 0 when none is.
    std::int64_t first = 0;
    std::int64_t last = 0;
    int timed = 0;
};

// Every camera of the sheet once, named cameras first by name then serial, the unknown
// one last.
std::vector<CameraSummary> SummariseCameras(const ThumbInfo &info, const ClockOffsets &offsets);

// The offset, in whole seconds, that `other`'s camera needs for `other` to read the same
// instant as `reference` read with its own camera's offset.
std::int64_t OffsetToMatch(const PictureCapture &reference, std::int64_t referenceOffset,
                           const PictureCapture &other);

// Days, hours, minutes and seconds of an offset, all of its sign; and back.
struct OffsetParts
{
    bool negative = false;
    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
OffsetParts SplitOffset(std::int64_t seconds);
std::int64_t JoinOffset(const OffsetParts &parts);
