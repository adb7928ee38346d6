// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/naming.h"

#include <gtest/gtest.h>

// The cases show the extension, digits, punctuation, spaces and non-ASCII letters removed (é in
// "été"). The longest result among the names is proposed, and the first wins a tie.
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
        // Preset so the test sees it overwritten, even by an empty proposal as for
        // "2019-07-05.jpg".
        std::u16string proposal = u"Edit1";
        EXPECT_TRUE(ProposeBaseName(c.names, proposal));
        EXPECT_EQ(proposal, c.expected);
    }
}

TEST(ProposeBaseName, EmptyFolderKeepsTheText)
{
    std::u16string proposal = u"Edit1";
    // An empty list returns false and leaves the text alone.
    EXPECT_FALSE(ProposeBaseName({}, proposal));
    EXPECT_EQ(proposal, u"Edit1");
}

TEST(ExtractFileExt, FromTheLastDot)
{
    // The extension includes its dot and starts at the last one; with no dot it is empty, and a
    // trailing dot gives ".".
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

// The table pins the digits of the count itself up to 9999, then the digits of count minus one:
// 10000 gives 4, 10001 gives 5, 100000 gives 5. Zero still gives 1.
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

// "A" followed by the zero-based position, padded on the left to the given width. A number wider
// than the width is written whole, as with 10000 at width 1.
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
    // Prefixes for consecutive positions must compare strictly increasing as UTF-16 text, which
    // holds only because all share the width from PositionDigits.
    for (const int count : {9, 10, 100, 1000, 9999, 10001, 12000}) {
        const int digits = PositionDigits(count);
        for (int p = 1; p < count; ++p)
            ASSERT_LT(OrderPrefix(p - 1, digits), OrderPrefix(p, digits)) << count << ' ' << p;
    }
}

struct RenameAllCase
{
    std::u16string base;
    int position;
    int count;
    std::u16string oldName;
    std::u16string expected;
};

class RenameAllNameTest : public testing::TestWithParam<RenameAllCase>
{
};

TEST_P(RenameAllNameTest, NumbersFromOneWithTheFilesOwnExtension)
{
    const RenameAllCase &c = GetParam();
    // Position 0 becomes 1, padded to the width from the count. The old name's extension is kept
    // with its letter case, and a name without one gets none.
    EXPECT_EQ(RenameAllName(c.base, c.position, PositionDigits(c.count), c.oldName), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RenameAllNameTest,
    testing::Values(RenameAllCase{u"Mer", 0, 9, u"a.jpg", u"Mer1.jpg"},
                    RenameAllCase{u"Mer", 8, 9, u"i.jpg", u"Mer9.jpg"},
                    RenameAllCase{u"Mer", 0, 12, u"a.jpg", u"Mer01.jpg"},
                    RenameAllCase{u"Mer", 11, 12, u"l.JPG", u"Mer12.JPG"}, // case as written
                    RenameAllCase{u"Mer", 9, 10, u"j.Png", u"Mer10.Png"},
                    RenameAllCase{u"", 0, 100, u"x.jpg", u"001.jpg"},
                    RenameAllCase{u"", 1, 10, u"x.jpeg", u"02.jpeg"},
                    RenameAllCase{u"Été ", 999, 1000, u"a.b.gif", u"Été 1000.gif"},
                    RenameAllCase{u"Mer", 9999, 10000, u"z.jpg", u"Mer10000.jpg"}, // wider: whole
                    RenameAllCase{u"Mer", 2, 5, u"sans extension", u"Mer3"}));

// A complete rename keeps the folder's order by name.
TEST(RenameAllName, SortsLikePositions)
{
    for (const int count : {9, 10, 100, 1000}) {
        const int digits = PositionDigits(count);
        for (int p = 1; p < count; ++p)
            ASSERT_LT(RenameAllName(u"B", p - 1, digits, u".jpg"), RenameAllName(u"B", p, digits, u".jpg"));
    }
}

TEST(StripOrderPrefix, RemovesOneGroup)
{
    struct Case
    {
        std::u16string name;
        bool stripped;
        std::u16string expected;
    } cases[] = {
        {u"A00A03photo.jpg", true, u"A03photo.jpg"},
        {u"A03photo.jpg", true, u"photo.jpg"},
        {u"A7 nuit.jpg", true, u" nuit.jpg"},
        {u"A12.jpg", true, u".jpg"},
        {u"A0", true, u""},
        {u"A0123456789x.jpg", true, u"x.jpg"},
        {u"a01photo.jpg", false, u"keep"},
        {u"Aphoto.jpg", false, u"keep"},
        {u"A", false, u"keep"},
        {u"", false, u"keep"},
        {u"BA01.jpg", false, u"keep"},
        {u"A\u0661.jpg", false, u"keep"}, // only 0-9 are digits
    };
    // When nothing is stripped, out must keep its "keep" value. Only one "A" plus its ASCII digits
    // goes, so "A00A03photo" keeps its second group.
    for (const auto &c : cases) {
        std::u16string out = u"keep";
        EXPECT_EQ(StripOrderPrefix(c.name, out), c.stripped);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(SameExtension, OnlyLetterCaseMayChange)
{
    // Extensions must match apart from a-z letter case. Two names without an extension match.
    EXPECT_TRUE(SameExtension(u"photo.jpg", u"photo.JPG"));
    EXPECT_TRUE(SameExtension(u"photo.jpg", u"autre nom.Jpg"));
    EXPECT_TRUE(SameExtension(u"sans", u"autre"));
    EXPECT_FALSE(SameExtension(u"photo.jpg", u"photo.png"));
    EXPECT_FALSE(SameExtension(u"photo.jpg", u"photo"));
    EXPECT_FALSE(SameExtension(u"photo.jpg", u"photo.jpg.png"));
    EXPECT_FALSE(SameExtension(u"photo.jpg", u"photo.jpeg"));
    // UpperCase changes a-z only: é and É are different extensions.
    EXPECT_FALSE(SameExtension(u"photo.é", u"photo.É"));
}

TEST(IsPlainFileName, RefusesNamesThatLeaveTheFolder)
{
    EXPECT_TRUE(IsPlainFileName(u"photo.jpg"));
    EXPECT_TRUE(IsPlainFileName(u" nuit.jpg"));
    EXPECT_TRUE(IsPlainFileName(u".jpg"));
    EXPECT_TRUE(IsPlainFileName(u"..jpg"));
    // Only a forward slash counts as a separator.
    EXPECT_TRUE(IsPlainFileName(u"a\\b.jpg")); // a backslash is an ordinary character here
    // The explicit length 10 keeps the embedded NUL, which must cause refusal like empty, ".",
    // ".." or any slash.
    for (const std::u16string &name : {std::u16string(u""), std::u16string(u"."), std::u16string(u".."),
                                      std::u16string(u"../photo.jpg"), std::u16string(u"sous/photo.jpg"),
                                      std::u16string(u"/tmp/x.jpg"), std::u16string(u"photo.jpg/"),
                                      std::u16string(u"pho\0to.jpg", 10)})
        EXPECT_FALSE(IsPlainFileName(name)) << std::string(name.begin(), name.end());
}
