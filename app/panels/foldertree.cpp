// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/foldertree.h"

#include "app/panels/foldermodel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStorageInfo>
#include <QShowEvent>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

// The combo is filled before the model gets its root, because the root is read from the combo's
// current item, which fillDrives makes "/".
FolderTree::FolderTree(QWidget *parent)
    : QWidget(parent)
    , m_driveCombo(new QComboBox(this))
    , m_model(new FolderModel(this))
    , m_tree(new QTreeView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_driveCombo->setObjectName(QStringLiteral("driveCombo"));
    m_driveCombo->setAccessibleName(tr("Volume"));
    fillDrives();
    layout->addWidget(m_driveCombo);

    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setAccessibleName(tr("Dossiers"));
    m_tree->setModel(m_model);
    m_tree->header()->hide();
    m_tree->setUniformRowHeights(true);
    // A double-click is left to activated, which announces the folder as opened, rather than also
    // expanding or collapsing the row.
    m_tree->setExpandsOnDoubleClick(false);
    m_model->setRootPath(m_driveCombo->currentData().toString());
    layout->addWidget(m_tree, 1);

    connect(m_tree, &QTreeView::clicked, this, &FolderTree::clicked);
    // Double-click or Enter opens the folder, as a directory list does.
    connect(m_tree, &QTreeView::activated, this,
            [this](const QModelIndex &index) { emit folderOpened(m_model->filePath(index)); });
    connect(m_driveCombo, &QComboBox::activated, this, &FolderTree::DriveChange);
    // The tree fills in the background: keep the current folder in sight as it grows.
    connect(m_model, &FolderModel::folderListed, this, [this](const QString &listed) {
        // The trailing slash keeps a listing of "/home/a" from matching a target "/home/ab":
        // "/home/ab/" does not start with "/home/a/". A listed "/" is kept as it is.
        const QString within = listed.endsWith(u'/') ? listed : listed + u'/';
        // Only while a reveal is pending, and only for listings on the way to the target; each
        // call either selects the target or asks for the next folder down.
        if (m_revealing && (m_target + u'/').startsWith(within))
            showFolder(m_target);
    });
}

void FolderTree::fillDrives()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // A root path reported by more than one volume is listed once.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    // "/" is taken out before sorting and put back in front, so it is first and appears once even
    // if no volume reported it.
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
    // Choosing a volume also opens it, as a double-click on a folder does.
    emit folderOpened(root);
}

void FolderTree::showFolder(const QString &path)
{
    m_target = path;
    const QModelIndex index = m_model->index(path);
    // Cleared once the folder is found, so later listings no longer move the selection.
    m_revealing = !index.isValid();
    if (m_revealing) {
        m_model->reveal(path); // comes back here once the folders on the way are read
        return;
    }
    // Every ancestor is expanded, from the nearest up, so the row is visible before it becomes
    // current.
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
