// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sheet/sheetaccessible.h"

#include "app/sheet/foldersheet.h"
#include "app/sheet/sheetview.h"

#include <QPointer>

#include <algorithm>
#include <QScrollBar>

namespace {

// One cell of the sheet. It holds no object of its own: everything is read from the view.
class SheetCellAccessible : public QAccessibleInterface
{
public:
    // Only the view and a position are kept, so the cell reads whatever picture stands at that
    // position now; the QPointer becomes null once the view is destroyed.
    SheetCellAccessible(SheetView *view, int index)
        : m_view(view)
        , m_index(index)
    {
    }

    // Valid while the view lives and the position still lies inside the sheet; a sheet that shrank
    // makes its high positions invalid instead of dangling.
    bool isValid() const override { return m_view && m_index < m_view->folder().Sheet.count(); }
    // No QObject backs a cell, so the framework knows it only by the id SheetAccessible registered
    // for it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        // The parent is the surface's interface, which the installed factory makes as a
        // SheetAccessible.
        return m_view ? QAccessible::queryAccessibleInterface(m_view->surface()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const FolderSheet &folder = m_view->folder();
        switch (t) {
        case QAccessible::Name:
            return folder.nameAt(m_index);
        case QAccessible::Description:
            // The status bar's line without its layout blanks: "123.46 Ko, (640 x 480)".
            return folder.Sheet.IsValidItem(m_index)
                ? folder.infoText(m_index).simplified()
                : QString();
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_view->cellRect(m_index);
        return QRect(m_view->surface()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const ThumbSheet &sheet = m_view->folder().Sheet;
        if (!sheet.IsValidItem(m_index)) {
            s.disabled = true; // no picture: cannot be marked or moved
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = sheet.IsSelected(m_index);
        s.focused = m_view->currentIndex() == m_index && m_view->surface()->hasFocus();
        const QWidget *viewport = m_view->viewport();
        // The viewport's rectangle in surface coordinates: with the sheet scrolled by 300 pixels
        // it starts at (0, 300).
        const QRect visible(m_view->surface()->mapFrom(viewport, QPoint(0, 0)), viewport->size());
        s.offscreen = !visible.intersects(m_view->cellRect(m_index));
        s.invisible = !m_view->surface()->isVisible();
        return s;
    }

private:
    QPointer<SheetView> m_view;
    int m_index;
};

QAccessibleInterface *sheetFactory(const QString &className, QObject *object)
{
    // Every other class is left to the other factories by returning null.
    if (className != QLatin1String("SheetSurface"))
        return nullptr;
    auto *surface = qobject_cast<SheetSurface *>(object);
    return surface ? new SheetAccessible(surface->view()) : nullptr;
}

} // namespace

SheetAccessible::SheetAccessible(SheetView *view)
    : QAccessibleWidget(view->surface(), QAccessible::List)
    , m_view(view)
{
}

SheetAccessible::~SheetAccessible()
{
    // Each cell interface still registered is deleted by its id, so none outlives the list that
    // made it.
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

void SheetAccessible::installFactory()
{
    // The static flag keeps a second view from installing the factory again.
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(sheetFactory);
    installed = true;
}

int SheetAccessible::childCount() const
{
    return m_view->folder().Sheet.count();
}

QAccessibleInterface *SheetAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A cell already made is returned again, so a position keeps the same interface and id between
    // calls.
    if (const auto it = m_cells.constFind(index); it != m_cells.constEnd())
        return QAccessible::accessibleInterface(*it);
    auto *cell = new SheetCellAccessible(m_view, index);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(cell);
    m_cells.insert(index, id);
    m_indexOf.insert(id, index);
    // A reader walking a folder of 100 000 pictures keeps a few screens of cells, not all.
    const CellGeometry &g = m_view->folder().Sheet.geometry;
    // The cells of the viewport's rows plus two rows more: 5 columns, a 600-pixel viewport and
    // 150-pixel cells give 5 × (4 + 2) = 30, so cells are let go once more than max(256, 120) =
    // 256 are alive.
    const int shown = std::max(1, g.ColumnCount) * (m_view->viewport()->height() / std::max(1, g.CellHeight) + 2);
    if (m_cells.size() > std::max(256, 4 * shown))
        letGoOfHiddenCells(index);
    return cell;
}

void SheetAccessible::letGoOfHiddenCells(int keep) const
{
    const QWidget *viewport = m_view->viewport();
    const QRect visible(m_view->surface()->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        const int index = it.key();
        if (index == keep || index == m_view->currentIndex() || visible.intersects(m_view->cellRect(index))) {
            ++it;
            continue;
        }
        // The reverse entry goes before the interface is deleted, so m_indexOf never holds the id
        // of a deleted cell; erasing through the iterator keeps the loop valid.
        m_indexOf.remove(*it);
        QAccessible::deleteAccessibleInterface(*it);
        it = m_cells.erase(it);
    }
}

int SheetAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // uniqueId takes a non-const pointer, hence the cast.
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    const int index = m_indexOf.value(id, -1);
    // An unknown id gives -1; a remembered position beyond a sheet that shrank is reported as -1
    // too.
    return index < childCount() ? index : -1;
}

QAccessibleInterface *SheetAccessible::childAt(int x, int y) const
{
    const QPoint p = m_view->surface()->mapFromGlobal(QPoint(x, y));
    const int index = m_view->folder().Sheet.ItemAt(p.x(), p.y());
    // The cellRect test drops any position whose cell does not contain the point.
    return index >= 0 && m_view->cellRect(index).contains(p) ? child(index) : nullptr;
}

QAccessibleInterface *SheetAccessible::focusChild() const
{
    const int current = m_view->currentIndex();
    // Only a current cell with a readable picture is the focus child; -1 or a failed picture gives
    // none.
    return m_view->folder().Sheet.IsValidItem(current) ? child(current) : nullptr;
}
