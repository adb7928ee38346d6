// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geometry.h"

#include <gtest/gtest.h>

struct FitCase
{
    int pw, ph, bw, bh;
    bool centre;
    Rect expected;
};

class FitRectTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitRectTest, MatchesWorkedExamples)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(FitRect(c.pw, c.ph, c.bw, c.bh, c.centre), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, FitRectTest,
                         ::testing::Values(FitCase{640, 480, 72, 72, true, {0, 9, 72, 63}},
                                           FitCase{480, 640, 72, 72, true, {9, 0, 63, 72}},
                                           FitCase{40, 30, 72, 72, true, {0, 9, 72, 63}},
                                           FitCase{100, 40, 72, 72, true, {0, 21, 72, 49}},
                                           // 3000 * s comes out just under 54 in float
                                           FitCase{4000, 3000, 72, 72, true, {0, 9, 72, 62}},
                                           FitCase{1920, 1080, 72, 72, true, {0, 15, 72, 55}},
                                           FitCase{640, 480, 717, 447, false, {0, 0, 596, 447}},
                                           // square: centred horizontally; 50 * 1.2f is just over 60, so left truncates to 5
                                           FitCase{50, 50, 72, 60, true, {5, 0, 65, 60}},
                                           // no area: empty, never a division by zero
                                           FitCase{0, 0, 72, 72, true, {0, 0, 0, 0}},
                                           FitCase{640, 480, 0, 72, true, {0, 0, 0, 0}}));

TEST(CellGeometry, SizesAndNameBand)
{
    const CellGeometry g = CellGeometryFor(96, true);
    EXPECT_EQ(g.CellWidth, 96);
    EXPECT_EQ(g.CellHeight, 120);
    EXPECT_EQ(g.ThumbSize, 88);
    EXPECT_EQ(g.CellMargin, 4);
    EXPECT_EQ(CellGeometryFor(64, false).CellHeight, 64);
    EXPECT_EQ(CellGeometryFor(70, false).CellWidth, 80); // any other choice counts as 80
}

TEST(ArrangeGrid, RowCountsAndShortSheet)
{
    // 9 columns of 80: scroll box 80 * 9 wide.
    struct Case
    {
        int count, rows;
    } cases[] = {{25, 3}, {27, 3}, {28, 4}, {0, 0}};
    for (const Case &c : cases) {
        CellGeometry g;
        const SheetSize s = ArrangeGrid(g, 80 * 9 + 5, 500, c.count);
        EXPECT_EQ(g.ColumnCount, 9) << c.count;
        EXPECT_EQ(g.RowCount, c.rows) << c.count;
        EXPECT_EQ(s.width, 80 * 9 + 5) << c.count;
        // A sheet shorter than the box takes the box's height - 1.
        EXPECT_EQ(s.height, 499) << c.count;
    }
    CellGeometry g; // 2 columns: 14 rows, taller than the box
    EXPECT_EQ(ArrangeGrid(g, 2 * 80, 100, 28).height, 14 * 80);
}

TEST(ArrangeGrid, NarrowBoxKeepsOneColumn)
{
    CellGeometry g;
    ArrangeGrid(g, 50, 300, 3);
    EXPECT_EQ(g.ColumnCount, 1);
    EXPECT_EQ(g.RowCount, 3);
    EXPECT_EQ(CellOrigin(g, 2), (Point{0, 160}));
    EXPECT_EQ(CellIndexAt(g, 10, 170), 2);
}

TEST(CellIndexAt, EdgesOfTheGrid)
{
    CellGeometry g; // 80 x 80
    ArrangeGrid(g, 80 * 4 + 30, 500, 10); // 4 columns and a 30-pixel strip on the right
    ASSERT_EQ(g.ColumnCount, 4);
    EXPECT_EQ(CellOrigin(g, 5), (Point{80, 80}));
    EXPECT_EQ(CellIndexAt(g, 0, 0), 0);
    EXPECT_EQ(CellIndexAt(g, 79, 79), 0);
    EXPECT_EQ(CellIndexAt(g, 80, 79), 1);
    EXPECT_EQ(CellIndexAt(g, 79, 80), 4);
    // The strip right of the last column designates the first cell of the next row.
    EXPECT_EQ(CellIndexAt(g, 4 * 80 + 10, 5), 4);
    // Negative coordinates within one cell of the edge stay in row / column 0.
    EXPECT_EQ(CellIndexAt(g, -79, 5), 0);
    EXPECT_EQ(CellIndexAt(g, 85, -79), 1);
    // Past the last item (right of it in the last row, or below) is the last item.
    EXPECT_EQ(CellIndexAt(g, 3 * 80, 2 * 80 + 5), 9);
    EXPECT_EQ(CellIndexAt(g, 5, 5000), 9);
    CellGeometry empty;
    ArrangeGrid(empty, 400, 300, 0);
    EXPECT_EQ(CellIndexAt(empty, 5, 5), -1);
}
