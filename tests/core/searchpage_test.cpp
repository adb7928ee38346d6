// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/searchpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(PageMetrics, PitchesColumnsAndFirstRow)
{
    const PageLayout layout;
    const PageGeometry g = PageMetrics(layout, 796, 0);
    EXPECT_EQ(g.PitchAcross, 121);
    EXPECT_EQ(g.PitchDown, 136);
    EXPECT_EQ(g.Columns, 6);
    // A client narrower than one cell still has a column.
    EXPECT_EQ(PageMetrics(layout, 100, 0).Columns, 1);
    EXPECT_EQ(PageMetrics(layout, 0, 0).Columns, 1);
    // The last gap need not fit: 7 cells take 7 * 121 - 15 pixels.
    EXPECT_EQ(PageMetrics(layout, 7 * 121 - 15, 0).Columns, 7);
    EXPECT_EQ(PageMetrics(layout, 7 * 121 - 16, 0).Columns, 6);
    EXPECT_EQ(PageMetrics(layout, 796, 135).FirstVisibleRow, 0);
    EXPECT_EQ(PageMetrics(layout, 796, 136).FirstVisibleRow, 1);
}

TEST(PageHeight, CountsAPartlyFilledLastRow)
{
    const PageGeometry g = PageMetrics(PageLayout(), 796, 0);
    EXPECT_EQ(PageHeight(g, 13), 408); // 3 rows, the last holding one picture
    EXPECT_EQ(PageHeight(g, 12), 272);
    EXPECT_EQ(PageHeight(g, 1), 136);
    EXPECT_EQ(PageHeight(g, 0), 0);
}

TEST(PageCells, RectanglesNameStripAndCentredThumbnail)
{
    const PageLayout layout;
    const PageGeometry g = PageMetrics(layout, 796, 0);
    // Index 7: second column of the second row.
    const Rect cell = PageCellRect(layout, g, 7, 0);
    EXPECT_EQ(cell, (Rect {121, 141, 227, 262}));
    EXPECT_EQ(cell.width(), 106);
    EXPECT_EQ(cell.height(), 121);
    EXPECT_EQ(PageCellRect(layout, g, 7, 100), (Rect {121, 41, 227, 162}));
    EXPECT_EQ(PageCellRect(layout, g, 0, 0), (Rect {0, 5, 106, 126}));

    EXPECT_EQ(PageNameRect(layout, cell), (Rect {124, 244, 224, 259}));

    // An 80 x 60 thumbnail in the middle of the 100 x 100 box that starts 3 pixels in.
    EXPECT_EQ(PageThumbOrigin(layout, cell, 80, 60), (Point {121 + 3 + 10, 141 + 3 + 20}));
    EXPECT_EQ(PageThumbOrigin(layout, cell, 100, 75), (Point {124, 144 + 12}));
}

TEST(PageVisibleEntries, OnlyRowsThatMeetTheView)
{
    const PageLayout layout;
    const PageGeometry top = PageMetrics(layout, 796, 0);
    // Rows start at 5, 141, 277, 413: a view 300 high shows three rows.
    EXPECT_EQ(PageVisibleEntries(layout, top, 100, 0, 300), (IndexRange {0, 18}));
    // Fewer entries than the view could show.
    EXPECT_EQ(PageVisibleEntries(layout, top, 13, 0, 1000), (IndexRange {0, 13}));
    EXPECT_EQ(PageVisibleEntries(layout, top, 0, 0, 1000), (IndexRange {0, 0}));

    // Scrolled to 130: row 0 ends at -4, out of view; row 3 starts at 283.
    const PageGeometry scrolled = PageMetrics(layout, 796, 130);
    EXPECT_EQ(PageVisibleEntries(layout, scrolled, 100, 130, 300), (IndexRange {6, 24}));
    // Scrolled to 120: row 0 still shows its last 6 pixels, row 3 starts at 293.
    const PageGeometry partly = PageMetrics(layout, 796, 120);
    EXPECT_EQ(PageVisibleEntries(layout, partly, 100, 120, 300), (IndexRange {0, 24}));
}

struct SizeCase
{
    int w, h;
    PictureSize expected;
};

class ThumbnailSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(ThumbnailSizeTest, FitsTheBox)
{
    const SizeCase &c = GetParam();
    EXPECT_EQ(ThumbnailSize(c.w, c.h, 100, 100), c.expected) << c.w << " x " << c.h;
}

INSTANTIATE_TEST_SUITE_P(
        Examples, ThumbnailSizeTest,
        ::testing::Values(SizeCase {1600, 1200, {100, 75}}, SizeCase {1200, 1600, {75, 100}},
                          SizeCase {150, 101, {100, 67}},
                          // smaller than the box: the picture's own size
                          SizeCase {80, 60, {80, 60}}, SizeCase {100, 100, {100, 100}},
                          SizeCase {101, 100, {100, 99}},
                          // halves to even: 1.5 -> 2, 2.5 -> 2, 3.5 -> 4
                          SizeCase {200, 3, {100, 2}}, SizeCase {200, 5, {100, 2}},
                          SizeCase {200, 7, {100, 4}}, SizeCase {7, 200, {4, 100}},
                          // would round to nothing: kept one pixel high so it shows
                          SizeCase {1000, 5, {100, 1}}, SizeCase {5, 1000, {1, 100}},
                          // no area
                          SizeCase {0, 50, {0, 0}},
                          // no overflow on the longest sides a decoder accepts
                          SizeCase {60000, 59999, {100, 100}}));

TEST(CompareEntryNames, LettersIgnoreCaseOnlyForAsciiLetters)
{
    std::vector<std::u16string> names {u"c.gif", u"B.png", u"a.jpg"};
    std::ranges::sort(names, [](const auto &a, const auto &b) { return CompareEntryNames(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::u16string> {u"a.jpg", u"B.png", u"c.gif"}));

    EXPECT_EQ(CompareEntryNames(u"PHOTO.jpg", u"photo.JPG"), 0);
    EXPECT_LT(CompareEntryNames(u"photo", u"photo.jpg"), 0); // a prefix first
    EXPECT_GT(CompareEntryNames(u"b", u"A"), 0);
    // '_' (0x5F) comes after the capitals, hence after every letter.
    EXPECT_LT(CompareEntryNames(u"z.jpg", u"_.jpg"), 0);
    // No regional rules: an accented letter is neither folded nor placed near its base.
    EXPECT_GT(CompareEntryNames(u"\u00e9t\u00e9.jpg", u"z.jpg"), 0);
    EXPECT_NE(CompareEntryNames(u"\u00e9", u"\u00c9"), 0);
}

TEST(EntryRanks, PlacesEachNameInThePageOrder)
{
    // Listed as a folder may give them: case-only twins, numbers compared as text.
    const std::vector<std::u16string_view> names {u"p10.jpg", u"b.jpg", u"P2.jpg", u"B.jpg",
                                                  u"p1.jpg",  u"_a.png", u"a.JPG", u"a.jpg"};
    const std::vector<int> ranks = EntryRanks(names);
    std::vector<std::u16string_view> placed(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        placed[std::size_t(ranks[i])] = names[i];
    EXPECT_EQ(placed, (std::vector<std::u16string_view> {u"a.JPG", u"a.jpg", u"B.jpg", u"b.jpg", u"p1.jpg",
                                                         u"p10.jpg", u"P2.jpg", u"_a.png"}));
    EXPECT_TRUE(EntryRanks({}).empty());
}
