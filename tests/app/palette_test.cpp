// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs/formaide.h"
#include "app/formorvalis.h"
#include "app/panels/legibleink.h"
#include "tests/app/darkpalette.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The text of a rendered area as it reads: the ground is its most frequent colour, the ink
// the pixel that stands out most from it.
struct Rendered
{
    QColor ground, ink;
    double contrast() const { return contrastRatio(ink, ground); }
};

Rendered readRendered(const QImage &image)
{
    QHash<QRgb, int> counts;
    // Alpha is forced opaque, so a colour counts once whatever its alpha.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    Rendered r;
    int most = 0;
    // The test is strictly greater, so on a tie the colour the hash visits first stays the ground.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            r.ground = QColor::fromRgb(it.key());
        }
    // Starting the ink at the ground gives a contrast of 1, which is what an area of a single
    // colour returns.
    r.ink = r.ground;
    // The ink is the colour with the highest contrast against the ground, so anti-aliased edge
    // pixels do not lower the measure.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (contrastRatio(QColor::fromRgb(it.key()), r.ground) > r.contrast())
            r.ink = QColor::fromRgb(it.key());
    return r;
}

QString describe(const Rendered &r)
{
    // For black text on white this reads "#000000 on #ffffff: 21.00:1".
    return QStringLiteral("%1 on %2: %3:1").arg(r.ink.name(), r.ground.name()).arg(r.contrast(), 0, 'f', 2);
}

} // namespace

// The window under a light and a dark palette with the Fusion style: every text reads on
// its ground, the marks keep their colours, the right-hand column shows its texts whole.
class PaletteTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    QPalette m_original;
    QFont m_originalFont;

    void addPalettes()
    {
        QTest::addColumn<QPalette>("palette");
        // Taken after initTestCase has set Fusion, so the light row is Fusion's own palette.
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << darkPalette();
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Saved after the style change and restored in cleanup, so each test starts from the same
        // palette and font.
        m_original = QApplication::palette();
        m_originalFont = QApplication::font();
    }
    void init() { QVERIFY(makeFolder()); }
    void cleanup()
    {
        tearDown();
        QApplication::setPalette(m_original);
        QApplication::setFont(m_originalFont);
    }

    void contrastIsMeasuredAsWcagDoes_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(Qt::blue) << QColor(Qt::blue) << 1.0;
        // Ratios are given to two decimals; the check allows 0.01 either way and asks for the same
        // value both ways round.
        QTest::newRow("grey 767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    }
    void contrastIsMeasuredAsWcagDoes()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
        QCOMPARE(contrastRatio(b, a), contrastRatio(a, b));
    }

    void dimInkIsLiftedJustEnough_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("link on dark grey") << QColor(42, 130, 218) << QColor(53, 53, 53);
        QTest::newRow("navy on dark grey") << QColor(0, 0, 128) << QColor(53, 53, 53);
        QTest::newRow("yellow on white") << QColor(Qt::yellow) << QColor(Qt::white);
        QTest::newRow("readable already") << QColor(Qt::blue) << QColor(239, 239, 239);
    }
    void dimInkIsLiftedJustEnough()
    {
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        const QColor shown = legibleInk(ink, ground);
        QVERIFY2(contrastRatio(shown, ground) >= 4.5, qPrintable(shown.name()));
        // An ink that already reaches 4.5:1 must come back unchanged.
        if (contrastRatio(ink, ground) >= 4.5)
            QCOMPARE(shown, ink);
        else // the hue stays, unless the ink had none
            QVERIFY(ink.hsvHue() < 0 || qAbs(shown.hsvHue() - ink.hsvHue()) <= 2);
    }

    void namesReadOnTheSheet_data() { addPalettes(); }
    void namesReadOnTheSheet()
    {
        QFETCH(QPalette, palette);
        // Set before the window is built.
        QApplication::setPalette(palette);
        // Two wide blue pictures, 100 by 40, so their thumbnails have ground above and below them.
        QVERIFY(makePicture(path("IMG_20220529_123456.jpg"), 100, 40, Qt::blue));
        QVERIFY(makePicture(path("plage.jpg"), 100, 40, Qt::blue));
        FormOrvalis &w = startWindow(QSize(1127, 657));
        // Names are asked for before the folder loads.
        control<QCheckBox>(w, "nameCheck")->setChecked(true);
        QVERIFY(showFolder());
        chooseSize(w, 1); // the name band counts from the next size change
        QVERIFY(loadEnded());
        // 104 is the 80 rows above the name band plus the band's 24, the strip read below at y =
        // 80 for each cell 80 pixels wide.
        QCOMPARE(w.folder().Sheet.geometry.CellHeight, 104);
        clickItem(w, 1, Qt::ControlModifier);
        const QImage sheet = w.sheetView()->surface()->grab().toImage();

        // The sheet's ground is the palette's, between the cells and under the names.
        const QColor base = palette.color(QPalette::Base);
        // The bottom-right corner lies outside every cell.
        QCOMPARE(sheet.pixelColor(sheet.width() - 2, sheet.height() - 2), base);
        // Above and below the wide picture, inside its thumbnail, too.
        QCOMPARE(sheet.pixelColor(40, 9), base);
        QCOMPARE(sheet.pixelColor(40, 70), base);
        // The middle of the thumbnail is the blue picture.
        QVERIFY(qBlue(sheet.pixel(40, 40)) > 200 && qRed(sheet.pixel(40, 40)) < 60);
        for (int cell : {0, 1}) {
            // Cell 0 starts at x = 0 and cell 1 at x = 80.
            const Rendered name = readRendered(sheet.copy(cell * 80, 80, 80, 24));
            QCOMPARE(name.ground, base);
            QVERIFY2(name.contrast() >= 4.5, qPrintable(describe(name)));
        }
        // The selected cell's yellow square keeps its black edge on either ground.
        QCOMPARE(sheet.pixel(80 + 2, 2), qRgb(255, 255, 0));
        QCOMPARE(sheet.pixel(80, 40), qRgb(0, 0, 0));
    }

    void linksAndHelpRead_data() { addPalettes(); }
    void linksAndHelpRead()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        FormOrvalis &w = startWindow(QSize(1127, 657));
        auto *panel = control<QWidget>(w, "bottomPanel");
        for (const char *name : {"Wallpaper", "Diaporama", "Screensaver", "Capture Ecran", "Sonnerie", "Logo",
                                 "Logiciels", "Ecranveille"}) {
            auto *link = control<QLabel>(w, name);
            // The panel is grabbed over the label's geometry, so the ground is the panel around
            // the text.
            const Rendered text = readRendered(panel->grab(link->geometry()).toImage());
            QCOMPARE(text.ground, palette.color(QPalette::Window));
            QVERIFY2(text.contrast() >= 4.5, qPrintable(QString::fromLatin1(name) + QLatin1Char(' ') + describe(text)));
            // The links still look like links: not the plain text's colour.
            QVERIFY(link->palette().color(QPalette::WindowText) != palette.color(QPalette::WindowText));
        }

        FormAide help;
        help.resize(618, 437);
        help.show();
        auto *memo = help.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        // The top-left 400 by 60 pixels of the help text, on the Base colour.
        const Rendered text = readRendered(memo->viewport()->grab(QRect(0, 0, 400, 60)).toImage());
        QCOMPARE(text.ground, palette.color(QPalette::Base));
        QVERIFY2(text.contrast() >= 4.5, qPrintable(describe(text)));
    }

    void aPaletteChangeRecoloursTheLinks()
    {
        FormOrvalis &w = startWindow(QSize(1127, 657));
        // The palette changes after the window is built; qWait(0) lets the change reach the
        // widgets.
        QApplication::setPalette(darkPalette());
        QTest::qWait(0);
        auto *panel = control<QWidget>(w, "bottomPanel");
        QCOMPARE(panel->palette().color(QPalette::Window), darkPalette().color(QPalette::Window));
        const QColor link = control<QLabel>(w, "Sonnerie")->palette().color(QPalette::WindowText);
        // The links were recoloured for the new ground.
        QVERIFY2(contrastRatio(link, darkPalette().color(QPalette::Window)) >= 4.5, qPrintable(link.name()));
    }

    void rightColumnShowsItsTextsWhole_data()
    {
        QTest::addColumn<int>("pixelSize");
        // 0 keeps the application's font; 16 makes it larger.
        QTest::newRow("usual font") << 0;
        QTest::newRow("large font") << 16;
    }
    void rightColumnShowsItsTextsWhole()
    {
        QFETCH(int, pixelSize);
        if (pixelSize > 0) {
            QFont font = QApplication::font();
            font.setPixelSize(pixelSize);
            QApplication::setFont(font);
        }
        FormOrvalis &w = startWindow(QSize(1127, 657));
        // The column is whatever widget holds the speed slider.
        QWidget *column = control<QSlider>(w, "speedSlider")->parentWidget();
        QVERIFY(column->width() >= 159); // never narrower than it was
        const QList<QWidget *> texts = column->findChildren<QWidget *>();
        int seen = 0;
        for (QWidget *text : texts) {
            // Only labels and check boxes carry text here.
            if (!qobject_cast<QLabel *>(text) && !qobject_cast<QCheckBox *>(text))
                continue;
            ++seen;
            // A text narrower than its size hint would be cut off.
            QVERIFY2(text->width() >= text->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(text->property("text").toString())
                                    .arg(text->width())
                                    .arg(text->sizeHint().width())));
        }
        // At least four texts must have been checked, so a search that finds nothing cannot pass.
        QVERIFY(seen >= 4);
    }
};

QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
