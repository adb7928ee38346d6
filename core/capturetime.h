// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/jpeghead.h"

#include <cstdint>
#include <string>
#include <string_view>

// When a picture was taken, from the texts its EXIF block carries, and the arithmetic on
// it. Pure functions of their arguments, any thread.

struct CaptureTime
{
    enum class Source : std::uint8_t {
        None, // not read (yet), or nothing to read it from
        Exif, // a date of the picture's EXIF block
        FileTime, // the file's modification time, for want of any
        Container, // a video container's creation time
    };

    Source source = Source::None;
    // The clock reading: microseconds from 1970-01-01 00:00:00 of the clock that wrote
    // it, as if that clock were UTC.
    std::int64_t wallMicros = 0;
    // Whether the clock's offset from UTC is known, and then that offset (east positive).
    bool hasOffset = false;
    int offsetMinutes = 0;

    bool known() const { return source != Source::None; }
    bool operator==(const CaptureTime &) const = default;
};

// "YYYY:MM:DD HH:MM:SS" (':' '-' or '/' between the date's parts; trailing blanks and
// NULs ignored), with the sub-second digits ("5" is half a second; any past the sixth
// are dropped) and the offset ("+HH:MM" / "-HH:MM", at most 14 hours) when those parse.
// Source::None when `dateTime` is not a real date and time (zeros, 31 February, 24:00).
// A sub-second or offset text that does not parse is left out, the date kept.
CaptureTime ParseExifDateTime(std::string_view dateTime, std::string_view subSec = {},
                              std::string_view offset = {});

// The first of DateTimeOriginal, CreateDate and IFD0's DateTime that is a date, each with
// its own sub-second and offset tags; Source::None when none is.
CaptureTime CaptureFromExif(const ExifFacts &facts);

// The instant in microseconds since the epoch, UTC: the clock reading less its offset, or
// less `localOffsetMinutes` (the zone the user reads naive times in) when it has none.
std::int64_t CaptureInstant(const CaptureTime &time, int localOffsetMinutes);

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int *year, int *month, int *day);

// "Make Model" with the model alone when it already starts with the make ("Canon" +
// "Canon EOS R6"), blanks trimmed; empty when both are.
std::string CameraName(std::string_view make, std::string_view model);

// One picture's capture as the sheet keeps it. Any reader fills it (EXIF, file time, a
// video container): `time` with its source, `instant` from CaptureInstant in the user's
// zone, and the camera when known.
struct PictureCapture
{
    CaptureTime time;
    std::int64_t instant = 0; // microseconds since the epoch, UTC
    std::string camera; // CameraName; empty when unknown
    std::string serial; // the body's serial number, when the file gives it
};
