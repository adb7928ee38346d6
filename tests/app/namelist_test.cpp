// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "app/panels/namelist.h"
#include "app/viewing/slideshow.h"
#include "platform/pictures/qtthumbnail.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>

namespace {

// Made once in initTestCase and shared by every test.
constexpr int Count = 300;

// Numbered without padding, so that the natural order (p2 before p10) shows in the list.
QString nameOf(int k)
{
    // Takes a 0-based k: k = 9 gives p10.png, which must sort after p9.png.
    return QStringLiteral("p%1.png").arg(k + 1);
}

QColor colourOf(int k)
{
    // The hue grows by more than one degree per step, since 359/300 > 1 (k = 299 gives 357), so
    // every picture has a colour of its own and the centre of a slide tells which one is shown.
    // Odd k also get full value, 255 against 128.
    return QColor::fromHsv(k * 359 / Count, 255, 128 + k % 2 * 127);
}

} // namespace

// The "Liste" page with a few hundred names, through the window: it follows the sheet,
// shows a name alone on a double-click and is what the slideshow walks.
class NameListTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    NameList *list() const { return control<NameList>(*m_w, "fileList"); }
    QColor slideCentre() const
    {
        // An invalid colour when no slide is shown.
        const QImage &slide = m_w->sheetView()->slide();
        return slide.isNull() ? QColor() : slide.pixelColor(slide.width() / 2, slide.height() / 2);
    }

private slots:
    void initTestCase()
    {
        // The folder and its pictures are made once. init gives each test a fresh window on them,
        // and cleanup closes only the window.
        QVERIFY(makeFolder());
        for (int k = 0; k < Count; ++k)
            QVERIFY(makePicture(path(nameOf(k)), 40, 30, colourOf(k)));
    }
    void init()
    {
        startWindow(QSize(1127, 657));
        QVERIFY(showFolder());
    }
    void cleanup() { m_w.reset(); }
    void cleanupTestCase() { tearDown(); }

    void listsTheFolderInNaturalOrder()
    {
        QStringList expected;
        for (int k = 0; k < Count; ++k)
            expected << nameOf(k);
        QCOMPARE(list()->names(), expected);
        QCOMPARE(list()->model()->rowCount(), Count);
        // Row 9 holds p10.png: the order is natural, not character by character.
        QCOMPARE(list()->model()->data(list()->rowIndex(9)).toString(), QStringLiteral("p10.png"));
        QCOMPARE(sheetNames(*m_w), expected);
    }

    void currentRowFollowsThePressedPicture()
    {
        // After a drag the sheet's order is not the folder's: the row is the picture's name.
        dragItem(*m_w, 0, 5);
        QVERIFY(m_w->folder().PendingMoves);
        QCOMPARE(itemName(*m_w, 5), nameOf(0));
        // The drag took p1.png from place 0 to place 5 and shifted the next five one place left.
        // So sheet item 5 is row 0, and sheet item 4, p6.png, is row 5.
        clickItem(*m_w, 5);
        QCOMPARE(list()->currentRow(), 0);
        clickItem(*m_w, 4);
        QCOMPARE(list()->currentRow(), 5);
        // Past the moved range, the sheet and the list agree again.
        clickItem(*m_w, 250);
        QCOMPARE(list()->currentRow(), 250);
        QCOMPARE(list()->nameAt(list()->currentRow()), itemName(*m_w, 250));
    }

    void doubleClickShowsThePictureAlone()
    {
        const int row = 277;
        // The list's tab, then scrolled so the row lies inside the viewport.
        control<QTabWidget>(*m_w, "pages")->setCurrentIndex(3);
        list()->scrollTo(list()->rowIndex(row));
        const QPoint at = list()->visualRect(list()->rowIndex(row)).center();
        QVERIFY(list()->viewport()->rect().contains(at));
        QSignalSpy shown(m_w->slideshow(), &Slideshow::slideShown);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), row);
        QCOMPARE(shown.at(0).at(1).toString(), nameOf(row));
        // The colour at the slide's centre shows which picture was drawn.
        QCOMPARE(slideCentre().rgb(), colourOf(row).rgb());
        // The sheet is emptied while the picture is shown alone.
        QCOMPARE(m_w->folder().Sheet.count(), 0);
        QCOMPARE(control<QLabel>(*m_w, "fileStatus")->text(),
                 QStringLiteral("  %1   ( 40 x 30 )").arg(path(nameOf(row))));
        // Names are shown, never edited in place.
        QVERIFY(!list()->findChild<QLineEdit *>());
    }

    void latestFolderChangeWins()
    {
        QTemporaryDir second, third;
        for (int k = 0; k < 120; ++k)
            QVERIFY(makePicture(second.filePath(QStringLiteral("s%1.png").arg(k)), 40, 30, Qt::red));
        QStringList thirdNames;
        for (int k = 0; k < 40; ++k) {
            thirdNames << QStringLiteral("t%1.png").arg(k);
            QVERIFY(makePicture(third.filePath(thirdNames.last()), 40, 30, Qt::blue));
        }
        FolderFileList::sortNames(thirdNames);
        // The second folder's load is still running when the third is asked for.
        QVERIFY(m_w->openFolder(second.path()));
        // The second load must still be running, or the third request would not overlap it.
        QVERIFY(m_w->isBuilding());
        QVERIFY(m_w->openFolder(third.path()));
        QVERIFY(loadEnded());
        QCOMPARE(m_w->folder().CurrentFolder, third.path());
        QCOMPARE(sheetNames(*m_w), thirdNames);
        QCOMPARE(list()->names(), thirdNames);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("40 images trouvées"));
        int painted = 0;
        for (int i = 0; i < m_w->folder().Sheet.count(); ++i) {
            // Thumbnails not yet made are skipped here. The count check below then requires every
            // one to be present and blue, so none came from the red second folder.
            const QImage *thumb = thumbImage(m_w->folder().Sheet.thumbList[std::size_t(i)].thumbnail);
            if (!thumb || thumb->isNull())
                continue;
            ++painted;
            QCOMPARE(thumb->pixelColor(thumb->width() / 2, thumb->height() / 2), QColor(Qt::blue));
        }
        QCOMPARE(painted, int(thirdNames.size()));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void slideshowWalksTheListToItsEnd()
    {
        control<QSlider>(*m_w, "speedSlider")->setValue(16);
        // Starts four rows from the end, so the walk ends after three steps.
        list()->setCurrentRow(Count - 4);
        QSignalSpy shown(m_w->slideshow(), &Slideshow::slideShown);
        windowAction(*m_w, "Diaporama")->trigger();
        QVERIFY(m_w->slideshow()->isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!m_w->slideshow()->isRunning(), 20000);
        QStringList names;
        for (const QList<QVariant> &args : shown)
            names << args.at(1).toString();
        // The start is not shown; the last is shown again at the stop.
        QCOMPARE(names, QStringList({nameOf(Count - 3), nameOf(Count - 2), nameOf(Count - 1), nameOf(Count - 1)}));
        QCOMPARE(slideCentre().rgb(), colourOf(Count - 1).rgb());
        // The walk leaves the last row both selected alone and current.
        QCOMPARE(list()->selectedRows(), QList<int>{Count - 1});
        QCOMPARE(list()->currentRow(), Count - 1);
    }
};

QTEST_MAIN(NameListTest)
#include "namelist_test.moc"
