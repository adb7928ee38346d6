// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class SheetView;

// What a screen reader is told of the sheet: a list whose items are the cells, each named
// after its picture, described by its size line, selected when marked; the current cell is
// the focused item. Cells are known by position, so after a move a cell reads the picture
// that now stands there. Window thread only.
class SheetAccessible : public QAccessibleWidget
{
public:
    explicit SheetAccessible(SheetView *view);
    ~SheetAccessible() override;

    // Lets the accessibility framework find this interface for the sheet; once per program.
    static void installFactory();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    SheetView *view() const { return m_view; }
    // The cell interfaces alive now: made on request, those far from the view let go.
    int liveCells() const { return int(m_cells.size()); }

private:
    // Lets go of the cells out of sight, but the current one and `keep`.
    void letGoOfHiddenCells(int keep) const;

    SheetView *m_view;
    // Made on request; kept while in sight or current, both ways.
    mutable QHash<int, QAccessible::Id> m_cells;
    mutable QHash<QAccessible::Id, int> m_indexOf;
};
