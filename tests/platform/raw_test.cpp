// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/folderfilelist.h"
#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "tests/cornerpicture.h"
#include "tests/rawfixture.h"
#include "tests/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Status = DecodedPicture::Status;
using rawfixture::Preview;

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class OptionsGuard
{
public:
    explicit OptionsGuard(const PictureOptions &options) { setPictureOptions(options); }
    ~OptionsGuard() { setPictureOptions(PictureOptions {}); }
};

} // namespace

class RawTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void registeredAsExtraFormat();
    void shownFromItsPreview_data();
    void shownFromItsPreview();
    void previewReducedByDctScaling_data();
    void previewReducedByDctScaling();
    void followsTheFlip_data();
    void followsTheFlip();
    void withoutUsablePreview_data();
    void withoutUsablePreview();

private:
    QTemporaryDir m_dir;
};

void RawTest::init()
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_s)));
}

// Every camera's RAW extension is read as RAW, in any case, and listed by the folder only
// with the formats switch on.
void RawTest::registeredAsExtraFormat()
{
    const PictureRegistry &registry = PictureRegistry::instance();
    const QStringList extensions = {u"cr2"_s, u"cr3"_s, u"crw"_s, u"nef"_s, u"nrw"_s, u"arw"_s,
                                    u"srf"_s, u"sr2"_s, u"dng"_s, u"raf"_s, u"orf"_s, u"rw2"_s,
                                    u"pef"_s, u"srw"_s, u"x3f"_s, u"3fr"_s, u"iiq"_s, u"rwl"_s};
    for (const QString &extension : extensions) {
        for (const QString &name : {u"IMG_0412."_s + extension, u"IMG_0412."_s + extension.toUpper()}) {
            QVERIFY2(registry.kindOf(name) == PictureKind::Raw, qPrintable(name));
            QVERIFY2(registry.isExtraFormat(name), qPrintable(name));
        }
    }
    QCOMPARE(registry.kindOf(u"IMG_0412.CR2.xmp"_s), PictureKind::Unknown);

    QTemporaryDir folder;
    QVERIFY(rawfixture::writeDng(folder.filePath(u"IMG_0412.DNG"_s), filled(QSize(60, 40), Qt::red),
                                 QSize(120, 80), 1));
    QVERIFY(makePicture(folder.filePath(u"IMG_0413.jpg"_s), 30, 20));
    for (const bool extra : {true, false}) {
        OptionsGuard options(PictureOptions {true, true, true, extra});
        FolderFileList list;
        list.setDirectory(folder.path());
        const QStringList expected = extra ? QStringList {u"IMG_0412.DNG"_s, u"IMG_0413.jpg"_s}
                                           : QStringList {u"IMG_0413.jpg"_s};
        QCOMPARE(list.names(), expected);
    }
}

void RawTest::shownFromItsPreview_data()
{
    QTest::addColumn<int>("preview");
    QTest::newRow("JPEG preview") << int(Preview::Jpeg);
    QTest::newRow("bitmap preview") << int(Preview::Bitmap);
}

// A RAW file alone is a picture of its own: its cell is drawn from the preview it carries
// (red here; the raw data is all zeros, which would show black), with the size of the
// picture the camera recorded.
void RawTest::shownFromItsPreview()
{
    QFETCH(int, preview);
    const QString path = m_dir.filePath(u"IMG_0412.dng"_s);
    QVERIFY(rawfixture::writeDng(path, filled(QSize(300, 200), Qt::red), QSize(600, 400), 1,
                                 Preview(preview)));

    const ThumbResult thumb = buildThumbnail(path, 88);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    QVERIFY(!thumb.placeholder);
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), QSize(600, 400));
    const QColor centre = thumb.thumbnail.pixelColor(thumb.thumbnail.rect().center());
    QVERIFY2(isRed(centre), qPrintable(centre.name()));
    QCOMPARE(PictureRegistry::instance().readSize(path, true), QSize(600, 400));

    // The enlarged view reads it whole.
    const DecodedPicture view = PictureRegistry::instance().read({path, QSize()});
    QCOMPARE(view.status, Status::Ok);
    QCOMPARE(view.image.size(), QSize(300, 200));
    QVERIFY(isRed(view.image.pixelColor(150, 100)));
}

void RawTest::previewReducedByDctScaling_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("cell 60: an eighth is too small, a quarter covers") << QSize(60, 60) << QSize(100, 50);
    QTest::newRow("cell 120: half") << QSize(120, 120) << QSize(200, 100);
    QTest::newRow("larger than the preview: whole") << QSize(1000, 1000) << QSize(400, 200);
}

// Only as much of the preview is decoded as covers the box.
void RawTest::previewReducedByDctScaling()
{
    QFETCH(QSize, box);
    QFETCH(QSize, decoded);
    const QString path = m_dir.filePath(u"scaled.nef.dng"_s);
    QVERIFY(rawfixture::writeDng(path, filled(QSize(400, 200), Qt::red), QSize(800, 400), 1));
    const DecodedPicture picture = PictureRegistry::instance().read({path, box});
    QCOMPARE(picture.status, Status::Ok);
    QCOMPARE(picture.image.size(), decoded);
    QCOMPARE(QSize(picture.fullWidth, picture.fullHeight), QSize(800, 400));
}

void RawTest::followsTheFlip_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("red"); // where the stored top-left corner shows
    QTest::addColumn<int>("green"); // where the stored top-right corner shows
    QTest::newRow("1 upright") << 1 << int(TopLeft) << int(TopRight);
    QTest::newRow("3 half turn") << 3 << int(BottomRight) << int(BottomLeft);
    QTest::newRow("6 quarter right") << 6 << int(TopRight) << int(BottomRight);
    QTest::newRow("8 quarter left") << 8 << int(BottomLeft) << int(TopLeft);
}

// A camera held upright records its RAW lying and says so in the file: the preview is
// turned as the RAW says, unless the user turned pictures' orientation off.
void RawTest::followsTheFlip()
{
    QFETCH(int, orientation);
    QFETCH(int, red);
    QFETCH(int, green);
    const QString path = m_dir.filePath(u"turned%1.cr2.dng"_s.arg(orientation));
    QVERIFY(rawfixture::writeDng(path, cornerPicture(192, 24), QSize(400, 200), orientation));
    const bool swaps = orientation >= 5;

    for (const bool upright : {true, false}) {
        OptionsGuard options(PictureOptions {upright, true, false, true});
        const DecodedPicture picture = PictureRegistry::instance().read({path, QSize()});
        QCOMPARE(picture.status, Status::Ok);
        const QSize shown = upright && swaps ? QSize(96, 192) : QSize(192, 96);
        QCOMPARE(picture.image.size(), shown);
        QCOMPARE(QSize(picture.fullWidth, picture.fullHeight), upright && swaps ? QSize(200, 400) : QSize(400, 200));
        QVERIFY(isRed(near(picture.image, picture.image.rect(), Corner(upright ? red : TopLeft), 6)));
        QVERIFY(isGreen(near(picture.image, picture.image.rect(), Corner(upright ? green : TopRight), 6)));
        QCOMPARE(PictureRegistry::instance().readSize(path, upright), upright && swaps ? QSize(200, 400) : QSize(400, 200));

        const ThumbResult thumb = buildThumbnail(path, 96);
        QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), upright && swaps ? QSize(200, 400) : QSize(400, 200));
    }
}

void RawTest::withoutUsablePreview_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: a DNG without preview
    QTest::addColumn<QString>("reason");
    QTest::newRow("no preview") << u"bare.dng"_s << QByteArray() << u"le fichier RAW ne contient pas d'aperçu"_s;
    QTest::newRow("not a RAW") << u"text.nef"_s << QByteArray("Ceci n'est pas un fichier RAW.\n")
                               << u"fichier RAW illisible ou d'un appareil inconnu"_s;
    QTest::newRow("cut TIFF header") << u"cut.arw"_s << QByteArray("II*\0\x08\0\0\0\x40\0", 10)
                                     << u"fichier RAW illisible ou d'un appareil inconnu"_s;
}

// A RAW that carries no preview, or no RAW at all, is an unreadable cell with a French
// reason, never a crash or a black picture.
void RawTest::withoutUsablePreview()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(name);
    if (bytes.isEmpty())
        QVERIFY(rawfixture::writeDng(path, QImage(), QSize(64, 48), 1, Preview::None));
    else
        QVERIFY(writeBytes(path, bytes));

    const DecodedPicture picture = PictureRegistry::instance().read({path, QSize(88, 88)});
    QCOMPARE(picture.status, Status::Unreadable);
    QCOMPARE(picture.errorText, reason);
    QVERIFY(picture.image.isNull());
    const ThumbResult thumb = buildThumbnail(path, 88);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    QVERIFY(thumb.placeholder);
}

QTEST_MAIN(RawTest)
#include "raw_test.moc"
