// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/capturetime.h"

#include <array>

namespace {

constexpr std::int64_t MicrosPerSecond = 1000000;
// Real zones run from UTC-12 to UTC+14.
constexpr int MaxOffsetMinutes = 14 * 60;

std::string_view trimmed(std::string_view s)
{
    // A NUL counts as blank, so a padded fixed-length text trims down to its content.
    const auto blank = [](char c) { return c == ' ' || c == '\0' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The `n` digits at s[at]; -1 when any is not a digit.
int number(std::string_view s, std::size_t at, std::size_t n)
{
    // The bounds are checked first, so a text that is too short yields -1 rather than a read past
    // its end.
    if (at + n > s.size())
        return -1;
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (!isDigit(s[i]))
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Callers check that month is in 1..12 before this; the table is indexed by month - 1.
    return month == 2 && isLeap(year) ? 29 : days[std::size_t(month - 1)];
}

bool parseOffset(std::string_view s, int *minutes)
{
    s = trimmed(s);
    if (s == "Z") {
        *minutes = 0;
        return true;
    }
    // Only the exact form ±HH:MM passes. An empty or blank text fails here, and the caller then
    // treats the offset as absent.
    if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':')
        return false;
    const int h = number(s, 1, 2);
    const int m = number(s, 4, 2);
    if (h < 0 || m < 0 || m > 59)
        return false;
    const int total = h * 60 + m;
    // Example: "+14:00" gives 840 and passes, while "+14:01" gives 841 and is refused.
    if (total > MaxOffsetMinutes)
        return false;
    *minutes = s[0] == '-' ? -total : total;
    return true;
}

std::int64_t subSecondMicros(std::string_view s)
{
    s = trimmed(s);
    std::int64_t micros = 0;
    // The first digit counts tenths: "5" gives 500000 µs and "123" gives 123000. After six digits
    // the scale is 0, so any further digit adds nothing. An empty text gives 0.
    std::int64_t scale = 100000;
    for (char c : s) {
        if (!isDigit(c))
            return 0; // not a fraction: left out
        micros += (c - '0') * scale;
        scale /= 10;
    }
    return micros;
}

} // namespace

std::int64_t DaysFromCivil(int year, int month, int day)
{
    // Howard Hinnant's days_from_civil.
    const std::int64_t y = std::int64_t(year) - (month <= 2 ? 1 : 0);
    // Years are counted from March, so the leap day falls at the end of a year. The era is the
    // 400-year cycle, floored for years before 0. Example: 1970-01-01 gives y 1969, era 4, yoe
    // 369, doy 306, doe 135080, and the result is 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int *year, int *month, int *day)
{
    // This is the inverse of DaysFromCivil, shifted to the same March-based eras. Example: z = 0
    // gives 1970-01-01.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    *day = int(doy - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = int(yoe + era * 400 + (*month <= 2 ? 1 : 0));
}

CaptureTime ParseExifDateTime(std::string_view dateTime, std::string_view subSec,
                              std::string_view offset)
{
    CaptureTime time;
    const std::string_view s = trimmed(dateTime);
    // The text must be exactly 19 characters after trimming; any other length leaves Source::None.
    if (s.size() != 19)
        return time;
    const char sep = s[4];
    // The date's separator is whatever s[4] holds, and s[7] must repeat it.
    if ((sep != ':' && sep != '-' && sep != '/') || s[7] != sep || (s[10] != ' ' && s[10] != 'T')
        || s[13] != ':' || s[16] != ':')
        return time;
    const int year = number(s, 0, 4), month = number(s, 5, 2), day = number(s, 8, 2);
    const int hour = number(s, 11, 2), minute = number(s, 14, 2), second = number(s, 17, 2);
    // number gives -1 for a non-digit, and these range checks reject it. The || chain stops before
    // daysInMonth unless month is 1..12. "2023:02:29" fails on the day.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)
        || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return time;
    // hour * 3600 is at most 82800 in int; the day term is already 64-bit.
    const std::int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600
                               + minute * 60 + second;
    time.source = CaptureTime::Source::Exif;
    time.wallMicros = seconds * MicrosPerSecond + subSecondMicros(subSec);
    // An offset that does not parse leaves hasOffset false, and offsetMinutes is reset to 0.
    time.hasOffset = parseOffset(offset, &time.offsetMinutes);
    if (!time.hasOffset)
        time.offsetMinutes = 0;
    return time;
}

CaptureTime CaptureFromExif(const ExifFacts &f)
{
    // The braced list parses all three texts before the loop runs; the first known result is
    // returned.
    for (CaptureTime t : {ParseExifDateTime(f.dateTimeOriginal, f.subSecOriginal, f.offsetOriginal),
                          ParseExifDateTime(f.createDate, f.subSecDigitized, f.offsetDigitized),
                          ParseExifDateTime(f.dateTime, f.subSec, f.offset)})
        if (t.known())
            return t;
    return {};
}

std::int64_t CaptureInstant(const CaptureTime &time, int localOffsetMinutes)
{
    const int offset = time.hasOffset ? time.offsetMinutes : localOffsetMinutes;
    // Example: a wall reading of 12:00 at +02:00 (120 minutes) has 7200 s taken off, giving 10:00
    // UTC.
    return time.wallMicros - std::int64_t(offset) * 60 * MicrosPerSecond;
}

std::string CameraName(std::string_view make, std::string_view model)
{
    make = trimmed(make);
    model = trimmed(model);
    // When make is empty or model starts with it, the model alone is used, or the make when the
    // model is empty. The prefix test is case-sensitive.
    if (make.empty() || model.substr(0, make.size()) == make)
        return std::string(model.empty() ? make : model);
    if (model.empty())
        return std::string(make);
    return std::string(make) + ' ' + std::string(model);
}
