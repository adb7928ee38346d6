// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <QString>

class QColor;
class QFont;
class QImage;
class QPainter;
class QPalette;

// Drawing of one cell of the thumbnail sheet, in sheet pixels. Window thread only.

// The font of the sheet's names.
QFont sheetFont();

// n outlines of `colour` (n clamped to 1..4) from the rectangle inward; right and bottom are the
// last pixels drawn, the top-right corner pixel of each outline stays untouched.
void DrawFrame(QPainter &p, int left, int top, int right, int bottom, int n, const QColor &colour);

// The name as shown under a thumbnail: cut at the first dot, split in two lines when wider
// than the cell allows (the first line ends with "-"). Returns one or two lines.
QStringList cellNameLines(const QString &name, int cellWidth, const QFont &font);

struct CellPaint
{
    const CellGeometry *geometry = nullptr;
    Point origin;
    const QImage *thumbnail = nullptr; // the picture alone; null or empty: none drawn
    int pictureWidth = 0, pictureHeight = 0; // the full picture's, which place it in the thumbnail
    bool highlighted = false; // selected and painted with highlighting
    bool withName = false;
    QString name;
    bool withCompanions = false; // the picture has companion files: a small mark says so
};

// Paints one cell: the palette's Base, the yellow highlight square (black-edged, so it
// reads on light and dark alike), the inner frame in Base, the picture where its size places
// it in the thumbnail square (a square thumbnail's white surround in Base), at device pixels,
// and the name lines in the palette's Text. A picture with companions gets the companion
// mark at its thumbnail's top right: two stacked sheets in Text, edged in Base.
void drawCell(QPainter &p, const CellPaint &cell, const QPalette &palette);
