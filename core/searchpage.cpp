// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/searchpage.h"

#include <algorithm>
#include <cstdint>

PageGeometry PageMetrics(const PageLayout &layout, int clientWidth, int scrollPosition)
{
    PageGeometry g;
    // With the default layout a cell is 106 wide (100 + 2 × 3), and the pitch adds the 15-pixel
    // gap: 121 across, and 136 down with the name strip.
    g.PitchAcross = layout.ThumbWidth + layout.ThumbOffset + 2 * layout.ThumbFrame + 2;
    g.PitchDown = layout.ThumbHeight + layout.ThumbOffset + layout.TextHeight
            + 2 * layout.ThumbFrame + 2;
    // The gap is added to the width because the last column needs none after it. Example: 500
    // pixels give 515 / 121 = 4 columns, which use 4 × 121 − 15 = 469 pixels.
    g.Columns = std::max(1, (clientWidth + layout.ThumbOffset) / g.PitchAcross);
    // This ignores PageTopMargin and the gap, so this row may still lie wholly above the view;
    // PageVisibleEntries steps past it.
    g.FirstVisibleRow = std::max(0, scrollPosition) / g.PitchDown;
    return g;
}

int PageHeight(const PageGeometry &g, int count)
{
    const int columns = std::max(1, g.Columns);
    // Rounded up: 10 entries in 4 columns make 3 rows, 408 pixels by default. PageTopMargin is not
    // included.
    const int rows = (std::max(0, count) + columns - 1) / columns;
    return rows * g.PitchDown;
}

Rect PageCellRect(const PageLayout &layout, const PageGeometry &g, int index, int scrollPosition)
{
    const int columns = std::max(1, g.Columns);
    // Example: entry 5 in 4 columns sits in column 1 of row 1, with left 121 and top 5 + 136 minus
    // the scroll position.
    const int left = (index % columns) * g.PitchAcross;
    const int top = PageTopMargin + (index / columns) * g.PitchDown - scrollPosition;
    const int width = layout.ThumbWidth + 2 * (layout.ThumbFrame + 1);
    const int height = layout.ThumbHeight + 2 * (layout.ThumbFrame + 1) + layout.TextHeight;
    return {left, top, left + width, top + height};
}

Rect PageNameRect(const PageLayout &layout, const Rect &cell)
{
    return {cell.left + 3, cell.bottom - layout.TextHeight - 3, cell.right - 3, cell.bottom - 3};
}

Point PageThumbOrigin(const PageLayout &layout, const Rect &cell, int w, int h)
{
    const int inset = layout.ThumbFrame + 1;
    // Integer halving drops an odd pixel: a 100 × 75 thumbnail starts 12 pixels below the inset.
    return {cell.left + inset + (layout.ThumbWidth - w) / 2,
            cell.top + inset + (layout.ThumbHeight - h) / 2};
}

IndexRange PageVisibleEntries(const PageLayout &layout, const PageGeometry &g, int count,
                              int scrollPosition, int viewHeight)
{
    const int columns = std::max(1, g.Columns);
    const int rows = (std::max(0, count) + columns - 1) / columns;
    int row = g.FirstVisibleRow;
    // The first visible row's cell may still end above the view (the gap is showing).
    while (row < rows && PageCellRect(layout, g, row * columns, scrollPosition).bottom <= 0)
        ++row;
    // Example: at scroll 130, FirstVisibleRow is 0 but row 0 ends at −4, so row 1 leads. Rows are
    // then added while their top is above viewHeight.
    int endRow = row;
    while (endRow < rows && PageCellRect(layout, g, endRow * columns, scrollPosition).top < viewHeight)
        ++endRow;
    IndexRange range;
    range.first = std::min(row * columns, std::max(0, count));
    // The last row may be only partly filled, so end is capped at count and kept no lower than
    // first.
    range.end = std::max(range.first, std::min(endRow * columns, count));
    return range;
}

namespace {

// n / d rounded to the nearest, halves to even; n >= 0, d > 0.
int roundedQuotient(std::int64_t n, std::int64_t d)
{
    std::int64_t q = n / d;
    const std::int64_t twice = 2 * (n % d);
    // A remainder of exactly half of d rounds up only when the quotient is odd, so 2.5 gives 2 and
    // 3.5 gives 4.
    if (twice > d || (twice == d && q % 2 != 0))
        ++q;
    return int(q);
}

} // namespace

PictureSize ThumbnailSize(int w, int h, int boxWidth, int boxHeight)
{
    if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return {};
    // A picture that fits is never enlarged.
    if (w <= boxWidth && h <= boxHeight)
        return {w, h};
    PictureSize size;
    // Example with the 100 × 100 box: 300 × 150 gives 100 × 50, and 200 × 5 gives a height of 2.5,
    // which rounds to 2. A square picture takes the second branch.
    if (w > h) {
        size.width = boxWidth;
        size.height = roundedQuotient(std::int64_t(h) * boxHeight, w);
    } else {
        size.height = boxHeight;
        size.width = roundedQuotient(std::int64_t(w) * boxWidth, h);
    }
    // Example: a 1000 × 1 picture rounds to a height of 0, which is raised to 1 here.
    size.width = std::max(1, size.width);
    size.height = std::max(1, size.height);
    return size;
}

namespace {

char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

} // namespace

int CompareEntryNames(std::u16string_view a, std::u16string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The result is the difference of the capitalised units, so "_" (0x5F) sorts after every
        // letter and "ab" comes before "a_b".
        const int d = int(asciiUpper(a[i])) - int(asciiUpper(b[i]));
        if (d != 0)
            return d;
    }
    // When one name is a prefix of the other, the shorter one comes first.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::vector<int> EntryRanks(const std::vector<std::u16string_view> &names)
{
    std::vector<int> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::ranges::sort(order, [&names](int a, int b) {
        const int c = CompareEntryNames(names[std::size_t(a)], names[std::size_t(b)]);
        // Names equal apart from letter case fall back to raw code order, so "IMG.jpg" comes
        // before "img.jpg".
        return c != 0 ? c < 0 : names[std::size_t(a)] < names[std::size_t(b)];
    });
    std::vector<int> ranks(names.size());
    // Inverts the sorted permutation: order[place] holds a name's index, and ranks maps that index
    // back to its place.
    for (std::size_t place = 0; place < order.size(); ++place)
        ranks[std::size_t(order[place])] = int(place);
    return ranks;
}
