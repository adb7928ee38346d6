// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cell geometry of the thumbnail sheet and picture fitting. Pure arithmetic, any thread.

struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0; // exclusive

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect &) const = default;
};

struct Point
{
    int x = 0;
    int y = 0;
    bool operator==(const Point &) const = default;
};

struct CellGeometry
{
    int CellWidth = 80;
    int CellHeight = 80;
    int ThumbSize = 72;
    int CellMargin = 4;
    int ColumnCount = 0; // 0 until the first layout
    int RowCount = 0;
    int ItemCount = 0; // names counted at the last layout; bounds ItemAt
};

// Cell sizes offered by the size choice, in its order.
inline constexpr int CellSizes[] = {64, 80, 96};
inline constexpr int NameBandHeight = 24;

// The geometry for a cell size (64, 80 or 96; anything else counts as 80), with or without
// the name band under the thumbnail. Layout fields are left at 0.
CellGeometry CellGeometryFor(int cellSize, bool withNames);

struct SheetSize
{
    int width = 0;
    int height = 0;
};

// Lays out `count` cells on a sheet `sheetWidth` wide, seen through a view `viewHeight` high:
// sets ColumnCount, RowCount and ItemCount and returns the sheet's size (never shorter than
// the view less one pixel). A sheet narrower than one cell still gets one column.
SheetSize ArrangeGrid(CellGeometry &g, int sheetWidth, int viewHeight, int count);

// Top-left corner of cell `index` in sheet pixels; no range check.
Point CellOrigin(const CellGeometry &g, int index);

// The index that sheet point (x, y) designates, clamped to 0 .. ItemCount-1; -1 when there
// is no item. A point right of the last column falls into the next row, a point past the
// last item designates the last item.
int CellIndexAt(const CellGeometry &g, int x, int y);

// Proportional fit of a pw x ph picture into a bw x bh box, in single precision with every
// intermediate rounded to float and the result truncated. With `centre` the picture is
// centred along the axis of its smaller fitted side. A picture without area gets an empty
// rectangle.
Rect FitRect(int pw, int ph, int bw, int bh, bool centre);
