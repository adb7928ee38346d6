// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "app/viewing/previewpane.h"
#include "platform/pictures/qtthumbnail.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The mark is a 20×10 black block in the top-left corner. Where it lands shows which way a picture
// was turned or mirrored.
bool makeJpeg(const QString &path, const QColor &colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QPainter(&image).fillRect(0, 0, 20, 10, Qt::black);
    return image.save(path, "JPEG", 90);
}

// The reader is told to apply the file's orientation, and then the size is asked for without
// decoding the picture.
QSize storedSize(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.size();
}

// Where the black mark of the test pictures lies in cell `i`'s thumbnail, as fractions of
// its size; nothing without a thumbnail or a mark.
std::optional<QPointF> markInThumbnail(const FormOrvalis &w, int i)
{
    // The cell's thumbnail, taken from the sheet's list by index. The caller keeps i in range.
    const QImage *thumb = thumbImage(w.folder().Sheet.thumbList[std::size_t(i)].thumbnail);
    if (!thumb || thumb->isNull())
        return std::nullopt;
    double x = 0, y = 0;
    int dark = 0;
    // Averages the column and row of every pixel whose HSV value is under 40, then divides by the
    // thumbnail's size. For the full 64×48 picture this gives about 9.5/64 ≈ 0.15 and 4.5/48 ≈
    // 0.09, which is the top left.
    for (int row = 0; row < thumb->height(); ++row)
        for (int col = 0; col < thumb->width(); ++col)
            if (thumb->pixelColor(col, row).value() < 40) {
                x += col;
                y += row;
                ++dark;
            }
    // Returning nothing here also keeps the division below from using zero dark pixels.
    if (dark == 0)
        return std::nullopt;
    return QPointF(x / dark / thumb->width(), y / dark / thumb->height());
}

} // namespace

// Turning the selected pictures from the window: keys, menus and what the window shows.
class TurnWindowTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    // The window is made active before the tests send key clicks to it. Messages left over from
    // loading are cleared, so later checks see only those caused by the test's own action.
    FormOrvalis &open()
    {
        startWindow();
        m_w->activateWindow();
        if (!QTest::qWaitForWindowActive(m_w.get()))
            QTest::qFail("window not active", __FILE__, __LINE__);
        if (!showFolder())
            QTest::qFail("the folder load did not end", __FILE__, __LINE__);
        m_dialogs->messages.clear();
        return *m_w;
    }
    // The sheet's surface widget, which the key clicks are sent to.
    QWidget *sheet() const { return m_w->sheetView()->surface(); }

private slots:
    // Three pictures that differ in colour but share the same mark, listed on the sheet in name
    // order a, b, c.
    void init()
    {
        QVERIFY(makeFolder());
        QVERIFY(makeJpeg(path(u"a.jpg"_s), Qt::darkRed));
        QVERIFY(makeJpeg(path(u"b.jpg"_s), Qt::darkGreen));
        QVERIFY(makeJpeg(path(u"c.jpg"_s), Qt::darkBlue));
    }
    void cleanup() { tearDown(); }

    // "Rotation" became three commands, in the menu and in the pop-up menu.
    void effectsMenuOffersTheTurns()
    {
        FormOrvalis &w = open();
        QMenu *effects = nullptr;
        for (QMenu *menu : w.menuBar()->findChildren<QMenu *>())
            if (menu->title() == u"Effets Spéciaux")
                effects = menu;
        QVERIFY(effects);
        QStringList entries;
        // Each entry is the action's text, then " (grisé)" if it is disabled, then its shortcut if
        // it has one.
        for (QAction *a : effects->actions())
            entries << a->text() + (a->isEnabled() ? QString() : u" (grisé)"_s) + (a->shortcut().isEmpty() ? QString() : u" "_s + a->shortcut().toString());
        QCOMPARE(entries, (QStringList{u"3D (grisé)"_s, u"Estampage (grisé)"_s, u"Mosaique (grisé)"_s, u"Tourner à gauche Ctrl+L"_s,
                                       u"Tourner à droite Ctrl+R"_s, u"Miroir horizontal"_s, u"Reflets (grisé)"_s}));
    }

    void keysTurnTheSelectedPictures_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("markRight"); // where the top-left mark goes
        QTest::addColumn<bool>("markBelow");
        // Ctrl+L turns left, which brings the top-left mark to the bottom left. Ctrl+R brings it
        // to the top right. Either way 64×48 becomes 48×64.
        QTest::newRow("Ctrl+L") << Qt::Key_L << QSize(48, 64) << false << true;
        QTest::newRow("Ctrl+R") << Qt::Key_R << QSize(48, 64) << true << false;
    }
    // The selected picture turns on disk and on the sheet at once; the sheet keeps its
    // pending order, the preview shows the turned picture, and "Annuler" gives it back.
    void keysTurnTheSelectedPictures()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QSize, size);
        QFETCH(bool, markRight);
        QFETCH(bool, markBelow);
        FormOrvalis &w = open();
        const QByteArray original = readBytes(path(u"b.jpg"_s));
        // Dragging item 0 to place 2 creates pending moves, so b's index is looked up in the
        // reordered sheet.
        dragItem(w, 0, 2);
        QVERIFY(w.folder().PendingMoves);
        const QStringList order = sheetNames(w);
        const int b = int(order.indexOf(u"b.jpg"_s));
        clickItem(w, b);
        QTRY_COMPARE(w.preview()->CurrentPicture(), u"b.jpg"_s);
        const auto before = markInThumbnail(w, b);
        QVERIFY(before && before->x() < 0.5 && before->y() < 0.5);

        // The key goes to the sheet surface, where the shortcut has to work.
        QTest::keyClick(sheet(), key, Qt::ControlModifier);
        QTRY_VERIFY(!w.isBuilding());
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(u'\n')));
        QCOMPARE(storedSize(path(u"b.jpg"_s)), size);
        QCOMPARE(storedSize(path(u"a.jpg"_s)), QSize(64, 48));
        // The turn keeps the dragged order and its pending moves.
        QCOMPARE(sheetNames(w), order);
        QVERIFY(w.folder().PendingMoves);
        const auto after = markInThumbnail(w, b);
        QVERIFY(after);
        QCOMPARE(after->x() > 0.5, markRight);
        QCOMPARE(after->y() > 0.5, markBelow);
        QCOMPARE(w.preview()->CurrentPicture(), u"b.jpg"_s);
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(), u"1 image tournée"_s);
        QAction *undo = windowAction(w, u"Annuler"_s);
        QVERIFY(undo->isEnabled());

        // Undo leaves the pending moves behind, so only the bytes on disk are compared afterwards.
        undo->trigger(); // the pending moves are given up, as for any undo
        QTRY_VERIFY(!w.isBuilding());
        QCOMPARE(readBytes(path(u"b.jpg"_s)), original);
        // After one undo, nothing is left to undo.
        QVERIFY(!undo->isEnabled());
    }

    // The mirror from the pop-up menu turns every selected picture.
    void popupMirrorsEverySelectedPicture()
    {
        FormOrvalis &w = open();
        clickItem(w, 0);
        // Ctrl-click adds c.jpg to a.jpg. b.jpg stays unselected, and the checks below show it
        // keeps its mark at the top left.
        clickItem(w, 2, Qt::ControlModifier);
        QImage before(path(u"a.jpg"_s));
        QAction *mirror = nullptr;
        for (QAction *a : control<QMenu>(w, "popupMenu")->actions())
            if (a->text() == u"Miroir horizontal")
                mirror = a;
        QVERIFY(mirror);
        mirror->trigger();
        QTRY_VERIFY(!w.isBuilding());
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(u'\n')));
        const QImage after(path(u"a.jpg"_s));
        // The black mark went from the top left to the top right.
        QCOMPARE(QColor(before.pixel(2, 2)).value() < 40, true);
        // Column 61 mirrors column 2 across the 64-pixel width (63 − 2).
        QCOMPARE(QColor(after.pixel(61, 2)).value() < 40, true);
        QCOMPARE(QColor(after.pixel(2, 2)).value() > 40, true);
        QCOMPARE(QColor(QImage(path(u"c.jpg"_s)).pixel(61, 2)).value() < 40, true);
        QCOMPARE(QColor(QImage(path(u"b.jpg"_s)).pixel(2, 2)).value() < 40, true);
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(), u"2 images tournées"_s);
    }

    void nothingSelectedIsSaid()
    {
        FormOrvalis &w = open();
        const QByteArray before = readBytes(path(u"a.jpg"_s));
        // With nothing selected the action gives exactly one message, and the file on disk stays
        // as it was.
        windowAction(w, u"Tourner à droite"_s)->trigger();
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(readBytes(path(u"a.jpg"_s)), before);
    }
};

QTEST_MAIN(TurnWindowTest)
#include "turnwindow_test.moc"
