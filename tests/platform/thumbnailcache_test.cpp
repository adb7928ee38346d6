// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared thumbnail cache against what other programs, another user or a damaged disk
// can leave in it: entries that would cost a reader gigabytes, entries that are not plain
// files, folders that are links to somewhere else.

#include "platform/pictures/thumbnailcache.h"
#include "tests/hostilestate.h"
#include "tests/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MTime = 1700000000;

} // namespace

class ThumbnailCacheTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_picture;

    QString normalEntry(const ThumbnailCache &cache) const
    {
        return cache.root() + u"/normal/"_s + ThumbnailCache::entryName(m_picture);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_picture = m_dir.filePath(u"photo.jpg"_s);
        QVERIFY(makePicture(m_picture, 64, 48));
    }

    void hostileEntries_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("used");
        QTest::newRow("honest") << u"honest"_s << true;
        // As found on a user's disk: 100 compressed comments of 7.9 MB each in 770 KB.
        QTest::newRow("text bombs") << u"bombs"_s << true;
        // Only the first text of a key is read, and one too long to be ours is not.
        QTest::newRow("text bombs of its own key after its texts") << u"mtime bombs"_s << true;
        QTest::newRow("text bomb as its first key") << u"uri bomb"_s << false;
        QTest::newRow("larger than an entry") << u"padded"_s << false;
        QTest::newRow("link to an entry") << u"link"_s << false;
    }
    // A hostile entry costs what an honest one does: its extra texts are skipped, not
    // inflated; an entry too large to be a thumbnail, or not a plain file, is not read.
    void hostileEntries()
    {
        QFETCH(QString, shape);
        QFETCH(bool, used);
        QTemporaryDir cacheHome;
        const ThumbnailCache cache(cacheHome.filePath(u"thumbnails"_s));
        QVERIFY(QDir().mkpath(cache.root() + u"/normal"_s));
        const QByteArray uri = ThumbnailCache::uriOf(m_picture);
        const QByteArray honest = hostilestate::cacheEntry(uri, MTime);
        QByteArray bytes = honest;
        if (shape == u"bombs"_s)
            bytes = hostilestate::withTextBombs(honest, 100);
        else if (shape == u"mtime bombs"_s)
            bytes = hostilestate::withTextBombs(honest, 8, 7900000, "Thumb::MTime");
        else if (shape == u"uri bomb"_s)
            bytes = hostilestate::withTextBombs(hostilestate::cacheEntry("file:///elsewhere.jpg", MTime), 1, 100000,
                                                "Thumb::URI");
        else if (shape == u"padded"_s)
            bytes = honest.left(honest.size() - 12) + hostilestate::pngChunk("prVt", QByteArray(1536 * 1024, 'p'))
                    + honest.right(12);
        const QString entry = normalEntry(cache);
        if (shape == u"link"_s) {
            QVERIFY(writeBytes(m_dir.filePath(u"elsewhere.png"_s), honest));
            QVERIFY(QFile::link(m_dir.filePath(u"elsewhere.png"_s), entry));
        } else {
            QVERIFY(writeBytes(entry, bytes));
        }
        const QImage found = cache.find(m_picture, MTime);
        QCOMPARE(!found.isNull(), used);
        if (used)
            QCOMPARE(found.size(), QSize(128, 128));
    }
    void linkedFoldersAreLeftAlone_data()
    {
        QTest::addColumn<QString>("linked"); // the cache's folder that is a link elsewhere
        QTest::newRow("normal/") << u"normal"_s;
        QTest::newRow("the cache itself") << u"thumbnails"_s;
    }
    // A folder of the cache that is a link to another folder is not ours: nothing is written
    // there, its mode stays, and nothing is read through it.
    void linkedFoldersAreLeftAlone()
    {
        QFETCH(QString, linked);
        QTemporaryDir cacheHome;
        const QString root = cacheHome.filePath(u"thumbnails"_s);
        const QString elsewhere = cacheHome.filePath(u"elsewhere"_s);
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0755) == 0);
        if (linked == u"normal"_s) {
            QVERIFY(QDir().mkpath(root));
            QVERIFY(QFile::link(elsewhere, root + u"/normal"_s));
        } else {
            QVERIFY(QFile::link(elsewhere, root));
        }
        const ThumbnailCache cache(root);
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::red);

        QVERIFY(!cache.store(m_picture, MTime, 1000, picture, picture.size()));
        // fail/ is another folder of the cache: ours when the cache itself is.
        QCOMPARE(cache.storeFailure(m_picture, MTime), linked == u"normal"_s);
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList());
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(elsewhere).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0755));

        const QString entry = normalEntry(cache);
        QVERIFY(QDir().mkpath(QFileInfo(entry).absolutePath()));
        QVERIFY(writeBytes(entry, hostilestate::cacheEntry(ThumbnailCache::uriOf(m_picture), MTime)));
        QVERIFY(cache.find(m_picture, MTime).isNull());
    }

    void entriesByTheirSize_data()
    {
        QTest::addColumn<int>("pixels"); // the thumbnail's side in device pixels
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QSize>("entry");
        QTest::newRow("80") << 80 << u"normal"_s << QSize(128, 96);
        QTest::newRow("192, a ratio of 2") << 192 << u"large"_s << QSize(256, 192);
        QTest::newRow("400") << 400 << u"x-large"_s << QSize(512, 384);
        QTest::newRow("900") << 900 << u"xx-large"_s << QSize(1024, 768);
    }
    // Written to the folder whose size covers the thumbnail, found there and by smaller
    // thumbnails, never enlarged for a larger one.
    void entriesByTheirSize()
    {
        QFETCH(int, pixels);
        QFETCH(QString, folder);
        QFETCH(QSize, entry);
        QTemporaryDir cacheHome;
        const ThumbnailCache cache(cacheHome.filePath(u"thumbnails"_s));
        QImage picture(1600, 1200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(cache.store(m_picture, MTime, 1000, picture, picture.size(), pixels));
        QCOMPARE(QDir(cache.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{folder});
        QCOMPARE(cache.find(m_picture, MTime, pixels).size(), entry);
        QCOMPARE(cache.find(m_picture, MTime, 64).size(), entry);
        if (folder != u"xx-large"_s) // the largest there is serves every larger one
            QVERIFY(cache.find(m_picture, MTime, ThumbnailCache::sideFor(pixels) + 1).isNull());
    }

    // The cache's own folders are made private, and an entry written is found again.
    void ownFoldersArePrivate()
    {
        QTemporaryDir cacheHome;
        const ThumbnailCache cache(cacheHome.filePath(u"thumbnails"_s));
        QVERIFY(QDir().mkpath(cache.root() + u"/normal"_s));
        QVERIFY(::chmod(QFile::encodeName(cache.root()).constData(), 0755) == 0);
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(cache.store(m_picture, MTime, 1000, picture, picture.size()));
        for (const QString &folder : {cache.root(), cache.root() + u"/normal"_s}) {
            struct stat info;
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
            QCOMPARE(info.st_mode & 07777, mode_t(0700));
        }
        QCOMPARE(cache.find(m_picture, MTime).size(), QSize(128, 96));
    }
};

QTEST_MAIN(ThumbnailCacheTest)
#include "thumbnailcache_test.moc"
