// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/slide.h"

#include <gtest/gtest.h>

struct SlideCase
{
    int wc, hc, pw, ph;
    bool stretch;
    std::optional<Rect> expected;
};

class SlideRectTest : public ::testing::TestWithParam<SlideCase>
{
};

TEST_P(SlideRectTest, PlacesThePicture)
{
    const SlideCase &c = GetParam();
    EXPECT_EQ(SlideRect(c.wc, c.hc, c.pw, c.ph, c.stretch), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideRectTest,
    ::testing::Values(
        // s = 0.35: 700 - 16 by 350 - 16, an 8-pixel margin on the limiting side
        SlideCase{700, 500, 2000, 1000, true, Rect{8, 83, 692, 417}},
        // unscaled, centred: only the middle part lies on the sheet
        SlideCase{700, 500, 2000, 1000, false, Rect{-650, -250, 1350, 750}},
        // smaller than the sheet: never enlarged, whatever "Strech" says
        SlideCase{700, 500, 600, 400, true, Rect{50, 50, 650, 450}},
        SlideCase{700, 500, 600, 400, false, Rect{50, 50, 650, 450}},
        // taller only: the height limits
        SlideCase{700, 500, 400, 1000, true, Rect{258, 8, 442, 492}},
        // one pixel too wide: (700 - 701) div 2 is 0, so it is drawn unscaled and cut
        SlideCase{700, 500, 701, 400, true, Rect{0, 50, 701, 450}},
        // halves to even: s = 0.5, 1001 * s = 500.5 gives 500, 1003 * s = 501.5 gives 502
        SlideCase{700, 500, 1001, 1000, true, Rect{108, 8, 592, 492}},
        SlideCase{700, 500, 1003, 1000, true, Rect{107, 8, 593, 492}},
        // 4 x 1000: the width is raised to 8, s = 0.5, 4 - 16 < 0: nothing is drawn
        SlideCase{700, 500, 4, 1000, true, std::nullopt},
        // flat: 3000 x 20 gives 700 by 5 - 16
        SlideCase{700, 500, 3000, 20, true, std::nullopt},
        // a picture without area draws nothing
        SlideCase{700, 500, 0, 100, false, std::nullopt},
        // a tall sheet (300 names, 34 rows of 80): centred in its whole height
        SlideCase{720, 2720, 1000, 800, true, Rect{8, 1080, 712, 1640}}));

TEST(SlideDelay, HigherIsFaster)
{
    EXPECT_EQ(SlideDelay(1, 16), 3500);
    EXPECT_EQ(SlideDelay(8, 16), 2100);
    EXPECT_EQ(SlideDelay(16, 16), 500);
    EXPECT_EQ(SlideDelay(9, 16) - SlideDelay(8, 16), -200);
}
