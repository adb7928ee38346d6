// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/thumbpage.h"

#include "platform/pictures/thumbnailbuilder.h"
#include "search/makethumbnail.h"

#include <QDir>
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

// m_refill is a second builder, used only to decode again the thumbnails whose pixels were dropped
// to keep memory within BudgetBytes.
ThumbPage::ThumbPage(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_refill(new ThumbnailBuilder(0, this))
{
    setObjectName(QStringLiteral("page"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Scrolling one step moves a quarter of a row.
    verticalScrollBar()->setSingleStep(metrics().PitchDown / 4);
    // paintEvent covers every pixel itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    viewport()->setFont(font);
    m_refill->setRenderer(MakeThumbnail);
    connect(m_refill, &ThumbnailBuilder::resultReady, this, &ThumbPage::onRefilled);
}

ThumbPage::~ThumbPage()
{
    m_refill->cancel();
}

// Columns and cell positions depend on the viewport width and on the scroll value, so this is
// recomputed on each use.
PageGeometry ThumbPage::metrics() const
{
    return PageMetrics(m_layout, viewport()->width(), verticalScrollBar()->value());
}

// The refill is cancelled first so that none of its results land in the new list. keepNearView
// then resets the kept window to the top with nothing to request.
void ThumbPage::ClearEntries(const QString &folder)
{
    m_refill->cancel();
    m_wanted.clear();
    m_fileList.clear();
    m_folder = folder;
    m_sorted = false;
    verticalScrollBar()->setRange(0, 0);
    keepNearView();
    viewport()->update();
}

void ThumbPage::appendEntry(FileEntry entry)
{
    m_fileList.push_back(std::move(entry));
    const int index = int(m_fileList.size()) - 1;
    // An entry outside the kept window that is not among the first ranks is kept without pixels;
    // keepNearView decodes it again when the view comes near.
    if (!keepsPixels(index))
        m_fileList.back().Bitmap = QImage();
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
    // Widening the kept window to the whole list makes keepNearView's drop loop visit every entry,
    // because the old window no longer describes where entries are.
    m_sorted = true;
    // The entries moved: one pass over them all drops the pixels now away from the view.
    m_keptFirst = 0;
    m_keptLast = int(m_fileList.size()) - 1;
    keepNearView();
    viewport()->update();
}

// Before sorting, entries with a rank below m_topRanks also keep their pixels. They will fill the
// top of the page after sortEntries, so the first screen shows at once.
bool ThumbPage::keepsPixels(int index) const
{
    return (index >= m_keptFirst && index <= m_keptLast)
            || (!m_sorted && m_fileList[std::size_t(index)].Rank < m_topRanks);
}

void ThumbPage::keepNearView()
{
    const PageGeometry g = metrics();
    const int n = int(m_fileList.size());
    const int scroll = verticalScrollBar()->value();
    // The cells a view of this size can show, whether they are there yet or not.
    const int shown = g.Columns * (viewport()->height() / g.PitchDown + 2);
    const int budgetCells = int(BudgetBytes / (qint64(m_layout.ThumbWidth) * m_layout.ThumbHeight * 4));
    // Example with assumed values: 6 columns, a 502-pixel view and a 120-pixel pitch give shown =
    // 6 × (4 + 2) = 36. With MarginScreens 1 that makes kept = 108 when budgetCells/2 allows it,
    // and margin = 36, one screen above and one below.
    const int kept = std::clamp(shown * (1 + 2 * MarginScreens), 1, std::max(shown, budgetCells / 2));
    const int margin = std::max(0, (kept - shown) / 2);
    const int firstShown = PageVisibleEntries(m_layout, g, n, scroll, viewport()->height()).first;
    const int oldFirst = m_keptFirst, oldLast = std::min(m_keptLast, n - 1);
    m_keptFirst = std::max(0, firstShown - margin);
    m_keptLast = firstShown + shown - 1 + margin;
    // The rest of the budget, once the window is paid for, goes to the top ranks, capped at the
    // window's own size.
    m_topRanks = std::min(kept, budgetCells - kept);
    // Only the previous window is walked, since everything outside it already had its pixels
    // dropped.
    for (int i = std::max(0, oldFirst); i <= oldLast; ++i)
        if (!keepsPixels(i))
            m_fileList[std::size_t(i)].Bitmap = QImage();

    std::vector<Wanted> wanted;
    const int last = std::min(m_keptLast, n - 1);
    for (int i = m_keptFirst; i <= last; ++i)
        if (m_fileList[std::size_t(i)].Bitmap.isNull())
            wanted.push_back({i, m_fileList[std::size_t(i)].Rank});
    const int lastShown = firstShown + shown - 1;
    const auto distance = [&](const Wanted &w) {
        return w.index < firstShown ? firstShown - w.index : w.index > lastShown ? w.index - lastShown : 0;
    };
    // The nearest cells are decoded first. The sort is stable, so cells at the same distance keep
    // page order.
    std::ranges::stable_sort(wanted, {}, distance);
    // The same cells are being refilled already: starting again would lose their decodes.
    const auto sameIndex = [](const Wanted &a, const Wanted &b) { return a.index == b.index && a.rank == b.rank; };
    if (wanted.empty() || (m_refill->isRunning() && std::ranges::equal(wanted, m_wanted, sameIndex)))
        return;
    m_wanted = std::move(wanted);
    QStringList paths;
    QList<QSize> sizes;
    const QDir folder(m_folder);
    for (const Wanted &w : m_wanted) {
        const FileEntry &e = m_fileList[std::size_t(w.index)];
        paths << folder.filePath(e.Name);
        sizes << e.Picture;
    }
    // Known full sizes are passed so that the builder need not read them again. Results come back
    // indexed into m_wanted.
    m_refillGeneration = m_refill->start(paths, sizes, m_layout.ThumbWidth);
}

void ThumbPage::onRefilled(const ThumbResult &result)
{
    // result.index refers to m_wanted, not to m_fileList.
    if (result.generation != m_refillGeneration || result.index < 0 || result.index >= int(m_wanted.size())
        || result.outcome != ThumbResult::Outcome::Built || result.placeholder)
        return;
    // Only the same entry, still near the view and still without pixels, takes it.
    const Wanted &w = m_wanted[std::size_t(result.index)];
    // The rank check catches an entry moved by sorting since the request; the pixel check keeps a
    // thumbnail already present.
    if (w.index >= int(m_fileList.size()) || m_fileList[std::size_t(w.index)].Rank != w.rank
        || !keepsPixels(w.index) || !m_fileList[std::size_t(w.index)].Bitmap.isNull())
        return;
    m_fileList[std::size_t(w.index)].Bitmap = result.thumbnail;
    const QRect cell = toQRect(PageCellRect(m_layout, metrics(), w.index, verticalScrollBar()->value()));
    if (cell.intersects(viewport()->rect()))
        viewport()->update(cell);
}

void ThumbPage::UpdateScrollRange()
{
    // Example: a 1000-pixel page in a 502-pixel view scrolls from 0 to 498; a page shorter than
    // the view does not scroll.
    const int height = PageHeight(metrics(), int(m_fileList.size()));
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(std::max(1, page));
    bar->setRange(0, std::max(0, height - page));
}

void ThumbPage::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width can change the number of columns, so the range and the kept window are both
    // recomputed.
    UpdateScrollRange();
    keepNearView();
    viewport()->update();
}

void ThumbPage::scrollContentsBy(int dx, int dy)
{
    // Cells sit at fixed page positions, so moving the pixels is enough; only the uncovered
    // strip is painted.
    viewport()->scroll(dx, dy);
    // The scroll value has already changed here, so the window follows the new view.
    keepNearView();
}

void ThumbPage::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    FormPaint(painter, event->rect());
}

void ThumbPage::FormPaint(QPainter &painter, const QRect &area)
{
    const QPalette &pal = palette();
    // The viewport is opaque, so the whole area is filled before any cell is drawn.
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

    // Only the rows in view are walked, whatever the length of the list.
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

        // A cell whose thumbnail is coming back shows its frame and name meanwhile.
        const Point at = PageThumbOrigin(m_layout, cell, entry.Bitmap.width(), entry.Bitmap.height());
        // An entry whose pixels were dropped has a null Bitmap, so nothing is drawn and the frame
        // stays empty.
        painter.drawImage(at.x, at.y, entry.Bitmap);

        const QRect name = toQRect(PageNameRect(m_layout, cell));
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fm.elidedText(entry.Name, Qt::ElideRight, name.width()));
    }
}
