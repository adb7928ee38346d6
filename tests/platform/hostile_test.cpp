// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geometry.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "tests/hostilefiles.h"
#include "tests/testfiles.h"

#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace Qt::StringLiterals;
using Status = DecodedPicture::Status;
using Outcome = ThumbResult::Outcome;
Q_DECLARE_METATYPE(DecodedPicture::Status)
Q_DECLARE_METATYPE(ThumbResult::Outcome)

// How a test PNG's file is padded against its rows' share (PngRowBytesPerByte).
enum class Padding { None, JustEnough, ByteShort };
Q_DECLARE_METATYPE(Padding)

namespace {

// Bytes of one row of an 8000 px wide 8-bit RGB PNG, its filter byte included.
constexpr qint64 PngRowBytes = 1 + 8000 * 3;

DecodedPicture readPicture(const QString &path, QSize box, std::function<bool()> cancelled = {})
{
    return PictureRegistry::instance().read({path, box, std::move(cancelled)});
}

// Answers true from its `after`-th question on, and counts them.
struct CancelAfter
{
    int after;
    std::shared_ptr<std::atomic<int>> asked = std::make_shared<std::atomic<int>>(0);
    bool operator()() const { return ++*asked >= after; }
};

} // namespace

// Files that would each cost a decoder seconds or a gigabyte if it trusted them: every one
// is turned down from its header, or read reduced, and a long decode can be cancelled.
class HostileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(hostile::makeSet(m_dir.path()));
    }

    void turnedDownOrReduced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QSize>("fullSize"); // from the header; empty when not read

        const QSize thumb(72, 72);
        const QSize view(1920, 1080);
        const QSize full;
        for (const QSize box : {thumb, view, full}) {
            const QByteArray at = box == thumb ? ", thumbnail" : box == view ? ", view" : ", full size";
            QTest::addRow("many scans%s", at.constData())
                    << u"h1-scans.jpg"_s << box << Status::Unreadable << QSize(4096, 4096);
            QTest::addRow("RLE8 bitmap%s", at.constData())
                    << u"h2-rle8.bmp"_s << box << Status::TooLarge << QSize(16384, 16384);
            QTest::addRow("interlaced PNG%s", at.constData())
                    << u"h3-interlaced.png"_s << box << Status::TooLarge << QSize(16384, 16384);
            QTest::addRow("16-bit PNG%s", at.constData())
                    << u"h4-16bit.png"_s << box << Status::TooLarge << QSize(8192, 8192);
            QTest::addRow("TIFF named png%s", at.constData())
                    << u"h5-tiff.png"_s << box << Status::Unreadable << QSize();
            QTest::addRow("PNG named jpg%s", at.constData())
                    << u"h6-png.jpg"_s << box << Status::Unreadable << QSize();
            // Reduced it would fit, but its 432 MB of rows would take seconds to inflate.
            QTest::addRow("big plain PNG%s", at.constData())
                    << u"h7-big.png"_s << box << Status::TooLarge << QSize(12000, 12000);
        }
    }

    void turnedDownOrReduced()
    {
        QFETCH(QString, name);
        QFETCH(QSize, box);
        QFETCH(Status, status);
        QFETCH(QSize, fullSize);
        const DecodedPicture picture = readPicture(m_dir.filePath(name), box);
        QCOMPARE(picture.status, status);
        if (fullSize.isValid())
            QCOMPARE(QSize(picture.fullWidth, picture.fullHeight), fullSize);
        if (status != Status::Ok) {
            QVERIFY(picture.image.isNull());
            QVERIFY(!picture.errorText.isEmpty());
            return;
        }
        // Reduced to the box while reading: never a full-size picture in memory.
        QVERIFY(!picture.image.isNull());
        QVERIFY(picture.image.width() <= box.width() && picture.image.height() <= box.height());
    }

    // The scan limit of a small picture, at the boundary: 500 scans decode, 501 do not.
    void scanLimit_data()
    {
        QTest::addColumn<int>("extraScans");
        QTest::addColumn<Status>("status");
        // Qt writes a colour progressive JPEG in 10 scans.
        QTest::newRow("500 scans") << 490 << Status::Ok;
        QTest::newRow("501 scans") << 491 << Status::Unreadable;
    }

    void scanLimit()
    {
        QFETCH(int, extraScans);
        QFETCH(Status, status);
        const QString file = m_dir.filePath(u"scans-%1.jpg"_s.arg(extraScans));
        QVERIFY(hostile::manyScanJpeg(file, 64, extraScans));
        QCOMPARE(readPicture(file, QSize(16, 16)).status, status);
    }

    // Past the free rows, a PNG must hold a byte for every PngRowBytesPerByte bytes of
    // rows: a file of exactly that size is read (reduced for a thumbnail), one byte less
    // is refused from its header. Within the free rows any file is read.
    void pngRowsForTheirFileSize_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<Padding>("padding");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<Status>("status");
        // 8000 x H plain RGB: 24001 bytes a row with its filter byte.
        const int over = int(PictureRegistry::PngFreeRowBytes / PngRowBytes) + 1;
        QVERIFY((over - 1) * PngRowBytes <= PictureRegistry::PngFreeRowBytes);
        const QSize thumb(72, 72);
        QTest::newRow("free rows, small file, thumbnail") << over - 1 << Padding::None << thumb << Status::Ok;
        QTest::newRow("one row more, file just large enough, thumbnail")
                << over << Padding::JustEnough << thumb << Status::Ok;
        QTest::newRow("one row more, file a byte short, thumbnail")
                << over << Padding::ByteShort << thumb << Status::TooLarge;
        QTest::newRow("one row more, file a byte short, view")
                << over << Padding::ByteShort << QSize(1920, 1080) << Status::TooLarge;
    }

    void pngRowsForTheirFileSize()
    {
        QFETCH(int, height);
        QFETCH(Padding, padding);
        QFETCH(QSize, box);
        QFETCH(Status, status);
        const qint64 rows = height * PngRowBytes;
        const qint64 needed = (rows + PictureRegistry::PngRowBytesPerByte - 1)
                / PictureRegistry::PngRowBytesPerByte;
        // Unpadded, the black picture's file is far smaller than `needed`.
        const qint64 fileSize = padding == Padding::None ? 0
                : padding == Padding::JustEnough          ? needed
                                                          : needed - 1;
        const QString file = m_dir.filePath(u"rows-%1-%2.png"_s.arg(height).arg(fileSize));
        if (!QFile::exists(file))
            QVERIFY(hostile::blackPng(file, 8000, height, 2, 8, false, fileSize));
        if (fileSize > 0)
            QCOMPARE(QFileInfo(file).size(), fileSize);
        else
            QVERIFY(QFileInfo(file).size() < needed);

        const DecodedPicture picture = readPicture(file, box);
        QCOMPARE(picture.status, status);
        QCOMPARE(QSize(picture.fullWidth, picture.fullHeight), QSize(8000, height));
        if (status == Status::Ok) {
            // Reduced while reading: within the box, still covering the picture's fit.
            const Rect fit = FitRect(8000, height, box.width(), box.height(), false);
            const QImage &image = picture.image;
            QVERIFY(image.width() >= fit.width() && image.height() >= fit.height());
            QVERIFY(image.width() <= box.width() && image.height() <= box.height());
            QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), qRgb(0, 0, 0));
        } else {
            QVERIFY(picture.image.isNull());
            QCOMPARE(picture.errorText, tooLargeText());
        }
    }

    void cancelledDecodeStops_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("box");
        QTest::addRow("many scans") << u"h1-scans.jpg"_s << QSize(72, 72);
        QTest::addRow("large PNG read reduced") << u"large.png"_s << QSize(72, 72);
        QTest::addRow("plain JPEG") << u"plain.jpg"_s << QSize();
    }

    void cancelledDecodeStops()
    {
        QFETCH(QString, name);
        QFETCH(QSize, box);
        const QString file = m_dir.filePath(name);
        if (name == u"large.png"_s)
            QVERIFY(hostile::blackPng(file, 8000, 8000, 2, 8, false));
        else if (!QFile::exists(file))
            QVERIFY(makePicture(file, 2000, 1500));

        // Asked again and again while the decode runs, and the first true ends it.
        const CancelAfter cancel {20};
        const DecodedPicture picture = readPicture(file, box, cancel);
        QCOMPARE(picture.status, Status::Cancelled);
        QVERIFY(picture.image.isNull());
        QCOMPARE(cancel.asked->load(), 20);
    }

    // A build of the whole set as a folder gives every file its usual outcome: the
    // placeholder for what cannot be read, the bitmap error for the bitmap.
    void buildsTheSetAsAFolder()
    {
        QStringList paths;
        for (const hostile::File &file : hostile::set())
            paths.append(m_dir.filePath(file.name));
        ThumbnailBuilder builder;
        QList<ThumbResult> results;
        connect(&builder, &ThumbnailBuilder::resultReady, this,
                [&results](const ThumbResult &r) { results.append(r); });
        QSignalSpy finished(&builder, &ThumbnailBuilder::finished);
        builder.start(paths, 72);
        QVERIFY(finished.wait(60000));

        const QList<QPair<Outcome, QSize>> expected = {
            {Outcome::Built, QSize(100, 40)},   {Outcome::BitmapUnreadable, QSize()},
            {Outcome::Built, QSize(100, 40)},   {Outcome::Built, QSize(100, 40)},
            {Outcome::Built, QSize(100, 40)},   {Outcome::Built, QSize(100, 40)},
            {Outcome::Built, QSize(100, 40)},
        };
        QCOMPARE(results.size(), expected.size());
        for (qsizetype i = 0; i < results.size(); ++i) {
            const QByteArray where = paths.at(i).toUtf8();
            QVERIFY2(results.at(i).outcome == expected.at(i).first, where);
            if (expected.at(i).second.isValid())
                QCOMPARE(QSize(results.at(i).pictureWidth, results.at(i).pictureHeight),
                         expected.at(i).second);
        }
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(HostileTest)
#include "hostile_test.moc"
