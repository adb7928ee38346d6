// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/fsearchimg.h"
#include "search/makethumbnail.h"
#include "search/thumbpage.h"
#include "tests/testfiles.h"

#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Title a finished search leaves, with its count of pictures; the tests compare the window title
// with it, zero included.
QString finalCaption(int count)
{
    return u"Recherche des image d'un répertoire (%1 images trouvées)"_s.arg(count);
}

// Names in page order, which after a finished search is the sorted end order the tests check.
QStringList namesOf(const FSearchImg &w)
{
    QStringList names;
    for (const FileEntry &e : w.page()->entries())
        names.append(e.Name);
    return names;
}

// Returns null when no entry carries the name; callers check it with QVERIFY before using it.
const FileEntry *entryNamed(const FSearchImg &w, const QString &name)
{
    for (const FileEntry &e : w.page()->entries())
        if (e.Name == name)
            return &e;
    return nullptr;
}

// Runs one search to its end; false when it does not end.
bool search(FSearchImg &w, const QString &folder)
{
    // The spy is made before the search starts, so an emission while the event loop runs is
    // recorded; 20 s bounds a search that would hang.
    QSignalSpy finished(&w, &FSearchImg::searchFinished);
    w.searchFolder(folder);
    return finished.wait(20000);
}

// Zero-padded numbers keep code order equal to number order: i = 7 gives "p007.jpg". The hue (i *
// 37) % 360 differs per index, e.g. i = 10 gives 370 % 360 = 10. `pattern` must hold a %1.
bool makePictures(const QString &dir, int count, QSize size, const QString &pattern = u"p%1.jpg"_s)
{
    for (int i = 0; i < count; ++i)
        if (!makePicture(dir + u'/' + pattern.arg(i, 3, 10, QChar(u'0')), size.width(),
                         size.height(), QColor::fromHsv((i * 37) % 360, 200, 220)))
            return false;
    return true;
}

// `count` hard links to one small JPEG: a folder that takes a while to list, made fast.
bool linkPictures(const QString &dir, int count)
{
    // Hard links share one file's bytes, so 3000 names cost a single 40 x 30 picture; the copies
    // are named p0001 to p2999.
    const QString original = dir + u"/p0000.jpg"_s;
    if (!makePicture(original, 40, 30))
        return false;
    // POSIX link() takes file names in the local 8-bit encoding; it returns non-zero on failure,
    // e.g. when the name already exists.
    const QByteArray from = QFile::encodeName(original);
    for (int i = 1; i < count; ++i)
        if (::link(from.constData(), QFile::encodeName(dir + u"/p%1.jpg"_s.arg(i, 4, 10, QChar(u'0'))).constData()) != 0)
            return false;
    return true;
}

} // namespace

class SearchImgTest : public QObject
{
    Q_OBJECT

private slots:
    // A fresh window: no search runs and the page holds no entry before the first one.
    void startsEmpty()
    {
        FSearchImg w;
        w.show();
        QCOMPARE(w.windowTitle(), u"Affichage Images"_s);
        QVERIFY(w.page()->entries().empty());
        QVERIFY(!w.isSearching());
        // The page is 796 pixels wide: six columns.
        QCOMPARE(w.page()->viewport()->width(), 796);
        QCOMPARE(w.page()->metrics().Columns, 6);
    }

    // Only files of the folder itself whose extension is registered, in any case.
    void picturesByExtension()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The three names differ only in case, so a case-sensitive file system keeps three files
        // and all three must be found.
        for (const QString &name : {u"photo.JPG"_s, u"photo.jpg"_s, u"PHOTO.Jpeg"_s})
            QVERIFY(makePicture(dir.filePath(name), 40, 30));
        QVERIFY(writeBytes(dir.filePath(u"notes.txt"_s), "du texte"));
        // A real JPEG whose name has no dot at all is still left out: the name's extension
        // selects, not the content.
        QVERIFY(QImage(40, 30, QImage::Format_RGB32).save(dir.filePath(u"jpg"_s), "JPG")); // no extension
        // A folder named like a picture is neither listed nor searched inside.
        QVERIFY(QDir(dir.path()).mkdir(u"album.jpg"_s));
        QVERIFY(makePicture(dir.filePath(u"album.jpg/inside.jpg"_s), 40, 30)); // not entered

        FSearchImg w;
        QVERIFY(search(w, dir.path()));
        // Capitals compare equal, so "PHOTO.Jpeg" leads ('E' < 'G'); "photo.JPG" and "photo.jpg"
        // then go by code order, 'J' (0x4A) before 'j' (0x6A).
        QCOMPARE(namesOf(w), (QStringList {u"PHOTO.Jpeg"_s, u"photo.JPG"_s, u"photo.jpg"_s}));
        QCOMPARE(w.windowTitle(), finalCaption(3));
    }

    // A fifo named like a picture is left out, and the search does not wait for a writer.
    void fifoLeftOut()
    {
        QTemporaryDir dir;
        QVERIFY(makePictures(dir.path(), 2, QSize(40, 30)));
        // A reader opening a fifo blocks until a writer appears, so a search that opened it would
        // never end inside the 20 s wait.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"x.jpg"_s)).constData(), 0600), 0);
        FSearchImg w;
        QVERIFY(search(w, dir.path()));
        QCOMPARE(namesOf(w), (QStringList {u"p000.jpg"_s, u"p001.jpg"_s}));
        QCOMPARE(w.windowTitle(), finalCaption(2));
    }

    // Each row is a file with a picture's extension that does not decode; the good pictures beside
    // it must be unaffected.
    void damagedFileLeftOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("JPEG cut after its marker") << u"x.jpg"_s << QByteArray("\xFF\xD8\xFF\x01garbage", 11);
        QTest::newRow("empty JPEG") << u"x.jpg"_s << QByteArray();
        QTest::newRow("text named PNG") << u"x.png"_s << QByteArray("pas une image");
        QTest::newRow("damaged bitmap") << u"x.bmp"_s << QByteArray("BM\x10\x00\x00\x00garbage", 13);
    }

    void damagedFileLeftOut()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        // Ten good pictures, so the caption sequence can be checked step by step.
        QVERIFY(makePictures(dir.path(), 10, QSize(64, 48)));
        QVERIFY(writeBytes(dir.filePath(name), bytes));

        FSearchImg w;
        QStringList captions;
        // Records every title change in order; the window itself is the context, so the connection
        // ends with it.
        connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) { captions.append(t); });
        QVERIFY(search(w, dir.path()));
        QCOMPARE(w.windowTitle(), finalCaption(10));
        QCOMPARE(int(w.page()->entries().size()), 10);
        QVERIFY(!namesOf(w).contains(name));
        // The caption counted each good picture once while the page filled, then gave the total.
        QStringList expected;
        // One step per good picture from 1 to 10 and then the total: the damaged file neither adds
        // a step nor stops the count.
        for (int i = 1; i <= 10; ++i)
            expected.append(u"%1 images trouvées"_s.arg(i));
        expected.append(finalCaption(10));
        QCOMPARE(captions, expected);
    }

    // The end order whatever the folder listing gave: ASCII letters as capitals, names
    // equal but for case in code order, digits compared as text, no regional rules.
    void endOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // Mapping letters to capitals puts '_' (0x5F) after 'A'..'Z' (up to 0x5A); as small
        // letters it would precede 'a' (0x61). "a.jpg" precedes "A0.jpg" as '.' (0x2E) is below
        // '0' (0x30).
        QTest::newRow("letters before the underscore")
                << QStringList {u"c.gif"_s, u"B.png"_s, u"a.jpg"_s, u"_b.bmp"_s, u"A0.jpg"_s}
                << QStringList {u"a.jpg"_s, u"A0.jpg"_s, u"B.png"_s, u"c.gif"_s, u"_b.bmp"_s};
        // "a.JPG" and "a.jpg" match as capitals and fall back to code order; "a.jpg" precedes
        // "A.png" since 'J' < 'P' once capitalised.
        QTest::newRow("case-only differences")
                << QStringList {u"b.jpg"_s, u"A.png"_s, u"a.jpg"_s, u"B.jpg"_s, u"a.JPG"_s}
                << QStringList {u"a.JPG"_s, u"a.jpg"_s, u"A.png"_s, u"B.jpg"_s, u"b.jpg"_s};
        // Digits compare one by one: "p10" precedes "p2" as '1' < '2', and "P3.png" comes last as
        // '3' > '2'.
        QTest::newRow("numbers as text")
                << QStringList {u"p2.jpg"_s, u"p10.jpg"_s, u"p1.jpg"_s, u"p02.jpg"_s, u"P3.png"_s}
                << QStringList {u"p02.jpg"_s, u"p1.jpg"_s, u"p10.jpg"_s, u"p2.jpg"_s, u"P3.png"_s};
        // Accented letters lie above all ASCII codes: "Zèbre" follows "z.png" since '.' is lower,
        // precedes "_b" since 'Z' (0x5A) < '_' (0x5F), and "été" ends the list.
        QTest::newRow("accents after ASCII")
                << QStringList {u"\u00e9t\u00e9.jpg"_s, u"Z\u00e8bre.jpg"_s, u"z.png"_s, u"_b.bmp"_s}
                << QStringList {u"z.png"_s, u"Z\u00e8bre.jpg"_s, u"_b.bmp"_s, u"\u00e9t\u00e9.jpg"_s};
    }

    // Width 20 + i marks which name a picture was made for; the loop below proves each thumbnail
    // followed its own name through the sort, and small pictures stay unscaled.
    void endOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // Each picture's width tells which name it was made for.
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(makePicture(dir.filePath(names[i]), 20 + i, 20));
        FSearchImg w;
        w.show();
        QVERIFY(search(w, dir.path()));
        QCOMPARE(namesOf(w), expected);
        for (const FileEntry &e : w.page()->entries())
            QCOMPARE(e.Bitmap.width(), 20 + names.indexOf(e.Name));
    }

    // Only a non-picture file: zero found, and no row means nothing to scroll.
    void emptyFolder()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(u"notes.txt"_s), "x"));
        FSearchImg w;
        QVERIFY(search(w, dir.path()));
        QVERIFY(w.page()->entries().empty());
        QCOMPARE(w.windowTitle(), finalCaption(0));
        QCOMPARE(w.page()->verticalScrollBar()->maximum(), 0);
    }

    // The longer side is brought to 100: 1600 x 1200 gives 100 x 1200 * 100 / 1600 = 75; 150 x 101
    // gives 67.3, kept as 67; 1000 x 5 gives 0.5, kept as one row; 80 x 60 is already within 100.
    void thumbnailSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("thumbnail");
        // Large JPEGs decode reduced; the thumbnail still follows the full size.
        QTest::newRow("landscape JPEG") << u"a.jpg"_s << QSize(1600, 1200) << QSize(100, 75);
        QTest::newRow("portrait JPEG") << u"b.jpg"_s << QSize(1200, 1600) << QSize(75, 100);
        QTest::newRow("rounded PNG") << u"c.png"_s << QSize(150, 101) << QSize(100, 67);
        QTest::newRow("small BMP kept") << u"d.bmp"_s << QSize(80, 60) << QSize(80, 60);
        QTest::newRow("flat strip keeps a row") << u"e.png"_s << QSize(1000, 5) << QSize(100, 1);
    }

    void thumbnailSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, picture);
        QFETCH(QSize, thumbnail);
        QTemporaryDir dir;
        const QColor colour(200, 40, 90);
        QVERIFY(makePicture(dir.filePath(name), picture.width(), picture.height(), colour));
        FSearchImg w;
        QVERIFY(search(w, dir.path()));
        const FileEntry *e = entryNamed(w, name);
        QVERIFY(e);
        QCOMPARE(e->Bitmap.size(), thumbnail);
        const QColor centre = e->Bitmap.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
        // Scaling and JPEG's lossy coding shift the colour a little, so each channel may be off by
        // up to 11.
        QVERIFY2(qAbs(centre.red() - colour.red()) < 12 && qAbs(centre.green() - colour.green()) < 12
                         && qAbs(centre.blue() - colour.blue()) < 12,
                 qPrintable(centre.name()));
    }

    void smallPictureIsExactCopy()
    {
        // Every pixel gets its own value (x * 3 and y * 4 stay below 256), so any resampling or
        // shift would show in the comparison.
        QImage picture(80, 60, QImage::Format_RGB32);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                picture.setPixel(x, y, qRgb(x * 3, y * 4, (x ^ y) & 0xFF));
        // 80 x 60 already fits the 100 limit, so the result must equal the input pixel for pixel.
        QCOMPARE(MakeThumbnail(picture, 80, 60, 100), picture);
        // Transparency over white, not black.
        QImage clear(10, 10, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        // qRgb carries full alpha, so the pixel must come out opaque white.
        QCOMPARE(MakeThumbnail(clear, 10, 10, 100).pixel(5, 5), qRgb(255, 255, 255));
    }

    // 13 pictures in 6 columns: 3 rows of 136, so the scroll reaches 408 pixels of page.
    void scrollRange()
    {
        QTemporaryDir dir;
        // 13 pictures in 6 columns need 3 rows, the last holding one cell.
        QVERIFY(makePictures(dir.path(), 13, QSize(40, 30)));
        FSearchImg w;
        w.show();
        QVERIFY(search(w, dir.path()));
        ThumbPage *page = w.page();
        QCOMPARE(page->metrics().Columns, 6);
        // A view shorter than the page; the scroll bar that appears leaves six columns.
        w.resize(w.width(), w.height() - page->height() + 200);
        // The layout settles only once events run, hence the retrying compare.
        QTRY_COMPARE(page->height(), 200);
        QCOMPARE(page->metrics().Columns, 6);
        QScrollBar *bar = page->verticalScrollBar();
        const int view = page->viewport()->height();
        QCOMPARE(bar->pageStep(), view);
        // Qt's scroll bars cover the document as maximum - minimum + pageStep, so this sum is the
        // page height.
        QCOMPARE(bar->maximum() + bar->pageStep(), 408);
        QCOMPARE(bar->minimum(), 0);

        // Scrolled to the end, the last row's cell is wholly in view.
        bar->setValue(bar->maximum());
        // Index 12 is the 13th and last cell, alone in the third row.
        const Rect last = PageCellRect(page->layout(), page->metrics(), 12, bar->value());
        QVERIFY(last.top >= 0 && last.bottom <= view);

        // One column on a narrow page: 13 rows.
        w.resize(w.width() - page->viewport()->width() + 100, w.height());
        // The page's second column starts at x 121 (as paintsFramedCells shows), so a narrower
        // view holds one column.
        QTRY_VERIFY(page->viewport()->width() < 121);
        QCOMPARE(page->metrics().Columns, 1);
        // 13 rows of 136 pixels: 1768.
        QCOMPARE(bar->maximum() + bar->pageStep(), 13 * 136);
    }

    void paintsFramedCells()
    {
        QTemporaryDir dir;
        const QColor red(255, 0, 0);
        QVERIFY(makePicture(dir.filePath(u"a.png"_s), 80, 60, red));
        // A name of 60 capitals is far wider than its strip, so it must be elided.
        const QString longName = u"%1.png"_s.arg(QString(60, u'W'));
        QVERIFY(makePicture(dir.filePath(longName), 100, 100, Qt::blue));
        FSearchImg w;
        w.show();
        QVERIFY(search(w, dir.path()));
        ThumbPage *page = w.page();
        const QImage shot = page->viewport()->grab().toImage();
        const QPalette &pal = page->palette();

        // a.png: cell (0, 5)-(106, 126); the 80 x 60 picture at (3 + 10, 5 + 3 + 20).
        const QRgb light = pal.color(QPalette::Light).rgb();
        // The picture spans x 13..92 and y 28..87: 80 columns and 60 rows. The pixels checked are
        // its opposite corners, and the next two are the light background just outside them.
        QCOMPARE(shot.pixel(13, 28), red.rgb());
        QCOMPARE(shot.pixel(92, 87), red.rgb());
        QCOMPARE(shot.pixel(12, 28), light);
        QCOMPARE(shot.pixel(93, 87), light);
        QCOMPARE(shot.pixel(0, 5), pal.color(QPalette::Dark).rgb()); // sunken edge
        QCOMPARE(shot.pixel(110, 50), pal.color(QPalette::Button).rgb()); // the gap

        // The long name stays inside its strip (x 124 .. 224, y 108 .. 123) and ends with
        // an ellipsis: its last inked columns hold low dots, not a cut capital.
        int top = 1000, bottom = -1, right = -1;
        // Scans the second cell's name strip, rows 108 to 122 and columns 124 to 223, and keeps
        // the bounding box of every pixel that is not background.
        for (int y = 126 - 18; y < 126 - 3; ++y) {
            for (int x = 121 + 3; x < 121 + 103; ++x) {
                if (shot.pixel(x, y) == light)
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
            // The two columns just right of the strip stay light: no text spills over.
            for (int x = 121 + 103; x < 121 + 105; ++x)
                QCOMPARE(shot.pixel(x, y), light);
        }
        // Ink at least seven rows tall shows the capitals were drawn.
        QVERIFY2(bottom - top >= 6, "the capitals are written");
        int dotTop = 1000;
        for (int y = top; y <= bottom; ++y)
            for (int x = right - 1; x <= right; ++x)
                if (shot.pixel(x, y) != light)
                    dotTop = std::min(dotTop, y);
        // In the last two inked columns the highest ink lies within two rows of the lowest: an
        // ellipsis's dots, where a cut capital would reach the top.
        QVERIFY2(bottom - dotTop <= 2, qPrintable(u"ink from row %1 to %2 at the end"_s.arg(dotTop).arg(bottom)));
    }

    // Thumbnail pixels stay only near the view; a page scrolled away and back shows each
    // cell's own picture again.
    void scrolledAwayAndBack()
    {
        QTemporaryDir dir;
        const int count = 300;
        // Same hue formula as makePictures, so a name's number gives its expected colour.
        const auto colourOf = [](int i) { return QColor::fromHsv((i * 37) % 360, 200, 220); };
        for (int i = 0; i < count; ++i)
            QVERIFY(makePicture(dir.filePath(u"p%1.png"_s.arg(i, 3, 10, QChar(u'0'))), 40, 30, colourOf(i)));
        FSearchImg w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(search(w, dir.path()));
        ThumbPage *page = w.page();
        QCOMPARE(int(page->entries().size()), count);
        // Counts entries that still hold thumbnail pixels.
        const auto withPixels = [&] {
            return std::ranges::count_if(page->entries(), [](const FileEntry &e) { return !e.Bitmap.isNull(); });
        };
        // Every shown cell holds its own picture and the window paints it.
        const auto viewShowsOwnPictures = [&] {
            // Checks only the cells the scroll position shows: each must hold a 40 x 30 picture of
            // its own colour in the painted view.
            const QImage shot = page->viewport()->grab().toImage();
            const int scroll = page->verticalScrollBar()->value();
            const IndexRange shown = PageVisibleEntries(page->layout(), page->metrics(), count, scroll,
                                                        page->viewport()->height());
            for (int i = shown.first; i < shown.end; ++i) {
                const FileEntry &e = page->entries()[std::size_t(i)];
                if (e.Bitmap.size() != QSize(40, 30))
                    return false;
                const Rect cell = PageCellRect(page->layout(), page->metrics(), i, scroll);
                const Point at = PageThumbOrigin(page->layout(), cell, 40, 30);
                const QPoint centre(at.x + 20, at.y + 15);
                // A cell cut by the view's edge may have its centre outside the grab; it is
                // skipped, not failed.
                if (!shot.rect().contains(centre))
                    continue;
                // "p123.png" gives mid(1, 3) = "123", so the painted centre must have the colour
                // made for index 123.
                if (shot.pixel(centre) != colourOf(e.Name.mid(1, 3).toInt()).rgb())
                    return false;
            }
            // A view showing no cell at all counts as failure.
            return shown.end > shown.first;
        };
        // The sorted page shows its top at once: those cells kept their pixels through the search.
        const IndexRange top = PageVisibleEntries(page->layout(), page->metrics(), count, 0, page->viewport()->height());
        for (int i = top.first; i < top.end; ++i)
            QVERIFY2(!page->entries()[std::size_t(i)].Bitmap.isNull(), qPrintable(page->entries()[std::size_t(i)].Name));
        QTRY_VERIFY(viewShowsOwnPictures());
        // Of 300 entries, at most 150 may hold pixels at any time.
        QVERIFY2(withPixels() <= count / 2, qPrintable(QString::number(withPixels())));

        QScrollBar *bar = page->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_VERIFY(viewShowsOwnPictures());
        // After scrolling to the end, the first entry has released its pixels.
        QVERIFY(page->entries().front().Bitmap.isNull());
        QVERIFY2(withPixels() <= count / 2, qPrintable(QString::number(withPixels())));

        bar->setValue(0);
        QTRY_VERIFY(viewShowsOwnPictures());
        // Back at the top the last entry is released, and the order of entries is unchanged.
        QVERIFY(page->entries().back().Bitmap.isNull());
        QCOMPARE(page->entries().front().Name, u"p000.png"_s);
    }

    // A cancelled dialog keeps everything; the next dialog starts at the last folder.
    void folderDialog()
    {
        // The chooser stands in for the folder dialog; returning `answer` controls what the user
        // picked.
        QTemporaryDir dir;
        QVERIFY(makePictures(dir.path(), 2, QSize(40, 30)));
        FSearchImg w;
        QStringList starts;
        QStringList titles;
        QString answer = dir.path();
        w.setFolderChooser([&](QWidget *parent, const QString &title, const QString &start) {
            // QCOMPARE returns from the enclosing function on failure, which a function returning
            // QString could not do, hence the inner void lambda.
            [&] { QCOMPARE(parent, &w); }();
            titles.append(title);
            starts.append(start);
            return answer;
        });
        QSignalSpy finished(&w, &FSearchImg::searchFinished);
        w.Action1Execute();
        QVERIFY(finished.wait());
        QCOMPARE(w.windowTitle(), finalCaption(2));

        // An empty answer stands for a cancelled dialog: no new search, no new signal, title and
        // entries kept.
        answer.clear();
        w.Action1Execute();
        QVERIFY(!w.isSearching());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(w.windowTitle(), finalCaption(2));
        QCOMPARE(int(w.page()->entries().size()), 2);

        w.Action1Execute();
        // The first dialog starts with an empty folder, each later one at the last folder chosen,
        // even after a cancel.
        QCOMPARE(starts, (QStringList {QString(), dir.path(), dir.path()}));
        QCOMPARE(titles.first(), u"Choix du répertoire à parcourir"_s);
    }

    void menu()
    {
        FSearchImg w;
        int asked = 0;
        // The chooser answers empty, so F3 only opens it and no search starts.
        w.setFolderChooser([&](QWidget *, const QString &, const QString &) {
            ++asked;
            return QString();
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(asked, 1);

        QStringList entries;
        QAction *quit = nullptr;
        for (QAction *a : w.menuBar()->actions()) {
            // Every top-level action must be "Fichier", so the menu bar holds that one menu.
            QCOMPARE(a->text(), u"Fichier"_s);
            for (QAction *item : a->menu()->actions()) {
                entries.append(item->isSeparator() ? u"-"_s : item->text());
                if (item->text() == u"Quitter"_s)
                    quit = item;
            }
        }
        QCOMPARE(entries, (QStringList {u"Recherche Images ..."_s, u"-"_s, u"Quitter"_s}));
        QVERIFY(quit);
        quit->trigger();
        // Quitter hides the window.
        QVERIFY(!w.isVisible());
    }

    // Esc ends a long search: what was found stays, sorted, and nothing of it comes later.
    void escapeStopsSearch()
    {
        QTemporaryDir big;
        // Forty large pictures make the search slow enough to be stopped part way.
        QVERIFY(makePictures(big.path(), 40, QSize(1200, 900)));
        QTemporaryDir small;
        QVERIFY(makePictures(small.path(), 3, QSize(40, 30), u"s%1.png"_s));

        FSearchImg w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy finished(&w, &FSearchImg::searchFinished);
        QSignalSpy captions(&w, &QWidget::windowTitleChanged);
        w.searchFolder(big.path());
        QVERIFY(w.isSearching());
        // Waits until the first pictures have changed the title, so the stop falls mid-search.
        QVERIFY(captions.wait()); // the first pictures are in
        QTest::keyClick(&w, Qt::Key_Escape);
        // The stop takes effect within the key press: no event loop runs before these checks.
        QVERIFY(!w.isSearching());
        QCOMPARE(finished.size(), 1);
        // First argument of the single searchFinished emission: the count found before the stop,
        // between 1 and 39.
        const int found = finished.first().first().toInt();
        QVERIFY2(found >= 1 && found < 40, qPrintable(QString::number(found)));
        QCOMPARE(int(w.page()->entries().size()), found);
        QCOMPARE(w.windowTitle(), finalCaption(found));
        QStringList sorted = namesOf(w);
        // Sorting the found names must change nothing: a stopped search still leaves its page
        // sorted.
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(namesOf(w), sorted);

        // The stopped search's pictures never reach the next one's page.
        QVERIFY(search(w, small.path()));
        // Only the second folder's pictures: nothing decoded for the stopped search came in late.
        QCOMPARE(namesOf(w), (QStringList {u"s000.png"_s, u"s001.png"_s, u"s002.png"_s}));
    }

    // Esc while the folder is still being listed: the search ends with nothing found, and
    // nothing of that folder reaches the page later.
    void escapeDuringListing()
    {
        QTemporaryDir big;
        // 3000 names make the listing take a while without costing disk space.
        QVERIFY(linkPictures(big.path(), 3000));
        QTemporaryDir small;
        QVERIFY(makePictures(small.path(), 2, QSize(40, 30), u"s%1.png"_s));
        FSearchImg w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy listed(&w, &FSearchImg::listed);
        QSignalSpy finished(&w, &FSearchImg::searchFinished);
        w.searchFolder(big.path());
        // The listing runs off the window thread: the call has not waited for it.
        QCOMPARE(listed.size(), 0);
        QVERIFY(w.isSearching());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isSearching());
        QCOMPARE(finished.size(), 1);
        // Stopped before the listing reported: zero found, empty page.
        QCOMPARE(finished.first().first().toInt(), 0);
        QCOMPARE(w.windowTitle(), finalCaption(0));
        QVERIFY(w.page()->entries().empty());

        // The listings run one after the other: once the next search is over, the stopped
        // one has long reported, and was dropped.
        QVERIFY(search(w, small.path()));
        // Only one listed emission, with the small folder's 2 pictures: the stopped listing's
        // result was dropped unseen.
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().first().toInt(), 2);
        QCOMPARE(namesOf(w), (QStringList {u"s000.png"_s, u"s001.png"_s}));
    }

    // A search started while the previous one still lists its folder shows the second
    // folder only.
    void latestListingWins()
    {
        QTemporaryDir big;
        // The big folder's listing is still running when the second search starts.
        QVERIFY(linkPictures(big.path(), 3000));
        QTemporaryDir small;
        QVERIFY(makePictures(small.path(), 2, QSize(40, 30), u"s%1.png"_s));
        FSearchImg w;
        w.show();
        QSignalSpy listed(&w, &FSearchImg::listed);
        QSignalSpy finished(&w, &FSearchImg::searchFinished);
        QStringList captions;
        connect(&w, &QWidget::windowTitleChanged, &w, [&](const QString &t) { captions.append(t); });
        w.searchFolder(big.path());
        QCOMPARE(listed.size(), 0);
        w.searchFolder(small.path());
        QVERIFY(finished.wait());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().first().toInt(), 2);
        QCOMPARE(namesOf(w), (QStringList {u"s000.png"_s, u"s001.png"_s}));
        // The titles count only the small folder's pictures; the big folder never touched the
        // caption.
        QCOMPARE(captions, (QStringList {u"1 images trouvées"_s, u"2 images trouvées"_s, finalCaption(2)}));
        // directory() reports the last folder searched, not the first.
        QCOMPARE(w.directory(), small.path());
    }

    // A new search replaces a running one.
    void searchReplacesRunningOne()
    {
        QTemporaryDir big;
        // Twenty large pictures keep the first search busy when the second replaces it.
        QVERIFY(makePictures(big.path(), 20, QSize(1200, 900)));
        QTemporaryDir small;
        QVERIFY(makePictures(small.path(), 2, QSize(40, 30), u"s%1.png"_s));
        FSearchImg w;
        QSignalSpy finished(&w, &FSearchImg::searchFinished);
        w.searchFolder(big.path());
        w.searchFolder(small.path());
        QVERIFY(finished.wait());
        // A single emission: the replaced search reported no end of its own.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(namesOf(w), (QStringList {u"s000.png"_s, u"s001.png"_s}));
        QCOMPARE(w.directory(), small.path());
    }
};

// Runs each private slot in turn, feeding every row of a `_data` slot to the slot of the same
// name.
QTEST_MAIN(SearchImgTest)
#include "fsearchimg_test.moc"
