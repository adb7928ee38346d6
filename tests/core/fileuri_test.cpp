// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fileuri.h"

#include <gtest/gtest.h>

namespace {

struct UriCase
{
    const char *path;
    const char *uri;
};

class Uri : public testing::TestWithParam<UriCase>
{
};

TEST_P(Uri, EscapedAsTheThumbnailCacheKeysThem)
{
    EXPECT_EQ(FileUri(GetParam().path), GetParam().uri);
}

// Each UTF-8 byte and each of space, #, ?, %, ; and [ ] becomes %XX with upper-case hex. Slashes
// and the letters, digits and marks in the last case stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, Uri, testing::Values(
    UriCase {"/home/a/photo.jpg", "file:///home/a/photo.jpg"},
    UriCase {"/home/a/Été à la mer.jpg", "file:///home/a/%C3%89t%C3%A9%20%C3%A0%20la%20mer.jpg"},
    UriCase {"/p/a#b?c%d;e[f].jpg", "file:///p/a%23b%3Fc%25d%3Be%5Bf%5D.jpg"},
    UriCase {"/p/!$&'()*+,-.:=@_~.jpg", "file:///p/!$&'()*+,-.:=@_~.jpg"}));

} // namespace
