// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <string_view>
#include <vector>

// Geometry of the search window's page of framed thumbnails, and its picture rules. Pure
// arithmetic, any thread.

// The page's fixed sizes, in pixels.
struct PageLayout
{
    int ThumbWidth = 100; // thumbnail box
    int ThumbHeight = 100;
    int ThumbFrame = 2; // frame around the box
    int ThumbOffset = 15; // gap between cells, across and down
    int TextHeight = 15; // name strip under the box
};

// Space above the first row; there is no left margin.
inline constexpr int PageTopMargin = 5;

struct PageGeometry
{
    int Columns = 1;
    int FirstVisibleRow = 0;
    int PitchAcross = 0; // from one cell's left to the next one's
    int PitchDown = 0; // from one row's top to the next one's
};

// Columns that fit a client `clientWidth` wide (at least 1) and the first row that shows
// at scroll position `scrollPosition`.
PageGeometry PageMetrics(const PageLayout &layout, int clientWidth, int scrollPosition);

// Height of the page's content for `count` entries: whole rows, a partly filled last row
// included, times the pitch down. 0 without entries.
int PageHeight(const PageGeometry &g, int count);

// Cell of entry `index` in client coordinates (scrolled), frame and name strip included:
// ThumbWidth + 2 (ThumbFrame + 1) wide, that plus TextHeight high.
Rect PageCellRect(const PageLayout &layout, const PageGeometry &g, int index, int scrollPosition);

// The name strip inside a cell: 3 pixels in from its sides and bottom, TextHeight high.
Rect PageNameRect(const PageLayout &layout, const Rect &cell);

// Where a thumbnail of w x h goes in a cell: centred in the box 3 pixels inside the cell.
Point PageThumbOrigin(const PageLayout &layout, const Rect &cell, int w, int h);

// The entries [first, end) whose cells meet a view `viewHeight` high at `scrollPosition`.
struct IndexRange
{
    int first = 0;
    int end = 0;
    bool operator==(const IndexRange &) const = default;
};
IndexRange PageVisibleEntries(const PageLayout &layout, const PageGeometry &g, int count,
                              int scrollPosition, int viewHeight);

struct PictureSize
{
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize &) const = default;
};

// Size of the thumbnail of a w x h picture in a boxWidth x boxHeight box: the picture's own
// size when it fits, else the longer side at the box's and the other in proportion, rounded
// to the nearest with halves to even. A very flat or thin picture keeps at least 1 pixel
// so that it still shows. A picture without area gives 0 x 0.
PictureSize ThumbnailSize(int w, int h, int boxWidth, int boxHeight);

// Order of two entry names: by UTF-16 code, ASCII letters compared as capitals (no regional
// rules). Negative, 0 or positive.
int CompareEntryNames(std::u16string_view a, std::u16string_view b);

// Each name's place in the page's final order: CompareEntryNames, names equal by it in
// UTF-16 code order, so that the order never depends on the folder listing's. ranks[i] is
// the place of names[i], from 0.
std::vector<int> EntryRanks(const std::vector<std::u16string_view> &names);
