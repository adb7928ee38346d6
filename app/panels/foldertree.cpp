// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/foldertree.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

FolderTree::FolderTree(QWidget *parent)
    : QWidget(parent)
    , m_driveCombo(new QComboBox(this))
    , m_model(new QFileSystemModel(this))
    , m_tree(new QTreeView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_driveCombo->setObjectName(QStringLiteral("driveCombo"));
    m_driveCombo->setAccessibleName(tr("Volume"));
    fillDrives();
    layout->addWidget(m_driveCombo);

    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setAccessibleName(tr("Dossiers"));
    m_tree->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    m_tree->setExpandsOnDoubleClick(false);
    const QString root = m_driveCombo->currentData().toString();
    m_model->setRootPath(root);
    m_tree->setRootIndex(m_model->index(root));
    layout->addWidget(m_tree, 1);

    connect(m_tree, &QTreeView::clicked, this, &FolderTree::clicked);
    // Double-click or Enter opens the folder, as a directory list does.
    connect(m_tree, &QTreeView::activated, this,
            [this](const QModelIndex &index) { emit folderOpened(m_model->filePath(index)); });
    connect(m_driveCombo, &QComboBox::activated, this, &FolderTree::DriveChange);
    // The tree fills in the background: keep the current folder in sight as it grows.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &loaded) {
        // The view lays new rows out (and the model sorts them) a moment later.
        if (!m_target.isEmpty() && (m_target + QLatin1Char('/')).startsWith(loaded))
            QTimer::singleShot(150, this, [this] { showFolder(m_target); });
    });
}

void FolderTree::fillDrives()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    roots.removeAll(QStringLiteral("/"));
    roots.sort();
    roots.prepend(QStringLiteral("/"));
    for (const QString &root : roots)
        m_driveCombo->addItem(root, root);
}

void FolderTree::DriveChange()
{
    const QString root = m_driveCombo->currentData().toString();
    m_model->setRootPath(root);
    m_tree->setRootIndex(m_model->index(root));
    emit folderOpened(root);
}

void FolderTree::showFolder(const QString &path)
{
    m_target = path;
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderTree::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tree can only scroll to its folder once it has a size.
    if (!m_target.isEmpty())
        QTimer::singleShot(0, this, [this] { showFolder(m_target); });
}
