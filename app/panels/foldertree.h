// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QComboBox;
class FolderModel;
class QTreeView;

// The mounted volumes and the folder tree of the chosen one. Opening a folder (double-click,
// Enter, or choosing a volume) is announced; what it does is up to the window.
// Window thread only.
class FolderTree : public QWidget
{
    Q_OBJECT
public:
    explicit FolderTree(QWidget *parent = nullptr);

    // Expands the tree down to `path` and makes it current, also once the tree has read the
    // folders on the way, which it does in the background.
    void showFolder(const QString &path);

signals:
    void folderOpened(const QString &path);
    void clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillDrives();
    void DriveChange();

    QComboBox *m_driveCombo;
    FolderModel *m_model;
    QTreeView *m_tree;
    QString m_target; // folder the tree should show as current once it is loaded
    bool m_revealing = false; // the folders on the way to m_target are being read
};
