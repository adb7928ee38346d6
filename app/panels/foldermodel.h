// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <vector>

// The folders under a root, one column, read on demand (a folder's subfolders when the
// view asks for them) on a worker thread: a folder of 100 000 pictures costs the window
// thread only its subfolders, never its files. A listed folder is watched, and read again
// a moment after it changes. Window thread only; destruction waits for a running listing.
class FolderModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit FolderModel(QObject *parent = nullptr);
    ~FolderModel() override;

    // Shows the folders under `path`, read afresh.
    void setRootPath(const QString &path);
    QString rootPath() const;
    // The index of a folder that has been read, or an invalid index.
    QModelIndex index(const QString &path) const;
    QString filePath(const QModelIndex &index) const;
    // Reads the folders on the way down to `path`, the first one not read yet; each listing
    // that lands is announced by folderListed, after which index(path) may be valid.
    void reveal(const QString &path);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The subfolders of `path` have been read (or read again).
    void folderListed(const QString &path);

private:
    struct Node
    {
        QString name;
        QString path;
        Node *parent = nullptr;
        int row = 0;
        enum class State { Unlisted, Listing, Listed } state = State::Unlisted;
        std::vector<std::unique_ptr<Node>> children;
    };

    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;
    Node *find(const QString &path) const;
    void list(Node *node);
    void apply(const QString &path, const QStringList &names);
    void relistChanged();

    std::unique_ptr<Node> m_root;
    quint64 m_generation = 0; // a new root drops the listings of the old one
    QFileSystemWatcher m_watcher;
    QSet<QString> m_changed; // watched folders that changed, read again together
    QTimer m_relist;
    QIcon m_icon;
    QThreadPool m_pool;
};
