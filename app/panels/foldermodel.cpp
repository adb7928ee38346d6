// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panels/foldermodel.h"

#include "platform/files/subfolders.h"

#include <QDir>
#include <QFileIconProvider>

#include <algorithm>

FolderModel::FolderModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_icon(QFileIconProvider().icon(QFileIconProvider::Folder))
{
    // One listing at a time: a slow disk holds up only the tree.
    m_pool.setMaxThreadCount(1);
    // A folder that changes many times in a row (a commit renames every file) is read once.
    m_relist.setSingleShot(true);
    m_relist.setInterval(300);
    connect(&m_relist, &QTimer::timeout, this, &FolderModel::relistChanged);
    // Each notification adds its path to a set, so repeats count once. The timer starts only if
    // idle, so the 300 ms count from the first change in a burst, not the last.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        m_changed.insert(path);
        if (!m_relist.isActive())
            m_relist.start();
    });
}

FolderModel::~FolderModel()
{
    // clear drops listings not yet started; waitForDone waits for the one already running.
    m_pool.clear();
    m_pool.waitForDone();
}

void FolderModel::setRootPath(const QString &path)
{
    beginResetModel();
    // A new generation makes listings started for the old tree ignore their results. Watches and
    // pending changes from that tree are dropped too. The root's name is its full path.
    ++m_generation;
    if (const QStringList watched = m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    m_changed.clear();
    m_root = std::make_unique<Node>();
    m_root->path = QDir::cleanPath(path);
    m_root->name = m_root->path;
    endResetModel();
}

QString FolderModel::rootPath() const
{
    return m_root ? m_root->path : QString();
}

FolderModel::Node *FolderModel::nodeOf(const QModelIndex &index) const
{
    // An invalid index stands for the root; any other carries its Node pointer, valid while that
    // node lives.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderModel::indexOf(const Node *node) const
{
    // The root is the invisible top of the view, so it has no index of its own.
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

FolderModel::Node *FolderModel::find(const QString &path) const
{
    if (!m_root)
        return nullptr;
    // Example: root "/home/a", path "/home/a/b/c" gives prefix "/home/a/", then a walk through
    // children "b" and "c". A path outside the root, or below a folder not yet read, yields
    // nullptr. A root of "/" already ends in a slash and keeps it as prefix.
    const QString clean = QDir::cleanPath(path);
    if (clean == m_root->path)
        return m_root.get();
    const QString prefix = m_root->path.endsWith(u'/') ? m_root->path : m_root->path + u'/';
    if (!clean.startsWith(prefix))
        return nullptr;
    Node *node = m_root.get();
    for (const QStringView name : QStringView(clean).sliced(prefix.size()).split(u'/', Qt::SkipEmptyParts)) {
        const auto it = std::find_if(node->children.begin(), node->children.end(),
                                     [name](const std::unique_ptr<Node> &child) { return child->name == name; });
        if (it == node->children.end())
            return nullptr;
        node = it->get();
    }
    return node;
}

QModelIndex FolderModel::index(const QString &path) const
{
    const Node *node = find(path);
    return node && node != m_root.get() ? indexOf(node) : QModelIndex();
}

QString FolderModel::filePath(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node ? node->path : QString();
}

void FolderModel::reveal(const QString &path)
{
    if (!m_root)
        return;
    const QString clean = QDir::cleanPath(path);
    const QString prefix = m_root->path.endsWith(u'/') ? m_root->path : m_root->path + u'/';
    if (clean != m_root->path && !clean.startsWith(prefix))
        return;
    Node *node = m_root.get();
    const QStringList names = clean == m_root->path ? QStringList() : clean.sliced(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        if (node->state != Node::State::Listed) {
            if (node->state == Node::State::Unlisted)
                list(node);
            return;
        }
        const auto it = std::find_if(node->children.begin(), node->children.end(),
                                     [&name](const std::unique_ptr<Node> &child) { return child->name == name; });
        if (it == node->children.end())
            return; // gone, hidden, or not a folder
        node = it->get();
    }
}

void FolderModel::list(Node *node)
{
    // Marking Listing first keeps fetchMore and reveal from starting a second reading. Path and
    // generation are copied because the node may be gone when the result arrives; apply looks it
    // up again by path.
    node->state = Node::State::Listing;
    const QString path = node->path;
    const quint64 generation = m_generation;
    m_pool.start([this, path, generation] {
        const QStringList names = listSubfolders(path);
        // Queued to this object; the destructor waits for this task, so `this` is alive.
        QMetaObject::invokeMethod(
            this,
            [this, path, names, generation] {
                // Results from before the last setRootPath are dropped.
                if (generation == m_generation)
                    apply(path, names);
            },
            Qt::QueuedConnection);
    });
}

void FolderModel::apply(const QString &path, const QStringList &names)
{
    // A folder that left the tree while being read is ignored.
    Node *node = find(path);
    if (!node)
        return;
    const QModelIndex parent = indexOf(node);
    const bool wasListed = node->state == Node::State::Listed;
    const bool hadChildren = !node->children.empty();
    auto &children = node->children;
    // Folders gone since the last reading leave; the others keep their own subfolders.
    const QSet<QString> present(names.cbegin(), names.cend());
    // Going backwards keeps the row numbers of rows not yet checked valid while erasing.
    for (int i = int(children.size()) - 1; i >= 0; --i) {
        if (present.contains(children[std::size_t(i)]->name))
            continue;
        beginRemoveRows(parent, i, i);
        children.erase(children.begin() + i);
        endRemoveRows();
    }
    // The kept ones are in the same order as `names`: new folders go in between, each run
    // of them in one insertion (a first reading is one run, however many folders).
    for (int k = 0; k < int(names.size());) {
        const QString *kept = std::size_t(k) < children.size() ? &children[std::size_t(k)]->name : nullptr;
        if (kept && *kept == names[k]) {
            ++k;
            continue;
        }
        int end = k + 1;
        while (end < int(names.size()) && (!kept || names[end] != *kept))
            ++end;
        beginInsertRows(parent, k, end - 1);
        std::vector<std::unique_ptr<Node>> run;
        for (int i = k; i < end; ++i) {
            auto child = std::make_unique<Node>();
            child->name = names[i];
            child->path = node->path.endsWith(u'/') ? node->path + names[i] : node->path + u'/' + names[i];
            child->parent = node;
            run.push_back(std::move(child));
        }
        children.insert(children.begin() + k, std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
        // Rows from k on shift after an insertion, so they are renumbered before the views hear of
        // it.
        for (std::size_t r = std::size_t(k); r < children.size(); ++r)
            children[r]->row = int(r);
        endInsertRows();
        k = end;
    }
    // Only if the order itself changed (another language): what is left over goes.
    if (children.size() > std::size_t(names.size())) {
        beginRemoveRows(parent, int(names.size()), int(children.size()) - 1);
        children.resize(std::size_t(names.size()));
        endRemoveRows();
    }
    for (std::size_t r = 0; r < children.size(); ++r)
        children[r]->row = int(r);
    node->state = Node::State::Listed;
    // The watch is added on the first reading only; rereadings reuse it.
    if (!wasListed) {
        m_watcher.addPath(node->path);
        // The view drew an expander before the folder was read; one without subfolders
        // loses it.
        if (children.empty() && !hadChildren && parent.isValid()) {
            // An empty layout change makes the view ask hasChildren again, now false.
            emit layoutAboutToBeChanged();
            emit layoutChanged();
        }
    }
    // Emitted after every reading, rereadings included.
    emit folderListed(node->path);
}

void FolderModel::relistChanged()
{
    // The set is taken and left empty, so changes arriving during this pass wait for the next
    // timeout.
    const QSet<QString> changed = std::exchange(m_changed, {});
    for (const QString &path : changed) {
        Node *node = find(path);
        if (!node) {
            m_watcher.removePath(path); // gone from the tree
            continue;
        }
        // Only folders already read are read again; an unread folder will be read fresh when
        // opened.
        if (node->state == Node::State::Listed)
            list(node);
    }
}

QModelIndex FolderModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (!node || column != 0 || row < 0 || std::size_t(row) >= node->children.size())
        return {};
    return createIndex(row, 0, node->children[std::size_t(row)].get());
}

QModelIndex FolderModel::parent(const QModelIndex &child) const
{
    const Node *node = child.isValid() ? nodeOf(child) : nullptr;
    return node ? indexOf(node->parent) : QModelIndex();
}

int FolderModel::rowCount(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    return node ? int(node->children.size()) : 0;
}

int FolderModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool FolderModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // Until it is read, a folder may hold others: the view offers to open it.
    return node && (node->state != Node::State::Listed || !node->children.empty());
}

bool FolderModel::canFetchMore(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // Only Unlisted asks for more, so the view triggers one reading per folder.
    return node && node->state == Node::State::Unlisted;
}

void FolderModel::fetchMore(const QModelIndex &parent)
{
    if (Node *node = nodeOf(parent); node && node->state == Node::State::Unlisted)
        list(node);
}

QVariant FolderModel::data(const QModelIndex &index, int role) const
{
    const Node *node = index.isValid() ? nodeOf(index) : nullptr;
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->name;
    case Qt::DecorationRole:
        // Every folder shows the same icon, taken once in the constructor.
        return m_icon;
    case Qt::ToolTipRole:
        return node->path;
    default:
        return {};
    }
}

Qt::ItemFlags FolderModel::flags(const QModelIndex &index) const
{
    // Items can be selected but not edited, dragged or dropped.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
