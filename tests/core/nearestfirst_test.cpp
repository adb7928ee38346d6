// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/nearestfirst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Move
{
    int after; // handed out before the focus moves
    int first, last;
};

struct OrderCase
{
    int count;
    std::vector<Move> moves;
    std::vector<int> expected;
};

std::vector<int> handOut(const OrderCase &c)
{
    NearestFirst order(c.count);
    std::vector<int> out;
    std::size_t move = 0;
    for (;;) {
        while (move < c.moves.size() && int(out.size()) == c.moves[move].after) {
            order.focus(c.moves[move].first, c.moves[move].last);
            ++move;
        }
        const int index = order.next();
        if (index < 0)
            return out;
        out.push_back(index);
    }
}

class NearestFirstTest : public ::testing::TestWithParam<OrderCase>
{
};

} // namespace

TEST_P(NearestFirstTest, HandsOutNearestFirst)
{
    const OrderCase &c = GetParam();
    const std::vector<int> out = handOut(c);
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestFirstTest,
    ::testing::Values(
        // Never focused: plain index order.
        OrderCase{5, {}, {0, 1, 2, 3, 4}},
        OrderCase{0, {}, {}},
        // A view at the end from the start: the view, then back towards the top.
        OrderCase{8, {{0, 5, 7}}, {5, 6, 7, 4, 3, 2, 1, 0}},
        // A view in the middle: inside it first, then alternately after and before it.
        OrderCase{10, {{0, 4, 5}}, {4, 5, 6, 3, 7, 2, 8, 1, 9, 0}},
        // A jump after three: what was handed out stays, the rest goes nearest the new view.
        OrderCase{10, {{3, 8, 9}}, {0, 1, 2, 8, 9, 7, 6, 5, 4, 3}},
        // Back to the top: the gap between is filled from its top.
        OrderCase{10, {{3, 8, 9}, {5, 0, 1}}, {0, 1, 2, 8, 9, 3, 4, 5, 6, 7}},
        // Ranges outside the indices are clamped.
        OrderCase{4, {{0, 7, 12}}, {3, 2, 1, 0}},
        OrderCase{4, {{0, -3, -1}}, {0, 1, 2, 3}}));

TEST(NearestFirst, EveryIndexOnceWhateverTheMoves)
{
    constexpr int Count = 1000;
    NearestFirst order(Count);
    std::vector<int> seen;
    for (int k = 0;; ++k) {
        if (k % 37 == 0)
            order.focus((k * 7919) % Count, (k * 7919) % Count + 40);
        const int index = order.next();
        if (index < 0)
            break;
        seen.push_back(index);
        EXPECT_EQ(order.left(), Count - int(seen.size()));
    }
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(int(seen.size()), Count);
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(seen[std::size_t(i)], i);
}

TEST(NearestFirst, GrowsWithoutHandingOutTwice)
{
    // The first names of a folder before the rest: the indices already handed out stay so.
    NearestFirst order(3);
    EXPECT_EQ(order.next(), 0);
    order.grow(6);
    order.grow(2); // smaller: nothing changes
    EXPECT_EQ(order.left(), 5);
    order.focus(4, 5);
    std::vector<int> out;
    for (int index = order.next(); index >= 0; index = order.next())
        out.push_back(index);
    EXPECT_EQ(out, (std::vector<int>{4, 5, 3, 2, 1}));

    // Grown after every index was handed out: the new ones follow.
    NearestFirst done(2);
    EXPECT_EQ(done.next(), 0);
    EXPECT_EQ(done.next(), 1);
    EXPECT_EQ(done.next(), -1);
    done.grow(4);
    EXPECT_EQ(done.next(), 2);
    EXPECT_EQ(done.next(), 3);
    EXPECT_EQ(done.next(), -1);
}
