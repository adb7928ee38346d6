#include "naming.h"

#include <gtest/gtest.h>

TEST(ProposeBaseName, Examples)
{
    struct Case
    {
        std::vector<std::u16string> names;
        std::u16string expected;
    } cases[] = {
        {{u"Vacances été 2019 (1).jpg"}, u"Vacancest"},
        {{u"IMG_20190705_1234.JPG"}, u"IMG"},
        {{u"photo-mer.jpg"}, u"photomer"},
        {{u"A03photo.jpg"}, u"Aphoto"},
        {{u"abc.jpg", u"Montagne_2020.jpg"}, u"Montagne"},
        {{u"abcd.jpg", u"wxyz.jpg"}, u"abcd"}, // equal length: the first wins
        {{u"2019-07-05.jpg"}, u""},
        {{u"no extension"}, u"noextension"},
        {{u"a.b.c.jpeg"}, u"abc"}, // only the last extension goes; dots are dropped
    };
    for (const auto &c : cases) {
        std::u16string proposal = u"Edit1";
        EXPECT_TRUE(ProposeBaseName(c.names, proposal));
        EXPECT_EQ(proposal, c.expected);
    }
}

TEST(ProposeBaseName, EmptyFolderKeepsTheText)
{
    std::u16string proposal = u"Edit1";
    EXPECT_FALSE(ProposeBaseName({}, proposal));
    EXPECT_EQ(proposal, u"Edit1");
}

TEST(ExtractFileExt, FromTheLastDot)
{
    EXPECT_EQ(ExtractFileExt(u"a.b.JPG"), u".JPG");
    EXPECT_EQ(ExtractFileExt(u"name"), u"");
    EXPECT_EQ(ExtractFileExt(u"name."), u".");
}

struct DigitsCase
{
    int count;
    int digits;
};

class PositionDigitsTest : public testing::TestWithParam<DigitsCase>
{
};

TEST_P(PositionDigitsTest, GrowsAtEachPowerOfTen)
{
    EXPECT_EQ(PositionDigits(GetParam().count), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Counts, PositionDigitsTest,
                         testing::Values(DigitsCase{0, 1}, DigitsCase{1, 1}, DigitsCase{9, 1},
                                         DigitsCase{10, 2}, DigitsCase{99, 2},
                                         DigitsCase{100, 3}, DigitsCase{999, 3},
                                         DigitsCase{1000, 4}, DigitsCase{9999, 4},
                                         DigitsCase{10000, 4}, DigitsCase{10001, 5},
                                         DigitsCase{12000, 5}, DigitsCase{100000, 5},
                                         DigitsCase{100001, 6},
                                         DigitsCase{2147483647, 10}));

struct PrefixCase
{
    int position;
    int digits;
    std::u16string prefix;
};

class OrderPrefixTest : public testing::TestWithParam<PrefixCase>
{
};

TEST_P(OrderPrefixTest, PadsOnTheLeftAndNeverCuts)
{
    EXPECT_EQ(OrderPrefix(GetParam().position, GetParam().digits), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(Positions, OrderPrefixTest,
                         testing::Values(PrefixCase{0, 1, u"A0"}, PrefixCase{0, 2, u"A00"},
                                         PrefixCase{8, 1, u"A8"}, PrefixCase{8, 3, u"A008"},
                                         PrefixCase{9, 2, u"A09"}, PrefixCase{99, 2, u"A99"},
                                         PrefixCase{99, 4, u"A0099"},
                                         PrefixCase{999, 3, u"A999"},
                                         PrefixCase{999, 4, u"A0999"},
                                         PrefixCase{10000, 4, u"A10000"},
                                         PrefixCase{10000, 1, u"A10000"}));

// Within one list the prefixes have one width, so names sort by position as text does.
TEST(OrderPrefix, SortsLikePositionsWithinAList)
{
    for (const int count : {9, 10, 100, 1000, 9999, 10001, 12000}) {
        const int digits = PositionDigits(count);
        for (int p = 1; p < count; ++p)
            ASSERT_LT(OrderPrefix(p - 1, digits), OrderPrefix(p, digits)) << count << ' ' << p;
    }
}
