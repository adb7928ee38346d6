// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "app/viewing/fullscreenview.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/exiffixture.h"
#include "tests/testfiles.h"

#include <QBuffer>
#include <QPainter>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Writes down how the screen saver was held off and let go.
class RecordingLauncher : public DesktopLauncher
{
public:
    // Points at the test's list; the window owns the launcher, and the list outlives it.
    QStringList *calls;
    explicit RecordingLauncher(QStringList *c)
        : calls(c)
    {
    }
    bool holdOffScreenSaver(const QString &reason) override
    {
        *calls << QStringLiteral("hold ") + reason;
        // Reports the screen saver as held off, as a desktop that accepts the request would.
        return true;
    }
    void releaseScreenSaver() override { *calls << QStringLiteral("release"); }
};

// A 200 x 100 JPEG, red left and blue right, stored turned: orientation 6 shows it upright
// as 100 x 200, red on top.
QByteArray turnedJpeg()
{
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 100, 100, Qt::red);
    p.fillRect(100, 0, 100, 100, Qt::blue);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    // The EXIF block is added to the encoded bytes, so the pixels stay stored as drawn, 200 wide;
    // only the orientation tag turns them.
    return QByteArray::fromStdString(exiffixture::withExif(bytes.toStdString(), 6));
}

// A tolerance of 40 per channel absorbs JPEG compression and scaling to the screen.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// "Voir image en plein écran" and F11, driven by keys as the user does.
class FullScreenTest : public QObject, WindowFixture
{
    Q_OBJECT

    QStringList m_saver;

    FullScreenView *view() const { return m_w->fullScreenView(); }
    // To the full-screen window while it shows, else to the main window's focus.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Keys go to the full-screen window while it shows, otherwise to the focused widget, and
        // to the main window when nothing has focus.
        QWidget *target = view()->isVisible() ? view() : QApplication::focusWidget();
        QTest::keyClick(target ? target : m_w.get(), k, m);
    }
    void wheel(int delta)
    {
        const QPointF at(view()->width() / 2.0, view()->height() / 2.0);
        // A vertical wheel turn at the view's centre; 120 is one notch, and a negative value steps
        // forward, from 0 to 1 below.
        QWheelEvent e(at, view()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(view(), &e);
    }
    FormOrvalis &open()
    {
        startWindow();
        // Set before the folder is shown, so every hold and release is written into m_saver.
        m_w->setDesktopLauncher(std::make_unique<RecordingLauncher>(&m_saver));
        if (!showFolder())
            qFatal("the folder did not load");
        // Makes the main window active so focusWidget has a target for the first key.
        QApplication::setActiveWindow(m_w.get());
        return *m_w;
    }

private slots:
    void init()
    {
        QVERIFY(makeFolder());
        m_saver.clear();
        const QList<QColor> colours = {Qt::darkGreen, Qt::yellow, Qt::cyan};
        // Three flat PNGs, p0 to p2, plus p3.jpg, the turned JPEG, give four pictures.
        for (int i = 0; i < colours.size(); ++i)
            QVERIFY(makePicture(path(QStringLiteral("p%1.png").arg(i)), 120, 80, colours[i]));
        QVERIFY(writeBytes(path(QStringLiteral("p3.jpg")), turnedJpeg()));
    }
    void cleanup() { tearDown(); }

    void keysStepThroughTheSheetsOrder()
    {
        FormOrvalis &w = open();
        // Dropping the first item on the third makes the sheet's order differ from the names', so
        // the view must follow the sheet.
        dragItem(w, 0, 2); // the sheet's order is no longer the names'
        const QStringList order = sheetNames(w);
        QCOMPARE_NE(order, (QStringList{"p0.png", "p1.png", "p2.png", "p3.jpg"}));
        clickItem(w, 1);
        key(Qt::Key_F11);
        QVERIFY(QTest::qWaitForWindowActive(view()));
        QVERIFY(view()->isFullScreen());
        QCOMPARE(view()->currentName(), order[1]);

        struct Step
        {
            Qt::Key key;
            int expected;
        };
        // From index 1: Right gives 2, End 3, Right at the end stays 3, Home 0, Left at the start
        // stays 0, Down 1, Up 0; the arrows stop at the ends and Down and Up act as Right and
        // Left.
        const Step steps[] = {{Qt::Key_Right, 2}, {Qt::Key_End, 3}, {Qt::Key_Right, 3}, {Qt::Key_Home, 0},
                              {Qt::Key_Left, 0},  {Qt::Key_Down, 1}, {Qt::Key_Up, 0}};
        for (const Step &s : steps) {
            key(s.key);
            QVERIFY2(view()->currentName() == order[s.expected],
                     qPrintable(QStringLiteral("key %1: %2 instead of %3 in %4")
                                    .arg(s.key, 0, 16)
                                    .arg(view()->currentName(), order[s.expected], order.join(u' '))));
        }
        // From 0: one notch down gives 1; two half notches give 2 only once both arrive; two
        // notches up go from 2 back to 0.
        wheel(-120);
        QCOMPARE(view()->currentName(), order[1]);
        wheel(-60); // half a notch waits for the other half
        QCOMPARE(view()->currentName(), order[1]);
        wheel(-60);
        QCOMPARE(view()->currentName(), order[2]);
        wheel(240);
        QCOMPARE(view()->currentName(), order[0]);

        key(Qt::Key_Escape);
        QTRY_VERIFY(!view()->isVisible());
        // The sheet is as it was: leaving the view changes nothing.
        QCOMPARE(sheetNames(w), order);
        QVERIFY(w.folder().PendingMoves);

        // F11 opens the view and a second F11 closes it, as Escape does.
        key(Qt::Key_F11);
        QVERIFY(QTest::qWaitForWindowActive(view()));
        key(Qt::Key_F11);
        QTRY_VERIFY(!view()->isVisible());
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void pictureIsUprightAndFittedOnBlack()
    {
        FormOrvalis &w = open();
        // The drag in other tests does not apply here, yet the sheet's order is looked up rather
        // than assumed.
        clickItem(w, int(sheetNames(w).indexOf(QStringLiteral("p3.jpg"))));
        windowAction(w, QStringLiteral("Voir image en plein écran"))->trigger();
        QVERIFY(QTest::qWaitForWindowActive(view()));
        QTRY_VERIFY(!view()->picture().isNull());
        const QRect r = view()->pictureRect();
        // Upright: taller than wide; fitted: as tall as the screen, centred.
        QCOMPARE(r.height(), view()->height());
        // The upright picture is 100 by 200, so its width times two is its height, within 2 pixels
        // of rounding.
        QVERIFY(qAbs(r.width() * 2 - r.height()) <= 2);
        QVERIFY(qAbs(r.center().x() - view()->width() / 2) <= 1);
        const QImage shot = view()->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        // The grab is in device pixels, so logical points are scaled by the ratio before reading a
        // colour.
        auto at = [&](int x, int y) { return shot.pixelColor(QPoint(x, y) * dpr); };
        QCOMPARE(at(2, 2), QColor(Qt::black));
        QCOMPARE(at(view()->width() - 3, view()->height() / 2), QColor(Qt::black));
        // A quarter down from the top falls in the red half, a quarter up from the bottom in the
        // blue half, proving the turn.
        QVERIFY(near(at(r.center().x(), r.top() + r.height() / 4), Qt::red));
        QVERIFY(near(at(r.center().x(), r.bottom() - r.height() / 4), Qt::blue));
        key(Qt::Key_Escape);
    }

    void slideshowRunsThroughAndHoldsOffTheScreenSaver()
    {
        FormOrvalis &w = open();
        auto *speed = control<QSlider>(w, "speedSlider");
        // The slider's maximum gives the shortest wait between pictures, so the show ends within
        // the 10 second timeout.
        speed->setValue(speed->maximum()); // the shortest wait
        clickItem(w, 1);
        key(Qt::Key_F11);
        QVERIFY(QTest::qWaitForWindowActive(view()));
        key(Qt::Key_F5);
        QVERIFY(view()->isSlideshowRunning());
        QCOMPARE(m_saver, QStringList{"hold Diaporama"});
        // To the end of the sheet, then it stops on the last picture.
        QTRY_VERIFY_WITH_TIMEOUT(!view()->isSlideshowRunning(), 10000);
        QCOMPARE(view()->currentIndex(), 3);
        QCOMPARE(m_saver, (QStringList{"hold Diaporama", "release"}));
        // Started on index 1, the show runs 1, 2, 3 and stops on the last rather than wrapping to
        // 0.
        QCOMPARE(view()->slideOrder(), (std::vector<int>{1, 2, 3}));

        // Shuffled from the first: every picture once, the shown one first.
        key(Qt::Key_Home);
        key(Qt::Key_F5, Qt::ShiftModifier);
        std::vector<int> order = view()->slideOrder();
        // Shuffled, the shown picture comes first; sorting then proves every index appears exactly
        // once.
        QCOMPARE(order.front(), 0);
        std::sort(order.begin(), order.end());
        QCOMPARE(order, (std::vector<int>{0, 1, 2, 3}));
        // Leaving stops the show and lets the screen saver go.
        key(Qt::Key_Escape);
        QTRY_VERIFY(!view()->isVisible());
        QVERIFY(!view()->isSlideshowRunning());
        // Each run holds the screen saver off once and releases it once, here two runs.
        QCOMPARE(m_saver, (QStringList{"hold Diaporama", "release", "hold Diaporama", "release"}));
    }

    void sheetSlideshowHoldsOffTheScreenSaverToo()
    {
        FormOrvalis &w = open();
        windowAction(w, QStringLiteral("Diaporama"))->trigger();
        QCOMPARE(m_saver, QStringList{"hold Diaporama"});
        // The toolbar's Diaporama action starts the sheet's slideshow and a second trigger stops
        // it, releasing the screen saver.
        windowAction(w, QStringLiteral("Diaporama"))->trigger();
        QCOMPARE(m_saver, (QStringList{"hold Diaporama", "release"}));
    }
};

QTEST_MAIN(FullScreenTest)
#include "fullscreen_test.moc"
