// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/namelist.h"

#include <QStringListModel>

#include <algorithm>

NameList::NameList(QWidget *parent)
    : QListView(parent)
    , m_model(new QStringListModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One line per name: no row measured apart, and long lists laid out in batches between
    // the window's events.
    setUniformItemSizes(true);
    // In batched mode, long lists are laid out a batch at a time between the window's events.
    setLayoutMode(QListView::Batched);
}

void NameList::setNames(const QStringList &names)
{
    // The copy lets names(), nameAt() and rowOf() answer without going through the model.
    m_names = names;
    m_model->setStringList(names);
}

QModelIndex NameList::rowIndex(int row) const
{
    return m_model->index(row);
}

void NameList::setCurrentRow(int row)
{
    // With single selection the row replaces the selection; with none only the current row moves;
    // with extended or multi selection it is added to what is selected.
    switch (selectionMode()) {
    case QAbstractItemView::SingleSelection:
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        break;
    case QAbstractItemView::NoSelection:
        setCurrentRow(row, QItemSelectionModel::NoUpdate);
        break;
    default:
        setCurrentRow(row, QItemSelectionModel::SelectCurrent);
        break;
    }
}

void NameList::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    selectionModel()->setCurrentIndex(m_model->index(row), command);
}

QList<int> NameList::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model gives rows in the order they were selected. Selecting row 7 and then row
    // 2 gives {2, 7}.
    std::sort(rows.begin(), rows.end());
    return rows;
}
