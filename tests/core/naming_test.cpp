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
