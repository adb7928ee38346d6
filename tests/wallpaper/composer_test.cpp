// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/calendartext.h"
#include "wallpaper/wallpapercomposer.h"

#include <QTest>

// Pixels of whole compositions. Colours are checked one pixel inside a box's corner, where
// neither the frame (on the edge) nor the centred text reaches.
class ComposerTest : public QObject
{
    Q_OBJECT

    static CompositionRequest request()
    {
        CompositionRequest r;
        r.today = {2024, 12, 10};
        r.names = regionalLocaleNames();
        r.screenWidth = 800;
        r.screenHeight = 600;
        r.timestampText = QStringLiteral("10-12-2024 18:05:09");
        return r;
    }
    static const CalendarBox &dayBox(const CalendarLayout &l, int day)
    {
        for (const CalendarBox &b : l.Boxes)
            if (b.day == day)
                return b;
        qFatal("no day %d", day);
    }
    static QColor at(const QImage &image, int x, int y) { return image.pixelColor(x, y); }

private slots:
    void defaultsOnThePlainDesktopColour()
    {
        const Composition c = composeWallpaper(request());
        QCOMPARE(c.picture.size(), QSize(800, 600));
        QCOMPARE(c.picture.format(), QImage::Format_BGR888);
        QCOMPARE(at(c.picture, 5, 590), QColor(58, 110, 165));
        // Top right: the title ends 20 pixels from the right edge.
        QCOMPARE(c.layout.TitleBox.right, 780);
        // Days: 60 % of (58, 110, 165) and 40 % of (0, 128, 192), halves to even.
        const Rect r = dayBox(c.layout, 3).rect;
        QCOMPARE(at(c.picture, r.left + 1, r.top + 1), QColor(35, 117, 176));
        QCOMPARE(at(c.picture, r.left, r.top), QColor(192, 192, 192)); // frame on the edge
        // Today: solid blue, white frame.
        const Rect t = dayBox(c.layout, 10).rect;
        QCOMPARE(at(c.picture, t.left + 1, t.top + 1), QColor(0, 0, 255));
        QCOMPARE(at(c.picture, t.left, t.top), QColor(255, 255, 255));
        // Some text was written in the box.
        bool lettered = false;
        for (int x = t.left + 1; x < t.right - 1; ++x)
            for (int y = t.top + 1; y < t.bottom - 1; ++y)
                lettered |= at(c.picture, x, y) != QColor(0, 0, 255);
        QVERIFY(lettered);
    }

    void transparentBoxesShowThePictureBeneath()
    {
        CompositionRequest r = request();
        r.background = QImage(40, 40, QImage::Format_RGB32);
        r.background.fill(QColor(10, 200, 30));
        r.background.setPixelColor(0, 0, QColor(250, 0, 0));
        r.options.PictureArrangement = 1; // tiled
        r.options.style(Element::Days).transparency = 100;
        r.options.style(Element::Days).frame = FrameStyle::None;
        r.options.style(Element::Weekend).transparency = 0;
        const Composition c = composeWallpaper(r);
        // The copies start at the top-left corner: 800 = 20 x 40, the last row is cut.
        QCOMPARE(at(c.picture, 760, 560), QColor(250, 0, 0));
        QCOMPARE(at(c.picture, 799, 599), QColor(10, 200, 30));
        const Rect days = dayBox(c.layout, 3).rect;
        QCOMPARE(at(c.picture, days.left + 1, days.top + 1), QColor(10, 200, 30));
        const Rect weekend = dayBox(c.layout, 7).rect;
        QCOMPARE(at(c.picture, weekend.left + 1, weekend.top + 1), QColor(0, 128, 192));
    }

    void emptyTiledPictureStillDrawsTheCalendar()
    {
        CompositionRequest r = request();
        r.background = QImage(0, 0, QImage::Format_RGB32);
        r.options.PictureArrangement = 1;
        const Composition c = composeWallpaper(r);
        const Rect t = dayBox(c.layout, 10).rect;
        QCOMPARE(at(c.picture, t.left + 1, t.top + 1), QColor(0, 0, 255));
    }

    void reductionOfAComposition()
    {
        QImage picture(800, 600, QImage::Format_BGR888);
        picture.fill(QColor(90, 90, 90));
        picture.setPixelColor(0, 0, QColor(0, 0, 0));
        const QImage small = reduceComposition(picture, 200, 150);
        QCOMPARE(small.size(), QSize(200, 150));
        QCOMPARE(at(small, 0, 0), QColor(80, 80, 80)); // 8 x 90 / 9
        QCOMPARE(at(small, 199, 149), QColor(90, 90, 90));
    }
};

QTEST_MAIN(ComposerTest)
#include "composer_test.moc"
