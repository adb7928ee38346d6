// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/sheetpainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

QFont sheetFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

void DrawFrame(QPainter &p, int left, int top, int right, int bottom, int n, const QColor &colour)
{
    n = qBound(1, n, 4);
    for (int k = 0; k < n; ++k) {
        const int l = left + k, t = top + k, r = right - k, b = bottom - k;
        if (r < l || b < t)
            break;
        p.fillRect(QRect(l, t, 1, b - t + 1), colour); // left, both ends
        p.fillRect(QRect(l, t, r - l, 1), colour); // top, right end excluded
        p.fillRect(QRect(l, b, r - l, 1), colour); // bottom, right end excluded
        if (b > t)
            p.fillRect(QRect(r, t + 1, 1, b - t), colour); // right, top end excluded
    }
}

QStringList cellNameLines(const QString &name, int cellWidth, const QFont &font)
{
    QString s = name;
    const int dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        s.truncate(dot);
    if (QFontMetrics(font).horizontalAdvance(s) < cellWidth - 8)
        return {s};
    const int k = int(s.size()) / 2 + 1;
    return {s.left(k) + QLatin1Char('-'), s.mid(k)};
}

namespace {

void DrawCellName(QPainter &p, const CellPaint &cell, const QString &text, int dy)
{
    const QFontMetrics fm(p.font());
    const int w = fm.horizontalAdvance(text);
    const int cellWidth = cell.geometry->CellWidth;
    const int dx = w > cellWidth - 8 ? 4 : (cellWidth - w) / 2;
    p.drawText(cell.origin.x + dx, cell.origin.y + cellWidth - 2 + dy + fm.ascent(), text);
}

// The thumbnail holds the picture only, placed where its size puts it; a square one, built
// before that, is white around the picture, and that surround takes the sheet's ground.
void drawThumbnail(QPainter &p, const CellPaint &cell, const QColor &paper)
{
    const CellGeometry &g = *cell.geometry;
    const QImage &thumb = *cell.thumbnail;
    const QPoint at(cell.origin.x + g.CellMargin, cell.origin.y + g.CellMargin);
    // Built at device pixels: the cell is laid out in logical ones, the picture keeps its
    // own pixels.
    const qreal ratio = thumb.devicePixelRatio();
    const int side = qRound(g.ThumbSize * ratio);
    const Rect r = FitRect(cell.pictureWidth, cell.pictureHeight, side, side, true);
    const QRectF picture(r.left, r.top, r.width(), r.height());
    if (r.width() > 0 && r.height() > 0 && thumb.size() == picture.size().toSize()) {
        p.drawImage(QPointF(at) + picture.topLeft() / ratio, thumb);
        return;
    }
    if (thumb.size() != QSize(side, side) || r.width() <= 0 || r.height() <= 0) {
        p.drawImage(at, thumb); // built for another size, or the picture's size unknown
        return;
    }
    p.fillRect(QRect(at, QSize(g.ThumbSize, g.ThumbSize)), paper);
    p.drawImage(QRectF(QPointF(at) + picture.topLeft() / ratio, picture.size() / ratio), thumb, picture);
}

// Two stacked sheets in the palette's Text on a Base patch: legible on the thumbnail and on
// either palette.
void drawCompanionMark(QPainter &p, const CellPaint &cell, const QColor &paper, const QColor &ink)
{
    const CellGeometry &g = *cell.geometry;
    constexpr int Size = 11;
    const int x = cell.origin.x + g.CellMargin + g.ThumbSize - Size;
    const int y = cell.origin.y + g.CellMargin;
    p.fillRect(QRect(x, y, Size, Size), paper);
    p.fillRect(QRect(x + 4, y + 1, 6, 6), ink); // the sheet behind
    p.fillRect(QRect(x + 1, y + 3, 7, 7), paper);
    p.fillRect(QRect(x + 2, y + 4, 5, 5), ink); // the sheet in front
}

} // namespace

void drawCell(QPainter &p, const CellPaint &cell, const QPalette &palette)
{
    const CellGeometry &g = *cell.geometry;
    const int x = cell.origin.x, y = cell.origin.y;
    const QColor paper = palette.color(QPalette::Base);
    p.fillRect(QRect(x, y, g.CellWidth, g.CellHeight), paper);
    if (cell.highlighted) {
        p.fillRect(QRect(x, y, g.CellWidth, g.CellWidth), Qt::black);
        p.fillRect(QRect(x + 1, y + 1, g.CellWidth - 2, g.CellWidth - 2), Qt::yellow);
    }
    DrawFrame(p, x + 1, y + 1, x + g.CellWidth - 1, y + g.CellHeight - 1, 1, paper);
    if (cell.thumbnail && !cell.thumbnail->isNull())
        drawThumbnail(p, cell, paper);
    if (cell.withCompanions)
        drawCompanionMark(p, cell, paper, palette.color(QPalette::Text));
    if (cell.withName) {
        p.setPen(palette.color(QPalette::Text));
        const QStringList lines = cellNameLines(cell.name, g.CellWidth, p.font());
        if (lines.size() == 1) {
            DrawCellName(p, cell, lines[0], 8);
        } else {
            DrawCellName(p, cell, lines[0], 0);
            DrawCellName(p, cell, lines[1], 10);
        }
    }
}
