// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's companion files seen through the window: no cells of their own, a mark on
// their picture's cell, listed on the "Info" page, and "Valider" takes them along unless
// the preference says otherwise.
#include "app/formorvalis.h"
#include "platform/pictures/pictureoptions.h"
#include "tests/app/darkpalette.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// How many pixels of `area` in `image` are of `colour`.
int pixelsOf(const QImage &image, const QRect &area, const QColor &colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

} // namespace

class CompanionsWindowTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    QPalette m_original;

    // a.jpg with its RAW and sidecar, b.jpg alone.
    void makeShoot()
    {
        QVERIFY(makePicture(path(u"a.jpg"_s), 90, 90, Qt::darkGreen));
        QVERIFY(makePicture(path(u"b.jpg"_s), 90, 90, Qt::darkGreen));
        QVERIFY(writeBytes(path(u"a.CR2"_s), "raw"));
        QVERIFY(writeBytes(path(u"a.xmp"_s), "sidecar"));
    }

    // Where the mark of cell `index` is drawn.
    QRect markArea(int index) const
    {
        const CellGeometry &g = m_w->folder().Sheet.geometry;
        const Point o = m_w->folder().Sheet.CellOrigin(index);
        return QRect(o.x + g.CellMargin + g.ThumbSize - 11, o.y + g.CellMargin, 11, 11);
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        m_original = QApplication::palette();
    }
    void init()
    {
        QVERIFY(makeFolder());
        setPictureOptions(PictureOptions{});
    }
    void cleanup()
    {
        tearDown();
        QApplication::setPalette(m_original);
        setPictureOptions(PictureOptions{});
    }

    void markedCellReadsOnEitherPalette_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << darkPalette();
    }
    void markedCellReadsOnEitherPalette()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        makeShoot();
        FormOrvalis &w = startWindow(QSize(900, 600));
        QVERIFY(showFolder());
        QCOMPARE(sheetNames(w), QStringList({u"a.jpg"_s, u"b.jpg"_s}));

        const QImage sheet = w.sheetView()->surface()->grab().toImage();
        const QColor ink = palette.color(QPalette::Text);
        const QColor paper = palette.color(QPalette::Base);
        // The mark: the palette's Text on a patch of its Base, over the picture (whose
        // thumbnail has a black edge of its own).
        QVERIFY(pixelsOf(sheet, markArea(0), ink) >= pixelsOf(sheet, markArea(1), ink) + 20);
        QVERIFY(pixelsOf(sheet, markArea(0), paper) >= 25);
        QCOMPARE(pixelsOf(sheet, markArea(1), paper), 0);
    }

    void infoPageListsTheCompanions()
    {
        makeShoot();
        FormOrvalis &w = startWindow();
        QVERIFY(showFolder());
        auto *info = control<QPlainTextEdit>(w, "infoPage");
        clickItem(w, 0);
        QString page = info->toPlainText();
        QVERIFY2(page.startsWith(u"Fichier : a.jpg\n"_s), qPrintable(page));
        QVERIFY2(page.endsWith(u"\nFichiers associés :\na.CR2\na.xmp"_s), qPrintable(page));
        clickItem(w, 1);
        page = info->toPlainText();
        QVERIFY2(page.startsWith(u"Fichier : b.jpg\n"_s), qPrintable(page));
        QVERIFY2(page.endsWith(u"\nAucun fichier associé"_s), qPrintable(page));
    }

    void commitTakesTheCompanions_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("on") << true
                            << QStringList{u"A0b.jpg"_s, u"A1a.CR2"_s, u"A1a.jpg"_s, u"A1a.xmp"_s};
        QTest::newRow("off") << false
                             << QStringList{u"A0b.jpg"_s, u"A1a.jpg"_s, u"a.CR2"_s, u"a.xmp"_s};
    }
    void commitTakesTheCompanions()
    {
        QFETCH(bool, follow);
        QFETCH(QStringList, after);
        PictureOptions options;
        options.companionsFollow = follow;
        setPictureOptions(options);
        makeShoot();
        FormOrvalis &w = startWindow();
        QVERIFY(showFolder());
        dragItem(w, 1, 0);
        QCOMPARE(sheetNames(w), QStringList({u"b.jpg"_s, u"a.jpg"_s}));
        windowAction(w, u"Valider"_s)->trigger();
        QVERIFY(m_dialogs->messages.isEmpty());
        QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, after);
        QCOMPARE(readBytes(path(after[follow ? 1 : 2])), QByteArray("raw"));
        // Still no cell of its own, mark and all, under its new name.
        QCOMPARE(sheetNames(w), QStringList({u"A0b.jpg"_s, u"A1a.jpg"_s}));
        QCOMPARE(w.folder().FileList.companionsOf(u"A1a.jpg"_s).size(), follow ? 2 : 0);
    }
};

QTEST_MAIN(CompanionsWindowTest)

#include "companionswindow_test.moc"
