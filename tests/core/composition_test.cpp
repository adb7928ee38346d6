// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/composition.h"

#include <gtest/gtest.h>

namespace {

// Builds a w by h buffer and paints every pixel with one colour, so each test starts from a known,
// uniform picture.
PixelBuffer24 filled(int w, int h, ColourRef colour)
{
    PixelBuffer24 b(w, h);
    FillPicture(b.view(), colour);
    return b;
}

} // namespace

// One blend to check on a single 8-bit channel. Percent is the share of the old pixel kept, so the
// result is colour + (pixel - colour) * percent / 100. For example, 100 + 100 * 60 / 100 = 160.
// The result is rounded half to even, and only its low 8 bits are kept.
struct BlendCase
{
    int pixel;
    int colour;
    int percent;
    int expected;
};

class BlendTest : public ::testing::TestWithParam<BlendCase>
{
};

TEST_P(BlendTest, OneChannelOfEveryColour)
{
    const BlendCase c = GetParam();
    // The same numbers in each channel in turn, so that a channel mix-up shows.
    for (int channel = 0; channel < 3; ++channel) {
        // Shifts the 8-bit value into byte `channel` and leaves the other two bytes at zero. A
        // blend that leaks into a neighbouring byte then fails the equality as well.
        const auto put = [channel](int v) { return ColourRef(v & 0xFF) << (8 * channel); };
        PixelBuffer24 b = filled(1, 1, put(c.pixel));
        BlendBox(b.view(), {0, 0, 1, 1}, put(c.colour), c.percent);
        EXPECT_EQ(b.at(0, 0), put(c.expected)) << "channel " << channel;
    }
}

// Worked values, with the formula above. 255 at 150 percent over 0 gives 382.5, which rounds to
// 382 and wraps to 126. 100 at -20 percent over 255 gives 255 + 31 = 286, which wraps to 30. 3 at
// -50 percent over 0 gives -1.5, which rounds to -2 and becomes 254 in two's complement.
INSTANTIATE_TEST_SUITE_P(Composition, BlendTest,
                         ::testing::Values(BlendCase{200, 100, 0, 100}, // solid colour
                                           BlendCase{200, 100, 100, 200}, // unchanged
                                           BlendCase{200, 100, 60, 160}, // the default
                                           BlendCase{251, 0, 50, 126}, // 125.5 goes up to even
                                           BlendCase{249, 0, 50, 124}, // 124.5 goes down to even
                                           BlendCase{200, 100, 150, 250}, // beyond 100, still in range
                                           BlendCase{255, 0, 150, 382 - 256}, // 382.5 to 382, wrapped
                                           BlendCase{100, 255, -20, 286 - 256},
                                           BlendCase{255, 0, -20, 256 - 51}, // negative, two's complement
                                           BlendCase{3, 0, -50, 256 - 2})); // -1.5 goes to -2

// The box's right and bottom edges are exclusive, and it is clipped to the picture first. So {-5,
// -5, 3, 3} tints only columns and rows 0 to 2. In the overlap, x = 5 to 7, a pixel is blended
// twice: 255 becomes 128 (127.5 to even), then 64.
TEST(BlendBox, ClipsToThePictureAndTintsOverlapsTwice)
{
    PixelBuffer24 b = filled(10, 10, ColourWhite);
    BlendBox(b.view(), {-5, -5, 3, 3}, ColourBlack, 0);
    EXPECT_EQ(b.at(0, 0), ColourBlack);
    EXPECT_EQ(b.at(2, 2), ColourBlack);
    EXPECT_EQ(b.at(3, 3), ColourWhite);
    EXPECT_EQ(b.at(3, 0), ColourWhite);

    // Two boxes 3 pixels into each other, as a gap of -3 makes them.
    BlendBox(b.view(), {4, 5, 8, 6}, ColourBlack, 50);
    BlendBox(b.view(), {5, 5, 12, 6}, ColourBlack, 50);
    EXPECT_EQ(b.at(4, 5), Rgb(128, 128, 128)); // 127.5 to even
    EXPECT_EQ(b.at(7, 5), Rgb(64, 64, 64));
    EXPECT_EQ(b.at(9, 5), Rgb(128, 128, 128));
    // No assertion follows. The call only has to return without touching the picture.
    BlendBox(b.view(), {20, 20, 30, 30}, ColourBlack, 0); // wholly off: nothing
}

// Thick grows the box by one pixel on each side and draws it two pixels wide. Double draws two
// one-pixel outlines, one grown by one pixel and one shrunk by one. An index outside the known
// styles gives no outlines.
TEST(FrameBox, OutlinesOfEachStyle)
{
    const Rect box{10, 20, 30, 40};
    EXPECT_EQ(FrameOutlines(box, FrameStyle::None), std::vector<Outline>{});
    EXPECT_EQ(FrameOutlines(box, FrameStyle::Single), (std::vector<Outline>{{box, 1}}));
    EXPECT_EQ(FrameOutlines(box, FrameStyle::Thick), (std::vector<Outline>{{{9, 19, 31, 41}, 2}}));
    EXPECT_EQ(FrameOutlines(box, FrameStyle::Double),
              (std::vector<Outline>{{{9, 19, 31, 41}, 1}, {{11, 21, 29, 39}, 1}}));
    EXPECT_EQ(FrameOutlines(box, FrameStyleFromIndex(-1)), std::vector<Outline>{});
}

// A single frame lies on the box's own edge pixels, with the right and bottom edges exclusive, so
// {2, 2, 6, 5} covers columns 2 to 5 and rows 2 to 4. The double frame's outer outline is {2, 2,
// 9, 9}, so its last pixel is (8, 8). The thick frame covers the ring two pixels deep from (2, 2),
// which reaches (3, 5) but not the inside pixel (4, 4).
TEST(FrameBox, PixelsOnTheEdgeOrOutside)
{
    const ColourRef red = Rgb(255, 0, 0);
    PixelBuffer24 b = filled(12, 12, ColourWhite);
    FrameBox(b.view(), {2, 2, 6, 5}, FrameStyle::Single, red);
    for (auto [x, y] : {std::pair{2, 2}, {5, 2}, {2, 4}, {5, 4}, {3, 2}, {2, 3}})
        EXPECT_EQ(b.at(x, y), red) << x << "," << y;
    for (auto [x, y] : {std::pair{6, 2}, {2, 5}, {3, 3}, {1, 1}})
        EXPECT_EQ(b.at(x, y), ColourWhite) << x << "," << y;

    b = filled(12, 12, ColourWhite);
    FrameBox(b.view(), {3, 3, 8, 8}, FrameStyle::Double, red);
    EXPECT_EQ(b.at(2, 2), red); // one outside
    EXPECT_EQ(b.at(3, 3), ColourWhite); // the edge stays
    EXPECT_EQ(b.at(4, 4), red); // one inside
    EXPECT_EQ(b.at(8, 8), red);

    b = filled(12, 12, ColourWhite);
    FrameBox(b.view(), {3, 3, 8, 8}, FrameStyle::Thick, red);
    EXPECT_EQ(b.at(2, 2), red);
    EXPECT_EQ(b.at(3, 5), red);
    EXPECT_EQ(b.at(4, 4), ColourWhite);
    EXPECT_EQ(b.at(1, 1), ColourWhite);

    // A frame larger than the picture has nothing to assert. It must only be clipped.
    FrameBox(b.view(), {-3, -3, 20, 20}, FrameStyle::Thick, red); // off the picture: clipped
}

// A placement index and the expected top-left corner of a 101 by 51 picture on a 1920 by 1080
// screen.
struct AlignCase
{
    int placement;
    int x;
    int y;
};

class AlignTest : public ::testing::TestWithParam<AlignCase>
{
};

TEST_P(AlignTest, NineAlignments)
{
    // The centred corner comes from (1920 - 101) / 2 = 909 and (1080 - 51) / 2 = 514, each
    // truncated. Index 0 centres the picture. Index 1 is top left, and 2 to 8 go clockwise round
    // the edges to middle left.
    const PicturePlan plan = PlacePicture(0, GetParam().placement, 1920, 1080, 101, 51);
    ASSERT_EQ(plan.mode, PicturePlan::Mode::Single);
    EXPECT_EQ(plan.first, (Rect{GetParam().x, GetParam().y, GetParam().x + 101, GetParam().y + 51}));
}

INSTANTIATE_TEST_SUITE_P(Composition, AlignTest,
                         ::testing::Values(AlignCase{0, 909, 514}, AlignCase{1, 0, 0}, AlignCase{2, 909, 0},
                                           AlignCase{3, 1819, 0}, AlignCase{4, 1819, 514}, AlignCase{5, 1819, 1029},
                                           AlignCase{6, 909, 1029}, AlignCase{7, 0, 1029}, AlignCase{8, 0, 514}));

// The first argument picks the mode: 0 single, 1 tiled, 2 stretched, 3 nothing. Tiles are counted
// upward, so 1920 / 100 gives 20 columns and 1080 / 100 gives 11 rows. A zero-width picture gives
// no plan. Stretching ignores the placement. Placement 9 is out of range and also gives nothing.
TEST(PlacePicture, LargeTiledStretchedAndNothing)
{
    // Larger than the screen, centred: half of -81 truncates to -40.
    EXPECT_EQ(PlacePicture(0, 0, 1920, 1080, 2001, 1161).first, (Rect{-40, -40, 1961, 1121}));

    const PicturePlan tiles = PlacePicture(1, 4, 1920, 1080, 100, 100);
    EXPECT_EQ(tiles.mode, PicturePlan::Mode::Tiled);
    EXPECT_EQ(tiles.first, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(tiles.columns, 20);
    EXPECT_EQ(tiles.rows, 11);
    EXPECT_EQ(PlacePicture(1, 0, 1920, 1080, 0, 100).mode, PicturePlan::Mode::None);

    const PicturePlan stretched = PlacePicture(2, 7, 1920, 1080, 10, 10);
    EXPECT_EQ(stretched.mode, PicturePlan::Mode::Single);
    EXPECT_EQ(stretched.first, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(PlacePicture(3, 0, 1920, 1080, 10, 10).mode, PicturePlan::Mode::None);
    EXPECT_EQ(PlacePicture(0, 9, 1920, 1080, 10, 10).mode, PicturePlan::Mode::None);
}

// Going from 6 to 2 pixels, each output pixel takes the mean of the 3 by 3 pixels around its
// sample. Around (1, 1), blue averages to 1 + 10 * 1 = 11 and green to 2 * 1 = 2.
TEST(ReducePicture, MeansOfThreeByThreeNearTheBlocksCorner)
{
    // Blue = x + 10 y, green = 2 x, red = 200.
    PixelBuffer24 source(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            source.set(x, y, Rgb(200, 2 * x, x + 10 * y));
    const PixelBuffer24 small = ReducePicture(source.view(), 2, 2);
    ASSERT_EQ(small.width(), 2);
    ASSERT_EQ(small.height(), 2);
    // Samples centred on (1, 1), (4, 1), (1, 4), (4, 4).
    EXPECT_EQ(small.at(0, 0), Rgb(200, 2, 11));
    EXPECT_EQ(small.at(1, 0), Rgb(200, 8, 14));
    EXPECT_EQ(small.at(0, 1), Rgb(200, 2, 41));
    EXPECT_EQ(small.at(1, 1), Rgb(200, 8, 44));
}

TEST(ReducePicture, RoundsEachSampleHalfToEvenAndTruncatesTheMean)
{
    // Width 5 to 2: the second column samples fx = 3.5, so columns round(2.5) = 2,
    // round(3.5) = 4 and round(4.5) = 4.
    PixelBuffer24 source(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.set(x, y, Rgb(0, 0, 10 * x));
    const PixelBuffer24 small = ReducePicture(source.view(), 2, 1);
    // The nine samples sum to 300, and 300 / 9 truncates to 33.
    EXPECT_EQ(small.at(1, 0), Rgb(0, 0, (20 + 40 + 40) * 3 / 9));
}

// Going from 4 to 2 pixels, the second column's 3 by 3 window would reach column 4, past the edge,
// so that pixel is never written. The test expects black there. A zero width gives an empty
// result.
TEST(ReducePicture, StopsQuietlyAtTheEdge)
{
    PixelBuffer24 source = filled(4, 4, ColourWhite);
    const PixelBuffer24 small = ReducePicture(source.view(), 2, 2);
    EXPECT_EQ(small.at(0, 0), ColourWhite);
    EXPECT_EQ(small.at(1, 0), ColourBlack); // column 4 would be sampled: the loop stops
    EXPECT_EQ(small.at(0, 1), ColourBlack);
    EXPECT_EQ(ReducePicture(source.view(), 0, 5).width(), 0);
}
