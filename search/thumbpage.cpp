// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/thumbpage.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

QRect toQRect(const Rect &r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

} // namespace

ThumbPage::ThumbPage(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("page"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(metrics().PitchDown / 4);
    // paintEvent covers every pixel itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    viewport()->setFont(font);
}

PageGeometry ThumbPage::metrics() const
{
    return PageMetrics(m_layout, viewport()->width(), verticalScrollBar()->value());
}

void ThumbPage::ClearEntries()
{
    m_fileList.clear();
    verticalScrollBar()->setRange(0, 0);
    viewport()->update();
}

void ThumbPage::appendEntry(FileEntry entry)
{
    m_fileList.push_back(std::move(entry));
    const int index = int(m_fileList.size()) - 1;
    // Keeps the new rows reachable while a search fills the page.
    UpdateScrollRange();
    const QRect cell = toQRect(PageCellRect(m_layout, metrics(), index, verticalScrollBar()->value()));
    if (cell.intersects(viewport()->rect()))
        viewport()->update(cell);
}

void ThumbPage::sortEntries()
{
    // The ranks were made with the listing, off the window thread.
    std::ranges::sort(m_fileList, {}, &FileEntry::Rank);
    viewport()->update();
}

void ThumbPage::UpdateScrollRange()
{
    const int height = PageHeight(metrics(), int(m_fileList.size()));
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(std::max(1, page));
    bar->setRange(0, std::max(0, height - page));
}

void ThumbPage::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
    viewport()->update();
}

void ThumbPage::scrollContentsBy(int dx, int dy)
{
    // Cells sit at fixed page positions, so moving the pixels is enough; only the uncovered
    // strip is painted.
    viewport()->scroll(dx, dy);
}

void ThumbPage::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    FormPaint(painter, event->rect());
}

void ThumbPage::FormPaint(QPainter &painter, const QRect &area)
{
    const QPalette &pal = palette();
    painter.fillRect(area, pal.color(QPalette::Button));

    const int scroll = verticalScrollBar()->value();
    const PageGeometry g = metrics();
    const IndexRange visible = PageVisibleEntries(m_layout, g, int(m_fileList.size()), scroll,
                                                  viewport()->height());
    const QColor highlight = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const QFontMetrics fm(viewport()->font());
    painter.setFont(viewport()->font());
    painter.setPen(pal.color(QPalette::ButtonText));

    for (int i = visible.first; i < visible.end; ++i) {
        const Rect cell = PageCellRect(m_layout, g, i, scroll);
        const QRect r = toQRect(cell);
        if (!r.intersects(area))
            continue;
        const FileEntry &entry = m_fileList[size_t(i)];

        painter.fillRect(r, highlight);
        // One-pixel sunken edge: shadow above and left, highlight below and right.
        painter.fillRect(r.left(), r.top(), r.width(), 1, shadow);
        painter.fillRect(r.left(), r.top(), 1, r.height(), shadow);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, highlight);
        painter.fillRect(r.right(), r.top(), 1, r.height(), highlight);

        const Point at = PageThumbOrigin(m_layout, cell, entry.Bitmap.width(), entry.Bitmap.height());
        painter.drawImage(at.x, at.y, entry.Bitmap);

        const QRect name = toQRect(PageNameRect(m_layout, cell));
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fm.elidedText(entry.Name, Qt::ElideRight, name.width()));
    }
}
