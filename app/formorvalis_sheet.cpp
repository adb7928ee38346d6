// The thumbnail sheet of the main window: building the thumbnails of a folder, painting
// the cells, the preview pane and enlarged views, and the pointer on the sheet.

#include "formorvalis.h"

#include "naming.h"
#include "pictureregistry.h"
#include "pictureview.h"
#include "qtthumbnail.h"
#include "sheetpainter.h"
#include "sheetwidget.h"
#include "thumbrender.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

// Builds a folder's thumbnails on the sheet, paints its cells, shows pictures in the preview and
// enlarged over the sheet, and handles the pointer on it. LoadFolder fills the sheet with the
// listing's names and starts the builder. The builder's results arrive one at a time in
// onThumbResult and are applied only in index order and for the current generation, filling
// thumbnails and the parallel thumbInfo list until finishBuild runs. A change of cell size runs
// the same path, rebuilding thumbnails only. PaintCell queues cell repaints for PaintBox1Paint,
// while the pointer handlers select, range-select, or drag a picture to a new place, scrolling
// near the view's edges.
void FormOrvalis::LoadFolder()
{
    if (BusyFlag)
        return;
    // A new load replaces the sheet's order, so uncommitted moves are dropped.
    PendingMoves = false;
    // An empty listing clears and lays out the sheet without starting a build or entering the busy
    // state.
    if (FileList.count() == 0) {
        ClearThumbs();
        LayoutSheet();
        return;
    }
    ClearThumbs();
    MoveSource = MoveTarget = -1;
    // Names come first, so the whole sheet is laid out at once; thumbnails and info lines follow
    // as results arrive.
    for (const QString &name : FileList.names())
        Sheet.AppendName(name.toStdU16String());
    RefreshLayout();
    BeginBusy();
    CancelFlag = false;
    PBarBuiltThumbs->setMaximum(Sheet.count());
    PBarBuiltThumbs->setValue(0);
    startBuild(BuildKind::Load);
}

// Full paths in sheet order, so each builder result's index is the sheet position it belongs to.
QStringList FormOrvalis::sheetPaths() const
{
    QStringList paths;
    paths.reserve(Sheet.count());
    const QDir folder(CurrentFolder);
    for (const ThumbItem &item : Sheet.thumbList)
        paths << folder.filePath(QString::fromStdU16String(item.name));
    return paths;
}

// The generation returned by the builder tags its results, and results from an earlier build are
// dropped in applyThumbResult; m_buildNext is the index expected next.
void FormOrvalis::startBuild(BuildKind kind)
{
    m_build = kind;
    m_buildNext = 0;
    m_buildGeneration = m_builder->start(sheetPaths(), Sheet.geometry.ThumbSize);
}

void FormOrvalis::onThumbResult(const ThumbResult &result)
{
    // The builder hands results over one at a time, also while a message box of the
    // previous one is open; Esc meanwhile only raises CancelFlag, acted on once it closes.
    m_applying = true;
    // m_applying tells Arreteraffichage1Click that a result is being applied, so it only raises
    // the flag and leaves the cancel to this path.
    applyThumbResult(result);
    m_applying = false;
}

void FormOrvalis::reportThumbFailure(const ThumbResult &result, const QString &name)
{
    using Outcome = ThumbResult::Outcome;
    if (result.outcome == Outcome::BitmapUnreadable)
        m_dialogs->showMessage(this, QStringLiteral("Erreur lecture fichier ") + name);
    // Only CannotOpen adds the builder's error text after the name.
    if (result.outcome == Outcome::CannotOpen)
        m_dialogs->showMessage(this, QStringLiteral("Erreur Fichier") + name + QStringLiteral(" : ") + result.errorText);
    else
        m_dialogs->showMessage(this, QStringLiteral("Erreur Fichier") + name);
}

void FormOrvalis::applyThumbResult(const ThumbResult &result)
{
    // Results are ignored when no build runs, when they belong to an older generation, when they
    // are not the next expected index, or when their index lies past the sheet's end.
    if (m_build == BuildKind::None || result.generation != m_buildGeneration || result.index != m_buildNext
        || result.index >= Sheet.count())
        return;
    const int i = result.index;
    // The index advances before anything can open a message box, so a result handed over while the
    // box is open is checked against the following index.
    ++m_buildNext;
    const QString name = QString::fromStdU16String(Sheet.thumbList[std::size_t(i)].name);
    const bool built = result.outcome == ThumbResult::Outcome::Built;

    if (m_build == BuildKind::Load) {
        if (built)
            Sheet.thumbList[std::size_t(i)].thumbnail = std::make_unique<QtThumbnail>(result.thumbnail);
        // The locale's decimal point is passed to the info line's size text.
        const char16_t separator = char16_t(QLocale().decimalPoint().at(0).unicode());
        // thumbInfo grows by one entry per applied result, in index order, so it stays parallel to
        // thumbList; a failed picture gets an empty line.
        Sheet.thumbInfo.push_back(built ? MakeInfoLine(result.fileSize, result.pictureWidth, result.pictureHeight, separator)
                                        : InfoLine{});
        if (!built)
            reportThumbFailure(result, name);
        if (m_build == BuildKind::None) // the message's event loop may have ended the load
            return;
        PaintCell(i, true);
        // The title counts the pictures handled so far; index 0 gives "1 images trouvées".
        setWindowTitle(QString::number(i + 1) + QStringLiteral(" images trouvées"));
        PBarBuiltThumbs->setValue(i);
        // A CancelFlag raised while a message box was open is acted on here.
        if (CancelFlag)
            cancelRemainingLoad();
        else if (m_buildNext == Sheet.count())
            finishBuild();
        return;
    }

    // Size rebuild. A picture that had already failed stays as it was; one that fails now
    // (gone since the load) ends the rebuild.
    PBarBuiltThumbs->setValue(i);
    // Pictures not marked at the size change are only counted and keep their current state.
    if (!m_rebuildWanted[std::size_t(i)]) {
        if (m_buildNext == Sheet.count())
            finishBuild();
        return;
    }
    if (!built) {
        reportThumbFailure(result, name);
        if (m_build == BuildKind::None)
            return;
        // The builder is stopped before finishing, so no further results come for this generation.
        m_builder->cancel();
        finishBuild();
        return;
    }
    Sheet.thumbList[std::size_t(i)].thumbnail = std::make_unique<QtThumbnail>(result.thumbnail);
    PaintCell(i, false);
    if (m_buildNext == Sheet.count())
        finishBuild();
}

// Empty info lines for every index not yet reached keep thumbInfo as long as the sheet; e.g. a
// cancel after 30 of 100 pictures adds 70 lines.
void FormOrvalis::cancelRemainingLoad()
{
    // The rest of the pictures stay without thumbnail; the progress bar still runs out.
    m_builder->cancel();
    while (m_buildNext < Sheet.count()) {
        Sheet.thumbInfo.push_back(InfoLine{});
        PBarBuiltThumbs->setValue(m_buildNext);
        ++m_buildNext;
    }
    finishBuild();
}

void FormOrvalis::finishBuild()
{
    const BuildKind kind = m_build;
    // m_build is cleared first, so any result still on its way is refused; only a load clears the
    // status panel and proposes a base name.
    m_build = BuildKind::None;
    PBarBuiltThumbs->setValue(0);
    if (kind == BuildKind::Load)
        StatusPanel0->clear();
    EndBusy();
    if (kind == BuildKind::Load)
        ProposeBaseName();
}

// Stops a running build from outside the result path; unlike finishBuild it proposes no base name.
void FormOrvalis::stopBuild()
{
    if (m_build == BuildKind::None)
        return;
    m_builder->cancel();
    const BuildKind kind = m_build;
    m_build = BuildKind::None;
    // Keep the information list parallel to the names for what was not reached.
    if (kind == BuildKind::Load)
        while (int(Sheet.thumbInfo.size()) < Sheet.count())
            Sheet.thumbInfo.push_back(InfoLine{});
    PBarBuiltThumbs->setValue(0);
    EndBusy();
}

void FormOrvalis::Arreteraffichage1Click()
{
    // A second Esc does nothing while CancelFlag is still up. During a size rebuild the flag is
    // only raised, since the rebuild branch of applyThumbResult does not read it.
    if (CancelFlag)
        return;
    CancelFlag = true;
    // Not while a result is being applied: applyThumbResult acts on the flag itself once its
    // message box closes.
    if (m_build == BuildKind::Load && !m_applying)
        cancelRemainingLoad();
}

void FormOrvalis::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        Arreteraffichage1Click();
}

void FormOrvalis::AffichageNomimage1Click()
{
    ComboBox1Change();
}

// Rebuilds every thumbnail for the chosen cell size (CellSizes for the first three entries, 80
// otherwise) and for names shown or hidden.
void FormOrvalis::ComboBox1Change()
{
    if (BusyFlag)
        return;
    // Override cursors stack, so each one is popped until none is left.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    const int index = ComboBox1->currentIndex();
    const int size = index >= 0 && index < 3 ? CellSizes[index] : 80;
    Sheet.geometry = CellGeometryFor(size, checknom->isChecked());
    BeginBusy();
    MoveSource = -1;
    PBarBuiltThumbs->setMaximum(Sheet.count());
    PBarBuiltThumbs->setValue(0);
    // Only pictures for which IsValidItem holds at the change are marked; applyThumbResult
    // rebuilds only those.
    m_rebuildWanted.assign(std::size_t(Sheet.count()), false);
    for (int i = 0; i < Sheet.count(); ++i) {
        m_rebuildWanted[std::size_t(i)] = Sheet.IsValidItem(i);
        // The old thumbnails are dropped, so no thumbnail of the previous size is painted in the
        // new cells.
        Sheet.thumbList[std::size_t(i)].thumbnail.reset();
    }
    LayoutSheet();
    // An empty sheet has nothing to build, so the busy state ends here.
    if (Sheet.count() == 0) {
        PBarBuiltThumbs->setValue(0);
        EndBusy();
        return;
    }
    startBuild(BuildKind::Rebuild);
}

// ---------------------------------------------------------------------------------------
// Painting

QRect FormOrvalis::cellRect(int index) const
{
    // The rectangle covers the cell only; names drawn below it are outside.
    const Point o = Sheet.CellOrigin(index);
    return QRect(o.x, o.y, Sheet.geometry.CellWidth, Sheet.geometry.CellHeight);
}

void FormOrvalis::PaintCell(int index, bool highlighting)
{
    if (!Sheet.IsValidItem(index))
        return;
    // The flag is kept until the cell is painted; false repaints it without the selection
    // highlight, as the drag and rename moves ask.
    m_cellPaints.insert(index, highlighting);
    // Names may run one line into the row below.
    PaintBox1->update(cellRect(index).adjusted(0, 0, 0, checknom->isChecked() ? 12 : 0));
}

void FormOrvalis::PaintBox1Paint(QPainter &painter, const QRect &exposed)
{
    if (BuildingFlag)
        return;
    const CellGeometry &g = Sheet.geometry;
    const int columns = std::max(1, g.ColumnCount);
    // Only the rows that meet the exposed area, and the row above for its names.
    const int firstRow = std::max(0, exposed.top() / g.CellHeight - 1);
    const int lastRow = exposed.bottom() / g.CellHeight;
    // Example: cells 100 high, 4 columns, exposed rows 250 to 420 give rows 1 to 4, so cells 4 to
    // 19, capped at the last picture.
    const int first = firstRow * columns;
    const int last = std::min(Sheet.count() - 1, (lastRow + 1) * columns - 1);
    painter.setFont(PaintBox1->font());
    for (int i = first; i <= last; ++i) {
        if (!Sheet.IsValidItem(i))
            continue;
        // A cell with no pending request highlights by default, so ordinary repaints still show
        // the selection.
        const bool highlighting = m_cellPaints.value(i, true);
        const ThumbItem &item = Sheet.thumbList[std::size_t(i)];
        CellPaint cell;
        cell.geometry = &g;
        cell.origin = Sheet.CellOrigin(i);
        cell.thumbnail = thumbImage(item.thumbnail);
        cell.highlighted = highlighting && Sheet.IsSelected(i);
        cell.withName = checknom->isChecked();
        cell.name = QString::fromStdU16String(item.name);
        ::PaintCell(painter, cell);
    }
    // What was asked for has now been drawn; later repaints highlight again.
    for (auto it = m_cellPaints.begin(); it != m_cellPaints.end();)
        it = exposed.contains(cellRect(it.key())) ? m_cellPaints.erase(it) : std::next(it);

    // The drag outline is drawn after the cells, so it lies on top of them.
    if (DraggingFlag) {
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        const QRect r = dragOutline();
        // One pixel is taken off the width and height because a pen-drawn rectangle extends one
        // pixel past them.
        painter.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    }

    // The enlarged picture is drawn over the sheet inside two nested 2-pixel frames.
    if (ZoomShown && !m_zoomImage.isNull()) {
        painter.drawImage(m_zoomRect.topLeft(), m_zoomImage);
        const QRect r = m_zoomRect;
        DrawFrame(painter, r.left(), r.top(), r.right(), r.bottom(), 2);
        DrawFrame(painter, r.left() + 2, r.top() + 2, r.right() - 2, r.bottom() - 2, 2);
    }
}

// ---------------------------------------------------------------------------------------
// Preview and enlarged views

bool FormOrvalis::ShowInPreview(int index)
{
    // Returns false for an index off the sheet, or after a message for a picture that cannot be
    // shown; callers then stop.
    if (index < 0 || index >= Sheet.count())
        return false;
    const QString name = QString::fromStdU16String(Sheet.thumbList[std::size_t(index)].name);
    StatusPanel0->setText(name);
    PageControl1->setCurrentIndex(0);
    DecodedPicture picture =
        PictureRegistry::instance().read({QDir(CurrentFolder).filePath(name), ImageVue->size() * ImageVue->devicePixelRatio()});
    // A picture shown on the sheet with the red placeholder previews the same way, so that
    // it can still be selected, moved or deleted.
    if (showsPlaceholder(picture, name)) {
        picture.image = unreadablePlaceholder();
        picture.status = DecodedPicture::Status::Ok;
    }
    if (picture.status != DecodedPicture::Status::Ok) {
        QString text = QStringLiteral("Impossible d'afficher l'image ") + name;
        if (!picture.errorText.isEmpty())
            text += QStringLiteral(" : ") + picture.errorText;
        m_dialogs->showMessage(this, text);
        return false;
    }
    ImageVue->setFittedPicture(picture.image);
    // CurrentPicture keeps the bare name, not the full path.
    CurrentPicture = name;
    return true;
}

void FormOrvalis::ImageVueClick()
{
    if (CurrentPicture.isEmpty() || !QFileInfo::exists(CurrentPicture))
        return;
    // The extension is uppercased, so .jpg, .Jpeg and .BMP all match; other kinds do not open
    // enlarged.
    const QString ext = QString::fromStdU16String(ExtractFileExt(CurrentPicture.toStdU16String())).toUpper();
    if (ext != QLatin1String(".BMP") && ext != QLatin1String(".JPG") && ext != QLatin1String(".JPEG"))
        return;
    // The picture is fitted into the scroll box less 24 by 4 pixels.
    const int W = ScrollBox1->width() - 24;
    const int H = ScrollBox1->height() - 4;
    const DecodedPicture picture = PictureRegistry::instance().read({QDir::current().filePath(CurrentPicture), QSize(W, H)});
    if (picture.status != DecodedPicture::Status::Ok) {
        m_dialogs->showMessage(this, QStringLiteral("Erreur lecture fichier ") + CurrentPicture);
        return;
    }
    const Rect r = FitRect(picture.fullWidth, picture.fullHeight, W, H, false);
    // PaintBox2 covers the visible part of the scroll box until it is clicked (PaintBox2Click).
    PaintBox2->setGeometry(ScrollBox1->viewport()->rect());
    PaintBox2->setPicture(picture.image, QRect(r.left, r.top, r.width(), r.height()));
    PaintBox2->show();
    PaintBox2->raise();
}

void FormOrvalis::PaintBox2Click()
{
    PaintBox2->hide();
}

// Lays the named picture, read from the sheet's folder, over the sheet at the current scroll
// position, at full size or fitted when CheckBox1 is checked. Returns false only when the picture
// cannot be decoded and no placeholder applies.
bool FormOrvalis::RenderPicture(const QString &name)
{
    const int W = ScrollBox1->width();
    const int H = ScrollBox1->height();
    // The vertical scroll value puts the picture at the top of the part of the sheet in view.
    const int p = ScrollBox1->verticalScrollBar()->value();
    const bool fit = CheckBox1->isChecked();
    const QString path = QDir(CurrentFolder).filePath(name); // the sheet's folder, whatever the tree shows
    DecodedPicture picture = PictureRegistry::instance().read({path, fit ? QSize(W - 24, H - 4) : QSize()});
    if (picture.status != DecodedPicture::Status::Ok) {
        if (!showsPlaceholder(picture, name))
            return false;
        // Like a thumbnail: an unreadable picture shows as the red placeholder.
        picture.image = unreadablePlaceholder();
        picture.fullWidth = picture.image.width();
        picture.fullHeight = picture.image.height();
    }
    const int w = picture.fullWidth, h = picture.fullHeight;
    QRect target;
    // Example: view 800×600 with fit on, a 700×500 picture fits within 780×598 and is drawn at
    // full size; a 1600×1200 picture is fitted into 776×596.
    if (!fit || (W - 20 >= w && H - 2 >= h)) {
        target = QRect(0, p, w, h);
    } else {
        const Rect r = FitRect(w, h, W - 24, H - 4, false);
        target = QRect(r.left, r.top + p, r.width(), r.height());
    }
    // Scaling happens only when the sizes differ, and fills the target exactly.
    m_zoomImage = picture.image.size() == target.size()
        ? picture.image
        : picture.image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_zoomRect = target;
    ZoomShown = true;
    BuildingFlag = false;
    PaintBox1->update();
    return true;
}

void FormOrvalis::hideZoom()
{
    // Does nothing when no enlarged view is shown; otherwise it releases the image and repaints
    // the sheet.
    if (!ZoomShown)
        return;
    ZoomShown = false;
    m_zoomImage = QImage();
    PaintBox1->update();
}

// ---------------------------------------------------------------------------------------
// Pointer on the sheet

QRect FormOrvalis::dragOutline() const
{
    // The pointer keeps the offset inside the outline it had inside the cell at press time, and
    // the outline starts 2 pixels in from the cell's edge.
    const int left = DragX - DragOffsetX + 2;
    const int top = DragY - DragOffsetY + 2;
    const int side = Sheet.geometry.CellWidth - 5; // to CellWidth - 3, right and bottom excluded
    return QRect(left, top, side, side);
}

void FormOrvalis::ClearSelection()
{
    // Only the cells whose state changes are repainted.
    for (int i = 0; i < Sheet.count(); ++i) {
        if (Sheet.IsSelected(i)) {
            Sheet.SetSelected(i, false);
            PaintCell(i, true);
        }
    }
}

void FormOrvalis::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    if (BusyFlag)
        return;
    // While an enlarged view is shown, a press only closes it.
    if (ZoomShown) {
        hideZoom();
        return;
    }
    const int i = Sheet.ItemAt(x, y);
    if (i < 0)
        return;
    // A picture that cannot be previewed is neither selected nor dragged.
    if (!ShowInPreview(i))
        return;
    const QString name = QString::fromStdU16String(Sheet.thumbList[std::size_t(i)].name);

    // The right button selects this picture alone and shows it enlarged, with its info line in the
    // status panel.
    if (button == Qt::RightButton) {
        ClearSelection();
        Sheet.SetSelected(i, true);
        PaintCell(i, true);
        BuildingFlag = false;
        if (RenderPicture(name))
            StatusPanel0->setText(name + QStringLiteral(" - ") + QString::fromStdU16String(Sheet.InfoText(i)));
        return;
    }
    if (button != Qt::LeftButton && button != Qt::MiddleButton)
        return;

    if (modifiers & Qt::ControlModifier) {
        Sheet.SetSelected(i, !Sheet.IsSelected(i));
        PaintCell(i, true);
        return;
    }
    if (modifiers & Qt::ShiftModifier) {
        // Every cell from RangeAnchor, clamped into the listing, to the clicked cell takes the
        // opposite of the clicked cell's state; e.g. anchor 3 and an unselected click at 7 select
        // 3 to 7.
        const int anchor = std::clamp(Sheet.RangeAnchor, 0, std::max(0, FileList.count() - 1));
        const int lo = std::min(anchor, i), hi = std::max(anchor, i);
        const bool on = !Sheet.IsSelected(i);
        for (int k = lo; k <= hi; ++k) {
            Sheet.SetSelected(k, on);
            PaintCell(k, true);
        }
        return;
    }

    // Start of a move.
    DraggingFlag = true;
    Sheet.SetSelected(i, true);
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    // The list box follows the picture being dragged.
    const int listed = FileList.IndexOf(name);
    if (listed >= 0)
        FileListBox1->setCurrentRow(listed);
    PaintCell(i, true);
    MoveSource = i;
    const Point origin = Sheet.CellOrigin(i);
    DragX = x;
    DragY = y;
    // The offsets from the cell origin keep the outline where the pointer grabbed the cell.
    DragOffsetX = x - origin.x;
    DragOffsetY = y - origin.y;
    // Kept in viewport coordinates, because autoScrollStep moves the sheet under a still pointer.
    m_dragViewPos = PaintBox1->mapTo(ScrollBox1->viewport(), QPoint(x, y));
    PaintBox1->update(dragOutline().adjusted(-1, -1, 1, 1));
}

void FormOrvalis::PaintBox1MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (!DraggingFlag)
        return;
    // Both the old and the new outline areas are invalidated, with one pixel of margin for the
    // pen.
    PaintBox1->update(dragOutline().adjusted(-1, -1, 1, 1));
    DragX = x;
    DragY = y;
    PaintBox1->update(dragOutline().adjusted(-1, -1, 1, 1));
    // Near the top or bottom edge of the view, the sheet scrolls so that a picture can travel
    // across a folder taller than the window.
    m_dragViewPos = PaintBox1->mapTo(ScrollBox1->viewport(), QPoint(x, y));
    // The edge band is a third of a cell's height; e.g. cells 120 high give a 40-pixel band at the
    // top and at the bottom.
    const int edge = Sheet.geometry.CellHeight / 3;
    const bool nearEdge = m_dragViewPos.y() < edge || m_dragViewPos.y() > ScrollBox1->viewport()->height() - edge;
    // The timer starts once on entering a band and stops as soon as the pointer leaves it.
    if (nearEdge && !m_autoScroll->isActive())
        m_autoScroll->start();
    else if (!nearEdge)
        m_autoScroll->stop();
}

void FormOrvalis::autoScrollStep()
{
    if (!DraggingFlag) {
        m_autoScroll->stop();
        return;
    }
    QScrollBar *bar = ScrollBox1->verticalScrollBar();
    const int edge = Sheet.geometry.CellHeight / 3;
    const int viewHeight = ScrollBox1->viewport()->height();
    int step = 0;
    // The step is half the depth into the band, at least 4 pixels; e.g. a 40-pixel band with the
    // pointer at y 10 scrolls by -15.
    if (m_dragViewPos.y() < edge)
        step = -std::max(4, (edge - m_dragViewPos.y()) / 2);
    else if (m_dragViewPos.y() > viewHeight - edge)
        step = std::max(4, (m_dragViewPos.y() - (viewHeight - edge)) / 2);
    const int before = bar->value();
    bar->setValue(before + step);
    // At either end of the scroll range the value stays the same and nothing else happens.
    if (bar->value() == before)
        return;
    // The pointer stays still in the view while the sheet moves under it.
    const QPoint sheetPos = PaintBox1->mapFrom(ScrollBox1->viewport(), m_dragViewPos);
    // Replaying a move at the same view point updates the drag position and outline in the sheet's
    // new coordinates.
    PaintBox1MouseMove(Qt::NoModifier, sheetPos.x(), sheetPos.y());
}

void FormOrvalis::PaintBox1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    // Ends a drag. A drop on another cell moves the picture there as an uncommitted move; a drop
    // on itself or outside the cells leaves the order as it was.
    if (!DraggingFlag)
        return;
    DraggingFlag = false;
    m_autoScroll->stop();
    BeginBusy();
    PaintBox1->update(dragOutline().adjusted(-1, -1, 1, 1));
    MoveTarget = Sheet.ItemAt(x, y);
    if (MoveTarget == MoveSource || MoveTarget < 0) {
        MoveTarget = MoveSource;
    } else {
        PendingMoves = true;
        Sheet.MoveItem(MoveSource, MoveTarget);
        // Every cell between source and target shifted by one place, so each is repainted without
        // highlight.
        for (int k = std::min(MoveSource, MoveTarget); k <= std::max(MoveSource, MoveTarget); ++k)
            PaintCell(k, false);
    }
    ClearSelection();
    // The dragged picture ends as the only selection, at its new place.
    Sheet.SetSelected(MoveTarget, true);
    PaintCell(MoveTarget, true);
    MoveSource = MoveTarget = -1;
    EndBusy(); // also gives the default cursor back
}

void FormOrvalis::PaintBox1Click()
{
    PaintBox1->update();
}
