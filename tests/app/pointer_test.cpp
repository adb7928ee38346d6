// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds one uppercase letter per sheet item from the first character of its name, in sheet order,
// so a.jpg, c.jpg, b.jpg gives "ACB" and the unreadable x.bmp shows as "X".
QString order(const FormOrvalis &w)
{
    QString out;
    for (const QString &name : sheetNames(w))
        out += name.left(1).toUpper();
    return out;
}

} // namespace

// Drives the real sheet with mouse events, as a user would.
class PointerTest : public QObject, WindowFixture
{
    Q_OBJECT

private:

    // Writes every name as a 64 x 48 dark cyan picture, except names starting with "x" and ending
    // in ".bmp", which get only the two bytes "BM" and so fail to load. It then shows the window
    // and loads the folder.
    FormOrvalis &open(const QStringList &names, QSize windowSize = QSize(1127, 657))
    {
        for (const QString &name : names)
            if (name.endsWith(QLatin1String(".bmp")) && name.startsWith(QLatin1String("x")))
                writeBytes(m_dir->filePath(name), "BM"); // unreadable
            else
                makePicture(m_dir->filePath(name), 64, 48, Qt::darkCyan);
        startWindow(windowSize);
        if (!QTest::qWaitForWindowExposed(m_w.get()))
            QTest::qFail("window not exposed", __FILE__, __LINE__);
        // (a helper that returns the window cannot use QVERIFY)
        if (!showFolder())
            QTest::qFail("the folder load did not end", __FILE__, __LINE__);
        // Cleared so that later checks see only the messages raised by the test's own actions.
        m_dialogs->messages.clear();
        return *m_w;
    }
    // Thin wrappers that pass the test window to the shared driver helpers.
    QPoint centre(int index) const { return cellCentre(*m_w, index); }
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        pressOn(*m_w, at, b, m);
    }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) { releaseOn(*m_w, at, b); }
    void moveTo(QPoint at) { dragTo(*m_w, at); }
    void click(int index, Qt::KeyboardModifiers m = Qt::NoModifier) { clickItem(*m_w, index, m); }

private slots:
    // Each test gets a fresh folder, and cleanup tears the window down again.
    void init() { QVERIFY(makeFolder()); }
    void cleanup() { tearDown(); }

    // Each row drags item "from" and gives the expected order as letters. "selectedAt" is where
    // the moved picture ends up. For example, A onto C moves item 0 into place 2: BCAD, with the
    // mark at 2.
    void dragMovesThePicture_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to"); // target cell, or -1 below the last row, -2 above the sheet
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("selectedAt");
        QTest::newRow("A onto C") << 0 << 2 << "BCAD" << 2;
        QTest::newRow("D onto B") << 3 << 1 << "ADBC" << 1;
        QTest::newRow("below the last row") << 1 << -1 << "ACDB" << 3;
        QTest::newRow("above the first row") << 2 << -2 << "CABD" << 0;
        QTest::newRow("onto itself") << 1 << 1 << "ABCD" << 1;
        QTest::newRow("onto a failed picture") << 1 << 4 << "ABCDX" << 1;
    }
    void dragMovesThePicture()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, result);
        QFETCH(int, selectedAt);
        QStringList names({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
        if (result.size() == 5)
            names << "x.bmp";
        FormOrvalis &w = open(names);
        // This mark on item 3 must be gone after the drag, because the selection then holds only
        // the moved picture.
        click(3, Qt::ControlModifier); // marks go at the release
        // For -1 the target is x 10, three cell heights plus 5 pixels down, which the row labels
        // as below the last row. For -2 it is 20 pixels above the top of the sheet.
        const QPoint target = to == -1 ? QPoint(10, w.folder().Sheet.geometry.CellHeight * 3 + 5)
            : to == -2                 ? QPoint(10, -20)
                                       : centre(to);
        press(centre(from));
        QVERIFY(w.sheetView()->isDragging());
        moveTo(target + QPoint(3, 3));
        // The outline keeps the press's offset from the pointer.
        const Point origin = w.folder().Sheet.CellOrigin(from);
        // If the press was 40, 50 inside its cell and the pointer moved to 203, 63, the outline's
        // top left is 203 - 40 + 2, 63 - 50 + 2 = 165, 15.
        QCOMPARE(w.sheetView()->dragOutline().topLeft(),
                 target + QPoint(3, 3) - (centre(from) - QPoint(origin.x, origin.y)) + QPoint(2, 2));
        release(target);
        QVERIFY(!w.sheetView()->isDragging());
        QCOMPARE(order(w), result);
        QCOMPARE(selectedItems(w), QList<int>({selectedAt}));
        // Expected true only when the first four letters differ from ABCD. The rows onto itself
        // and onto the failed picture leave the order alone and so leave it false.
        QCOMPARE(w.folder().PendingMoves, result.left(4) != QLatin1String("ABCD"));
        QVERIFY(!w.folder().BusyFlag);
        // A finished drag leaves no source behind.
        QCOMPARE(w.folder().MoveSource, -1);
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(), itemName(w, selectedAt));
    }

    // Sorted by name, the items are a to e at 0 to 4, the failed x.bmp at 5 and z.jpg at 6.
    void selectionWithCtrlAndShift()
    {
        FormOrvalis &w = open({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "x.bmp", "z.jpg"});
        click(2, Qt::ControlModifier);
        click(4, Qt::ControlModifier);
        QCOMPARE(selectedItems(w), QList<int>({2, 4}));
        // Ctrl toggles 4 off, and the click still moves the range anchor to 4.
        click(4, Qt::ControlModifier | Qt::ShiftModifier); // Ctrl wins over Shift
        QCOMPARE(selectedItems(w), QList<int>({2}));
        QCOMPARE(w.folder().Sheet.RangeAnchor, 4);

        // Shift from the anchor (4) to 6: the failed cell 5 is skipped.
        click(6, Qt::ShiftModifier);
        QCOMPARE(selectedItems(w), QList<int>({2, 4, 6}));
        QCOMPARE(w.folder().Sheet.RangeAnchor, 6);
        // Backwards, on a selected picture: the range is unselected.
        click(2, Qt::ShiftModifier);
        QCOMPARE(selectedItems(w), QList<int>());
        QCOMPARE(w.folder().Sheet.RangeAnchor, 6); // the last valid item of the range
        QVERIFY(!w.folder().PendingMoves);

        // A plain click leaves exactly that picture and keeps PendingMoves as it was.
        dragItem(w, 0, 1);
        // The drag of item 0 onto 1 is what sets PendingMoves, which the plain click below must
        // not reset.
        QVERIFY(w.folder().PendingMoves);
        // A second mark gives the plain click something to clear.
        click(1, Qt::ControlModifier);
        click(3);
        QCOMPARE(selectedItems(w), QList<int>({3}));
        QVERIFY(w.folder().PendingMoves);

        // A press on the failed cell does nothing.
        click(5);
        QCOMPARE(selectedItems(w), QList<int>({3}));
    }

    void rightButtonShowsThePictureEnlarged()
    {
        QVERIFY(makePicture(m_dir->filePath("p.jpg"), 640, 480));
        FormOrvalis &w = open({"q.jpg"});
        // At this size 640 x 480 is fitted to 447 pixels high, and keeping 4:3 gives 447 * 4 / 3 =
        // 596 wide.
        w.sheetView()->resize(741, 451);
        // The Ctrl click selects p.jpg first, so the checks below can see that the right click
        // keeps that mark.
        press(centre(0), Qt::LeftButton, Qt::ControlModifier);
        release(centre(0));
        press(centre(0), Qt::RightButton); // p.jpg is item 0
        release(centre(0), Qt::RightButton);
        QVERIFY(w.sheetView()->isZoomShown());
        QTRY_COMPARE(w.sheetView()->zoomRect(), QRect(0, 0, 596, 447));
        const QString status = control<QLabel>(w, "fileStatus")->text();
        // Only the name at the start and the dimensions at the end are compared; the file size
        // between them is left unchecked.
        QVERIFY(status.startsWith(QStringLiteral("p.jpg -   ")));
        QVERIFY(status.endsWith(QStringLiteral("Ko,  (640 x 480)")));
        QCOMPARE(selectedItems(w), QList<int>({0}));

        // Any press while it is shown only brings the thumbnails back.
        press(centre(1), Qt::LeftButton, Qt::ControlModifier);
        release(centre(1));
        QVERIFY(!w.sheetView()->isZoomShown());
        // The Ctrl press only closed the zoom; it did not add item 1.
        QCOMPARE(selectedItems(w), QList<int>({0}));
    }

    void dragNearTheBottomScrollsTheSheet()
    {
        QStringList names;
        for (int i = 0; i < 80; ++i)
            names << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        // Eighty pictures in a 700 x 400 window give more rows than fit, so the bar has room to
        // move.
        FormOrvalis &w = open(names, QSize(700, 400));
        QScrollBar *bar = w.sheetView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        press(centre(0));
        const int viewHeight = w.sheetView()->viewport()->height();
        // The pointer held 3 pixels above the viewport's bottom edge keeps the sheet scrolling;
        // the QTRY waits until it has moved by more than one cell height.
        moveTo(QPoint(30, viewHeight - 3));
        QTRY_VERIFY(bar->value() > w.folder().Sheet.geometry.CellHeight);
        const int scrolled = bar->value();
        // The same screen point covers a different cell once scrolled, so it is mapped into
        // surface coordinates for the release.
        const QPoint at = w.sheetView()->surface()->mapFrom(w.sheetView()->viewport(), QPoint(30, viewHeight - 3));
        release(at);
        QVERIFY(bar->value() >= scrolled);
        // The dragged p00 lands in the cell under the release point.
        QCOMPARE(itemName(w, w.folder().Sheet.ItemAt(at.x(), at.y())), QStringLiteral("p00.jpg"));
    }
};

QTEST_MAIN(PointerTest)
#include "pointer_test.moc"
