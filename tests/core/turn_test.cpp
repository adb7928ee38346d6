// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A small picture of distinct values, rows of columns, turned the way a viewer does.
using Grid = std::vector<std::vector<int>>;

Grid clockwise(const Grid &g)
{
    const std::size_t rows = g.size(), cols = g[0].size();
    Grid out(cols, std::vector<int>(rows));
    for (std::size_t y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < cols; ++x)
            out[x][rows - 1 - y] = g[y][x];
    return out;
}

Grid mirrored(Grid g)
{
    for (auto &row : g)
        std::reverse(row.begin(), row.end());
    return g;
}

// How a viewer shows stored pixels with EXIF orientation o.
Grid shown(const Grid &g, int o)
{
    switch (o) {
    case 2: return mirrored(g);
    case 3: return clockwise(clockwise(g));
    case 4: return clockwise(clockwise(mirrored(g)));
    case 5: return mirrored(clockwise(g));
    case 6: return clockwise(g);
    case 7: return mirrored(clockwise(clockwise(clockwise(g))));
    case 8: return clockwise(clockwise(clockwise(g)));
    default: return g;
    }
}

Grid turned(const Grid &g, Turn t)
{
    switch (t) {
    case Turn::Left: return clockwise(clockwise(clockwise(g)));
    case Turn::Right: return clockwise(g);
    case Turn::Mirror: return mirrored(g);
    }
    return g;
}

const Grid Stored = {{1, 2, 3}, {4, 5, 6}};

} // namespace

// Stored pixels shown through the composed orientation look exactly like the picture the
// user saw, turned.
TEST(TurnedOrientation, ShowsTheTurnOfWhatWasShown)
{
    for (int o = 1; o <= 8; ++o)
        for (Turn t : {Turn::Left, Turn::Right, Turn::Mirror}) {
            const int composed = TurnedOrientation(o, t);
            EXPECT_EQ(shown(Stored, composed), turned(shown(Stored, o), t))
                << "orientation " << o << " turn " << int(t) << " gave " << composed;
        }
}

struct Case
{
    int orientation;
    Turn turn;
    int expected;
};

class TurnedOrientationCases : public testing::TestWithParam<Case>
{
};

TEST_P(TurnedOrientationCases, Gives)
{
    EXPECT_EQ(TurnedOrientation(GetParam().orientation, GetParam().turn), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Known, TurnedOrientationCases,
                         testing::Values(Case{1, Turn::Right, 6}, Case{1, Turn::Left, 8}, Case{1, Turn::Mirror, 2},
                                         Case{6, Turn::Right, 3}, Case{6, Turn::Left, 1}, Case{8, Turn::Right, 1},
                                         Case{2, Turn::Mirror, 1}, Case{6, Turn::Mirror, 5},
                                         // Out of range counts as stored upright.
                                         Case{0, Turn::Right, 6}, Case{9, Turn::Left, 8}));
