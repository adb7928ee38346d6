// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/sheetview.h"

#include "app/sheet/foldersheet.h"
#include "app/sheet/sheetaccessible.h"
#include "app/sheet/sheetpainter.h"
#include "app/sheet/thumbrefill.h"
#include "app/viewing/latestdecode.h"
#include "core/geometry.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/qtthumbnail.h"
#include "platform/pictures/thumbrender.h"

#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

SheetView::SheetView(FolderSheet &folder, QWidget *parent)
    : QScrollArea(parent)
    , m_folder(folder)
    , m_surface(new SheetSurface(this))
    , m_autoScroll(new QTimer(this))
    , m_refill(new ThumbRefill(folder, this))
    , m_keepTimer(new QTimer(this))
    , m_zoomDecode(new LatestDecode(this))
{
    // Called for every view, but installFactory installs the factory only once.
    SheetAccessible::installFactory();
    setObjectName(QStringLiteral("sheetView"));
    setAccessibleName(tr("Planche des vignettes"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The surface keeps the fixed size LayoutSheet gives it instead of being stretched to the
    // viewport.
    setWidgetResizable(false);
    // The sheet itself takes the focus, not its frame: one Tab stop.
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Base);

    m_surface->setObjectName(QStringLiteral("sheet"));
    m_surface->setAccessibleName(tr("Vignettes"));
    m_surface->setFont(sheetFont());
    m_surface->setAutoFillBackground(true);
    m_surface->setBackgroundRole(QPalette::Base);
    // The Paint case fills the exposed area with Base itself, so Qt need not clear it first.
    m_surface->setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface->setFocusPolicy(Qt::StrongFocus);
    // The right button shows a picture enlarged here, not the window's menu.
    m_surface->setContextMenuPolicy(Qt::PreventContextMenu);
    // All of the surface's painting, pointer, key, drag and focus events pass through eventFilter
    // below.
    m_surface->installEventFilter(this);
    m_surface->setAcceptDrops(true);
    setWidget(m_surface);
    m_surface->hide(); // until a folder is opened

    // About 33 steps a second while a moved picture stays near a view edge.
    m_autoScroll->setInterval(30);
    connect(m_autoScroll, &QTimer::timeout, this, &SheetView::autoScrollStep);
    // A cell scrolled into view paints as it is, whatever was asked of it out of sight.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_cellPaints.clear();
        scheduleKeep();
    });
    // A zero-interval single shot: many scheduleKeep() calls before the event loop returns become
    // one keepShownCells().
    m_keepTimer->setSingleShot(true);
    m_keepTimer->setInterval(0);
    connect(m_keepTimer, &QTimer::timeout, this, &SheetView::keepShownCells);
    connect(m_refill, &ThumbRefill::cellRefilled, this, [this](int index) {
        m_surface->update(cellRect(index));
    });
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other watched object go to the base class untouched.
    if (watched != m_surface)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        const QRect exposed = static_cast<QPaintEvent *>(event)->rect();
        QPainter painter(m_surface);
        painter.fillRect(exposed, m_surface->palette().color(QPalette::Base));
        paintSheet(painter, exposed);
        if (!m_slide.isNull())
            painter.drawImage(QPoint(0, m_slideTop), m_slide);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        mouseDown(e->button(), e->modifiers(), p.x(), p.y());
        return true;
    }
    case QEvent::MouseMove: {
        // The sheet holds the pointer between press and release, so points may lie outside it.
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        mouseMove(p.x(), p.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        // A click inside the sheet repaints it whole, after the release's own work.
        if (e->button() == Qt::LeftButton && m_surface->rect().contains(p))
            m_surface->update();
        mouseUp(p.x(), p.y());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // dragFromOutside always returns true, having accepted or ignored the event itself.
        return dragFromOutside(static_cast<QDropEvent *>(event));
    case QEvent::ShortcutOverride:
        // The sheet's keys stay the sheet's while it has the focus.
        if (isSheetKey(static_cast<QKeyEvent *>(event))) {
            // Accepting the override keeps a window shortcut on the same key from firing; the
            // KeyPress that follows reaches keyPress().
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (keyPress(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn: {
        // The frame is a keyboard cue: a click on the sheet leaves its look as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            m_focusFrameShown = true;
        // Without a readable current cell, focus lands on the first readable one, and setCurrent
        // already repaints and notifies; otherwise that is done here for the unchanged cell.
        if (!m_folder.Sheet.IsValidItem(m_current)) {
            setCurrent(stepTarget(0, true), false);
        } else {
            m_surface->update(cellRect(m_current));
            notifyCell(m_current, QAccessible::Focus);
        }
        break;
    }
    case QEvent::FocusOut:
        // Repaints so the focus frame drawn in paintSheet goes away.
        if (m_current >= 0)
            m_surface->update(cellRect(m_current));
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool SheetView::focusNextPrevChild(bool next)
{
    // QScrollArea would scroll the whole sheet into view, i.e. back to its top, on Tab.
    return QWidget::focusNextPrevChild(next);
}

// ---------------------------------------------------------------------------------------
// Layout and painting

void SheetView::LayoutSheet()
{
    // A new folder starts without a current cell; a resize keeps it.
    if (!m_folder.Sheet.IsValidItem(m_current))
        m_current = -1;
    // The sheet's own count: while a folder is being listed the listing holds no names yet.
    const SheetSize size = ArrangeGrid(m_folder.Sheet.geometry, viewport()->width(), viewport()->height(),
                                         m_folder.Sheet.count());
    // The surface takes the arranged grid's size, so the scroll bar's range follows the number of
    // rows.
    m_surface->setFixedSize(size.width, size.height);
    // Back to the top, with pending cell paints and any slide dropped, since neither fits the new
    // layout.
    verticalScrollBar()->setValue(0);
    m_cellPaints.clear();
    m_slide = QImage();
    m_surface->update();
    // Now, not later: a load that starts next keeps the pixels of what this view shows.
    keepShownCells();
}

void SheetView::scheduleKeep()
{
    m_keepTimer->start();
}

void SheetView::keepShownCells()
{
    // A direct call, as from LayoutSheet, stops a pending timer so no second run follows.
    m_keepTimer->stop();
    const CellGeometry &g = m_folder.Sheet.geometry;
    const int columns = std::max(1, g.ColumnCount);
    const int top = verticalScrollBar()->value();
    const int first = top / std::max(1, g.CellHeight) * columns;
    // With 4 columns, 160-pixel rows, scroll 500 and a 700-pixel viewport: first = 500 / 160 = 3
    // rows, so cell 12; last = ((500 + 700) / 160 + 1) × 4 − 1 = (7 + 1) × 4 − 1 = 31.
    const int last = ((top + viewport()->height()) / std::max(1, g.CellHeight) + 1) * columns - 1;
    // Both receivers get last clamped to the final item; on an empty sheet that is -1, below
    // first.
    m_refill->viewChanged(first, std::min(last, m_folder.Sheet.count() - 1));
    emit shownCellsChanged(first, std::min(last, m_folder.Sheet.count() - 1));
}

void SheetView::showSlide(const QImage &canvas)
{
    // A slide replaces any zoom and is placed at the current scroll top, covering the view as it
    // stands.
    hideZoom();
    m_slide = canvas;
    m_slideTop = verticalScrollBar()->value();
    // Shown even before a folder is opened, as the constructor leaves the surface hidden.
    m_surface->show();
    m_surface->update();
}

void SheetView::setNamesShown(bool on)
{
    m_namesShown = on;
    m_surface->update();
}

QRect SheetView::cellRect(int index) const
{
    // In surface coordinates, the full cell height including the name area.
    const Point o = m_folder.Sheet.CellOrigin(index);
    return QRect(o.x, o.y, m_folder.Sheet.geometry.CellWidth, m_folder.Sheet.geometry.CellHeight);
}

void SheetView::PaintCell(int index, bool highlighting)
{
    if (!m_folder.Sheet.IsValidItem(index))
        return;
    // A cell out of sight paints as it is once scrolled in (the scroll forgets what was
    // asked): a drop across 100 000 cells asks nothing of the unseen ones.
    const QRect seen(m_surface->mapFrom(viewport(), QPoint(0, 0)), viewport()->size());
    // The 12-pixel margin lets a cell just outside the view still repaint a name line that runs
    // into it.
    if (!seen.intersects(cellRect(index).adjusted(0, -12, 0, 12)))
        return;
    // The request holds until paintSheet draws this cell whole; false draws a selected cell
    // without its yellow square that once.
    m_cellPaints.insert(index, highlighting);
    // Names may run one line into the row below.
    m_surface->update(cellRect(index).adjusted(0, 0, 0, m_namesShown ? 12 : 0));
}

void SheetView::paintSheet(QPainter &painter, const QRect &exposed)
{
    const ThumbSheet &sheet = m_folder.Sheet;
    const CellGeometry &g = sheet.geometry;
    const int columns = std::max(1, g.ColumnCount);
    // Only the rows that meet the exposed area, and the row above for its names.
    const int firstRow = std::max(0, exposed.top() / g.CellHeight - 1);
    // Worked: CellHeight 160 and an exposed band from 330 to 500 give firstRow = 330 / 160 − 1 = 1
    // and lastRow = 3.
    const int lastRow = exposed.bottom() / g.CellHeight;
    const int first = firstRow * columns;
    // Stops at the final item, so a partly filled last row paints only its items.
    const int last = std::min(sheet.count() - 1, (lastRow + 1) * columns - 1);
    painter.setFont(m_surface->font());
    for (int i = first; i <= last; ++i) {
        // A cell whose picture failed gets no drawing here: the Base fill is all it shows.
        if (!sheet.IsValidItem(i))
            continue;
        const ThumbItem &item = sheet.thumbList[std::size_t(i)];
        CellPaint cell;
        cell.geometry = &g;
        cell.origin = sheet.CellOrigin(i);
        cell.thumbnail = thumbImage(item.thumbnail);
        if (cell.thumbnail->isNull())
            scheduleKeep(); // built, but its pixels were let go while it was out of sight
        // thumbInfo may be shorter than the items; the picture size then stays 0 and drawThumbnail
        // puts the image at the thumbnail square's corner.
        if (std::size_t(i) < sheet.thumbInfo.size()) {
            cell.pictureWidth = sheet.thumbInfo[std::size_t(i)].width;
            cell.pictureHeight = sheet.thumbInfo[std::size_t(i)].height;
        }
        // Selected cells are highlighted unless a pending PaintCell(…, false) asks otherwise; with
        // no request value() defaults to true.
        cell.highlighted = m_cellPaints.value(i, true) && sheet.IsSelected(i);
        cell.withName = m_namesShown;
        cell.name = QString::fromStdU16String(item.name);
        cell.withCompanions = m_folder.FileList.companions().contains(cell.name);
        drawCell(painter, cell, m_surface->palette());
    }
    // What was asked for has now been drawn; later repaints highlight again.
    for (auto it = m_cellPaints.begin(); it != m_cellPaints.end();)
        it = exposed.contains(cellRect(it.key())) ? m_cellPaints.erase(it) : std::next(it);

    // The 2-pixel Highlight frame, inset by 2, shows only after keyboard use set m_focusFrameShown
    // and while the surface has focus.
    if (m_focusFrameShown && m_surface->hasFocus() && sheet.IsValidItem(m_current)) {
        const QRect r = cellRect(m_current);
        painter.setPen(QPen(m_surface->palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(r).adjusted(2, 2, -2, -2));
    }

    if (m_dragging) {
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        const QRect r = dragOutline();
        // drawRect with a one-pixel pen reaches one pixel past the width and height, hence the
        // −1s: the outline covers exactly dragOutline().
        painter.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    }

    if (m_zoomShown && !m_zoomImage.isNull()) {
        painter.drawImage(m_zoomRect.topLeft(), m_zoomImage);
        const QRect r = m_zoomRect;
        const QColor paper = m_surface->palette().color(QPalette::Base);
        // Two frames of two outlines each paint the zoom's outer 4 pixels in Base, setting it
        // apart from the cells beneath.
        DrawFrame(painter, r.left(), r.top(), r.right(), r.bottom(), 2, paper);
        DrawFrame(painter, r.left() + 2, r.top() + 2, r.right() - 2, r.bottom() - 2, 2, paper);
    }
}

// ---------------------------------------------------------------------------------------
// Enlarged picture of the right button

bool SheetView::RenderPicture(const QString &name)
{
    // -1: no sheet position, so no zoomed signal follows the decode.
    return showZoom(name, -1);
}

bool SheetView::showZoom(const QString &name, int index)
{
    const QString path = m_folder.pathOf(name);
    // A file that no longer exists shows nothing; false tells the caller no zoom opened.
    if (!QFileInfo::exists(path))
        return false;
    // The view's size and scroll value are taken now and captured below: the picture is placed for
    // the view as it was when asked, however late the decode ends.
    const int W = width();
    const int H = height();
    const int p = verticalScrollBar()->value();
    const bool fit = m_stretch;
    // The zoom counts as shown at once, with no image yet, so a press or key already closes it
    // while the decode runs.
    m_zoomShown = true;
    m_zoomImage = QImage();
    m_zoomRect = QRect();
    m_surface->update();
    // With stretch on, the decoder is asked for at most the view less the margins; otherwise the
    // size is left empty.
    const PictureRequest request{path, fit ? QSize(W - 24, H - 4) : QSize()};
    m_zoomDecode->start(request, [this, name, index, W, H, p, fit](DecodedPicture picture) {
        if (picture.status != DecodedPicture::Status::Ok) {
            // A failed decode either closes the zoom or, when showsPlaceholder agrees, shows the
            // red placeholder at the placeholder's own size.
            if (!showsPlaceholder(picture, name)) {
                hideZoom();
                return;
            }
            // Like a thumbnail: an unreadable picture shows as the red placeholder.
            picture.image = unreadablePlaceholder();
            picture.fullWidth = picture.image.width();
            picture.fullHeight = picture.image.height();
        }
        const int w = picture.fullWidth, h = picture.fullHeight;
        QRect target;
        // Unscaled when stretch is off or the picture fits the view less 20 by 2 pixels: a 1000 ×
        // 700 view shows a 900 × 600 picture at full size, from the scroll top p.
        if (!fit || (W - 20 >= w && H - 2 >= h)) {
            target = QRect(0, p, w, h);
        } else {
            // Otherwise FitRect places it within W − 24 by H − 4, shifted down by p into the
            // visible part of the surface.
            const Rect r = FitRect(w, h, W - 24, H - 4, false);
            target = QRect(r.left, r.top + p, r.width(), r.height());
        }
        // Scaled only when the decoded image differs from the target's size.
        m_zoomImage = picture.image.size() == target.size()
            ? picture.image
            : picture.image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_zoomRect = target;
        m_surface->update();
        // The sheet may have changed under a slow decode; only the same picture is named.
        if (index >= 0 && m_folder.nameAt(index) == name)
            emit zoomed(index);
    });
    return true;
}

void SheetView::hideZoom()
{
    // Any decode in flight is cancelled first, even when no zoom is shown.
    m_zoomDecode->cancel();
    if (!m_zoomShown)
        return;
    m_zoomShown = false;
    m_zoomImage = QImage();
    m_zoomRect = QRect();
    m_surface->update();
}

// ---------------------------------------------------------------------------------------
// Pointer

QRect SheetView::dragOutline() const
{
    // The outline keeps the press offset within the cell, so it follows the pointer as if the cell
    // were held; +2 insets it from the cell's edge.
    const int left = m_dragX - m_dragOffsetX + 2;
    const int top = m_dragY - m_dragOffsetY + 2;
    const int side = m_folder.Sheet.geometry.CellWidth - 5; // to CellWidth - 3, right and bottom excluded
    return QRect(left, top, side, side);
}

void SheetView::updateOutline()
{
    m_surface->update(dragOutline().adjusted(-1, -1, 1, 1));
}

void SheetView::ClearSelection()
{
    ThumbSheet &sheet = m_folder.Sheet;
    // Every selected cell is unmarked and asked to repaint; PaintCell skips those out of sight,
    // which paint as they are once scrolled in.
    for (int i = 0; i < sheet.count(); ++i) {
        if (sheet.IsSelected(i)) {
            setMark(i, false);
            PaintCell(i, true);
        }
    }
}

void SheetView::mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    // While busy, presses are ignored outright, without even closing a zoom.
    if (m_folder.BusyFlag)
        return;
    // With a zoom open a press only closes it: nothing is selected and no move starts.
    if (m_zoomShown) {
        hideZoom();
        return;
    }
    ThumbSheet &sheet = m_folder.Sheet;
    const int i = sheet.ItemAt(x, y);
    if (i < 0)
        return;
    // Handlers of picturePressed run during the emit; if one set m_pressRefused, the press ends
    // here.
    m_pressRefused = false;
    emit picturePressed(i);
    if (m_pressRefused)
        return;
    setCurrent(i, false); // no scrolling under the pointer
    // A pointer press hides the keyboard focus frame.
    m_focusFrameShown = false;

    if (button == Qt::RightButton) {
        // Right button: that cell alone becomes selected and its picture shows enlarged.
        ClearSelection();
        setMark(i, true);
        PaintCell(i, true);
        showZoom(m_folder.nameAt(i), i);
        emit selectionChanged();
        return;
    }
    if (button != Qt::LeftButton && button != Qt::MiddleButton)
        return;

    if (modifiers & Qt::ControlModifier) {
        toggleMark(i);
        return;
    }
    if (modifiers & Qt::ShiftModifier) {
        markRange(i);
        return;
    }

    // Start of a move.
    m_dragging = true;
    setMark(i, true);
    // The pointing hand stays until dropOn's EndBusy, or dragOut, pops every override cursor.
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    emit moveStarted(i);
    PaintCell(i, true);
    m_folder.MoveSource = i;
    const Point origin = sheet.CellOrigin(i);
    m_dragX = x;
    m_dragY = y;
    m_dragOffsetX = x - origin.x;
    // The press offset within the cell: a press at (130, 420) in a cell whose origin is (100, 400)
    // gives (30, 20).
    m_dragOffsetY = y - origin.y;
    // Kept in viewport coordinates, so the auto-scroll can find the pointer's sheet position after
    // the sheet moved under it.
    m_dragViewPos = m_surface->mapTo(viewport(), QPoint(x, y));
    updateOutline();
}

void SheetView::setMark(int index, bool on)
{
    ThumbSheet &sheet = m_folder.Sheet;
    const bool was = sheet.IsSelected(index);
    sheet.SetSelected(index, on);
    // Accessibility hears only real changes: marking a cell already marked sends nothing.
    if (sheet.IsSelected(index) != was)
        notifyCell(index, on ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
}

void SheetView::notifyCell(int index, QAccessible::Event type)
{
    // No event is made when no assistive tool listens, or for -1 (no current cell).
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent event(m_surface, type);
    // The child is the cell's position, which SheetAccessible::child turns into that cell's
    // interface.
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void SheetView::toggleMark(int index)
{
    ThumbSheet &sheet = m_folder.Sheet;
    setMark(index, !sheet.IsSelected(index));
    PaintCell(index, true);
    emit selectionChanged();
}

void SheetView::markRange(int index)
{
    ThumbSheet &sheet = m_folder.Sheet;
    // The anchor is clamped into the listing so a stale anchor still names a position.
    const int anchor = std::clamp(sheet.RangeAnchor, 0, std::max(0, m_folder.FileList.count() - 1));
    const int lo = std::min(anchor, index), hi = std::max(anchor, index);
    const bool on = !sheet.IsSelected(index); // the pressed item decides for the whole range
    // Anchor 3 and a press on unmarked cell 7: cells 3 to 7 all become marked, whatever each was
    // before.
    for (int k = lo; k <= hi; ++k) {
        setMark(k, on);
        PaintCell(k, true);
    }
    emit selectionChanged();
}

void SheetView::mouseMove(int x, int y)
{
    if (!m_dragging)
        return;
    // The old outline's area is invalidated before moving and the new one's after, so both
    // repaint.
    updateOutline();
    m_dragX = x;
    m_dragY = y;
    updateOutline();
    // Leaving the window turns the move into a drag to other programs; the move inside the sheet
    // ends there.
    if (!window()->rect().contains(m_surface->mapTo(window(), QPoint(x, y)))) {
        dragOut();
        return;
    }
    // Near the top or bottom edge of the view, the sheet scrolls so that a picture can travel
    // across a folder taller than the window.
    m_dragViewPos = m_surface->mapTo(viewport(), QPoint(x, y));
    // The edge band is a third of a cell: CellHeight 150 gives 50 pixels at the top and the
    // bottom.
    const int edge = m_folder.Sheet.geometry.CellHeight / 3;
    const bool nearEdge = m_dragViewPos.y() < edge || m_dragViewPos.y() > viewport()->height() - edge;
    // The timer keeps scrolling while the pointer rests in a band, as a still pointer sends no
    // moves.
    if (nearEdge && !m_autoScroll->isActive())
        m_autoScroll->start();
    else if (!nearEdge)
        m_autoScroll->stop();
}

void SheetView::autoScrollStep()
{
    if (!m_dragging) {
        m_autoScroll->stop();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    const int edge = m_folder.Sheet.geometry.CellHeight / 3;
    const int viewHeight = viewport()->height();
    int step = 0;
    // The speed grows with depth into the band, at least 4 pixels a tick: 30 pixels into the
    // bottom band scrolls max(4, 15) = 15 pixels.
    if (m_dragViewPos.y() < edge)
        step = -std::max(4, (edge - m_dragViewPos.y()) / 2);
    else if (m_dragViewPos.y() > viewHeight - edge)
        step = std::max(4, (m_dragViewPos.y() - (viewHeight - edge)) / 2);
    const int before = bar->value();
    bar->setValue(before + step);
    // At the top or bottom of the sheet the value stays, and nothing else is done.
    if (bar->value() == before)
        return;
    // The pointer stays still in the view while the sheet moves under it.
    const QPoint sheetPos = m_surface->mapFrom(viewport(), m_dragViewPos);
    // mouseMove repaints the outline at the new sheet point and decides whether the timer keeps
    // running.
    mouseMove(sheetPos.x(), sheetPos.y());
}

void SheetView::mouseUp(int x, int y)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_autoScroll->stop();
    updateOutline();
    // Released outside every cell, ItemAt gives a negative position and dropOn leaves the picture
    // where it was.
    dropOn(m_folder.Sheet.ItemAt(x, y));
}

void SheetView::dragOut()
{
    QList<QUrl> urls;
    // Starts with "copy", then each selected file's encoded URL on its own line.
    QByteArray copied("copy");
    for (int i = 0; i < m_folder.Sheet.count(); ++i)
        if (m_folder.Sheet.IsSelected(i)) {
            urls << QUrl::fromLocalFile(m_folder.pathOf(m_folder.nameAt(i)));
            copied += '\n' + urls.last().toEncoded();
        }
    // The sheet keeps its order and its marks: nothing moved inside it.
    updateOutline();
    // The move's state is cleared before exec(), which returns only when the drag ends.
    m_dragging = false;
    m_autoScroll->stop();
    updateOutline();
    m_folder.MoveSource = m_folder.MoveTarget = -1;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    auto *drag = new QDrag(m_surface);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

QStringList SheetView::droppedPaths(const QDropEvent *event)
{
    // A drag of ours (out of the window and back) is not another program's.
    if (event->source() || !event->mimeData()->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // One non-local URL refuses the whole drop, so a mixed drag never brings in part of its
        // files.
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

bool SheetView::dragFromOutside(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event);
    // Refused while a command or build holds the sheet, or during a move of the sheet's own; the
    // event is still consumed.
    if (paths.isEmpty() || m_folder.BusyFlag || m_dragging) {
        event->ignore();
        return true;
    }
    const bool move = event->modifiers() & Qt::ShiftModifier;
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
    if (event->type() == QEvent::Drop) {
        const QPoint p = event->position().toPoint();
        const int at = m_folder.Sheet.ItemAt(p.x(), p.y());
        // A drop past the last cell names position count(), the end of the sheet.
        emit filesDropped(paths, at < 0 ? m_folder.Sheet.count() : at, move);
    }
    return true;
}

void SheetView::dropOn(int dropTarget)
{
    // Holds the sheet with the wait cursor until the move is done; EndBusy also drops the move's
    // pointing hand.
    m_folder.BeginBusy();
    ThumbSheet &sheet = m_folder.Sheet;
    int &source = m_folder.MoveSource;
    int &target = m_folder.MoveTarget;
    target = dropTarget;
    // Dropped on itself or outside any cell: nothing moves and the target becomes the source.
    const bool moved = target != source && target >= 0;
    if (!moved) {
        target = source;
    } else {
        m_folder.PendingMoves = true;
        sheet.MoveItem(source, target);
        // Every cell from source to target is repainted: moving 2 to 5 changes what cells 2, 3, 4
        // and 5 show.
        for (int k = std::min(source, target); k <= std::max(source, target); ++k) {
            PaintCell(k, false);
            // Each cell of the range now shows another picture.
            notifyCell(k, QAccessible::NameChanged);
            notifyCell(k, QAccessible::DescriptionChanged);
        }
    }
    // Afterwards only the moved picture, now at the target, stays marked.
    ClearSelection();
    setMark(target, true);
    PaintCell(target, true);
    // Copied before both fields are reset to -1, ready for the next move.
    const int from = source, to = target;
    source = target = -1;
    m_folder.EndBusy(); // also gives the default cursor back
    setCurrent(to, true); // the current cell follows the picture
    if (moved)
        emit pictureMoved(from, to);
    emit selectionChanged();
}

// ---------------------------------------------------------------------------------------
// Keyboard

bool SheetView::isSheetKey(const QKeyEvent *event)
{
    // Alt or Meta makes any key a non-sheet key, so it is not taken in ShortcutOverride and window
    // shortcuts get it.
    if (event->modifiers() & ~(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// The nearest readable cell from target in the direction of travel, else the nearest one between
// target and the current cell, else -1: with current 2, End on a 10-item sheet whose items 8 and 9
// are unreadable gives 7.
int SheetView::stepTarget(int target, bool forward) const
{
    const ThumbSheet &sheet = m_folder.Sheet;
    const int n = sheet.count();
    if (n == 0)
        return -1;
    // Clamped so steps past either end start from the first or last cell.
    target = std::clamp(target, 0, n - 1);
    // Cells whose picture failed are passed over, as the pointer cannot take them either.
    if (forward) {
        for (int k = target; k < n; ++k)
            if (sheet.IsValidItem(k))
                return k;
        for (int k = target - 1; k > m_current; --k)
            if (sheet.IsValidItem(k))
                return k;
    } else {
        for (int k = target; k >= 0; --k)
            if (sheet.IsValidItem(k))
                return k;
        for (int k = target + 1; k < m_current; ++k)
            if (sheet.IsValidItem(k))
                return k;
    }
    return -1;
}

void SheetView::setCurrent(int index, bool scroll)
{
    // Only a real change repaints the old and new cells and tells accessibility; the same index
    // can still scroll.
    if (index != m_current) {
        if (m_current >= 0)
            m_surface->update(cellRect(m_current));
        m_current = index;
        if (index >= 0)
            m_surface->update(cellRect(index));
        if (m_surface->hasFocus())
            notifyCell(index, QAccessible::Focus);
    }
    if (scroll && index >= 0) {
        const QRect r = cellRect(index);
        // (center() rounds down: one more pixel of margin keeps the far edge in view)
        ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
    }
}

bool SheetView::keyPress(QKeyEvent *event)
{
    if (!isSheetKey(event))
        return false;
    // Sheet keys are swallowed during a pointer move, so the sheet does not change under it.
    if (m_dragging)
        return true;
    // The first key after a click brings the focus frame back, so the current cell repaints to
    // show it.
    if (!m_focusFrameShown && m_current >= 0)
        m_surface->update(cellRect(m_current));
    m_focusFrameShown = true;
    const bool busy = m_folder.BusyFlag;
    if (m_zoomShown) {
        // Like a press: the key only brings the thumbnails back.
        if (!busy)
            hideZoom();
        return true;
    }
    ThumbSheet &sheet = m_folder.Sheet;
    const int current = sheet.IsValidItem(m_current) ? m_current : -1;
    const int key = event->key();
    // Space toggles the current cell's mark; Return and Enter act as a press on it.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (busy || current < 0)
            return true;
        if (key == Qt::Key_Space)
            toggleMark(current);
        else
            emit picturePressed(current);
        return true;
    }
    // With no current cell, a navigation key only picks the first readable cell.
    if (current < 0) {
        setCurrent(stepTarget(0, true), true);
        return true;
    }

    const int columns = std::max(1, sheet.geometry.ColumnCount);
    // A page is the whole rows the viewport shows, at least one: a 700-pixel view with 160-pixel
    // rows and 4 columns steps 4 × 4 = 16 cells.
    const int page = columns * std::max(1, viewport()->height() / std::max(1, sheet.geometry.CellHeight));
    int target = -1;
    switch (key) {
    case Qt::Key_Left: target = stepTarget(current - 1, false); break;
    case Qt::Key_Right: target = stepTarget(current + 1, true); break;
    case Qt::Key_Up: target = stepTarget(current - columns, false); break;
    case Qt::Key_Down: target = stepTarget(current + columns, true); break;
    case Qt::Key_PageUp: target = stepTarget(current - page, false); break;
    case Qt::Key_PageDown: target = stepTarget(current + page, true); break;
    case Qt::Key_Home: target = stepTarget(0, false); break;
    case Qt::Key_End: target = stepTarget(sheet.count() - 1, true); break;
    default: break;
    }
    // At an end of the sheet, or with no readable cell that way, the key does nothing.
    if (target < 0 || target == current)
        return true;

    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        // A drag of the current picture dropped onto the target.
        if (busy)
            return true;
        setMark(current, true);
        emit moveStarted(current);
        // MoveSource is set as mouseDown does, since dropOn reads it as the moved position.
        m_folder.MoveSource = current;
        dropOn(target);
        return true;
    }
    setCurrent(target, true);
    // Shift marks the range from the anchor to the new current cell.
    if ((modifiers & Qt::ShiftModifier) && !busy)
        markRange(target);
    return true;
}

bool SheetView::clickPicture(const QString &name, Qt::KeyboardModifiers modifiers)
{
    int index = -1;
    // The first item with that name wins; the scan stops there.
    for (int i = 0; i < m_folder.Sheet.count() && index < 0; ++i)
        if (m_folder.nameAt(i) == name)
            index = i;
    if (index < 0)
        return false;
    const QRect cell = cellRect(index);
    // Scrolled into view first, so the press below lands on a cell the view shows.
    ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2, cell.height() / 2);
    // Through the sheet, as the user's own click: selected, previewed, named in the status bar.
    QWidget *surface = m_surface;
    QMouseEvent press(QEvent::MouseButtonPress, cell.center(), surface->mapToGlobal(cell.center()), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    // Sent, not posted: the press and release go through eventFilter before this returns, with the
    // same marks and signals as a real click.
    QCoreApplication::sendEvent(surface, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, cell.center(), surface->mapToGlobal(cell.center()), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(surface, &release);
    return true;
}
