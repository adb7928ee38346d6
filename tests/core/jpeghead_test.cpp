// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/jpeghead.h"

#include "tests/exiffixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// SOI, a baseline frame header of w x h with three components, then the scan marker.
std::string bareJpeg(int w, int h)
{
    // Bytes are appended in file order. SOI comes first, then a frame header whose length field
    // promises 17 bytes: 2 for the length itself, 1 for precision, 4 for height and width, and the
    // 10 filler bytes added below.
    std::string s = "\xFF\xD8";
    s += "\xFF\xC0";
    // The length is passed explicitly because the literal contains a NUL byte, where the const
    // char* constructor would stop.
    s += std::string("\x00\x11\x08", 3);
    // Height comes before width, each big-endian; 3000 becomes 0x0B then 0xB8.
    s += char(h >> 8);
    s += char(h & 0xFF);
    s += char(w >> 8);
    s += char(w & 0xFF);
    s += std::string(10, '\x01');
    // The scan marker closes the head. CutShortAsksForMore shows the size is known once the 9
    // bytes from the frame marker through the width are present.
    s += "\xFF\xDA";
    return s;
}

// Reinterprets the string's chars as bytes so that embedded NULs and high bytes reach the parser
// unchanged.
JpegHead parse(const std::string &s)
{
    return ParseJpegHead(reinterpret_cast<const std::uint8_t *>(s.data()), s.size());
}

// The 14 bytes are 4 marker bytes plus " thumbnail". It starts with FF D8, the start marker that
// ThumbnailIsTakenByItsBytes shows decides whether a thumbnail is taken.
const std::string FakeThumbnail("\xFF\xD8\xFF\xD9 thumbnail", 14);

struct OrientationCase
{
    int orientation;
    // Passed to withExif as its byte-order flag; the cases alternate it so each orientation is
    // read in one order.
    bool little;
};

class Orientation : public testing::TestWithParam<OrientationCase>
{
};

TEST_P(Orientation, ReadFromEitherByteOrderWithThumbnail)
{
    const auto [orientation, little] = GetParam();
    const std::string file = exiffixture::withExif(bareJpeg(4000, 3000), orientation,
                                                   FakeThumbnail, little);
    const JpegHead head = parse(file);
    EXPECT_TRUE(head.isJpeg);
    EXPECT_EQ(head.orientation, orientation);
    EXPECT_EQ(head.width, 4000);
    EXPECT_EQ(head.height, 3000);
    ASSERT_EQ(head.thumbnailLength, FakeThumbnail.size());
    // The offset is measured from the start of the whole file, so the substring must give back the
    // exact thumbnail bytes.
    EXPECT_EQ(file.substr(head.thumbnailOffset, head.thumbnailLength), FakeThumbnail);
    // Only orientations 5 to 8 exchange width and height.
    EXPECT_EQ(OrientationSwapsAxes(orientation), orientation >= 5);
}

INSTANTIATE_TEST_SUITE_P(AllEight, Orientation, testing::Values(
    OrientationCase {1, false}, OrientationCase {2, true}, OrientationCase {3, false},
    OrientationCase {4, true}, OrientationCase {5, false}, OrientationCase {6, true},
    OrientationCase {7, false}, OrientationCase {8, true}));

// The thumbnail's bytes decide, not the Compression tag, which editors get wrong.
TEST(JpegHead, ThumbnailIsTakenByItsBytes)
{
    struct Case
    {
        // Written into the Compression tag through withExif's last argument; the expectations
        // ignore it.
        std::uint32_t compression;
        std::string thumbnail;
        bool taken;
    } cases[] = {
        {6, FakeThumbnail, true},
        {0, FakeThumbnail, true},
        {1, FakeThumbnail, true},
        {7, FakeThumbnail, true},
        {1, std::string("\x10\x20\x30\x40 strip", 10), false}, // uncompressed pixels
        {6, std::string("\xFF\xD9\xFF\xD8", 4), false}, // no start marker
    };
    for (const auto &c : cases) {
        const std::string file = exiffixture::withExif(bareJpeg(2560, 1600), 1, c.thumbnail, false, c.compression);
        const JpegHead head = parse(file);
        // Streaming the compression value names the failing case. A refused thumbnail reports
        // length 0.
        EXPECT_EQ(head.thumbnailLength, c.taken ? c.thumbnail.size() : 0u) << c.compression;
        if (c.taken) {
            EXPECT_EQ(file.substr(head.thumbnailOffset, head.thumbnailLength), c.thumbnail);
        }
    }
}

TEST(JpegHead, PlainAndOutOfRangeOrientationsAreUpright)
{
    // Without EXIF, or with an orientation outside 1..8 such as 9 or 0, the result is 1.
    EXPECT_EQ(parse(bareJpeg(10, 20)).orientation, 1);
    EXPECT_EQ(parse(bareJpeg(10, 20)).thumbnailLength, 0u);
    EXPECT_EQ(parse(exiffixture::withExif(bareJpeg(10, 20), 9)).orientation, 1);
    EXPECT_EQ(parse(exiffixture::withExif(bareJpeg(10, 20), 0)).orientation, 1);
    // A non-JPEG signature gives isJpeg false.
    EXPECT_FALSE(parse("GIF89a").isJpeg);
}

TEST(JpegHead, OnlyTheFirstExifSegmentCounts)
{
    const std::string once = exiffixture::withExif(bareJpeg(10, 20), 3);
    EXPECT_EQ(parse(exiffixture::withExif(once, 6)).orientation, 6);
    EXPECT_EQ(parse(once).orientation, 3);
}

TEST(JpegHead, CutShortAsksForMore)
{
    const std::string file = exiffixture::withExif(bareJpeg(640, 480), 6, FakeThumbnail);
    const std::size_t sof = file.find("\xFF\xC0");
    // sof + 9 covers the frame marker (2), length (2), precision (1), height (2) and width (2).
    // Every shorter cut must leave the width at 0.
    for (std::size_t cut = 0; cut < sof + 9; ++cut) {
        const JpegHead head = parse(file.substr(0, cut));
        EXPECT_EQ(head.width, 0) << cut;
        if (cut >= 2) {
            // From two bytes on, the parser must ask for more bytes than it was given; cuts of 0
            // and 1 are not checked.
            EXPECT_GT(head.wanted, cut) << cut;
        }
    }
    const JpegHead whole = parse(file.substr(0, sof + 9));
    EXPECT_EQ(whole.width, 640);
    // With the whole head present nothing more is wanted.
    EXPECT_EQ(whole.wanted, 0u);
}

// Offsets pointing outside the block, loops and huge counts: nothing is read out of
// bounds (the sanitizer build checks) and nothing is believed.
TEST(JpegHead, HostileBlocksAreIgnored)
{
    using exiffixture::Writer;
    // Places raw TIFF bytes in an APP1 segment ahead of the frame header, so each case controls
    // the block byte by byte.
    const auto withTiff = [](const std::string &tiff) {
        return exiffixture::withSegment(bareJpeg(100, 50), exiffixture::app1(tiff));
    };
    Writer loop; // IFD1 pointing back at IFD0, IFD0 pointing past the end
    loop.bytes = "MM";
    loop.u16(42);
    loop.u32(8);
    // Claims 65535 entries though only one follows; the Orientation entry before the overrun must
    // still be read as 6.
    loop.u16(0xFFFF); // huge count
    loop.entry(0x0112, 3, 6);
    // The next-IFD offset 8 points back at IFD0 itself, forming a loop.
    loop.u32(8);
    EXPECT_EQ(parse(withTiff(loop.bytes)).orientation, 6);

    Writer outside;
    outside.bytes = "II";
    outside.u16(42);
    outside.u32(0xFFFFFFF0); // IFD0 far outside
    // An IFD0 beyond the block is not read, so the orientation stays at 1.
    EXPECT_EQ(parse(withTiff(outside.bytes)).orientation, 1);

    Writer thumb; // thumbnail offset + length wrapping around 32 bits
    thumb.bytes = "MM";
    thumb.u16(42);
    thumb.u32(8);
    thumb.u16(0);
    // IFD1 starts at 14: the 8-byte header, the 2-byte zero count and this 4-byte offset.
    thumb.u32(14);
    thumb.u16(2);
    // Offset 0xFFFFFFFF plus length 16 wraps to 15 in 32 bits, so the thumbnail must be refused.
    // The width is still parsed.
    thumb.entry(0x0201, 4, 0xFFFFFFFF);
    thumb.entry(0x0202, 4, 16);
    thumb.u32(0);
    const JpegHead head = parse(withTiff(thumb.bytes));
    EXPECT_EQ(head.thumbnailLength, 0u);
    EXPECT_EQ(head.width, 100);

    // Every cut and many random byte changes of a valid head parse without fault.
    const std::string valid = exiffixture::withExif(bareJpeg(64, 48), 8, FakeThumbnail, true);
    // The fixed seed makes every round reproducible when an expectation fails.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        // Keeps a prefix of 0 to size bytes, then overwrites up to four random bytes.
        std::string damaged = valid.substr(0, random() % (valid.size() + 1));
        for (int k = 0; k < 4 && !damaged.empty(); ++k)
            damaged[random() % damaged.size()] = char(random());
        const JpegHead h = parse(damaged);
        // Any thumbnail reported must lie inside the damaged buffer, and the orientation stays
        // within 1..8.
        EXPECT_TRUE(h.thumbnailLength == 0 || h.thumbnailOffset + h.thumbnailLength <= damaged.size());
        EXPECT_GE(h.orientation, 1);
        EXPECT_LE(h.orientation, 8);
    }
}

struct FitCase
{
    int pw, ph, tw, th, box;
    bool fits;
};

class EmbeddedFit : public testing::TestWithParam<FitCase>
{
};

TEST_P(EmbeddedFit, AspectWithinTwoPercentAndCoversTheBox)
{
    const FitCase c = GetParam();
    // The same box value serves as both box width and box height.
    EXPECT_EQ(EmbeddedThumbnailFits(c.pw, c.ph, c.tw, c.th, c.box, c.box), c.fits);
}

// A 4000x3000 picture and a 160x120 thumbnail share 4:3; a box of 161 exceeds 160. For 6000x4000
// (1.5), 160/107 is about 1.495, within 2 %, while 160/120 is about 1.333. A 100x80 picture is
// 1.25.
INSTANTIATE_TEST_SUITE_P(Cases, EmbeddedFit, testing::Values(
    FitCase {4000, 3000, 160, 120, 88, true},
    FitCase {4000, 3000, 160, 120, 160, true},
    FitCase {4000, 3000, 160, 120, 161, false}, // too small for the box
    FitCase {6000, 4000, 160, 120, 72, false}, // 3:2 picture, letterboxed 4:3 thumbnail
    FitCase {6000, 4000, 160, 107, 72, true}, // 3:2 rounded: within 2 %
    FitCase {3000, 4000, 160, 120, 72, false}, // stale: picture turned since
    FitCase {4000, 3000, 0, 0, 72, false},
    FitCase {100, 80, 160, 120, 72, false}));

} // namespace

// A turned picture's EXIF says it is upright and no longer points at the old thumbnail,
// in either byte order; a JPEG without EXIF is left alone.
TEST(JpegHead, ResetOrientationUprightsAndDropsThumbnail)
{
    for (const bool little : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            std::string s = exiffixture::withExif(bareJpeg(64, 48), orientation, FakeThumbnail, little);
            // Precondition: before the reset the thumbnail is found.
            ASSERT_EQ(parse(s).thumbnailLength, FakeThumbnail.size());
            const std::size_t size = s.size();
            EXPECT_TRUE(ResetJpegOrientation(reinterpret_cast<std::uint8_t *>(s.data()), s.size()));
            const JpegHead head = parse(s);
            EXPECT_EQ(head.orientation, 1);
            EXPECT_EQ(head.thumbnailLength, 0u);
            EXPECT_EQ(head.width, 64);
            EXPECT_EQ(s.size(), size);
        }
    std::string bare = bareJpeg(8, 8);
    const std::string before = bare;
    // With no EXIF it returns false and leaves every byte as it was.
    EXPECT_FALSE(ResetJpegOrientation(reinterpret_cast<std::uint8_t *>(bare.data()), bare.size()));
    EXPECT_EQ(bare, before);
}
