// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QHash>
#include <QImage>
#include <QScrollArea>

struct FolderSheet;
class LatestDecode;
class QDropEvent;
class QKeyEvent;
class QTimer;
class ThumbRefill;

class SheetView;

// The white surface the cells are painted on; its own class so that screen readers are
// given the cells as items.
class SheetSurface : public QWidget
{
    Q_OBJECT
public:
    explicit SheetSurface(SheetView *view)
        : m_view(view)
    {
    }
    SheetView *view() const { return m_view; }

private:
    SheetView *m_view;
};

// The thumbnail sheet in its scroll area: paints the cells of the shown folder, answers the
// pointer (press, drag with the red outline, drop, Ctrl and Shift selection, the enlarged
// picture of the right button, scrolling near the edges while dragging) and the keyboard (a
// current cell with a focus frame; the keys take the pointer's paths: Space as Ctrl-click,
// Shift+arrows as Shift-click, Enter as a press, Ctrl+arrows as a drop onto the neighbour),
// and says what happened through signals. A move that leaves the window carries the
// selected files to other programs; files dropped from them are announced (filesDropped).
// It changes the lists of the folder it is given, never its files. Window thread only.
class SheetView : public QScrollArea
{
    Q_OBJECT
public:
    explicit SheetView(FolderSheet &folder, QWidget *parent = nullptr);

    // The white surface the cells are painted on, in sheet pixels.
    QWidget *surface() const { return m_surface; }
    const FolderSheet &folder() const { return m_folder; }

    // Sizes the sheet for the folder's listing and the view, and scrolls back to the top.
    void LayoutSheet();
    // Asks for cell `index` to be drawn again; with highlighting off it shows plain until the
    // next repaint of that area.
    void PaintCell(int index, bool highlighting);
    QRect cellRect(int index) const;
    // Clicks picture `name` as the user would, with `modifiers` held: scrolled into view,
    // pressed and released. False when the sheet does not show it.
    bool clickPicture(const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Unmarks every selected item and repaints its cell.
    void ClearSelection();

    // Names under the thumbnails ("Nom") and fitting of the enlarged picture ("Strech").
    void setNamesShown(bool on);
    void setStretch(bool on) { m_stretch = on; }

    // Shows picture `name` of the sheet's folder enlarged over the visible sheet (own size,
    // or fitted with "Strech"); false when the file is gone. The zoom counts as shown at
    // once, so that the next press ends it; the picture is decoded off the window thread
    // and drawn when it lands, or the zoom ends quietly when it cannot be read.
    bool RenderPicture(const QString &name);
    void hideZoom();
    bool isZoomShown() const { return m_zoomShown; }
    // Empty until the picture has landed: its size is known only from the decode.
    QRect zoomRect() const { return m_zoomRect; }

    // The slideshow's picture, composed at the view's size, over the visible part of the
    // sheet until the sheet is laid out again.
    void showSlide(const QImage &canvas);
    const QImage &slide() const { return m_slide; }
    // The cell that the keys work on and that the focus frame shows, or -1.
    int currentIndex() const { return m_current; }

    bool isDragging() const { return m_dragging; }
    // The red outline that follows the pointer during a move, in sheet pixels.
    QRect dragOutline() const;

    // Called from a picturePressed() slot: the press goes no further (the picture's file is
    // gone).
    void refusePress() { m_pressRefused = true; }

signals:
    // A press on a picture, before anything that depends on the button.
    void picturePressed(int index);
    // A plain press that starts moving the picture at `index`.
    void moveStarted(int index);
    // The picture moved from `from` to `to`; PendingMoves is set.
    void pictureMoved(int from, int to);
    void selectionChanged();
    // The right button's picture has landed: its name and information.
    void zoomed(int index);
    // Files or a folder dropped from another program (absolute paths), to land before the
    // item at `at` (the sheet's count: at the end); `move` when Shift was held.
    void filesDropped(const QStringList &paths, int at, bool move);
    // The view shows cells first..last now (after a scroll, a jump or a layout).
    void shownCellsChanged(int first, int last);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void paintSheet(QPainter &painter, const QRect &exposed);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(int x, int y);
    // The drop of a move that started at MoveSource, onto `target` (-1: nowhere).
    void dropOn(int target);
    void toggleMark(int index); // Ctrl-click
    void markRange(int index); // Shift-click
    bool keyPress(QKeyEvent *event);
    static bool isSheetKey(const QKeyEvent *event);
    // The valid item nearest to `target` in the direction of travel from the current cell.
    int stepTarget(int target, bool forward) const;
    void setCurrent(int index, bool scroll);
    // SetSelected, told to screen readers when the mark changes.
    void setMark(int index, bool on);
    void notifyCell(int index, QAccessible::Event type);
    void autoScrollStep();
    // The move left the window: the selected pictures go to other programs as files, and
    // the sheet's own move ends where it started.
    void dragOut();
    // The local paths a drag from another program carries; empty when it is not for us.
    static QStringList droppedPaths(const QDropEvent *event);
    bool dragFromOutside(QDropEvent *event);
    // Tells the refill which cells the view shows, once the events in hand are handled.
    void scheduleKeep();
    void keepShownCells();
    void updateOutline();
    // RenderPicture; `index` is said through zoomed() once the picture lands.
    bool showZoom(const QString &name, int index);

    FolderSheet &m_folder;
    QWidget *m_surface = nullptr;
    QTimer *m_autoScroll = nullptr;
    ThumbRefill *m_refill = nullptr;
    QTimer *m_keepTimer = nullptr;
    bool m_namesShown = false;
    bool m_stretch = true;
    bool m_pressRefused = false;
    int m_current = -1;
    bool m_focusFrameShown = false; // since the keyboard was last used on the sheet

    bool m_dragging = false;
    int m_dragX = 0;
    int m_dragY = 0;
    int m_dragOffsetX = 0;
    int m_dragOffsetY = 0;
    QPoint m_dragViewPos; // last pointer position in the viewport

    bool m_zoomShown = false;
    QImage m_zoomImage;
    QRect m_zoomRect; // in sheet pixels
    LatestDecode *m_zoomDecode = nullptr;

    QImage m_slide;
    int m_slideTop = 0; // in sheet pixels

    QHash<int, bool> m_cellPaints; // cells asked for by PaintCell, with their highlighting
};
