#include "commands/formrenall.h"
#include "formorvalis.h"
#include "pictureview.h"
#include "qtthumbnail.h"
#include "recordingdialogs.h"
#include "sheetpainter.h"
#include "sheetwidget.h"
#include "testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Messages recorded, with a hook that runs while a message is "open".
class HookedDialogs : public RecordingDialogs
{
public:
    std::function<void(const QString &)> onMessage;
    void showMessage(QWidget *parent, const QString &text) override
    {
        RecordingDialogs::showMessage(parent, text);
        if (onMessage)
            onMessage(text);
    }
};

QString itemName(const FormOrvalis &w, int i)
{
    return QString::fromStdU16String(w.Sheet.thumbList[std::size_t(i)].name);
}

} // namespace

class SheetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CurrentTempDir> m_dir;
    std::shared_ptr<HookedDialogs> m_dialogs;
    std::unique_ptr<FormOrvalis> m_w;
    std::unique_ptr<FormRenAll> m_renAll;
    QStringList m_captions;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // A window started in the test folder, shown so that the sheet has a size.
    FormOrvalis &window()
    {
        m_dialogs = std::make_shared<HookedDialogs>();
        m_w = std::make_unique<FormOrvalis>(m_dialogs);
        m_renAll = std::make_unique<FormRenAll>();
        m_w->setSecondaryWindows({m_renAll.get()});
        m_w->resize(1127, 657);
        m_w->show();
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
        m_dir = std::make_unique<CurrentTempDir>();
        QVERIFY(m_dir->isValid());
        m_captions.clear();
    }
    void cleanup()
    {
        m_w.reset();
        m_renAll.reset();
        m_dir.reset();
    }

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

        QCOMPARE(w.Sheet.count(), 6);
        QCOMPARE(int(w.Sheet.thumbInfo.size()), 6);
        QVERIFY(m_dialogs->messages.isEmpty());
        for (int i = 0; i < 6; ++i)
            QVERIFY2(w.Sheet.IsValidItem(i), qPrintable(itemName(w, i)));
        QCOMPARE(w.Sheet.InfoText(0).substr(w.Sheet.InfoText(0).find(u'(')), u"(640 x 480)");
        // The damaged JPEG shows the red placeholder with its real file size.
        QCOMPARE(w.Sheet.InfoText(5), std::u16string(u"  5.00 Ko,  (100 x 40)"));
        const QImage *broken = static_cast<const QtThumbnail *>(w.Sheet.thumbList[5].thumbnail.get())
            ? &static_cast<const QtThumbnail *>(w.Sheet.thumbList[5].thumbnail.get())->image
            : nullptr;
        QVERIFY(broken);
        QCOMPARE(broken->size(), QSize(72, 72));
        QCOMPARE(QColor(broken->pixel(36, 40)).red(), 255); // red, inside (0, 21, 72, 49)
        QCOMPARE(broken->pixel(36, 10), qRgb(255, 255, 255));

        QCOMPARE(m_captions.last(), QStringLiteral("6 images trouvées"));
        QCOMPARE(m_captions.size(), 6);
        QCOMPARE(w.PBarBuiltThumbs->value(), 0);
        QVERIFY(!w.BusyFlag);
        QCOMPARE(m_renAll->Edit1->text(), QStringLiteral("B")); // from the longest name, B.JPEG
    }

    void vanishedFileAndUnreadableBitmap()
    {
        QVERIFY(makePicture(path("1.jpg"), 64, 48));
        QVERIFY(makePicture(path("2.jpg"), 64, 48));
        QVERIFY(makePicture(path("3.jpg"), 64, 48));
        QVERIFY(writeBytes(path("4.bmp"), "BM not really"));
        FormOrvalis &w = window();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        w.FileList.setDirectory(m_dir->path());
        QVERIFY(QFile::remove(path("2.jpg"))); // gone after the listing, before its build
        w.PaintBox1->show();
        w.LoadFolder();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);

        QCOMPARE(m_captions, QStringList({"1 images trouvées", "2 images trouvées", "3 images trouvées",
                                          "4 images trouvées"}));
        QCOMPARE(m_dialogs->messages,
                 QStringList({"Erreur Fichier2.jpg", "Erreur lecture fichier 4.bmp", "Erreur Fichier4.bmp"}));
        QCOMPARE(int(w.Sheet.thumbInfo.size()), 4);
        QVERIFY(!w.Sheet.IsValidItem(1));
        QVERIFY(!w.Sheet.IsValidItem(3));
        QVERIFY(w.Sheet.IsValidItem(2));
        const Point cell = w.Sheet.CellOrigin(1);
        QCOMPARE(w.Sheet.ItemAt(cell.x + 10, cell.y + 10), -1);
        QVERIFY(!w.BusyFlag);
    }

    void escapeLeavesTheRestWithoutThumbnail()
    {
        for (int i = 0; i < 10; ++i)
            QVERIFY(makePicture(path(QStringLiteral("%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), 32, 24));
        FormOrvalis &w = window();
        QList<int> progressSeen;
        connect(w.PBarBuiltThumbs, &QProgressBar::valueChanged, this, [&](int v) { progressSeen << v; });
        // The first picture vanishes: Esc comes while its message is open.
        w.FileList.setDirectory(m_dir->path());
        QVERIFY(QFile::remove(path("00.jpg")));
        m_dialogs->onMessage = [&](const QString &) { w.FormKeyDown(Qt::Key_Escape); };
        w.PaintBox1->show();
        w.LoadFolder();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);

        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_captions, QStringList({"1 images trouvées"}));
        for (int i = 1; i < 10; ++i)
            QVERIFY(!w.Sheet.IsValidItem(i));
        QCOMPARE(int(w.Sheet.thumbInfo.size()), 10);
        QCOMPARE(progressSeen.last(), 0);
        QVERIFY(progressSeen.contains(9)); // ran to the end before going back to 0
        QVERIFY(!w.BusyFlag);

        // The next load starts afresh.
        m_dialogs->onMessage = nullptr;
        load(w);
        QCOMPARE(w.Sheet.count(), 9);
        QVERIFY(w.Sheet.IsValidItem(8));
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
        QCOMPARE(w.Sheet.count(), 2);
        QCOMPARE(int(w.Sheet.thumbInfo.size()), 2);
        QCOMPARE(itemName(w, 0), QStringLiteral("x.png"));
        QVERIFY(w.Sheet.IsValidItem(0) && w.Sheet.IsValidItem(1));
        QCOMPARE(w.Sheet.InfoText(0).substr(w.Sheet.InfoText(0).find(u'(')), u"(30 x 20)");
        QCOMPARE(m_captions.last(), QStringLiteral("2 images trouvées"));
        QVERIFY(!w.BusyFlag);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void emptyFolderLeavesAnEmptySheet()
    {
        QVERIFY(writeBytes(path("notes.txt"), "x"));
        FormOrvalis &w = window();
        load(w);
        QCOMPARE(w.Sheet.count(), 0);
        QVERIFY(w.Sheet.thumbInfo.empty());
        QCOMPARE(m_renAll->Edit1->text(), QStringLiteral("Edit1"));
        const QImage sheet = w.PaintBox1->grab().toImage();
        QCOMPARE(sheet.pixel(sheet.width() / 2, sheet.height() / 2), qRgb(255, 255, 255));
    }

    void sizeChangeRebuildsEveryThumbnail()
    {
        QVERIFY(writeBytes(path("0.bmp"), "BM")); // failed at the load
        QVERIFY(makePicture(path("a.jpg"), 300, 200));
        QVERIFY(makePicture(path("b.png"), 200, 300));
        FormOrvalis &w = window();
        load(w);
        m_dialogs->messages.clear();
        w.Sheet.SetSelected(2, true);
        w.checknom->setChecked(true);
        w.ComboBox1->setCurrentIndex(2);
        w.ComboBox1Change();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QCOMPARE(w.Sheet.geometry.CellWidth, 96);
        QCOMPARE(w.Sheet.geometry.CellHeight, 120);
        QCOMPARE(w.Sheet.geometry.ThumbSize, 88);
        // The picture that had failed stays blank, quietly; the others are all rebuilt.
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(!w.Sheet.IsValidItem(0));
        for (int i = 1; i < 3; ++i)
            QCOMPARE(static_cast<const QtThumbnail *>(w.Sheet.thumbList[std::size_t(i)].thumbnail.get())->image.size(),
                     QSize(88, 88));
        QVERIFY(w.Sheet.IsSelected(2)); // marks survive
        QVERIFY(!w.BusyFlag);

        // A picture deleted since stops the rebuild at that picture.
        QVERIFY(QFile::remove(path("a.jpg")));
        w.ComboBox1->setCurrentIndex(0);
        w.ComboBox1Change();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QCOMPARE(m_dialogs->messages, QStringList({"Erreur Fichiera.jpg"}));
        QVERIFY(!w.Sheet.IsValidItem(1));
        QVERIFY(!w.Sheet.IsValidItem(2));
        QVERIFY(!w.BusyFlag);
    }

    void paintingCells()
    {
        QVERIFY(makePicture(path("one.jpg"), 100, 100, Qt::blue));
        QVERIFY(makePicture(path("two.jpg"), 100, 100, Qt::blue));
        FormOrvalis &w = window();
        load(w);
        w.Sheet.SetSelected(0, true);
        QImage sheet = w.PaintBox1->grab().toImage();
        // Selected: yellow square with a black border, white inner frame, thumbnail at 4.
        QCOMPARE(sheet.pixel(2, 2), qRgb(255, 255, 0));
        QCOMPARE(sheet.pixel(0, 40), qRgb(0, 0, 0));
        QCOMPARE(sheet.pixel(1, 40), qRgb(255, 255, 255));
        QCOMPARE(sheet.pixel(82, 2), qRgb(255, 255, 255)); // the other cell is plain
        QVERIFY(qBlue(sheet.pixel(40, 40)) > 200 && qRed(sheet.pixel(40, 40)) < 60);

        // Painted with highlighting off: no yellow until the next repaint.
        w.PaintCell(0, false);
        sheet = w.PaintBox1->grab().toImage();
        QCOMPARE(sheet.pixel(2, 2), qRgb(255, 255, 255));
        sheet = w.PaintBox1->grab().toImage();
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
        w.checknom->setChecked(true);
        load(w);
        w.ComboBox1Change(); // the name band counts from the next size change
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 20000);
        QCOMPARE(w.Sheet.geometry.CellHeight, 104);
        const QImage sheet = w.PaintBox1->grab().toImage();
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

        w.ImageVueClick(); // nothing pressed yet
        QVERIFY(w.PaintBox2->isHidden());

        w.PageControl1->setCurrentIndex(3);
        QVERIFY(w.ShowInPreview(0));
        QCOMPARE(w.PageControl1->currentIndex(), 0);
        QCOMPARE(w.StatusPanel0->text(), QStringLiteral("big.jpg"));
        QCOMPARE(w.CurrentPicture, QStringLiteral("big.jpg"));
        QVERIFY(!w.ImageVue->picture().isNull());

        w.ScrollBox1->resize(741, 451);
        w.ImageVueClick();
        QVERIFY(w.PaintBox2->isVisible());
        QCOMPARE(w.PaintBox2->target(), QRect(0, 0, 596, 447));
        w.PaintBox2Click();
        QVERIFY(w.PaintBox2->isHidden());

        // A GIF shows in the preview; a click on it shows nothing new.
        QVERIFY(w.ShowInPreview(1));
        QCOMPARE(w.CurrentPicture, QStringLiteral("small.gif"));
        w.ImageVueClick();
        QVERIFY(w.PaintBox2->isHidden());

        // Once the pressed file is gone, a click does nothing.
        QVERIFY(w.ShowInPreview(0));
        QVERIFY(QFile::remove(path("big.jpg")));
        w.ImageVueClick();
        QVERIFY(w.PaintBox2->isHidden());
        QVERIFY(m_dialogs->messages.isEmpty());

        // A preview that cannot load reports it and keeps the last picture's name.
        QVERIFY(!w.ShowInPreview(0));
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(w.CurrentPicture, QStringLiteral("big.jpg"));
    }

    void zoomFitsTheView()
    {
        QVERIFY(makePicture(path("p.jpg"), 640, 480));
        FormOrvalis &w = window();
        load(w);
        w.ScrollBox1->resize(741, 451);
        QVERIFY(w.RenderPicture(QStringLiteral("p.jpg")));
        QVERIFY(w.ZoomShown);
        QCOMPARE(w.zoomRect(), QRect(0, 0, 596, 447)); // too tall for 451 - 2: fitted
        w.CheckBox1->setChecked(false);
        QVERIFY(w.RenderPicture(QStringLiteral("p.jpg")));
        QCOMPARE(w.zoomRect(), QRect(0, 0, 640, 480)); // own size, cut by the view
        w.hideZoom();
        QVERIFY(!w.ZoomShown);
        QVERIFY(!w.RenderPicture(QStringLiteral("absent.jpg")));
    }
};

QTEST_MAIN(SheetTest)
#include "sheet_test.moc"
