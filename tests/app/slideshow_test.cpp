// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "app/panels/namelist.h"
#include "app/viewing/slideshow.h"
#include "core/slide.h"
#include "platform/desktop/dateformat.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

namespace {

// Names and Colours pair by index. c.jpg is the only JPEG, so its colour is checked with near().
const QStringList Names = {"a.png", "b.png", "c.jpg", "d.png", "e.png"};
const QList<QColor> Colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

// Collects the first argument of each slideShown emission, in the order they were emitted.
QList<int> shownIndexes(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toInt();
    return out;
}

// JPEG keeps colours only near.
bool near(const QColor &a, const QColor &b)
{
    // Each channel may differ by at most 7.
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
}

} // namespace

// The slideshow driven from the window: the toolbar button, the speed slider, the list.
class SlideshowTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    // With waitForTheLoad false it returns once the folder is listed, while thumbnails are still
    // building. qFatal is used because QVERIFY cannot return from a function that returns a
    // reference.
    FormOrvalis &open(bool waitForTheLoad = true)
    {
        startWindow();
        m_w->openFolder(m_dir->path());
        if (!(waitForTheLoad ? loadEnded() : folderListed(*m_w)))
            qFatal("the folder did not load");
        return *m_w;
    }
    NameList *list() const { return control<NameList>(*m_w, "fileList"); }
    QTimer *timer() const { return control<QTimer>(*m_w, "slideTimer"); }
    QSlider *speed() const { return control<QSlider>(*m_w, "speedSlider"); }
    QString status() const { return control<QLabel>(*m_w, "fileStatus")->text(); }
    // The slide's pixel in the middle of the visible sheet.
    QColor slideCentre() const
    {
        // A null slide gives an invalid QColor, which never equals a test colour.
        const QImage &slide = m_w->sheetView()->slide();
        return slide.isNull() ? QColor() : slide.pixelColor(slide.width() / 2, slide.height() / 2);
    }
    void doubleClickName(int row)
    {
        // Switches to page 3, where the name list is. startStepAndStop expects the running show on
        // the same page.
        control<QTabWidget>(*m_w, "pages")->setCurrentIndex(3);
        const QPoint at = list()->visualRect(list()->rowIndex(row)).center();
        // A real double-click: a click, then the second press comes as a double-click.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    // Five 40x30 pictures, each filled with its own colour from Colours.
    void init()
    {
        QVERIFY(makeFolder());
        for (int i = 0; i < Names.size(); ++i)
            QVERIFY(makePicture(m_dir->filePath(Names[i]), 40, 30, Colours[i]));
    }
    void cleanup() { tearDown(); }

    void startStepAndStop_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("shown");
        // The start item itself is not shown; the last one is shown again at the stop.
        QTest::newRow("third of five") << 2 << QList<int>{3, 4, 4};
        QTest::newRow("last") << 4 << QList<int>{4};
        // With no current row the show counts from row 0 but never shows it, giving 1, 2, 3, 4 and
        // 4 again.
        QTest::newRow("no current name") << -1 << QList<int>{1, 2, 3, 4, 4};
    }
    void startStepAndStop()
    {
        QFETCH(int, current);
        QFETCH(QList<int>, shown);
        FormOrvalis &w = open();
        // Speed 16 means a 500 ms interval (see speedChangeRestartsTheWait), which keeps the show
        // well inside the 10 s timeout.
        speed()->setValue(16);
        list()->setCurrentRow(current);
        QSignalSpy spy(w.slideshow(), &Slideshow::slideShown);
        windowAction(w, "Diaporama")->trigger();
        QVERIFY(w.slideshow()->isRunning());
        QCOMPARE(control<QTabWidget>(w, "pages")->currentIndex(), 3);
        QCOMPARE(list()->selectionMode(), QAbstractItemView::SingleSelection);
        // Starting shows nothing by itself; the first slide waits for the first tick.
        QCOMPARE(spy.count(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(!w.slideshow()->isRunning(), 10000);
        QTRY_COMPARE(shownIndexes(spy), shown);
        // Back to several selectable names, the last one shown selected; the sheet is empty.
        QCOMPARE(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list()->selectedRows(), QList<int>{4});
        QCOMPARE(w.folder().Sheet.count(), 0);
        QCOMPARE(slideCentre(), Colours[4]);
        // The corner is the sheet's grey background around the 40x30 slide.
        QCOMPARE(w.sheetView()->slide().pixelColor(0, 0), QColor(192, 192, 192));
        QCOMPARE(status(), QStringLiteral("  %1   ( 40 x 30 )").arg(m_dir->filePath("e.png")));
        QCOMPARE(w.folder().CurrentFolder, m_dir->path());
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void speedChangeRestartsTheWait()
    {
        FormOrvalis &w = open();
        // The default speed 8 gives 2100 ms between slides; speed 16 gives 500 ms.
        QCOMPARE(speed()->value(), 8);
        windowAction(w, "Diaporama")->trigger();
        QCOMPARE(timer()->interval(), 2100);
        speed()->setValue(16);
        QCOMPARE(timer()->interval(), 500);
        // Counted from the move, not from the start (a coarse timer may run 5 % late).
        QVERIFY(timer()->remainingTime() > 400);
        QVERIFY(timer()->remainingTime() <= 525);

        // A typed character in the list stops the show and shows its picture again.
        QSignalSpy spy(w.slideshow(), &Slideshow::slideShown);
        QTest::keyClick(list(), Qt::Key_X);
        QVERIFY(!w.slideshow()->isRunning());
        QTRY_COMPARE(spy.count(), 1);
        // Stopped, a key does nothing.
        QTest::keyClick(list(), Qt::Key_Y);
        // Waits 300 ms and expects no second emission.
        QVERIFY(!QTest::qWaitFor([&] { return spy.count() > 1; }, 300));
    }

    void damagedFileIsSkipped()
    {
        // c.jpg is overwritten with bytes that are not a picture. Starting from row 0, the show
        // skips index 2 and emits 1, 3, 4 and 4 again.
        QVERIFY(writeBytes(m_dir->filePath("c.jpg"), QByteArray("\xff\xd8\xff\xe0 not a picture")));
        FormOrvalis &w = open();
        m_dialogs->messages.clear(); // the load's own message about c.jpg
        speed()->setValue(16);
        list()->setCurrentRow(0);
        QSignalSpy spy(w.slideshow(), &Slideshow::slideShown);
        windowAction(w, "Diaporama")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!w.slideshow()->isRunning(), 10000);
        QTRY_COMPARE(shownIndexes(spy), (QList<int>{1, 3, 4, 4}));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void ticksWaitWhileAMessageIsOpen()
    {
        FormOrvalis &w = open();
        speed()->setValue(16);
        list()->setCurrentRow(0);
        QSignalSpy spy(w.slideshow(), &Slideshow::slideShown);
        QDialog box(&w);
        box.setModal(true);
        box.show();
        QVERIFY(QApplication::activeModalWidget() == &box);
        windowAction(w, "Diaporama")->trigger();
        // 1200 ms covers more than two 500 ms ticks, yet nothing is shown and the index stays at 0
        // while the modal box is open.
        QVERIFY(!QTest::qWaitFor([&] { return spy.count() > 0; }, 1200));
        QCOMPARE(w.slideshow()->SlideIndex(), 0);
        box.close();
        // value(0, -1) yields -1 instead of failing when nothing has been shown yet.
        QTRY_COMPARE(shownIndexes(spy).value(0, -1), 1);
    }

    void emptyListTicksDoNothing()
    {
        for (const QString &name : Names)
            QVERIFY(QFile::remove(m_dir->filePath(name)));
        FormOrvalis &w = open();
        speed()->setValue(16);
        QSignalSpy spy(w.slideshow(), &Slideshow::slideShown);
        windowAction(w, "Diaporama")->trigger();
        // The show keeps running with an empty list and shows nothing for 1200 ms. The second
        // trigger then turns it off.
        QVERIFY(!QTest::qWaitFor([&] { return !w.slideshow()->isRunning() || spy.count() > 0; }, 1200));
        windowAction(w, "Diaporama")->trigger();
        QVERIFY(!w.slideshow()->isRunning());
        QCOMPARE(spy.count(), 0);
    }

    void doubleClickOutsideASlideshow()
    {
        FormOrvalis &w = open();
        QCOMPARE(w.folder().Sheet.count(), 5);
        QSignalSpy spy(w.slideshow(), &Slideshow::slideShown);

        // An order not committed yet is not thrown away without asking.
        dragItem(w, 0, 2);
        // One "no" is queued for the question about the uncommitted order. The sheet and the
        // pending moves therefore survive the first double-click.
        m_dialogs->answers << false;
        doubleClickName(2);
        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(w.folder().Sheet.count(), 5);
        QVERIFY(w.folder().PendingMoves);

        // The second double-click goes through. The picture is shown, the sheet is emptied, the
        // pending order is dropped, and no slideshow runs.
        doubleClickName(2);
        QTRY_COMPARE(shownIndexes(spy), QList<int>{2});
        QVERIFY(near(slideCentre(), Colours[2]));
        QCOMPARE(w.folder().Sheet.count(), 0);
        QVERIFY(!w.folder().PendingMoves);
        QVERIFY(!w.slideshow()->isRunning());
    }

    void pictureDuringALoadStopsTheLoad()
    {
        // The folder is only listed, so the thumbnail build is still going when the double-click
        // comes.
        FormOrvalis &w = open(false);
        QVERIFY(w.isBuilding());
        QSignalSpy spy(w.slideshow(), &Slideshow::slideShown);
        doubleClickName(1);
        // The load is stopped before the double-click handling returns, not later.
        QVERIFY(!w.isBuilding());
        QVERIFY(!w.folder().BusyFlag);
        QTRY_COMPARE(shownIndexes(spy), QList<int>{1});
        // No result of the stopped load lands in the emptied sheet.
        QCOMPARE(w.folder().Sheet.count(), 0);
        QVERIFY(w.folder().Sheet.thumbInfo.empty());
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void largePictureIsShrunkWithStrech()
    {
        QVERIFY(makePicture(m_dir->filePath("big.png"), 2000, 1000, Qt::darkCyan));
        FormOrvalis &w = open();
        const int row = list()->rowOf("big.png");
        doubleClickName(row);
        QTRY_VERIFY(!w.sheetView()->slide().isNull());
        const QImage slide = w.sheetView()->slide();
        QCOMPARE(slide.size(), w.sheetView()->viewport()->size());
        // SlideRect with stretch on gives where the shrunk picture sits. A pixel just inside each
        // corner is the picture, and one just outside is grey.
        const Rect r = *SlideRect(slide.width(), slide.height(), 2000, 1000, true);
        QCOMPARE(slide.pixelColor(r.left + 1, r.top + 1), QColor(Qt::darkCyan));
        QCOMPARE(slide.pixelColor(r.left - 1, r.top + 1), QColor(192, 192, 192));
        QCOMPARE(slide.pixelColor(r.right - 2, r.bottom - 2), QColor(Qt::darkCyan));
        QCOMPARE(slide.pixelColor(r.right + 1, r.bottom - 2), QColor(192, 192, 192));
        // The narrower margin around the shrunk picture is 8 pixels.
        QVERIFY(std::min(r.left, r.top) == 8);

        // Without "Strech" the middle part covers the whole view.
        control<QCheckBox>(w, "stretchCheck")->setChecked(false);
        doubleClickName(row);
        // With stretch off, even the corner pixel is the picture's colour.
        QTRY_VERIFY(w.sheetView()->slide().pixelColor(0, 0) == QColor(Qt::darkCyan));
    }

    void timestamp()
    {
        FormOrvalis &w = open();
        auto *label = control<QLabel>(w, "timestampLabel");
        QCOMPARE(label->text(), QStringLiteral("Horodatage"));
        control<QCheckBox>(w, "timestampCheck")->setChecked(true);
        // Ticking the check alone leaves the label unchanged; only the button writes a time.
        QCOMPARE(label->text(), QStringLiteral("Horodatage"));

        // Forces day-month-year formatting for the click. The reading is bracketed by times taken
        // before and after, so a minute turning over during the click still matches one of them.
        DateFormat::useDayMonthYear();
        const QString before = DateFormat::formatDateTime(QDateTime::currentDateTime());
        QTest::mouseClick(control<QPushButton>(w, "timestampButton"), Qt::LeftButton);
        const QString after = DateFormat::formatDateTime(QDateTime::currentDateTime());
        // Restores regional formatting so later tests are not affected.
        DateFormat::resetToRegional();
        QVERIFY2(label->text() == before || label->text() == after, qPrintable(label->text()));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} ")).match(label->text()).hasMatch());
        // The label keeps no filled background after a timestamp is written.
        QVERIFY(!label->autoFillBackground());
    }
};

QTEST_MAIN(SlideshowTest)
#include "slideshow_test.moc"
