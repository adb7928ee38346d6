// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "app/viewing/previewpane.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

// Turns the sheet's order into one letter per item, so a whole order compares as a short string: a
// name ending in ".bmp" gives X before its first letter is looked at, and any other name gives its
// first letter upper-cased. So a.jpg, b.jpg, c.jpg, d.jpg, dx.bmp, e.jpg read "ABCDXE".
QString order(const FormOrvalis &w)
{
    QString out;
    for (const QString &name : sheetNames(w))
        out += name.endsWith(QLatin1String(".bmp")) ? QStringLiteral("X") : name.left(1).toUpper();
    return out;
}

// Sorted without regard to case, so two listings of renamed files compare by name alone.
QStringList namesOnDisk(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Where the current cell stands, expressed in rows and pages of the sheet as laid out.
struct Place
{
    // Items counted along from the first item, or back from the last when fromEnd is set.
    int base = 0;
    // Whole rows to add, each worth ColumnCount items.
    int rows = 0;
    // Whole pages to add, each as many items as the full rows that fit the viewport's height.
    int pages = 0;
    bool fromEnd = false; // base counts back from the last item
};

} // namespace
// Lets QTest::addColumn and QFETCH carry a Place through the data tables.
Q_DECLARE_METATYPE(Place)

// Drives the sheet from the keyboard only, and compares with what the pointer does.
class KeyboardTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    // Pictures named after `names`; the bitmaps are unreadable and show nothing.
    static void fillFolder(const QString &dir, const QStringList &names)
    {
        // A ".bmp" name gets only the two bytes "BM", so the file claims to be a bitmap but holds
        // no picture; any other name gets a 16 by 12 dark cyan picture.
        for (const QString &name : names)
            if (name.endsWith(QLatin1String(".bmp")))
                writeBytes(QDir(dir).filePath(name), "BM");
            else
                makePicture(QDir(dir).filePath(name), 16, 12, Qt::darkCyan);
    }
    FormOrvalis &open(const QString &dir)
    {
        startWindow(QSize(), dir);
        // Activated and waited for, since keyboard focus and the key clicks below need an active
        // window.
        m_w->activateWindow();
        if (!QTest::qWaitForWindowActive(m_w.get()))
            QTest::qFail("window not active", __FILE__, __LINE__);
        if (!showFolder(dir))
            QTest::qFail("the folder load did not end", __FILE__, __LINE__);
        // Messages left by opening the folder are dropped, so later checks on m_dialogs->messages
        // see only what the test itself caused.
        m_dialogs->messages.clear();
        return *m_w;
    }
    QWidget *sheet() const { return m_w->sheetView()->surface(); }
    // Keys go straight to the sheet's surface, whichever widget holds the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(sheet(), k, m); }
    // Tab from the folder tree until the sheet has the focus, as a user reaches it.
    bool tabToSheet()
    {
        control<QWidget>(*m_w, "folderTree")->setFocus();
        // At most 40 Tabs, each sent to whatever widget has the focus at that moment; the result
        // is false if the sheet never gets it.
        for (int i = 0; i < 40 && !sheet()->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return sheet()->hasFocus();
    }
    int current() const { return m_w->sheetView()->currentIndex(); }
    // The current cell is wholly inside the visible part of the sheet.
    bool currentVisible() const
    {
        const SheetView *view = m_w->sheetView();
        const QRect cell = view->cellRect(current());
        // The viewport's top-left mapped into the surface gives the visible rectangle in the
        // surface's coordinates, the ones cellRect uses. contains() then asks for the whole cell,
        // not just a part of it.
        const QRect visible(view->surface()->mapFrom(view->viewport(), QPoint(0, 0)), view->viewport()->size());
        return visible.contains(cell);
    }

private slots:
    // Closes the window after every test, since each test opens a temporary folder of its own.
    void cleanup() { tearDown(); }

    void tabReachesTheSheetAndFramesACell()
    {
        QTemporaryDir dir;
        fillFolder(dir.path(), {"a.bmp", "b.jpg", "c.jpg"});
        FormOrvalis &w = open(dir.path());
        // No cell is current until the sheet has had the focus.
        QCOMPARE(current(), -1);
        QVERIFY(tabToSheet());
        QCOMPARE(current(), 1); // the first picture that shows
        const QRect cell = w.sheetView()->cellRect(1);
        const QColor frame = sheet()->palette().color(QPalette::Highlight);
        // The frame is sampled two pixels inside the cell's left edge at mid-height; QTRY waits
        // for the repaint.
        QTRY_COMPARE(sheet()->grab().toImage().pixelColor(cell.topLeft() + QPoint(2, cell.height() / 2)), frame);
        // Only the focused sheet shows it; another Tab takes it away.
        QTest::keyClick(sheet(), Qt::Key_Tab);
        QVERIFY(!sheet()->hasFocus());
        QTRY_VERIFY(sheet()->grab().toImage().pixelColor(cell.topLeft() + QPoint(2, cell.height() / 2)) != frame);
        // Losing the focus hides the frame but keeps the current cell.
        QCOMPARE(current(), 1);
    }

    void keysMoveTheCurrentCell_data()
    {
        QTest::addColumn<Place>("start");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Place>("expected");
        // Place{n} is item n of the first row. A failed item is stepped over, so Right from 4
        // reaches 6. Down below the last row goes from 298 to the last item, 299, and Up on the
        // first row goes to item 0.
        QTest::newRow("Right") << Place{0} << int(Qt::Key_Right) << 0 << Place{1};
        QTest::newRow("Left") << Place{3} << int(Qt::Key_Left) << 0 << Place{2};
        QTest::newRow("Left on the first") << Place{0} << int(Qt::Key_Left) << 0 << Place{0};
        QTest::newRow("Right over a failed picture") << Place{4} << int(Qt::Key_Right) << 0 << Place{6};
        QTest::newRow("Left over a failed picture") << Place{6} << int(Qt::Key_Left) << 0 << Place{4};
        QTest::newRow("Down") << Place{1} << int(Qt::Key_Down) << 0 << Place{1, 1};
        QTest::newRow("Up") << Place{2, 1} << int(Qt::Key_Up) << 0 << Place{2};
        QTest::newRow("Up on the first row") << Place{2} << int(Qt::Key_Up) << 0 << Place{0};
        QTest::newRow("Down below the last row") << Place{1, 0, 0, true} << int(Qt::Key_Down) << 0
                                                 << Place{0, 0, 0, true};
        QTest::newRow("PageDown") << Place{3} << int(Qt::Key_PageDown) << 0 << Place{3, 0, 1};
        QTest::newRow("PageDown twice") << Place{3, 0, 1} << int(Qt::Key_PageDown) << 0 << Place{3, 0, 2};
        QTest::newRow("PageUp") << Place{3, 0, 2} << int(Qt::Key_PageUp) << 0 << Place{3, 0, 1};
        QTest::newRow("Home") << Place{7, 3} << int(Qt::Key_Home) << 0 << Place{0};
        QTest::newRow("End") << Place{3} << int(Qt::Key_End) << 0 << Place{0, 0, 0, true};
        QTest::newRow("keypad End") << Place{3} << int(Qt::Key_End) << int(Qt::KeypadModifier)
                                    << Place{0, 0, 0, true};
    }
    void keysMoveTheCurrentCell()
    {
        QFETCH(Place, start);
        QFETCH(int, pressed);
        QFETCH(int, modifiers);
        QFETCH(Place, expected);
        QTemporaryDir dir;
        QStringList names;
        // The number is padded to three digits so the name order matches the index: p000 to p299,
        // with p005.bmp the only failed item.
        for (int i = 0; i < 300; ++i)
            names << QStringLiteral("p%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(i == 5 ? "bmp" : "png");
        fillFolder(dir.path(), names); // item 5 shows nothing
        FormOrvalis &w = open(dir.path());
        QVERIFY(!w.folder().Sheet.IsValidItem(5));
        const int columns = w.folder().Sheet.geometry.ColumnCount;
        // A page is the rows that fit wholly in the viewport, found by integer division, times the
        // columns; with 10 columns and 5 full rows it is 50 items.
        const int page = columns * (w.sheetView()->viewport()->height() / w.folder().Sheet.geometry.CellHeight);
        // More than three columns keeps bases 0 to 3 on the first row, and three pages past item 3
        // must still fall inside the 300 items.
        QVERIFY(columns > 3);
        QVERIFY(3 + 3 * page < 300);
        // With 10 columns and pages of 50, Place{3, 0, 2} is 3 + 0 + 100 = 103, and Place{1, 0, 0,
        // true} is 299 - 1 = 298.
        auto index = [&](const Place &p) {
            const int i = p.base + p.rows * columns + p.pages * page;
            return p.fromEnd ? 299 - i : i;
        };
        QVERIFY(tabToSheet());
        key(start.fromEnd ? Qt::Key_End : Qt::Key_Home);
        // The start is reached from Home or End one arrow at a time, Left when counting from the
        // end; the 300-step bound stops the loop if a start can never become current.
        for (int i = 0; i < 300 && current() != index(start); ++i)
            key(start.fromEnd ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(current(), index(start));

        key(Qt::Key(pressed), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(current(), index(expected));
        // A move also scrolls the view until the new cell is wholly visible.
        QVERIFY(currentVisible());
        // Moving the frame marks and moves nothing.
        QCOMPARE(selectedItems(w), QList<int>());
        // Plain moves leave no reorder waiting to be committed.
        QVERIFY(!w.folder().PendingMoves);
    }

    void keysMarkAndShowLikeThePointer()
    {
        QTemporaryDir dir;
        fillFolder(dir.path(), {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"});
        FormOrvalis &w = open(dir.path());
        QVERIFY(tabToSheet());
        key(Qt::Key_Right);
        key(Qt::Key_Space); // as Ctrl-click
        QCOMPARE(selectedItems(w), QList<int>({1}));
        key(Qt::Key_Right, Qt::ShiftModifier); // as Shift-click: from the anchor to here
        key(Qt::Key_Right, Qt::ShiftModifier);
        // The range runs from the anchor that Space set on item 1 to the current item 3.
        QCOMPARE(selectedItems(w), QList<int>({1, 2, 3}));
        QCOMPARE(current(), 3);
        key(Qt::Key_Space);
        // Space on item 3 toggles only that item, so the marks shrink to 1 and 2.
        QCOMPARE(selectedItems(w), QList<int>({1, 2}));
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Space, Qt::ControlModifier);
        // Two more Rights reach item 5, and Ctrl+Space toggles it as Space does, which adds it.
        QCOMPARE(selectedItems(w), QList<int>({1, 2, 5}));
        QVERIFY(!w.folder().PendingMoves);

        // Enter shows the current picture as a press does, and leaves the marks.
        key(Qt::Key_Left);
        key(Qt::Key_Return);
        // QTRY waits until the preview shows item 4, e.jpg.
        QTRY_COMPARE(w.preview()->CurrentPicture(), QStringLiteral("e.jpg"));
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(), QStringLiteral("e.jpg"));
        key(Qt::Key_Home);
        // Keypad Enter from item 0 does what Return does.
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(w.preview()->CurrentPicture(), QStringLiteral("a.jpg"));
        QCOMPARE(selectedItems(w), QList<int>({1, 2, 5}));

        // While the enlarged picture is shown a key only brings the thumbnails back.
        QVERIFY(w.sheetView()->RenderPicture(QStringLiteral("a.jpg")));
        // This first key hides the zoom and does nothing else, so item 0 is not marked.
        key(Qt::Key_Space);
        QVERIFY(!w.sheetView()->isZoomShown());
        QCOMPARE(selectedItems(w), QList<int>({1, 2, 5}));
    }

    void ctrlKeysMoveThePicture_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QString>("result");
        // Each row gives the start index, the arrow pressed with Ctrl and the resulting order,
        // where X is dx.bmp at index 4. Ctrl+Right from D jumps the failed X and takes E's place,
        // giving ABCXED. Item 0 counts as being in the last row and item 5 as in the first, so
        // Ctrl+Down and Ctrl+Up send those pictures to the end and to the front.
        QTest::newRow("Ctrl+Right") << 1 << int(Qt::Key_Right) << "ACBDXE";
        QTest::newRow("Ctrl+Left") << 1 << int(Qt::Key_Left) << "BACDXE";
        QTest::newRow("Ctrl+Right over a failed picture") << 3 << int(Qt::Key_Right) << "ABCXED";
        QTest::newRow("Ctrl+Left at the first place") << 0 << int(Qt::Key_Left) << "ABCDXE";
        QTest::newRow("Ctrl+Down in the last row") << 0 << int(Qt::Key_Down) << "BCDXEA";
        QTest::newRow("Ctrl+Up in the first row") << 5 << int(Qt::Key_Up) << "EABCDX";
        QTest::newRow("Ctrl+Home") << 3 << int(Qt::Key_Home) << "DABCXE";
        QTest::newRow("Ctrl+End") << 1 << int(Qt::Key_End) << "ACDXEB";
    }
    void ctrlKeysMoveThePicture()
    {
        QFETCH(int, start);
        QFETCH(int, pressed);
        QFETCH(QString, result);
        QTemporaryDir dir;
        fillFolder(dir.path(), {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "dx.bmp", "e.jpg"});
        FormOrvalis &w = open(dir.path());
        QCOMPARE(order(w), QStringLiteral("ABCDXE"));

        QVERIFY(tabToSheet());
        key(Qt::Key_Home);
        for (int i = 0; i < start; ++i)
            key(Qt::Key_Right);
        QCOMPARE(current(), start);
        // The name is kept because the picture's index changes with the move.
        const QString moved = itemName(w, start);
        key(Qt::Key(pressed), Qt::ControlModifier);
        QCOMPARE(order(w), result);
        // Only the leftward move from the first place leaves the order as it was.
        const bool changed = result != QLatin1String("ABCDXE");
        // PendingMoves is set exactly when the order changed.
        QCOMPARE(w.folder().PendingMoves, changed);
        // As after a drop: exactly the moved picture is marked, and the frame went with it.
        const int at = sheetNames(w).indexOf(moved);
        QCOMPARE(selectedItems(w), changed ? QList<int>({at}) : QList<int>());
        QCOMPARE(current(), at);
        // No move is left half done: the busy flag is down and no source index is held.
        QVERIFY(!w.folder().BusyFlag);
        QCOMPARE(w.folder().MoveSource, -1);
    }

    // The same reorder, once with the keyboard only and once by dragging, then "Valider".
    void keyboardReorderCommitsLikeDrags()
    {
        const QStringList names({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
        QStringList byKeys, byDrags;
        {
            QTemporaryDir dir;
            fillFolder(dir.path(), names);
            FormOrvalis &w = open(dir.path());
            QVERIFY(tabToSheet());
            // Two Rights from item 0 make C current.
            key(Qt::Key_Right);
            key(Qt::Key_Right);
            key(Qt::Key_Home, Qt::ControlModifier); // C to the front: CABDE
            key(Qt::Key_Right);
            key(Qt::Key_Right, Qt::ControlModifier); // CBADE
            key(Qt::Key_End);
            key(Qt::Key_Left, Qt::ControlModifier); // CBAED
            key(Qt::Key_Home);
            key(Qt::Key_End, Qt::ControlModifier); // BAEDC
            QCOMPARE(order(w), QStringLiteral("BAEDC"));
            key(Qt::Key_S, Qt::ControlModifier); // "Valider"
            QVERIFY(m_dialogs->messages.isEmpty());
            QVERIFY(!w.folder().PendingMoves);
            // The files are read back after the commit has renamed them.
            byKeys = namesOnDisk(dir.path());
            // The window is closed here, inside the block, before the temporary folder is removed.
            m_w.reset();
        }
        {
            QTemporaryDir dir;
            fillFolder(dir.path(), names);
            FormOrvalis &w = open(dir.path());
            // The same four moves made as drags, from index to index: C to 0, A to 2, E to 3, C to
            // 4.
            dragItem(w, 2, 0);
            dragItem(w, 1, 2);
            dragItem(w, 4, 3);
            dragItem(w, 0, 4);
            QCOMPARE(order(w), QStringLiteral("BAEDC"));
            windowAction(w, QStringLiteral("Valider"))->trigger();
            byDrags = namesOnDisk(dir.path());
        }
        // The commit names each file "A", then its place, then its old name, so b.jpg, first in
        // BAEDC, becomes A0b.jpg.
        QCOMPARE(byKeys, QStringList({"A0b.jpg", "A1a.jpg", "A2e.jpg", "A3d.jpg", "A4c.jpg"}));
        QCOMPARE(byKeys, byDrags);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
