// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QItemSelectionModel>
#include <QListView>
#include <QStringList>

class QStringListModel;

// A list of file names, one line each, over a string model: a folder of 100 000 names is one
// list handed over, not 100 000 items, and rows are laid out as they are shown. Names are
// read, not edited. Window thread only.
class NameList : public QListView
{
    Q_OBJECT
public:
    explicit NameList(QWidget *parent = nullptr);

    void setNames(const QStringList &names);
    const QStringList &names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    QString nameAt(int row) const { return m_names.value(row); }
    // The first row spelt exactly `name`, or -1.
    int rowOf(const QString &name) const { return int(m_names.indexOf(name)); }
    QModelIndex rowIndex(int row) const;

    int currentRow() const { return currentIndex().row(); }
    // As a click would: the row becomes current and, but for the single selection, is
    // selected along the others.
    void setCurrentRow(int row);
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command);
    // The selected rows, in order.
    QList<int> selectedRows() const;

private:
    QStringListModel *m_model;
    QStringList m_names; // the model's own copy shares these strings
};
