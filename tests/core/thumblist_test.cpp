// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thumblist.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct FakeThumb : Thumbnail
{
    explicit FakeThumb(int *alive) : alive(alive) { ++*alive; }
    ~FakeThumb() override { --*alive; }
    int *alive;
};

// A sheet of the given names, all built (with thumbnails and info lines) unless listed as
// failed, laid out 4 columns wide.
ThumbSheet makeSheet(std::initializer_list<std::u16string> names, int *alive, std::initializer_list<int> failed = {})
{
    ThumbSheet s;
    int i = 0;
    for (const auto &n : names) {
        s.AppendName(n);
        if (std::find(failed.begin(), failed.end(), i) == failed.end())
            s.thumbList.back().thumbnail = std::make_unique<FakeThumb>(alive);
        s.thumbInfo.push_back(MakeInfoLine(1000u * unsigned(i + 1), 10 + i, 20 + i, u'.'));
        ++i;
    }
    ArrangeGrid(s.geometry, 80 * 4, 400, s.count());
    return s;
}

std::u16string order(const ThumbSheet &s)
{
    std::u16string out;
    for (const auto &item : s.thumbList)
        out += item.name;
    return out;
}

} // namespace

TEST(InfoLine, LayoutAndLongValues)
{
    struct Case
    {
        std::uint64_t bytes;
        int w, h;
        char16_t sep;
        std::u16string line;
        std::u16string info;
    } cases[] = {
        {123456, 640, 480, u'.', u"0 123.46 640 480", u"  123.46 Ko,  (640 x 480)"},
        {123456, 640, 480, u',', u"0 123,46 640 480", u"  123,46 Ko,  (640 x 480)"},
        {9999994, 4000, 3000, u'.', u"09999.9940003000", u"  9999.99 Ko,  (4000 x 3000)"},
        // Values longer than their fields are written whole and still read back right.
        {10000000, 12000, 9000, u'.', u"010000.00120009000", u"  10000.00 Ko,  (12000 x 9000)"},
        {0, 1, 1, u'.', u"0   0.00   1   1", u"  0.00 Ko,  (1 x 1)"},
        {125, 1, 1, u'.', u"0   0.13   1   1", u"  0.13 Ko,  (1 x 1)"}, // halves round up
        {999995, 1, 1, u'.', u"0 999.99   1   1", u"  999.99 Ko,  (1 x 1)"}, // float just below .995
        {4294967295u, 1, 1, u'.', u"04294967.50   1   1", u"  4294967.50 Ko,  (1 x 1)"},
    };
    for (const auto &c : cases) {
        ThumbSheet s;
        s.AppendName(u"x.jpg");
        s.thumbInfo.push_back(MakeInfoLine(c.bytes, c.w, c.h, c.sep));
        EXPECT_EQ(s.thumbInfo[0].text(), c.line);
        EXPECT_EQ(s.InfoText(0), c.info);
    }
}

// The program runs under the user's C locale (Qt sets it), whose decimal separator may be a
// comma: the size must read the same and carry only the separator it is given.
TEST(InfoLine, SizeIgnoresTheCLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "fr_FR.UTF-8 is not generated (scripts/install-deps.sh does it)";
    struct Case
    {
        std::uint64_t bytes;
        char16_t sep;
        std::u16string size;
    } cases[] = {
        {2349, u',', u"2,35"},
        {2349, u'.', u"2.35"},
        {125, u',', u"0,13"},
        {999995, u',', u"999,99"},
        {10000000, u',', u"10000,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatKilobytes(c.bytes, c.sep), c.size) << c.bytes;
    std::setlocale(LC_ALL, before.c_str());
}

TEST(InfoLine, OutOfRangeIsErreur)
{
    int alive = 0;
    ThumbSheet s = makeSheet({u"A", u"B"}, &alive);
    EXPECT_EQ(s.InfoText(-1), u"Erreur");
    EXPECT_EQ(s.InfoText(2), u"Erreur");
    EXPECT_EQ(TrimLeadingSpaces(u"   1 2 "), u"1 2 ");
    EXPECT_EQ(TrimLeadingSpaces(u"   "), u"");
}

TEST(ThumbSheet, MoveItemBothWays)
{
    int alive = 0;
    struct Case
    {
        int a, b;
        std::u16string result;
    } cases[] = {{0, 2, u"BCAD"}, {3, 1, u"ADBC"}, {1, 1, u"ABCD"}, {0, 4, u"ABCD"}, {-1, 2, u"ABCD"}};
    for (const auto &c : cases) {
        ThumbSheet s = makeSheet({u"A", u"B", u"C", u"D"}, &alive);
        s.MoveItem(c.a, c.b);
        EXPECT_EQ(order(s), c.result) << c.a << "->" << c.b;
        // the information travels with its item
        for (int i = 0; i < s.count(); ++i)
            EXPECT_EQ(s.thumbInfo[std::size_t(i)].width, 10 + (s.thumbList[std::size_t(i)].name[0] - u'A'));
    }
    ThumbSheet s = makeSheet({u"A", u"B", u"C", u"D"}, &alive, {2});
    s.MoveItem(0, 2); // the target has no thumbnail
    s.MoveItem(2, 0);
    EXPECT_EQ(order(s), u"ABCD");
}

TEST(ThumbSheet, MarksFollowTheItemAndTheAnchor)
{
    int alive = 0;
    ThumbSheet s = makeSheet({u"A", u"B", u"C", u"D"}, &alive, {3});
    s.SetSelected(0, true);
    EXPECT_EQ(s.RangeAnchor, 0);
    EXPECT_EQ(s.thumbInfo[0].text()[0], u'1');
    s.MoveItem(0, 2);
    EXPECT_TRUE(s.IsSelected(2));
    EXPECT_FALSE(s.IsSelected(0));
    EXPECT_EQ(s.SelectedCount(), 1);
    s.SetSelected(1, true);
    s.SetSelected(1, false); // clearing also moves the anchor
    EXPECT_EQ(s.RangeAnchor, 1);
    s.SetSelected(3, true); // no thumbnail: nothing happens
    s.SetSelected(9, true);
    EXPECT_EQ(s.RangeAnchor, 1);
    EXPECT_FALSE(s.IsSelected(3));
    EXPECT_EQ(s.SelectedCount(), 1);
}

TEST(ThumbSheet, ItemAtSkipsFailedCellsAndClearFreesThumbnails)
{
    int alive = 0;
    {
        ThumbSheet s = makeSheet({u"A", u"B", u"C", u"D", u"E"}, &alive, {1});
        EXPECT_EQ(alive, 4);
        EXPECT_EQ(s.ItemAt(5, 5), 0);
        EXPECT_EQ(s.ItemAt(85, 5), -1); // failed picture
        EXPECT_EQ(s.ItemAt(10, 900), 4); // below the last row
        EXPECT_FALSE(s.IsValidItem(1));
        s.ClearThumbs();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(s.count(), 0);
        EXPECT_TRUE(s.thumbInfo.empty());
        EXPECT_EQ(s.geometry.ColumnCount, 4); // geometry untouched
    }
}
