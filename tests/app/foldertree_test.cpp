// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tree: folders only (links to folders too), in natural order, read in the
// background, following folders made and removed, and opening the one double-clicked.

#include "app/panels/foldermodel.h"
#include "app/panels/foldertree.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList rowsOf(const FolderModel &model, const QModelIndex &parent = {})
{
    QStringList names;
    for (int r = 0; r < model.rowCount(parent); ++r)
        names << model.index(r, 0, parent).data().toString();
    return names;
}

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class FolderTreeTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Reads `path`'s subfolders and waits for them.
    static bool listed(FolderModel &model, const QString &path)
    {
        QSignalSpy spy(&model, &FolderModel::folderListed);
        const QModelIndex index = path == model.rootPath() ? QModelIndex() : model.index(path);
        if (model.canFetchMore(index)) // Qt's model checks may have asked already
            model.fetchMore(index);
        const auto arrived = [&spy, &path] {
            return std::any_of(spy.cbegin(), spy.cend(),
                               [&path](const QList<QVariant> &args) { return args.at(0).toString() == QDir::cleanPath(path); });
        };
        return QTest::qWaitFor(arrived, 5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir root(m_dir.path());
        for (const QString &name : {u"p10"_s, u"p2"_s, u"Été"_s, u"archives"_s, u".cache"_s, u"B"_s})
            QVERIFY(root.mkdir(name));
        QVERIFY(root.mkpath(u"p2/jour 1/matin"_s));
        QVERIFY(touch(root.filePath(u"photo.jpg"_s)));
        QVERIFY(touch(root.filePath(u"p10.jpg"_s)));
        QCOMPARE(::symlink("archives", QFile::encodeName(root.filePath(u"lien"_s)).constData()), 0);
        QCOMPARE(::symlink("photo.jpg", QFile::encodeName(root.filePath(u"lien-photo"_s)).constData()), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(root.filePath(u"tube"_s)).constData(), 0600), 0);
        // A name that is not UTF-8 cannot be given to Qt: left out.
        QCOMPARE(::mkdir((QFile::encodeName(m_dir.path()) + "/bad\xff").constData(), 0700), 0);
    }

    // Folders and links to folders, in natural order, case ignored; no file, link to a
    // file, FIFO, hidden folder or unnamed folder. The model passes Qt's model checks.
    void foldersOnlyInNaturalOrder()
    {
        FolderModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRootPath(m_dir.path());
        QVERIFY(model.hasChildren()); // not read yet: it may have some
        QCOMPARE(model.rowCount(), 0); // nothing read on the window thread
        QVERIFY(listed(model, m_dir.path()));
        QCOMPARE(rowsOf(model), (QStringList{u"archives"_s, u"B"_s, u"Été"_s, u"lien"_s, u"p2"_s, u"p10"_s}));
        const QModelIndex p2 = model.index(m_dir.filePath(u"p2"_s));
        QVERIFY(p2.isValid());
        QCOMPARE(model.filePath(p2), m_dir.filePath(u"p2"_s));
        model.fetchMore(p2); // if Qt's checks have not asked already
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(model, p2), QStringList{u"jour 1"_s}, 5000);
        // Qt's checks read every folder they meet: B, without subfolders, ends without.
        QTRY_VERIFY_WITH_TIMEOUT(!model.hasChildren(model.index(m_dir.filePath(u"B"_s))), 5000);
    }

    // A folder made or removed in a read folder shows in the tree a moment later; the
    // others keep their place and what was read under them.
    void followsTheDisk()
    {
        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkpath(u"b/inner"_s));
        QVERIFY(root.mkdir(u"d"_s));
        FolderModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRootPath(dir.path());
        QVERIFY(listed(model, dir.path()));
        model.fetchMore(model.index(dir.filePath(u"b"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(model, model.index(dir.filePath(u"b"_s))), QStringList{u"inner"_s}, 5000);
        QVERIFY(root.mkdir(u"a"_s));
        QVERIFY(root.mkdir(u"c"_s));
        QVERIFY(root.rmdir(u"d"_s));
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(model), (QStringList{u"a"_s, u"b"_s, u"c"_s}), 5000);
        QCOMPARE(rowsOf(model, model.index(dir.filePath(u"b"_s))), QStringList{u"inner"_s});
        // The files of a folder changing do not change its folders.
        QVERIFY(touch(dir.filePath(u"photo.jpg"_s)));
        QTest::qWait(500);
        QCOMPARE(rowsOf(model), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    }

    // showFolder reads the folders on the way down and makes the folder current, without
    // reading any on the window thread; a double-click opens it.
    void showsAndOpensAFolder()
    {
        FolderTree tree;
        tree.resize(300, 400);
        tree.show();
        auto *view = tree.findChild<QTreeView *>(u"folderTree"_s);
        QVERIFY(view);
        auto *model = qobject_cast<FolderModel *>(view->model());
        QVERIFY(model);
        model->setRootPath(m_dir.path());
        const QString deep = m_dir.filePath(u"p2/jour 1/matin"_s);
        tree.showFolder(deep);
        QVERIFY(!model->index(deep).isValid()); // read in the background
        QTRY_COMPARE_WITH_TIMEOUT(model->filePath(view->currentIndex()), deep, 5000);
        QVERIFY(view->isExpanded(model->index(m_dir.filePath(u"p2/jour 1"_s))));

        QSignalSpy opened(&tree, &FolderTree::folderOpened);
        const QRect cell = view->visualRect(view->currentIndex());
        QVERIFY(view->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.constFirst().at(0).toString(), deep);
    }

    // A folder with many files and one subfolder: the tree holds the subfolder only.
    void manyFilesOneFolder()
    {
        QTemporaryDir dir;
        for (int k = 0; k < 20000; ++k) {
            const QByteArray name = QFile::encodeName(dir.filePath(u"IMG_%1.jpg"_s.arg(k)));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QVERIFY(QDir(dir.path()).mkdir(u"sous-dossier"_s));
        FolderModel model;
        model.setRootPath(dir.path());
        QVERIFY(listed(model, dir.path()));
        QCOMPARE(rowsOf(model), QStringList{u"sous-dossier"_s});
        // Until it is read, a folder offers to open; once read empty, it no longer does.
        const QModelIndex inner = model.index(dir.filePath(u"sous-dossier"_s));
        QVERIFY(model.hasChildren(inner));
        QVERIFY(listed(model, dir.filePath(u"sous-dossier"_s)));
        QVERIFY(!model.hasChildren(inner));
    }
};

QTEST_MAIN(FolderTreeTest)
#include "foldertree_test.moc"
