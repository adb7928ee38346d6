// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/capturetime.h"
#include "core/geometry.h"
#include "core/thumbnail.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The data behind the thumbnail sheet: the ordered picture names with their thumbnails
// (ThumbList) and the parallel information lines with the selection marks (ThumbInfo).
// Window thread only.

struct ThumbItem
{
    std::u16string name; // file name without folder, as the folder listing gives it
    ThumbHandle thumbnail; // none while not built, failed or cancelled
};

// One item's information: selection mark, size in kilobytes as formatted, picture size.
// The values are kept apart so that long values (10 000 Ko, 10 000 px) read back right;
// text() gives the classic fixed-width line.
struct InfoLine
{
    bool selected = false;
    std::u16string sizeText; // "###0.00" with the locale's decimal separator
    int width = 0;
    int height = 0;
    PictureCapture capture; // when and with what it was taken, once read

    // "1"/"0", the size padded to 7, width and height padded to 4; longer values whole.
    std::u16string text() const;
};

// Kilobytes (bytes / 1000, rounded to float) formatted "###0.00": at least one integer digit,
// two decimals, halves rounded away from zero.
std::u16string FormatKilobytes(std::uint64_t bytes, char16_t decimalSeparator);

// An InfoLine with mark "0" for a picture file of `fileSize` bytes and the given pixel size.
InfoLine MakeInfoLine(std::uint64_t fileSize, int width, int height, char16_t decimalSeparator);

// The text without its leading blanks.
std::u16string TrimLeadingSpaces(const std::u16string &text);

using ThumbList = std::vector<ThumbItem>;
using ThumbInfo = std::vector<InfoLine>;

// The two parallel lists with the geometry and the selection anchor, and the operations that
// keep them parallel. Every query tolerates any index.
class ThumbSheet
{
public:
    ThumbList thumbList;
    ThumbInfo thumbInfo;
    CellGeometry geometry;
    int RangeAnchor = 0; // last index marked or unmarked; never reset

    int count() const { return int(thumbList.size()); }

    // Frees every thumbnail and empties both lists; geometry and anchor stay.
    void ClearThumbs();

    // Appends a name without thumbnail; its information line comes when it is built.
    void AppendName(std::u16string name);

    bool IsValidItem(int index) const;
    bool IsSelected(int index) const;
    void SetSelected(int index, bool on);
    int SelectedCount() const;

    // The valid item at sheet point (x, y), or -1.
    int ItemAt(int x, int y) const;
    Point CellOrigin(int index) const { return ::CellOrigin(geometry, index); }

    // "  <size> <unit>,  (<w> x <h>)" for the status bar, or "Erreur" outside ThumbInfo.
    std::u16string InfoText(int index, std::u16string_view unit = u"Ko") const;

    // Moves item a (name, thumbnail, information with its mark) to index b when both are
    // different valid items; otherwise nothing.
    void MoveItem(int a, int b);

    // Puts the items in `order`: position k gets the item that was at order[k], with its
    // information and mark. Nothing when `order` is not a permutation of every item or
    // the information does not cover them all.
    void Arrange(const std::vector<int> &order);
};
