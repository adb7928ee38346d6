// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet taller than many screens: only the cells near the view keep their pixels.
#include "app/formorvalis.h"
#include "app/sheet/folderloader.h"
#include "app/sheet/sheetaccessible.h"
#include "app/sheet/sheetview.h"
#include "core/geometry.h"
#include "platform/pictures/qtthumbnail.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

constexpr int Pictures = 400;

// Every picture its own colour, so that a cell shows which picture it holds.
QColor colourOf(int picture)
{
    return QColor::fromHsv(picture * 360 / Pictures, 255, 255);
}

QString nameOf(int picture)
{
    return QStringLiteral("p%1.png").arg(picture, 3, 10, QLatin1Char('0'));
}

const QImage *pixelsAt(const FormOrvalis &w, int index)
{
    return thumbImage(w.folder().Sheet.thumbList[std::size_t(index)].thumbnail);
}

bool hasPixels(const FormOrvalis &w, int index)
{
    const QImage *image = pixelsAt(w, index);
    return image && !image->isNull();
}

bool near(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12
        && std::abs(qBlue(a) - b.blue()) < 12;
}

// The picture shown by cell `index`, as painted: the colour at its thumbnail's middle.
QRgb shownColour(const FormOrvalis &w, int index)
{
    const QRect cell = w.sheetView()->cellRect(index);
    return w.sheetView()->surface()->grab(cell).toImage().pixel(40, 40);
}

} // namespace

class BigSheetTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    FormOrvalis &loadedWindow()
    {
        for (int i = 0; i < Pictures; ++i)
            if (!makePicture(path(nameOf(i)), 40, 30, colourOf(i)))
                qFatal("cannot make the pictures");
        FormOrvalis &w = startWindow(QSize(700, 400));
        if (!showFolder())
            qFatal("the load did not end");
        return w;
    }

    // The cells holding pixels lie in the kept range, which is far smaller than the sheet.
    static void checkOnlyNearCellsKeepPixels(const FormOrvalis &w)
    {
        const FolderSheet &folder = w.folder();
        QVERIFY(folder.KeptLast - folder.KeptFirst + 1 < Pictures / 2);
        for (int i = 0; i < Pictures; ++i) {
            QVERIFY(folder.Sheet.IsValidItem(i)); // built, pixels or not
            if (hasPixels(w, i))
                QVERIFY2(folder.keepsPixels(i), qPrintable(QString::number(i)));
        }
    }

private slots:
    void init() { QVERIFY(makeFolder()); }
    void cleanup() { tearDown(); }

    void scrolledAwayCellComesBackWithItsPictureAndMark()
    {
        FormOrvalis &w = loadedWindow();
        checkOnlyNearCellsKeepPixels(w);
        QVERIFY(hasPixels(w, 0));
        QVERIFY(!hasPixels(w, Pictures - 1));
        // The picture alone is kept, not the square around it.
        const Rect fit = FitRect(40, 30, 72, 72, true);
        QCOMPARE(pixelsAt(w, 0)->size(), QSize(fit.width(), fit.height()));

        clickItem(w, 0, Qt::ControlModifier);
        QVERIFY(w.folder().Sheet.IsSelected(0));
        QScrollBar *bar = w.sheetView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(hasPixels(w, Pictures - 1), 20000);
        QTRY_VERIFY(!hasPixels(w, 0));
        checkOnlyNearCellsKeepPixels(w);
        QVERIFY(near(shownColour(w, Pictures - 1), colourOf(Pictures - 1)));

        bar->setValue(0);
        QTRY_VERIFY_WITH_TIMEOUT(hasPixels(w, 0), 20000);
        QCOMPARE(itemName(w, 0), nameOf(0));
        QVERIFY(w.folder().Sheet.IsSelected(0));
        const QImage cell = w.sheetView()->surface()->grab(w.sheetView()->cellRect(0)).toImage();
        QCOMPARE(cell.pixel(2, 2), qRgb(255, 255, 0)); // still painted marked
        QVERIFY(near(cell.pixel(40, 40), colourOf(0)));
        checkOnlyNearCellsKeepPixels(w);
    }

    void dragAcrossEvictedCells()
    {
        FormOrvalis &w = loadedWindow();
        const int last = Pictures - 1;
        pressOn(w, cellCentre(w, 1));
        // The sheet scrolls to its end under the held picture: every cell between lets go.
        QScrollBar *bar = w.sheetView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_VERIFY(!hasPixels(w, 1));
        dragTo(w, cellCentre(w, last));
        releaseOn(w, cellCentre(w, last));

        QVERIFY(w.folder().PendingMoves);
        QCOMPARE(itemName(w, last), nameOf(1));
        QCOMPARE(itemName(w, 1), nameOf(2));
        QCOMPARE(itemName(w, last - 1), nameOf(last));
        QCOMPARE(selectedItems(w), QList<int>{last});
        // The moved picture lands without pixels and gets its own back, not its neighbour's.
        QTRY_VERIFY_WITH_TIMEOUT(hasPixels(w, last), 20000);
        QTRY_VERIFY(near(shownColour(w, last), colourOf(1)));
        QTRY_VERIFY_WITH_TIMEOUT(hasPixels(w, last - 1), 20000);
        QTRY_VERIFY(near(shownColour(w, last - 1), colourOf(last)));

        // And back at the top, the cells that shifted show the pictures now standing there.
        bar->setValue(0);
        QTRY_VERIFY_WITH_TIMEOUT(hasPixels(w, 1), 20000);
        QTRY_VERIFY(near(shownColour(w, 1), colourOf(2)));
        QVERIFY(near(shownColour(w, 0), colourOf(0)));
    }

    // The user jumps to the end while the load is still at the top: the load goes on from
    // the end, visits every picture once, and each cell holds its own picture.
    void aJumpDuringTheLoadBuildsTheEndFirst()
    {
        for (int i = 0; i < Pictures; ++i)
            QVERIFY(makePicture(path(nameOf(i)), 40, 30, colourOf(i)));
        FormOrvalis &w = startWindow(QSize(700, 400));
        auto *loader = w.findChild<FolderLoader *>();
        QVERIFY(loader);
        QList<int> built;
        connect(loader, &FolderLoader::cellBuilt, this, [&](int index) { built << index; });
        QVERIFY(w.openFolder(m_dir->path()));
        QVERIFY(folderListed(w));
        QVERIFY(w.isBuilding());
        QScrollBar *bar = w.sheetView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QVERIFY(!w.folder().Sheet.IsValidItem(Pictures - 1)); // not reached yet
        QVERIFY(loadEnded());

        QList<int> sorted = built;
        std::sort(sorted.begin(), sorted.end());
        QList<int> every(Pictures);
        std::iota(every.begin(), every.end(), 0);
        QCOMPARE(sorted, every); // each picture once
        // The last row before the middle, the middle before the rows above it.
        const int columns = w.folder().Sheet.geometry.ColumnCount;
        QVERIFY(columns > 1);
        for (int i = Pictures - columns; i < Pictures; ++i)
            QVERIFY2(built.indexOf(i) < built.indexOf(Pictures / 2), qPrintable(QString::number(built.indexOf(i))));
        QVERIFY(built.indexOf(Pictures / 2) < built.indexOf(Pictures / 4));

        for (int i = 0; i < Pictures; ++i) {
            QCOMPARE(itemName(w, i), nameOf(i));
            QVERIFY(w.folder().Sheet.IsValidItem(i));
            QCOMPARE(w.folder().infoText(i).section(u'(', 1), QStringLiteral("40 x 30)"));
        }
        QCOMPARE(w.windowTitle(), QStringLiteral("%1 images trouvées").arg(Pictures));
        QVERIFY(near(shownColour(w, Pictures - 1), colourOf(Pictures - 1)));

        // A mark set now stays with its picture through a scroll away and back.
        const int marked = Pictures - 2;
        clickItem(w, marked, Qt::ControlModifier);
        bar->setValue(0);
        QTRY_VERIFY_WITH_TIMEOUT(hasPixels(w, 0), 20000);
        QTRY_VERIFY(!hasPixels(w, marked));
        QVERIFY(near(shownColour(w, 0), colourOf(0)));
        bar->setValue(bar->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(hasPixels(w, marked), 20000);
        QCOMPARE(selectedItems(w), QList<int>{marked});
        const QImage cell = w.sheetView()->surface()->grab(w.sheetView()->cellRect(marked)).toImage();
        QCOMPARE(cell.pixel(2, 2), qRgb(255, 255, 0));
        QVERIFY(near(cell.pixel(40, 40), colourOf(marked)));
    }

    void accessibleCellsAreMadeOnDemand()
    {
        FormOrvalis &w = loadedWindow();
        auto *list = dynamic_cast<SheetAccessible *>(QAccessible::queryAccessibleInterface(w.sheetView()->surface()));
        QVERIFY(list);
        QCOMPARE(list->childCount(), Pictures);
        clickItem(w, 0); // the current cell, soon out of sight
        QAccessibleInterface *current = list->focusChild();
        QVERIFY(current);
        w.sheetView()->verticalScrollBar()->setValue(w.sheetView()->verticalScrollBar()->maximum());
        const int shown = Pictures - 1;
        QAccessibleInterface *lastCell = list->child(shown);

        // A reader walking every cell reads each picture, without all of them staying alive.
        for (int i = 0; i < Pictures; ++i)
            QCOMPARE(list->child(i)->text(QAccessible::Name), nameOf(i));
        QVERIFY2(list->liveCells() < Pictures, qPrintable(QString::number(list->liveCells())));
        QCOMPARE(list->childCount(), Pictures);
        // The cells in sight and the current one stay the same objects.
        QCOMPARE(list->child(shown), lastCell);
        QCOMPARE(list->indexOfChild(lastCell), shown);
        QCOMPARE(list->focusChild(), current);
        QCOMPARE(list->indexOfChild(current), 0);
        QCOMPARE(current->text(QAccessible::Name), nameOf(0));
        // A cell let go of is made again on request, and reads the same.
        QCOMPARE(list->child(Pictures / 2)->text(QAccessible::Name), nameOf(Pictures / 2));
        QCOMPARE(list->indexOfChild(list->child(Pictures / 2)), Pictures / 2);
    }
};

QTEST_MAIN(BigSheetTest)
#include "bigsheet_test.moc"
