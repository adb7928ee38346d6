// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geometry.h"

#include <algorithm>
#include <iterator>

CellGeometry CellGeometryFor(int cellSize, bool withNames)
{
    if (std::ranges::find(CellSizes, cellSize) == std::end(CellSizes))
        cellSize = 80;
    CellGeometry g;
    g.CellWidth = cellSize;
    g.CellHeight = withNames ? cellSize + NameBandHeight : cellSize;
    g.ThumbSize = cellSize - 8;
    g.CellMargin = 4;
    return g;
}

SheetSize ArrangeGrid(CellGeometry &g, int sheetWidth, int viewHeight, int count)
{
    SheetSize size;
    size.width = std::max(0, sheetWidth);
    g.ColumnCount = std::max(1, size.width / g.CellWidth);
    g.ItemCount = std::max(0, count);
    g.RowCount = (g.ItemCount + g.ColumnCount - 1) / g.ColumnCount;
    size.height = g.RowCount * g.CellHeight;
    if (viewHeight > size.height)
        size.height = viewHeight - 1;
    return size;
}

Point CellOrigin(const CellGeometry &g, int index)
{
    const int columns = std::max(1, g.ColumnCount);
    return {(index % columns) * g.CellWidth, (index / columns) * g.CellHeight};
}

int CellIndexAt(const CellGeometry &g, int x, int y)
{
    if (g.ItemCount <= 0)
        return -1;
    const int columns = std::max(1, g.ColumnCount);
    // C++ division truncates toward zero, so points up to one cell left of or above the
    // sheet still land in column or row 0.
    int i = x / g.CellWidth + (y / g.CellHeight) * columns;
    return std::clamp(i, 0, g.ItemCount - 1);
}

Rect FitRect(int pw, int ph, int bw, int bh, bool centre)
{
    if (pw <= 0 || ph <= 0 || bw <= 0 || bh <= 0)
        return {};
    // volatile keeps every intermediate at float precision whatever the compiler's
    // evaluation method.
    volatile float sx = float(bw) / float(pw);
    volatile float sy = float(bh) / float(ph);
    const float s = sx < sy ? sx : sy;
    volatile float w = float(pw) * s;
    volatile float h = float(ph) * s;
    volatile float left = 0.0f;
    volatile float top = 0.0f;
    if (centre) {
        if (w > h)
            top = (float(bh) - h) / 2.0f;
        else
            left = (float(bw) - w) / 2.0f;
    }
    const int l = int(left);
    const int t = int(top);
    return {l, t, l + int(w), t + int(h)};
}
