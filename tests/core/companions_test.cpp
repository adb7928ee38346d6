// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/companions.h"

#include <gtest/gtest.h>

namespace {

struct Entry
{
    std::u16string name;
    bool picture; // listed as a picture
    std::u16string owner; // the picture it goes with; empty for none
};

// Runs the rule over one folder and gives each name's owner by name.
std::vector<std::u16string> ownersOf(const std::vector<Entry> &folder)
{
    std::vector<std::u16string> names;
    std::vector<bool> pictures;
    for (const Entry &e : folder) {
        names.push_back(e.name);
        pictures.push_back(e.picture);
    }
    const std::vector<int> owners = CompanionOwners(names, pictures);
    EXPECT_EQ(owners.size(), names.size());
    std::vector<std::u16string> byName;
    for (const int o : owners)
        byName.push_back(o < 0 ? std::u16string() : names[std::size_t(o)]);
    return byName;
}

} // namespace

TEST(CompanionOwners, Folders)
{
    const std::vector<std::vector<Entry>> folders = {
        // A camera's shoot: RAW and both kinds of sidecar go with the JPEG.
        {{u"IMG_0412.JPG", true, u""},
         {u"IMG_0412.CR2", false, u"IMG_0412.JPG"},
         {u"IMG_0412.xmp", false, u"IMG_0412.JPG"},
         {u"IMG_0412.JPG.xmp", false, u"IMG_0412.JPG"},
         {u"IMG_0413.JPG", true, u""}},
        // A phone's Live Photo.
        {{u"IMG_0001.HEIC", true, u""},
         {u"IMG_0001.MOV", false, u"IMG_0001.HEIC"},
         {u"IMG_0001.AAE", false, u"IMG_0001.HEIC"}},
        // Listed RAW and video still go with a picture of their stem.
        {{u"DSC_1.jpg", true, u""}, {u"DSC_1.nef", true, u"DSC_1.jpg"}, {u"DSC_1.mp4", true, u"DSC_1.jpg"}},
        // A RAW alone stays a picture and takes its sidecar; a video alone too.
        {{u"DSC_2.NEF", true, u""}, {u"DSC_2.xmp", false, u"DSC_2.NEF"}, {u"clip.mp4", true, u""}},
        // Letter case: the exact spelling first, a case-blind match only failing that.
        {{u"Photo.jpg", true, u""}, {u"photo.jpg", true, u""}, {u"photo.cr2", false, u"photo.jpg"},
         {u"PHOTO.XMP", false, u"Photo.jpg"}},
        // Nothing to go with, or not a companion extension, or a sidecar of another stem.
        {{u"a.jpg", true, u""}, {u"b.cr2", false, u""}, {u"a.txt", false, u""}, {u"ab.xmp", false, u""},
         {u"a.png.pp3", false, u""}, {u".xmp", false, u""}},
        // Two pictures of one stem: the first listed takes the companions.
        {{u"x.jpg", true, u""}, {u"x.png", true, u""}, {u"x.dng", false, u"x.jpg"}, {u"x.png.xmp", false, u"x.png"}},
        // Sidecars of every kind, and a thumbnail of a video alone.
        {{u"p.jpeg", true, u""}, {u"p.pp3", false, u"p.jpeg"}, {u"p.dop", false, u"p.jpeg"},
         {u"v.MP4", true, u""}, {u"v.THM", false, u"v.MP4"}},
    };
    for (const auto &folder : folders) {
        const auto owners = ownersOf(folder);
        for (std::size_t i = 0; i < folder.size(); ++i)
            EXPECT_EQ(owners[i], folder[i].owner) << std::string(folder[i].name.begin(), folder[i].name.end());
    }
}

TEST(CompanionOwners, FoldGivenStandsForTheCaseBlindMatch)
{
    // A fold of accented letters, as the file list's, matches Été with été.
    const NameFold fold = [](std::u16string_view name) {
        std::u16string folded = AsciiFold(name);
        for (char16_t &c : folded)
            if (c == u'É')
                c = u'é';
        return folded;
    };
    const std::vector<std::u16string> names = {u"Été.jpg", u"été.CR2"};
    EXPECT_EQ(CompanionOwners(names, {true, false}, fold), (std::vector<int>{-1, 0}));
    EXPECT_EQ(CompanionOwners(names, {true, false}), (std::vector<int>{-1, -1}));
}

TEST(CompanionKindOf, Extensions)
{
    const struct
    {
        std::u16string name;
        CompanionKind kind;
    } cases[] = {
        {u"a.CR3", CompanionKind::Raw},     {u"a.3fr", CompanionKind::Raw},    {u"a.Rw2", CompanionKind::Raw},
        {u"a.webm", CompanionKind::Video},  {u"a.3GP", CompanionKind::Video},  {u"a.xmp", CompanionKind::Sidecar},
        {u"a.AAE", CompanionKind::Sidecar}, {u"a.jpg", CompanionKind::None},   {u"xmp", CompanionKind::None},
        {u".xmp", CompanionKind::None},     {u"a.xmp.jpg", CompanionKind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompanionKindOf(c.name), c.kind) << std::string(c.name.begin(), c.name.end());
}

TEST(CompanionNewName, FollowsThePicture)
{
    const struct
    {
        std::u16string pictureOld, pictureNew, companion, expected;
    } cases[] = {
        {u"IMG_0412.JPG", u"A07IMG_0412.JPG", u"IMG_0412.CR2", u"A07IMG_0412.CR2"},
        {u"IMG_0412.JPG", u"A07IMG_0412.JPG", u"IMG_0412.xmp", u"A07IMG_0412.xmp"},
        {u"IMG_0412.JPG", u"A07IMG_0412.JPG", u"IMG_0412.JPG.xmp", u"A07IMG_0412.JPG.xmp"},
        {u"IMG_0412.JPG", u"Mer01.JPG", u"img_0412.jpg.XMP", u"Mer01.JPG.XMP"},
        {u"A07IMG_0412.JPG", u"IMG_0412.JPG", u"A07IMG_0412.cr2", u"IMG_0412.cr2"},
        {u"IMG_1.HEIC", u"Paris1.heic", u"IMG_1.MOV", u"Paris1.MOV"},
        {u"noext", u"renamed", u"noext.xmp", u"renamed.xmp"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompanionNewName(c.pictureOld, c.pictureNew, c.companion), c.expected)
            << std::string(c.companion.begin(), c.companion.end());
}
