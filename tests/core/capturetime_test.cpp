// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/captureorder.h"
#include "core/capturetime.h"
#include "core/jpeghead.h"

#include "tests/exiffixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One second in microseconds, the unit of wallMicros and of instants.
constexpr std::int64_t Second = 1000000;

// Seconds since the epoch of a civil UTC time, by an independent route: whole days from
// a known anchor (2000-01-01 is day 10957).
std::int64_t utc(int y, int mo, int d, int h, int mi, int s)
{
    // Counts only forward from 2000, so years before 2000 are not handled; every use here is in
    // 2024.
    std::int64_t days = 10957;
    for (int year = 2000; year < y; ++year)
        days += (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
    // Days before each month's 1st in a common year; the leap day below is added only after
    // February. For example, 2024-07-14 is 19723 days to the year's start plus 181 + 13 + 1,
    // giving 19918.
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    days += before[mo - 1] + d - 1;
    if (mo > 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))
        ++days;
    return ((days * 24 + h) * 60 + mi) * 60 + s;
}

// One case: the three EXIF strings, whether a time must come out, and if so its wall time in
// microseconds counted as if UTC, plus the offset it must keep.
struct DateCase
{
    const char *dateTime;
    const char *subSec;
    const char *offset;
    bool known;
    std::int64_t wallMicros;
    bool hasOffset;
    int offsetMinutes;
};

class ExifDate : public testing::TestWithParam<DateCase>
{
};

TEST_P(ExifDate, ParsesOrRefuses)
{
    const DateCase &c = GetParam();
    const CaptureTime t = ParseExifDateTime(c.dateTime, c.subSec, c.offset);
    ASSERT_EQ(t.known(), c.known) << c.dateTime;
    // A refused date has nothing else to compare.
    if (!c.known)
        return;
    EXPECT_EQ(t.source, CaptureTime::Source::Exif);
    EXPECT_EQ(t.wallMicros, c.wallMicros) << c.dateTime;
    EXPECT_EQ(t.hasOffset, c.hasOffset) << c.offset;
    EXPECT_EQ(t.offsetMinutes, c.offsetMinutes) << c.offset;
}

// 12:30:05 on 14 July 2024 as wall microseconds. Every offset case below expects this same value,
// because the offset is kept beside the wall time, not applied to it.
const std::int64_t Noon = utc(2024, 7, 14, 12, 30, 5) * Second;

// Sub-seconds read as a fraction: "5" is half a second, "047" is 47 ms, digits past the sixth are
// dropped, and non-digits give none. Offsets need a sign, two-digit hours, minutes under 60, and
// at most +14:00; a bad offset loses only the offset, not the date. Impossible days (29 February
// 2023 or 2100), out-of-range fields, missing or extra parts, mixed separators, a letter for a
// digit, zeros, blanks and nothing are refused. Dates before 1970 give negative values.
INSTANTIATE_TEST_SUITE_P(Cases, ExifDate, testing::Values(
    DateCase{"2024:07:14 12:30:05", "", "", true, Noon, false, 0},
    DateCase{"2024-07-14 12:30:05  ", "", "", true, Noon, false, 0},
    DateCase{"2024:07:14 12:30:05", "5", "", true, Noon + 500000, false, 0},
    DateCase{"2024:07:14 12:30:05", "047", "", true, Noon + 47000, false, 0},
    DateCase{"2024:07:14 12:30:05", "12345678", "", true, Noon + 123456, false, 0},
    DateCase{"2024:07:14 12:30:05", "ab", "", true, Noon, false, 0},
    DateCase{"2024:07:14 12:30:05", "", "+02:00", true, Noon, true, 120},
    DateCase{"2024:07:14 12:30:05", "", "-09:30", true, Noon, true, -570},
    DateCase{"2024:07:14 12:30:05", "", "+14:00", true, Noon, true, 840},
    DateCase{"2024:07:14 12:30:05", "", "+14:01", true, Noon, false, 0},
    DateCase{"2024:07:14 12:30:05", "", "+25:00", true, Noon, false, 0},
    DateCase{"2024:07:14 12:30:05", "", "-05:60", true, Noon, false, 0},
    DateCase{"2024:07:14 12:30:05", "", "02:00", true, Noon, false, 0},
    DateCase{"2024:07:14 12:30:05", "", "+2:00", true, Noon, false, 0},
    DateCase{"2024:02:29 00:00:00", "", "", true, utc(2024, 2, 29, 0, 0, 0) * Second, false, 0},
    DateCase{"1969:12:31 23:59:59", "", "", true, -Second, false, 0},
    DateCase{"2023:02:29 00:00:00", "", "", false, 0, false, 0},
    DateCase{"2100:02:29 00:00:00", "", "", false, 0, false, 0},
    DateCase{"0000:00:00 00:00:00", "", "", false, 0, false, 0},
    DateCase{"    :  :     :  :  ", "", "", false, 0, false, 0},
    DateCase{"2024:07:14 24:00:00", "", "", false, 0, false, 0},
    DateCase{"2024:13:01 10:00:00", "", "", false, 0, false, 0},
    DateCase{"2024:07:14 12:60:00", "", "", false, 0, false, 0},
    DateCase{"2024:07:14 12:30:61", "", "", false, 0, false, 0},
    DateCase{"2024:07:14", "", "", false, 0, false, 0},
    DateCase{"2024:07:14 12:30:05 extra", "", "", false, 0, false, 0},
    DateCase{"2024:07-14 12:30:05", "", "", false, 0, false, 0},
    DateCase{"2O24:07:14 12:30:05", "", "", false, 0, false, 0},
    DateCase{"", "", "", false, 0, false, 0}));

TEST(CaptureTime, CivilDaysRoundTrip)
{
    // Converting days to a civil date and back must return the same count, from far before the
    // epoch through it to far after.
    for (std::int64_t days : {std::int64_t(-719468), std::int64_t(-1), std::int64_t(0),
                              std::int64_t(10957), std::int64_t(19917), std::int64_t(2932896)}) {
        int y = 0, m = 0, d = 0;
        CivilFromDays(days, &y, &m, &d);
        EXPECT_EQ(DaysFromCivil(y, m, d), days);
    }
    // The anchor utc() starts from.
    EXPECT_EQ(DaysFromCivil(2000, 1, 1), 10957);
}

// Which tag wins: each source alone, then each together with the ones after it.
struct PrecedenceCase
{
    const char *original;
    const char *created;
    const char *modified;
    const char *expected; // the date the result must read, or nullptr for none
};

class Precedence : public testing::TestWithParam<PrecedenceCase>
{
};

TEST_P(Precedence, FirstRealDateWins)
{
    const PrecedenceCase &c = GetParam();
    ExifFacts f;
    f.dateTimeOriginal = c.original;
    f.createDate = c.created;
    f.dateTime = c.modified;
    // Each source's own sub-seconds and offsets go with it.
    f.subSecOriginal = "1";
    f.subSecDigitized = "2";
    f.subSec = "3";
    f.offsetOriginal = "+01:00";
    f.offsetDigitized = "+02:00";
    f.offset = "+03:00";
    const CaptureTime t = CaptureFromExif(f);
    if (!c.expected) {
        EXPECT_FALSE(t.known());
        return;
    }
    const std::string e = c.expected;
    // Finds which source supplied the expected date by comparing strings, in the same order of
    // precedence: original, then created, then modified.
    const bool original = e == c.original, created = !original && e == c.created;
    const CaptureTime want = original ? ParseExifDateTime(e, "1", "+01:00")
                          : created  ? ParseExifDateTime(e, "2", "+02:00")
                                     : ParseExifDateTime(e, "3", "+03:00");
    // The whole CaptureTime must match, so the sub-seconds and offset must come from the same tag
    // as the date.
    EXPECT_EQ(t, want);
    EXPECT_TRUE(t.known());
}

// An empty, all-zero or unreadable tag is passed over for the next one; with none readable, no
// time is known.
INSTANTIATE_TEST_SUITE_P(Cases, Precedence, testing::Values(
    PrecedenceCase{"2020:01:01 10:00:00", "2021:01:01 10:00:00", "2022:01:01 10:00:00", "2020:01:01 10:00:00"},
    PrecedenceCase{"", "2021:01:01 10:00:00", "2022:01:01 10:00:00", "2021:01:01 10:00:00"},
    PrecedenceCase{"", "", "2022:01:01 10:00:00", "2022:01:01 10:00:00"},
    PrecedenceCase{"0000:00:00 00:00:00", "2021:01:01 10:00:00", "", "2021:01:01 10:00:00"},
    PrecedenceCase{"not a date", "garbage", "2022:01:01 10:00:00", "2022:01:01 10:00:00"},
    PrecedenceCase{"", "", "", nullptr},
    PrecedenceCase{"bad", "bad", "bad", nullptr}));

TEST(CaptureTime, InstantUsesTheOffsetOrTheLocalZone)
{
    const CaptureTime zoned = ParseExifDateTime("2024:07:14 12:00:00", "", "+02:00");
    const CaptureTime naive = ParseExifDateTime("2024:07:14 12:00:00");
    // With its own offset, the instant is 12:00 minus two hours; the 600 given for the local zone
    // is not used.
    EXPECT_EQ(CaptureInstant(zoned, 600), utc(2024, 7, 14, 10, 0, 0) * Second);
    // Without an offset, the second argument serves as the local offset in minutes: 12:00 minus 60
    // gives 11:00 UTC.
    EXPECT_EQ(CaptureInstant(naive, 60), utc(2024, 7, 14, 11, 0, 0) * Second);
}

TEST(CaptureTime, CameraNames)
{
    // A make that the model already starts with is dropped. Otherwise make and model are trimmed
    // and joined by one blank, either one alone stands for the whole, and blanks alone give an
    // empty name.
    EXPECT_EQ(CameraName("Canon", "Canon EOS R6"), "Canon EOS R6");
    EXPECT_EQ(CameraName("NIKON CORPORATION ", " NIKON Z 6"), "NIKON CORPORATION NIKON Z 6");
    EXPECT_EQ(CameraName("Apple", "iPhone 13"), "Apple iPhone 13");
    EXPECT_EQ(CameraName("", "X100V"), "X100V");
    EXPECT_EQ(CameraName("FUJIFILM", ""), "FUJIFILM");
    EXPECT_EQ(CameraName("  ", ""), "");
}

// ---- the walker: dates and camera from IFD0 and the Exif IFD -------------------------

using exiffixture::Tag;

// Builds a TIFF block through the shared fixture in the chosen byte order. The hostile tests pass
// exifAt to aim the Exif IFD pointer at chosen offsets.
std::string tiffWith(const std::vector<Tag> &ifd0, const std::vector<Tag> &exif, bool little, long exifAt = -1)
{
    return exiffixture::tiffWithTags(ifd0, exif, little, exifAt);
}

// wanted, when given, reports a byte count. It is 0 for the whole good block and more than the
// size given when the block is cut or claims more than it has.
ExifFacts parseTiff(const std::string &s, std::size_t *wanted = nullptr)
{
    return ParseExifTiff(reinterpret_cast<const std::uint8_t *>(s.data()), s.size(), wanted);
}

// IFD0 tags and Exif IFD tags; the assertions below show which ExifFacts field each one fills.
const std::vector<Tag> CameraTags = {{0x010F, "Canon"}, {0x0110, "Canon EOS R6"},
                                     {0x0132, "2024:07:14 18:00:00"}};
const std::vector<Tag> DateTags = {{0x9003, "2024:07:14 12:30:05"}, {0x9291, "25"},
                                   {0x9011, "+02:00"}, {0x9004, "2024:07:14 12:30:06"},
                                   {0xA431, "012345"}};

TEST(ExifWalker, ReadsEveryTagInEitherByteOrder)
{
    // Big-endian ("MM") and little-endian blocks must give the same facts.
    for (bool little : {false, true}) {
        const ExifFacts f = parseTiff(tiffWith(CameraTags, DateTags, little));
        EXPECT_EQ(f.make, "Canon");
        EXPECT_EQ(f.model, "Canon EOS R6");
        EXPECT_EQ(f.dateTime, "2024:07:14 18:00:00");
        EXPECT_EQ(f.dateTimeOriginal, "2024:07:14 12:30:05");
        EXPECT_EQ(f.subSecOriginal, "25");
        EXPECT_EQ(f.offsetOriginal, "+02:00");
        EXPECT_EQ(f.createDate, "2024:07:14 12:30:06");
        EXPECT_EQ(f.bodySerial, "012345");
        const CaptureTime t = CaptureFromExif(f);
        // The original date beats the 12:30:06 create date. Its "25" sub-seconds add 0.25 s, or
        // 250000 µs, and +02:00 becomes 120 minutes.
        EXPECT_EQ(t.wallMicros, utc(2024, 7, 14, 12, 30, 5) * Second + 250000);
        EXPECT_EQ(t.offsetMinutes, 120);
    }
}

TEST(ExifWalker, JpegHeadCarriesTheFacts)
{
    std::string jpeg = "\xFF\xD8";
    jpeg += exiffixture::app1(tiffWith(CameraTags, DateTags, true));
    jpeg += std::string("\xFF\xC0\x00\x11\x08\x00\x10\x00\x20", 9) + std::string(10, '\x01') + "\xFF\xDA";
    const JpegHead head = ParseJpegHead(reinterpret_cast<const std::uint8_t *>(jpeg.data()), jpeg.size());
    // A width read from the frame header after the APP1 segment shows the parse walked past the
    // Exif block.
    EXPECT_EQ(head.width, 32);
    EXPECT_EQ(head.exif.model, "Canon EOS R6");
    EXPECT_EQ(head.exif.dateTimeOriginal, "2024:07:14 12:30:05");
}

TEST(ExifWalker, HostileBlocksAreRefusedWithoutHarm)
{
    const std::string good = tiffWith(CameraTags, DateTags, false);
    // The Exif IFD pointing back at IFD0, past the end, or at itself's middle.
    for (long at : {8L, 0x7FFFFFF0L, long(good.size()), 0xFFFFFFFFL}) {
        // Each bad pointer must lose only the Exif IFD's dates, while IFD0's model still reads.
        const ExifFacts f = parseTiff(tiffWith(CameraTags, DateTags, false, at));
        EXPECT_EQ(f.model, "Canon EOS R6");
        EXPECT_TRUE(f.dateTimeOriginal.empty()) << at;
    }
    // A text longer than kept, and one whose count runs past the block.
    const std::string longModel(300, 'M');
    ExifFacts f = parseTiff(tiffWith({{0x0110, longModel}}, {}, true));
    // Texts are cut to MaxText characters.
    EXPECT_EQ(f.model, std::string(ExifFacts::MaxText, 'M'));
    std::string cut = tiffWith({{0x0110, longModel}}, {}, true);
    cut.resize(cut.size() - 10);
    std::size_t wanted = 0;
    f = parseTiff(cut, &wanted);
    EXPECT_TRUE(f.model.empty());
    // A text whose bytes run past the end is dropped, and wanted asks for the full block back.
    EXPECT_EQ(wanted, cut.size() + 10);
    // A huge entry count walks only the bytes there are.
    std::string huge = good;
    // Bytes 8 and 9 of this big-endian block hold IFD0's entry count, here set to 65535.
    huge[8] = char(0xFF);
    huge[9] = char(0xFF);
    f = parseTiff(huge, &wanted);
    EXPECT_GT(wanted, huge.size());
    // Not TIFF at all, or cut in the header.
    EXPECT_EQ(parseTiff("not a tiff block"), ExifFacts{});
    EXPECT_EQ(parseTiff("MM"), ExifFacts{});
    // Every prefix of a good block: never more than the whole gives, never a crash.
    for (std::size_t n = 0; n <= good.size(); ++n) {
        const ExifFacts part = parseTiff(good.substr(0, n), &wanted);
        EXPECT_TRUE(part.model.empty() || part.model == "Canon EOS R6");
        // Only the complete block asks for nothing more; any prefix that yields less than the
        // whole must ask for more bytes than it has.
        if (n == good.size()) {
            EXPECT_EQ(wanted, 0u);
        } else if (part != parseTiff(good)) {
            EXPECT_GT(wanted, n);
        }
    }
}

// ---- the order ------------------------------------------------------------------------

InfoLine timed(const char *dateTime, const char *offset, const char *camera, int localOffset = 0)
{
    // A line with a parsed time, no sub-seconds, an instant reading zone-less times with
    // localOffset minutes, and a camera name.
    InfoLine line;
    line.capture.time = ParseExifDateTime(dateTime, "", offset);
    line.capture.instant = CaptureInstant(line.capture.time, localOffset);
    line.capture.camera = camera;
    return line;
}

std::vector<int> ranks(std::size_t n)
{
    // The identity ranking, so name order decides nothing beyond index order.
    std::vector<int> r;
    for (std::size_t i = 0; i < n; ++i)
        r.push_back(int(i));
    return r;
}

TEST(CaptureOrder, ZonesSubSecondsTiesAndUnknowns)
{
    ThumbInfo info;
    info.push_back(timed("2024:07:14 12:00:00", "+02:00", "A")); // 10:00 UTC
    info.push_back(timed("2024:07:14 11:30:00", "+01:00", "B")); // 10:30 UTC, earlier wall
    info.push_back(InfoLine{}); // not read
    info.push_back(timed("2024:07:14 09:45:00", "+00:00", "C")); // 09:45 UTC
    info.push_back(timed("2024:07:14 12:00:00", "+02:00", "A")); // tie with 0
    InfoLine sub = timed("2024:07:14 12:00:00", "+02:00", "A");
    sub.capture.time = ParseExifDateTime("2024:07:14 12:00:00", "5", "+02:00");
    sub.capture.instant = CaptureInstant(sub.capture.time, 0);
    info.push_back(sub); // half a second after 0 and 4
    std::vector<int> rank = {5, 4, 3, 2, 1, 0}; // names in the other direction
    // Sorted by instant: 3 (09:45) first, then 0 and 4, tied at 10:00, where the lower rank goes
    // first (4's 1 against 0's 5). Then come 5 half a second later, 1 at 10:30 despite its earlier
    // wall time, and the unread 2 last.
    EXPECT_EQ(CaptureOrder(info, rank, {}), (std::vector<int>{3, 4, 0, 5, 1, 2}));
}

TEST(CaptureOrder, OffsetPutsTwoCamerasRight)
{
    // Camera B's clock runs an hour ahead: its shots interleave with A's once corrected.
    ThumbInfo info;
    for (const char *t : {"2024:07:14 10:00:00", "2024:07:14 10:20:00", "2024:07:14 10:40:00"})
        info.push_back(timed(t, "", "A"));
    for (const char *t : {"2024:07:14 11:10:00", "2024:07:14 11:30:00", "2024:07:14 11:50:00"})
        info.push_back(timed(t, "", "B"));
    EXPECT_EQ(CaptureOrder(info, ranks(6), {}), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Offsets are seconds added to a camera's times, keyed by name and serial.
    const ClockOffsets offsets = {{CameraId{"B", ""}, -3600}};
    // With B moved back an hour, its times read 10:10, 10:30 and 10:50, between A's.
    EXPECT_EQ(CaptureOrder(info, ranks(6), offsets), (std::vector<int>{0, 3, 1, 4, 2, 5}));
    // B's 11:10 and A's 10:00 taken at the same moment: B is 70 minutes ahead.
    EXPECT_EQ(OffsetToMatch(info[0].capture, 0, info[3].capture), -4200);
    // The reference's own offset counts: B's 11:10 read as 10:10 against A's 10:20.
    EXPECT_EQ(OffsetToMatch(info[3].capture, -3600, info[1].capture), -600);
}

TEST(CaptureOrder, CameraSummaries)
{
    ThumbInfo info;
    info.push_back(timed("2024:07:14 10:00:00", "", "B"));
    info.push_back(timed("2024:07:14 09:00:00", "", "A"));
    info.push_back(InfoLine{});
    info.push_back(timed("2024:07:14 12:00:00", "", "B"));
    InfoLine serial = timed("2024:07:14 08:00:00", "", "B");
    serial.capture.serial = "42";
    info.push_back(serial);
    const auto s = SummariseCameras(info, {{CameraId{"B", ""}, 60}});
    // Four groups: A, B without a serial, B with serial 42 kept apart, and a nameless group for
    // the unread line.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].camera.name, "A");
    EXPECT_EQ(s[1].camera, (CameraId{"B", ""}));
    EXPECT_EQ(s[1].pictures, 2);
    // B's 60-second offset shifts its first and last instants; only its two serial-less pictures
    // count.
    EXPECT_EQ(s[1].first, info[0].capture.instant + 60 * Second);
    EXPECT_EQ(s[1].last, info[3].capture.instant + 60 * Second);
    EXPECT_EQ(s[2].camera, (CameraId{"B", "42"}));
    EXPECT_TRUE(s[3].camera.name.empty());
    EXPECT_EQ(s[3].pictures, 1);
    // The unread line counts as a picture but not as timed.
    EXPECT_EQ(s[3].timed, 0);
}

TEST(CaptureOrder, OffsetPartsRoundTripAndClamp)
{
    for (std::int64_t s : {std::int64_t(0), std::int64_t(59), std::int64_t(-3600),
                           std::int64_t(86400 * 3 + 3723), std::int64_t(-(86400 * 400 + 1))}) {
        const OffsetParts p = SplitOffset(s);
        EXPECT_EQ(JoinOffset(p), s);
        EXPECT_EQ(p.negative, s < 0);
        // Hours stay under 24, days take the rest, and the sign is held apart, so negative offsets
        // split the same way.
        EXPECT_LT(p.hours, 24);
    }
    OffsetParts far;
    far.days = 100000;
    // Joining more days than allowed gives MaxClockOffsetSeconds instead of the full sum.
    EXPECT_EQ(JoinOffset(far), MaxClockOffsetSeconds);
}

TEST(CaptureOrder, ArrangeTakesOnlyPermutations)
{
    ThumbSheet sheet;
    for (const char16_t *n : {u"a", u"b", u"c"}) {
        sheet.AppendName(n);
        sheet.thumbInfo.push_back(InfoLine{});
    }
    sheet.thumbInfo[2].selected = true;
    // Duplicate, short and out-of-range orders are ignored, so "a" stays first.
    sheet.Arrange({0, 0, 1});
    sheet.Arrange({0, 1});
    sheet.Arrange({0, 1, 3});
    EXPECT_EQ(sheet.thumbList[0].name, u"a");
    // A valid order puts old item perm[i] at position i, and its info line moves with it, so c's
    // selection follows c to the front.
    sheet.Arrange({2, 0, 1});
    EXPECT_EQ(sheet.thumbList[0].name, u"c");
    EXPECT_TRUE(sheet.thumbInfo[0].selected);
    EXPECT_EQ(sheet.thumbList[2].name, u"b");
}

} // namespace
