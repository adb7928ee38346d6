// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/formrenall.h"
#include "app/formorvalis.h"
#include "app/sheet/folderloader.h"
#include "app/sheet/sheetpainter.h"
#include "app/viewing/pictureview.h"
#include "app/viewing/previewpane.h"
#include "platform/pictures/qtthumbnail.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>


namespace {

const QImage *thumbAt(const FolderSheet &folder, int i)
{
    return thumbImage(folder.Sheet.thumbList[std::size_t(i)].thumbnail);
}

// What a loader said while it ran.
struct LoaderLog
{
    QStringList failures; // "name outcome"
    QList<int> progress;
    int finishedLoads = 0;

    explicit LoaderLog(FolderLoader &loader)
    {
        QObject::connect(&loader, &FolderLoader::pictureFailed, &loader,
                         [this](const QString &name, ThumbResult::Outcome outcome, const QString &) {
                             failures << name + QLatin1Char(' ') + QString::number(int(outcome));
                         });
        QObject::connect(&loader, &FolderLoader::progressed, &loader, [this](int v) { progress << v; });
        QObject::connect(&loader, &FolderLoader::finished, &loader, [this](FolderLoader::BuildKind kind) {
            finishedLoads += kind == FolderLoader::BuildKind::Load;
        });
    }
};

} // namespace

class SheetTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    QStringList m_captions;

    // A window started in the test folder, shown so that the sheet has a size.
    FormOrvalis &window()
    {
        startWindow(QSize(1127, 657));
        connect(m_w.get(), &QWidget::windowTitleChanged, this, [this](const QString &t) { m_captions << t; });
        return *m_w;
    }
    // Opens the test folder and waits for the load to end.
    void load(FormOrvalis &w)
    {
        QVERIFY(w.openFolder(m_dir->path()));
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
    }

private slots:
    void init()
    {
        QVERIFY(makeFolder());
        m_captions.clear();
    }
    void cleanup() { tearDown(); }

    void loadBuildsEveryKindInOrder()
    {
        QVERIFY(makePicture(path("a.jpg"), 640, 480));
        QVERIFY(makePicture(path("B.JPEG"), 480, 640));
        QVERIFY(makePicture(path("c.png"), 40, 30));
        QVERIFY(makePicture(path("d.gif"), 100, 40));
        QVERIFY(makePicture(path("e.bmp"), 1920, 1080));
        QVERIFY(writeBytes(path("f.jpg"), QByteArray(5000, 'x'))); // damaged JPEG
        FormOrvalis &w = window();
        load(w);

        QCOMPARE(w.folder().Sheet.count(), 6);
        QCOMPARE(int(w.folder().Sheet.thumbInfo.size()), 6);
        QVERIFY(m_dialogs->messages.isEmpty());
        for (int i = 0; i < 6; ++i)
            QVERIFY2(w.folder().Sheet.IsValidItem(i), qPrintable(itemName(w, i)));
        QCOMPARE(w.folder().Sheet.InfoText(0).substr(w.folder().Sheet.InfoText(0).find(u'(')), u"(640 x 480)");
        // The damaged JPEG shows the red placeholder with its real file size.
        // With the regional decimal separator, whatever the C locale makes of printf.
        QCOMPARE(w.folder().infoText(5),
                 QStringLiteral("  5") + QLocale().decimalPoint() + QStringLiteral("00 Ko,  (100 x 40)"));
        const QImage *broken = thumbAt(w.folder(), 5);
        QVERIFY(broken);
        // Kept without the white around it: the placeholder's (0, 21, 72, 49) of the square.
        QCOMPARE(broken->size(), QSize(72, 28));
        QCOMPARE(QColor(broken->pixel(36, 19)).red(), 255);
        // Painted where the square had it, on the sheet's ground.
        const QImage cell = w.sheetView()->surface()->grab(w.sheetView()->cellRect(5)).toImage();
        QCOMPARE(QColor(cell.pixel(4 + 36, 4 + 40)).red(), 255);
        QCOMPARE(cell.pixel(4 + 36, 4 + 10), qRgb(255, 255, 255));

        QCOMPARE(m_captions.last(), QStringLiteral("6 images trouvées"));
        QCOMPARE(m_captions.size(), 6);
        QCOMPARE(control<QProgressBar>(w, "progress")->value(), 0);
        QVERIFY(!w.folder().BusyFlag);
        QCOMPARE(m_renAll->baseName(), QStringLiteral("B")); // from the longest name, B.JPEG
    }

    // The loader on its own, on a listing read before a file vanished.
    void loaderReportsVanishedAndUnreadablePictures()
    {
        QVERIFY(makePicture(path("1.jpg"), 64, 48));
        QVERIFY(makePicture(path("2.jpg"), 64, 48));
        QVERIFY(makePicture(path("3.jpg"), 64, 48));
        QVERIFY(writeBytes(path("4.bmp"), "BM not really"));
        FolderSheet folder;
        folder.FileList.setDirectory(m_dir->path());
        folder.CurrentFolder = m_dir->path();
        QVERIFY(QFile::remove(path("2.jpg"))); // gone after the listing, before its build
        FolderLoader loader(folder);
        LoaderLog log(loader);
        QList<int> counted;
        connect(&loader, &FolderLoader::counted, this, [&](int n) { counted << n; });
        loader.startLoad();
        QVERIFY(folder.BusyFlag);
        QTRY_VERIFY_WITH_TIMEOUT(!loader.isBuilding(), 20000);

        QCOMPARE(counted, QList<int>({1, 2, 3, 4}));
        QCOMPARE(log.failures, QStringList({QStringLiteral("2.jpg %1").arg(int(ThumbResult::Outcome::Missing)),
                                            QStringLiteral("4.bmp %1").arg(int(ThumbResult::Outcome::BitmapUnreadable))}));
        QCOMPARE(int(folder.Sheet.thumbInfo.size()), 4);
        QVERIFY(!folder.Sheet.IsValidItem(1));
        QVERIFY(!folder.Sheet.IsValidItem(3));
        QVERIFY(folder.Sheet.IsValidItem(2));
        QVERIFY(!folder.BusyFlag);
        QCOMPARE(log.finishedLoads, 1);
    }

    void escapeLeavesTheRestWithoutThumbnailAndASizeChangeBuildsThem()
    {
        for (int i = 0; i < 10; ++i)
            QVERIFY(makePicture(path(QStringLiteral("%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 32, 24));
        FolderSheet folder;
        folder.FileList.setDirectory(m_dir->path());
        folder.CurrentFolder = m_dir->path();
        QVERIFY(QFile::remove(path("00.jpg")));
        FolderLoader loader(folder);
        LoaderLog log(loader);
        // The first picture vanished: Esc comes while its message is "open".
        auto escape = connect(&loader, &FolderLoader::pictureFailed, this, [&] { loader.cancel(); });
        loader.startLoad();
        QTRY_VERIFY_WITH_TIMEOUT(!loader.isBuilding(), 20000);

        QCOMPARE(log.failures.size(), 1);
        for (int i = 1; i < 10; ++i)
            QVERIFY(!folder.Sheet.IsValidItem(i));
        QCOMPARE(int(folder.Sheet.thumbInfo.size()), 10);
        QCOMPARE(log.progress.last(), 0);
        QVERIFY(log.progress.contains(9)); // ran to the end before going back to 0
        QVERIFY(!folder.BusyFlag);

        // A size change builds what the cancel left out; the vanished picture stays blank.
        folder.Sheet.SetSelected(0, true);
        folder.Sheet.geometry = CellGeometryFor(96, false);
        loader.startRebuild();
        QTRY_VERIFY_WITH_TIMEOUT(!loader.isBuilding(), 20000);
        QCOMPARE(log.failures.size(), 1);
        QVERIFY(!folder.Sheet.IsValidItem(0));
        for (int i = 1; i < 10; ++i) {
            QVERIFY(folder.Sheet.IsValidItem(i));
            QCOMPARE(thumbAt(folder, i)->size(), QSize(88, 66)); // 32 x 24 fitted
        }
        QCOMPARE(folder.Sheet.InfoText(1).substr(folder.Sheet.InfoText(1).find(u'(')), u"(32 x 24)");

        // The next load starts afresh.
        disconnect(escape);
        loader.startLoad();
        QTRY_VERIFY_WITH_TIMEOUT(!loader.isBuilding(), 20000);
        QCOMPARE(folder.Sheet.count(), 10);
        QVERIFY(folder.Sheet.IsValidItem(8));
        QCOMPARE(log.finishedLoads, 2);
    }

    void folderChangeStopsTheRunningLoad()
    {
        for (int i = 0; i < 40; ++i)
            QVERIFY(makePicture(path(QStringLiteral("old%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 800, 600));
        QTemporaryDir other;
        for (const char *name : {"x.png", "y.jpg"})
            QVERIFY(makePicture(other.filePath(QString::fromUtf8(name)), 30, 20));
        FormOrvalis &w = window();
        QVERIFY(w.openFolder(m_dir->path()));
        QVERIFY(w.isBuilding());
        QVERIFY(w.openFolder(other.path()));
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QTest::qWait(200); // anything of the old load still queued would land now
        QCOMPARE(w.folder().Sheet.count(), 2);
        QCOMPARE(int(w.folder().Sheet.thumbInfo.size()), 2);
        QCOMPARE(itemName(w, 0), QStringLiteral("x.png"));
        QVERIFY(w.folder().Sheet.IsValidItem(0) && w.folder().Sheet.IsValidItem(1));
        QCOMPARE(w.folder().Sheet.InfoText(0).substr(w.folder().Sheet.InfoText(0).find(u'(')), u"(30 x 20)");
        QCOMPARE(m_captions.last(), QStringLiteral("2 images trouvées"));
        QVERIFY(!w.folder().BusyFlag);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void emptyFolderLeavesAnEmptySheet()
    {
        QVERIFY(writeBytes(path("notes.txt"), "x"));
        FormOrvalis &w = window();
        load(w);
        QCOMPARE(w.folder().Sheet.count(), 0);
        QVERIFY(w.folder().Sheet.thumbInfo.empty());
        QCOMPARE(m_renAll->baseName(), QStringLiteral("Edit1"));
        const QImage sheet = w.sheetView()->surface()->grab().toImage();
        QCOMPARE(sheet.pixel(sheet.width() / 2, sheet.height() / 2), qRgb(255, 255, 255));
    }

    void folderChangeStopsARunningRebuild()
    {
        for (int i = 0; i < 30; ++i)
            QVERIFY(makePicture(path(QStringLiteral("old%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 800, 600));
        QTemporaryDir other;
        QVERIFY(makePicture(other.filePath(QStringLiteral("new.png")), 30, 20));
        FormOrvalis &w = window();
        load(w);
        chooseSize(w, 2);
        QVERIFY(w.isBuilding());
        QVERIFY(w.openFolder(other.path()));
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QTest::qWait(100);
        QCOMPARE(sheetNames(w), QStringList({"new.png"}));
        QCOMPARE(w.folder().CurrentFolder, other.path());
        QVERIFY(w.folder().Sheet.IsValidItem(0));
    }

    void selectedCellsScrolledIntoViewAreHighlighted()
    {
        for (int i = 0; i < 60; ++i)
            QVERIFY(makePicture(path(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 40, 30, Qt::blue));
        FormOrvalis &w = window();
        w.resize(700, 400);
        load(w);
        clickItem(w, 59, Qt::ControlModifier); // far below the visible rows
        chooseSize(w, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QTest::qWait(50); // the visible cells are painted
        QScrollBar *bar = w.sheetView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        const QRect cell = w.sheetView()->cellRect(59);
        const QImage sheet = w.sheetView()->surface()->grab(cell).toImage();
        QCOMPARE(sheet.pixel(2, 2), qRgb(255, 255, 0));
    }

    void sizeChangeRebuildsEveryThumbnail()
    {
        QVERIFY(writeBytes(path("0.bmp"), "BM")); // failed at the load
        QVERIFY(makePicture(path("a.jpg"), 300, 200));
        QVERIFY(makePicture(path("b.png"), 200, 300));
        FormOrvalis &w = window();
        load(w);
        m_dialogs->messages.clear();
        clickItem(w, 2, Qt::ControlModifier);
        control<QCheckBox>(w, "nameCheck")->setChecked(true);
        chooseSize(w, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QCOMPARE(w.folder().Sheet.geometry.CellWidth, 96);
        QCOMPARE(w.folder().Sheet.geometry.CellHeight, 120);
        QCOMPARE(w.folder().Sheet.geometry.ThumbSize, 88);
        // The picture that had failed stays blank, quietly; the others are all rebuilt.
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(!w.folder().Sheet.IsValidItem(0));
        // Each holds its picture alone, at the size the picture fills in 88 x 88.
        const Rect landscape = FitRect(300, 200, 88, 88, true), portrait = FitRect(200, 300, 88, 88, true);
        QCOMPARE(thumbAt(w.folder(), 1)->size(), QSize(landscape.width(), landscape.height()));
        QCOMPARE(thumbAt(w.folder(), 2)->size(), QSize(portrait.width(), portrait.height()));
        QCOMPARE(landscape.width(), 88);
        QCOMPARE(portrait.height(), 88);
        QVERIFY(w.folder().Sheet.IsSelected(2)); // marks survive
        QVERIFY(!w.folder().BusyFlag);

        // A picture deleted since stops the rebuild at that picture.
        QVERIFY(QFile::remove(path("a.jpg")));
        chooseSize(w, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QCOMPARE(m_dialogs->messages, QStringList({"Erreur Fichiera.jpg"}));
        QVERIFY(!w.folder().Sheet.IsValidItem(1));
        QVERIFY(!w.folder().Sheet.IsValidItem(2));
        QVERIFY(!w.folder().BusyFlag);
    }

    void paintingCells()
    {
        QVERIFY(makePicture(path("one.jpg"), 100, 100, Qt::blue));
        QVERIFY(makePicture(path("two.jpg"), 100, 100, Qt::blue));
        FormOrvalis &w = window();
        load(w);
        clickItem(w, 0, Qt::ControlModifier);
        QImage sheet = w.sheetView()->surface()->grab().toImage();
        // Selected: yellow square with a black border, white inner frame, thumbnail at 4.
        QCOMPARE(sheet.pixel(2, 2), qRgb(255, 255, 0));
        QCOMPARE(sheet.pixel(0, 40), qRgb(0, 0, 0));
        QCOMPARE(sheet.pixel(1, 40), qRgb(255, 255, 255));
        QCOMPARE(sheet.pixel(82, 2), qRgb(255, 255, 255)); // the other cell is plain
        QVERIFY(qBlue(sheet.pixel(40, 40)) > 200 && qRed(sheet.pixel(40, 40)) < 60);

        // Painted with highlighting off: no yellow until the next repaint.
        w.sheetView()->PaintCell(0, false);
        sheet = w.sheetView()->surface()->grab().toImage();
        QCOMPARE(sheet.pixel(2, 2), qRgb(255, 255, 255));
        sheet = w.sheetView()->surface()->grab().toImage();
        QCOMPARE(sheet.pixel(2, 2), qRgb(255, 255, 0));
    }

    void cellNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("long") << "IMG_20220529_123456.jpg" << QStringList({"IMG_202205-", "29_123456"});
        QTest::newRow("dots") << "a.b.jpg" << QStringList({"a"});
        QTest::newRow("no dot") << "plage" << QStringList({"plage"});
    }
    void cellNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QCOMPARE(cellNameLines(name, 80, sheetFont()), lines);
    }

    void namesUnderTheThumbnails()
    {
        QVERIFY(makePicture(path("IMG_20220529_123456.jpg"), 50, 50, Qt::white));
        FormOrvalis &w = window();
        control<QCheckBox>(w, "nameCheck")->setChecked(true);
        load(w);
        chooseSize(w, 1); // the name band counts from the next size change
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QCOMPARE(w.folder().Sheet.geometry.CellHeight, 104);
        const QImage sheet = w.sheetView()->surface()->grab().toImage();
        // Two lines: at y + 78 and y + 88; some dark text pixels in the band, none above the thumbnail.
        auto darkIn = [&](int top, int bottom) {
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < 80; ++x)
                    if (qGray(sheet.pixel(x, y)) < 100)
                        return true;
            return false;
        };
        QVERIFY(darkIn(78, 88));
        QVERIFY(darkIn(88, 100));
    }

    void previewAndEnlargedView()
    {
        QVERIFY(makePicture(path("big.jpg"), 1600, 1200, Qt::red));
        QVERIFY(makePicture(path("small.gif"), 60, 40, Qt::green));
        FormOrvalis &w = window();
        load(w);
        PreviewPane &preview = *w.preview();
        PictureView *enlarged = preview.enlargedView();
        auto *pages = control<QTabWidget>(w, "pages");

        QTest::mouseClick(preview.page(), Qt::LeftButton); // nothing pressed yet
        QVERIFY(enlarged->isHidden());

        pages->setCurrentIndex(3);
        clickItem(w, 0, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(), QStringLiteral("big.jpg"));
        QTRY_COMPARE(preview.CurrentPicture(), QStringLiteral("big.jpg"));
        QVERIFY(!preview.page()->picture().isNull());

        w.sheetView()->resize(741, 451);
        QTest::mouseClick(preview.page(), Qt::LeftButton);
        QTRY_VERIFY(enlarged->isVisible());
        QCOMPARE(enlarged->target(), QRect(0, 0, 596, 447));
        QTest::mouseClick(enlarged, Qt::LeftButton);
        QVERIFY(enlarged->isHidden());

        // A GIF shows in the preview; a click on it shows nothing new.
        clickItem(w, 1, Qt::ControlModifier);
        QTRY_COMPARE(preview.CurrentPicture(), QStringLiteral("small.gif"));
        QTest::mouseClick(preview.page(), Qt::LeftButton);
        QVERIFY(!preview.isDecoding());
        QVERIFY(enlarged->isHidden());

        // Once the pressed file is gone, a click does nothing.
        clickItem(w, 0, Qt::ControlModifier);
        QCOMPARE(selectedItems(w), QList<int>({1}));
        QTRY_VERIFY(!preview.isDecoding());
        QVERIFY(QFile::remove(path("big.jpg")));
        QTest::mouseClick(preview.page(), Qt::LeftButton);
        QVERIFY(!preview.isDecoding());
        QVERIFY(enlarged->isHidden());
        QVERIFY(m_dialogs->messages.isEmpty());

        // After a refused folder change the enlarged view still reads the sheet's folder.
        QTemporaryDir other;
        QVERIFY(makePicture(path("big.jpg"), 1600, 1200, Qt::red));
        dragItem(w, 0, 1);
        m_dialogs->answers << false;
        QVERIFY(w.openFolder(other.path()));
        clickItem(w, 0, Qt::ControlModifier);
        QTRY_COMPARE(preview.CurrentPicture(), QStringLiteral("small.gif"));
        clickItem(w, 1, Qt::ControlModifier);
        QTRY_COMPARE(preview.CurrentPicture(), QStringLiteral("big.jpg"));
        QTest::mouseClick(preview.page(), Qt::LeftButton);
        QTRY_VERIFY(enlarged->isVisible());
        QTest::mouseClick(enlarged, Qt::LeftButton);
        QVERIFY(QFile::remove(path("big.jpg")));
        QCOMPARE(selectedItems(w), QList<int>({0}));
        m_dialogs->messages.clear();

        // A press on a vanished picture reports it when the decode gives up, keeps the last
        // picture's name and goes no further.
        clickItem(w, 1, Qt::ControlModifier);
        QCOMPARE(selectedItems(w), QList<int>({0}));
        QTRY_COMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(m_dialogs->messages.first().startsWith(QStringLiteral("Impossible d'afficher l'image big.jpg")));
        QCOMPARE(preview.CurrentPicture(), QStringLiteral("big.jpg"));
        QCOMPARE(selectedItems(w), QList<int>({0}));
    }

    // The press comes back before any decode: the result can only land through the event
    // loop, which the press never spins.
    void pressReturnsBeforeTheDecode()
    {
        QVERIFY(makePicture(path("a.jpg"), 1600, 1200, Qt::red));
        QVERIFY(makePicture(path("b.png"), 60, 40, Qt::green));
        QVERIFY(makePicture(path("c.jpg"), 640, 480, Qt::blue));
        FormOrvalis &w = window();
        load(w);
        PreviewPane &preview = *w.preview();
        auto *pages = control<QTabWidget>(w, "pages");
        pages->setCurrentIndex(3);

        clickItem(w, 0, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(), QStringLiteral("a.jpg"));
        QCOMPARE(selectedItems(w), QList<int>({0}));
        QVERIFY(preview.isDecoding());
        QVERIFY(preview.page()->picture().isNull());
        QVERIFY(preview.CurrentPicture().isEmpty());
        QTRY_COMPARE(preview.CurrentPicture(), QStringLiteral("a.jpg"));
        QVERIFY(!preview.page()->picture().isNull());

        // Latest wins: a picture overtaken by the next press never shows, nor does its
        // failure (c.jpg is damaged after the load).
        QVERIFY(writeBytes(path("c.jpg"), "not a picture"));
        for (int i : {2, 1, 2, 1})
            clickItem(w, i, Qt::ControlModifier);
        QTRY_COMPARE(preview.CurrentPicture(), QStringLiteral("b.png"));
        QVERIFY(!preview.isDecoding());
        QTest::qWait(100); // anything of the overtaken decodes would land now
        QCOMPARE(preview.CurrentPicture(), QStringLiteral("b.png"));
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(selectedItems(w), QList<int>({0}));

        // The right button: the zoom counts as shown at once, its picture lands later, and a
        // press before it lands ends it for good.
        SheetView &sheet = *w.sheetView();
        pressOn(w, cellCentre(w, 0), Qt::RightButton);
        releaseOn(w, cellCentre(w, 0), Qt::RightButton);
        QVERIFY(sheet.isZoomShown());
        QVERIFY(sheet.zoomRect().isEmpty());
        QTRY_VERIFY(!sheet.zoomRect().isEmpty());
        QVERIFY(control<QLabel>(w, "fileStatus")->text().startsWith(QStringLiteral("a.jpg - ")));
        clickItem(w, 1, Qt::ControlModifier); // ends the zoom
        QVERIFY(!sheet.isZoomShown());
        pressOn(w, cellCentre(w, 0), Qt::RightButton);
        releaseOn(w, cellCentre(w, 0), Qt::RightButton);
        clickItem(w, 1, Qt::ControlModifier);
        QTest::qWait(100);
        QVERIFY(!sheet.isZoomShown());
        QVERIFY(sheet.zoomRect().isEmpty());

        // Closing with decodes under way waits for them or drops them, never touches a
        // deleted window.
        clickItem(w, 0, Qt::ControlModifier);
        QTest::mouseClick(preview.page(), Qt::LeftButton);
        m_w.reset();
        QTest::qWait(100);
    }

    void zoomFitsTheView()
    {
        QVERIFY(makePicture(path("p.jpg"), 640, 480));
        FormOrvalis &w = window();
        load(w);
        SheetView &sheet = *w.sheetView();
        sheet.resize(741, 451);
        QVERIFY(sheet.RenderPicture(QStringLiteral("p.jpg")));
        QVERIFY(sheet.isZoomShown());
        QTRY_COMPARE(sheet.zoomRect(), QRect(0, 0, 596, 447)); // too tall for 451 - 2: fitted
        control<QCheckBox>(w, "stretchCheck")->setChecked(false);
        QVERIFY(sheet.RenderPicture(QStringLiteral("p.jpg")));
        QTRY_COMPARE(sheet.zoomRect(), QRect(0, 0, 640, 480)); // own size, cut by the view
        sheet.hideZoom();
        QVERIFY(!sheet.isZoomShown());
        QVERIFY(!sheet.RenderPicture(QStringLiteral("absent.jpg")));
        QVERIFY(!sheet.isZoomShown());

        // A picture that exists but cannot be read ends the zoom quietly once it lands.
        QVERIFY(writeBytes(path("x.bmp"), "BM"));
        QVERIFY(sheet.RenderPicture(QStringLiteral("x.bmp")));
        QVERIFY(sheet.isZoomShown());
        QTRY_VERIFY(!sheet.isZoomShown());
        QVERIFY(m_dialogs->messages.isEmpty());
    }
};

QTEST_MAIN(SheetTest)
#include "sheet_test.moc"
