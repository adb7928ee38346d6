/*
 * Shows the folder's thumbnail sheet inside a scroll area and turns pointer events on it into
 * selection changes, moves and an enlarged view of one picture. The inner surface has no paint or
 * mouse code of its own: the event filter catches its paint and mouse events and calls paintSheet,
 * mouseDown, mouseMove and mouseUp with surface coordinates. m_cellPaints holds, per cell, whether
 * its next paint may show the selection; PaintCell fills it, paintSheet consumes it, and scrolling
 * or a new layout clears it. A move runs from mouseDown through mouseMove and the auto-scroll
 * timer to mouseUp, which reorders the sheet and emits pictureMoved.
 */
#include "sheetview.h"

#include "foldersheet.h"
#include "geometry.h"
#include "latestdecode.h"
#include "pictureregistry.h"
#include "qtthumbnail.h"
#include "sheetpainter.h"
#include "thumbrender.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

// The surface is created without a parent; setWidget below hands it to the scroll area, which then
// owns it.
SheetView::SheetView(FolderSheet &folder, QWidget *parent)
    : QScrollArea(parent)
    , m_folder(folder)
    , m_surface(new QWidget)
    , m_autoScroll(new QTimer(this))
    , m_zoomDecode(new LatestDecode(this))
{
    setObjectName(QStringLiteral("sheetView"));
    setAccessibleName(QStringLiteral("Planche des vignettes"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always shown, the viewport width stays the same whether or not the sheet is
    // taller than the view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The surface keeps the fixed size LayoutSheet gives it, so the area scrolls over it instead
    // of resizing it.
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Base);

    m_surface->setObjectName(QStringLiteral("sheet"));
    m_surface->setAccessibleName(QStringLiteral("Vignettes"));
    m_surface->setFont(sheetFont());
    m_surface->setAutoFillBackground(true);
    QPalette p = m_surface->palette();
    p.setColor(QPalette::Window, Qt::white);
    m_surface->setPalette(p);
    // Qt does not erase the surface before painting, so the paint case below must fill the exposed
    // area itself.
    m_surface->setAttribute(Qt::WA_OpaquePaintEvent);
    // The right button shows a picture enlarged here, not the window's menu.
    m_surface->setContextMenuPolicy(Qt::PreventContextMenu);
    // Paint and mouse events of the surface go to eventFilter, which handles them in place of the
    // surface's own handlers.
    m_surface->installEventFilter(this);
    setWidget(m_surface);
    m_surface->hide(); // until a folder is opened

    // Each tick moves the sheet by at least 4 pixels, see autoScrollStep.
    m_autoScroll->setInterval(30);
    connect(m_autoScroll, &QTimer::timeout, this, &SheetView::autoScrollStep);
    // A cell scrolled into view paints as it is, whatever was asked of it out of sight.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_cellPaints.clear(); });
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other watched object keep their default handling.
    if (watched != m_surface)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        const QRect exposed = static_cast<QPaintEvent *>(event)->rect();
        QPainter painter(m_surface);
        painter.fillRect(exposed, Qt::white);
        paintSheet(painter, exposed);
        // The slide is painted last, at the scroll offset taken in showSlide, so it covers the
        // sheet there until LayoutSheet clears it.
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
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}

// ---------------------------------------------------------------------------------------
// Layout and painting

void SheetView::LayoutSheet()
{
    // The cell count comes from FileList, not from the sheet's own count.
    const SheetSize size = ::LayoutSheet(m_folder.Sheet.geometry, viewport()->width(), viewport()->height(),
                                         m_folder.FileList.count());
    m_surface->setFixedSize(size.width, size.height);
    // A new layout starts at the top, with no pending cell paints and no slide.
    verticalScrollBar()->setValue(0);
    m_cellPaints.clear();
    m_slide = QImage();
    m_surface->update();
}

void SheetView::showSlide(const QImage &canvas)
{
    hideZoom();
    m_slide = canvas;
    m_slideTop = verticalScrollBar()->value();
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
    const Point o = m_folder.Sheet.CellOrigin(index);
    return QRect(o.x, o.y, m_folder.Sheet.geometry.CellWidth, m_folder.Sheet.geometry.CellHeight);
}

void SheetView::PaintCell(int index, bool highlighting)
{
    if (!m_folder.Sheet.IsValidItem(index))
        return;
    // A later request for the same cell replaces the earlier one; false makes the next paint draw
    // the cell unhighlighted even if it is selected.
    m_cellPaints.insert(index, highlighting);
    // Names may run one line into the row below.
    m_surface->update(cellRect(index).adjusted(0, 0, 0, m_namesShown ? 12 : 0));
}

void SheetView::paintSheet(QPainter &painter, const QRect &exposed)
{
    // While BuildingFlag is set only the white fill is drawn; showZoom and the right button clear
    // it.
    if (m_folder.BuildingFlag)
        return;
    const ThumbSheet &sheet = m_folder.Sheet;
    const CellGeometry &g = sheet.geometry;
    const int columns = std::max(1, g.ColumnCount);
    // Only the rows that meet the exposed area, and the row above for its names.
    const int firstRow = std::max(0, exposed.top() / g.CellHeight - 1);
    const int lastRow = exposed.bottom() / g.CellHeight;
    const int first = firstRow * columns;
    const int last = std::min(sheet.count() - 1, (lastRow + 1) * columns - 1);
    painter.setFont(m_surface->font());
    for (int i = first; i <= last; ++i) {
        if (!sheet.IsValidItem(i))
            continue;
        const ThumbItem &item = sheet.thumbList[std::size_t(i)];
        CellPaint cell;
        cell.geometry = &g;
        cell.origin = sheet.CellOrigin(i);
        cell.thumbnail = thumbImage(item.thumbnail);
        // A cell with no pending request shows the selection as usual.
        cell.highlighted = m_cellPaints.value(i, true) && sheet.IsSelected(i);
        cell.withName = m_namesShown;
        cell.name = QString::fromStdU16String(item.name);
        ::PaintCell(painter, cell);
    }
    // What was asked for has now been drawn; later repaints highlight again.
    for (auto it = m_cellPaints.begin(); it != m_cellPaints.end();)
        it = exposed.contains(cellRect(it.key())) ? m_cellPaints.erase(it) : std::next(it);

    if (m_dragging) {
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        const QRect r = dragOutline();
        // The one-pixel pen draws one pixel past the right and bottom of a rectangle, so the
        // rectangle is shrunk by one to fill exactly dragOutline.
        painter.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    }

    if (m_zoomShown && !m_zoomImage.isNull()) {
        painter.drawImage(m_zoomRect.topLeft(), m_zoomImage);
        const QRect r = m_zoomRect;
        // Two nested 2-pixel frames, the second 2 pixels inside the first, surround the enlarged
        // picture.
        DrawFrame(painter, r.left(), r.top(), r.right(), r.bottom(), 2);
        DrawFrame(painter, r.left() + 2, r.top() + 2, r.right() - 2, r.bottom() - 2, 2);
    }
}

// ---------------------------------------------------------------------------------------
// Enlarged picture of the right button

bool SheetView::RenderPicture(const QString &name)
{
    // Index -1 means no cell is named, so zoomed is never emitted for this call.
    return showZoom(name, -1);
}

bool SheetView::showZoom(const QString &name, int index)
{
    const QString path = m_folder.pathOf(name);
    // False only for a missing file; otherwise true is returned at once, before the decode ends.
    if (!QFileInfo::exists(path))
        return false;
    // Window size, scroll offset and stretch mode are taken now; the callback places the picture
    // with them even if the view changes meanwhile.
    const int W = width();
    const int H = height();
    const int p = verticalScrollBar()->value();
    const bool fit = m_stretch;
    m_zoomShown = true;
    m_zoomImage = QImage();
    m_zoomRect = QRect();
    // The zoom opens empty and the sheet paints again at once; the picture appears when its decode
    // calls back.
    m_folder.BuildingFlag = false;
    m_surface->update();
    // With stretch on, the decode is asked for a picture fitting the window less its margins;
    // otherwise at full size.
    const PictureRequest request{path, fit ? QSize(W - 24, H - 4) : QSize()};
    m_zoomDecode->start(request, [this, name, index, W, H, p, fit](DecodedPicture picture) {
        if (picture.status != DecodedPicture::Status::Ok) {
            // When showsPlaceholder refuses the failed picture, the zoom closes instead of showing
            // anything.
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
        // Natural size at the top of the visible area when stretch is off or the picture fits W-20
        // by H-2; in an 800 by 600 window, a 790-wide picture is fitted into 776 by 596, a
        // 778-wide one is not.
        if (!fit || (W - 20 >= w && H - 2 >= h)) {
            target = QRect(0, p, w, h);
        } else {
            const Rect r = FitRect(w, h, W - 24, H - 4, false);
            target = QRect(r.left, r.top + p, r.width(), r.height());
        }
        // The decoded image is used as is when it already has the target size, otherwise scaled to
        // fill the target exactly.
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
    // Any pending decode is cancelled even when no zoom is shown.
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
    const int left = m_dragX - m_dragOffsetX + 2;
    const int top = m_dragY - m_dragOffsetY + 2;
    const int side = m_folder.Sheet.geometry.CellWidth - 5; // to CellWidth - 3, right and bottom excluded
    return QRect(left, top, side, side);
}

void SheetView::updateOutline()
{
    // One pixel wider on each side so the pen's overflow is repainted too.
    m_surface->update(dragOutline().adjusted(-1, -1, 1, 1));
}

void SheetView::ClearSelection()
{
    ThumbSheet &sheet = m_folder.Sheet;
    for (int i = 0; i < sheet.count(); ++i) {
        if (sheet.IsSelected(i)) {
            sheet.SetSelected(i, false);
            // Each deselected cell is repainted with highlight allowed, which now shows it
            // unselected.
            PaintCell(i, true);
        }
    }
}

void SheetView::mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    // Presses are ignored while the folder is busy, as between BeginBusy and EndBusy in mouseUp.
    if (m_folder.BusyFlag)
        return;
    // With the zoom open, any press only closes it.
    if (m_zoomShown) {
        hideZoom();
        return;
    }
    ThumbSheet &sheet = m_folder.Sheet;
    const int i = sheet.ItemAt(x, y);
    if (i < 0)
        return;
    // The press goes on only if m_pressRefused is still false once every slot of picturePressed
    // has returned.
    m_pressRefused = false;
    emit picturePressed(i);
    if (m_pressRefused)
        return;

    if (button == Qt::RightButton) {
        ClearSelection();
        sheet.SetSelected(i, true);
        PaintCell(i, true);
        m_folder.BuildingFlag = false;
        showZoom(m_folder.nameAt(i), i);
        emit selectionChanged();
        return;
    }
    if (button != Qt::LeftButton && button != Qt::MiddleButton)
        return;

    if (modifiers & Qt::ControlModifier) {
        sheet.SetSelected(i, !sheet.IsSelected(i));
        PaintCell(i, true);
        emit selectionChanged();
        return;
    }
    if (modifiers & Qt::ShiftModifier) {
        // The anchor is clamped into the item range; with an empty list it is 0. Example: anchor
        // 3, unselected item 7 pressed: items 3 to 7 all become selected.
        const int anchor = std::clamp(sheet.RangeAnchor, 0, std::max(0, m_folder.FileList.count() - 1));
        const int lo = std::min(anchor, i), hi = std::max(anchor, i);
        const bool on = !sheet.IsSelected(i); // the pressed item decides for the whole range
        for (int k = lo; k <= hi; ++k) {
            sheet.SetSelected(k, on);
            PaintCell(k, true);
        }
        emit selectionChanged();
        return;
    }

    // Start of a move.
    m_dragging = true;
    sheet.SetSelected(i, true);
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    emit moveStarted(i);
    PaintCell(i, true);
    m_folder.MoveSource = i;
    const Point origin = sheet.CellOrigin(i);
    m_dragX = x;
    m_dragY = y;
    m_dragOffsetX = x - origin.x;
    m_dragOffsetY = y - origin.y;
    // Kept in viewport coordinates so autoScrollStep can replay the pointer after the sheet
    // scrolls.
    m_dragViewPos = m_surface->mapTo(viewport(), QPoint(x, y));
    updateOutline();
}

void SheetView::mouseMove(int x, int y)
{
    if (!m_dragging)
        return;
    // The old outline is invalidated before the position changes and the new one after, so both
    // get repainted.
    updateOutline();
    m_dragX = x;
    m_dragY = y;
    updateOutline();
    // Near the top or bottom edge of the view, the sheet scrolls so that a picture can travel
    // across a folder taller than the window.
    m_dragViewPos = m_surface->mapTo(viewport(), QPoint(x, y));
    const int edge = m_folder.Sheet.geometry.CellHeight / 3;
    // The edge band is a third of a cell high, e.g. 50 pixels for cells 150 high.
    const bool nearEdge = m_dragViewPos.y() < edge || m_dragViewPos.y() > viewport()->height() - edge;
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
    // The speed grows with depth into the band: with edge 50, y 10 gives a step of 20 up, y 45
    // gives the minimum 4.
    if (m_dragViewPos.y() < edge)
        step = -std::max(4, (edge - m_dragViewPos.y()) / 2);
    else if (m_dragViewPos.y() > viewHeight - edge)
        step = std::max(4, (m_dragViewPos.y() - (viewHeight - edge)) / 2);
    const int before = bar->value();
    bar->setValue(before + step);
    // At either end of the scroll range nothing moved, so the pointer is not replayed.
    if (bar->value() == before)
        return;
    // The pointer stays still in the view while the sheet moves under it.
    const QPoint sheetPos = m_surface->mapFrom(viewport(), m_dragViewPos);
    mouseMove(sheetPos.x(), sheetPos.y());
}

void SheetView::mouseUp(int x, int y)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_autoScroll->stop();
    m_folder.BeginBusy();
    updateOutline();
    ThumbSheet &sheet = m_folder.Sheet;
    int &source = m_folder.MoveSource;
    int &target = m_folder.MoveTarget;
    // A release outside every cell gives -1, which counts as no move.
    target = sheet.ItemAt(x, y);
    const bool moved = target != source && target >= 0;
    if (!moved) {
        target = source;
    } else {
        m_folder.PendingMoves = true;
        sheet.MoveItem(source, target);
        // Every cell between source and target has changed place and is repainted without
        // highlight.
        for (int k = std::min(source, target); k <= std::max(source, target); ++k)
            PaintCell(k, false);
    }
    ClearSelection();
    sheet.SetSelected(target, true);
    PaintCell(target, true);
    const int from = source, to = target;
    // Both are reset before EndBusy and the signals, so their handlers see no move in progress.
    source = target = -1;
    m_folder.EndBusy(); // also gives the default cursor back
    if (moved)
        emit pictureMoved(from, to);
    emit selectionChanged();
}
