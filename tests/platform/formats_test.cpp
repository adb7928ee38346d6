// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "tests/cornerpicture.h"
#include "tests/heiffixture.h"
#include "tests/testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Status = DecodedPicture::Status;

namespace {

// Format_RGB32 has no alpha channel, so every pixel is the given colour at full opacity and a
// colour check on the decoded result depends only on what the format kept.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Sets the process-wide picture options for one scope. If a failing QCOMPARE or QVERIFY returns
// early, the destructor still runs, so later tests start from the defaults.
class OptionsGuard
{
public:
    explicit OptionsGuard(const PictureOptions &options) { setPictureOptions(options); }
    // Restores a default-constructed PictureOptions, not the value in force before, so nesting two
    // guards would not bring back the outer guard's options.
    ~OptionsGuard() { setPictureOptions(PictureOptions {}); }
};

// Writes a picture in the format its extension names: HEIC and AVIF through libheif's
// encoders, the rest through Qt's writers. Skips the test when this machine cannot.
#define WRITE_PICTURE(path, picture, thumbnail, orientation)                                        \
    do {                                                                                           \
        const bool av1 = (path).endsWith(u".avif"_s);                                              \
        if ((path).endsWith(u".heic"_s) || av1) {                                                  \
            if (!heiffixture::canEncode(av1))                                                      \
                QSKIP("this libheif has no encoder for the format");                               \
            QVERIFY(heiffixture::write((path), (picture), av1, (thumbnail), (orientation)));       \
        } else {                                                                                   \
            QVERIFY((picture).save(path));                                                         \
        }                                                                                          \
    } while (false)

} // namespace

class FormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void registered();
    void sheetThumbnails_data();
    void sheetThumbnails();
    void heifEmbeddedThumbnail_data();
    void heifEmbeddedThumbnail();
    void heifTransformsArePartOfThePicture_data();
    void heifTransformsArePartOfThePicture();
    void heifOverBudgetIsRefused();
    void heifDamaged_data();
    void heifDamaged();

private:
    // QTemporaryDir removes itself when the test object is destroyed. Files written by earlier
    // tests and rows therefore stay for the whole run, and each row writes its own file name.
    QTemporaryDir m_dir;
};

void FormatsTest::init()
{
    // init runs before every test function and data row. Pointing XDG_CACHE_HOME inside the
    // temporary directory keeps anything the code under test caches there out of the user's real
    // cache.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_s)));
}

// Debian 12's libheif decodes AV1 as well as HEVC: both are in, as extra formats.
void FormatsTest::registered()
{
    const PictureRegistry &registry = PictureRegistry::instance();
    // "a.HEIF" shows extension matching ignores case; heic, heif and avif all map to the same
    // kind.
    for (const QString &name : {u"a.heic"_s, u"a.HEIF"_s, u"a.avif"_s}) {
        QCOMPARE(registry.kindOf(name), PictureKind::Heif);
        QVERIFY(registry.isExtraFormat(name));
    }
    for (const QString &name : {u"a.webp"_s, u"a.TIF"_s, u"a.tiff"_s})
        QVERIFY2(registry.isExtraFormat(name), qPrintable(name));
    // "a.heic.txt" checks that only the final suffix decides, not a ".heic" anywhere in the name.
    for (const QString &name : {u"a.jpg"_s, u"a.png"_s, u"a.gif"_s, u"a.bmp"_s, u"a.tga"_s, u"a.heic.txt"_s})
        QVERIFY2(!registry.isExtraFormat(name), qPrintable(name));
}

void FormatsTest::sheetThumbnails_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("HEIC") << u"photo.heic"_s;
    QTest::newRow("AVIF") << u"photo.avif"_s;
    QTest::newRow("WebP") << u"photo.webp"_s;
    QTest::newRow("TIFF") << u"photo.tif"_s;
}

// The sheet's builder draws each one with its size, and the shared cache's size lookup
// reads it from the header.
void FormatsTest::sheetThumbnails()
{
    QFETCH(QString, name);
    const QString path = m_dir.filePath(name);
    WRITE_PICTURE(path, filled(QSize(320, 240), Qt::red), QImage(), 1);

    // The 320x240 source fitted into an 88 box is 88x66. Pixel (44, 44) lies inside the picture
    // whether the result is 88x66 or 88x88 with the picture centred (rows 11 to 77).
    const ThumbResult thumb = buildThumbnail(path, 88);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    QVERIFY(!thumb.placeholder);
    // The reported size is the source's, not the thumbnail's.
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), QSize(320, 240));
    const QColor centre = thumb.thumbnail.pixelColor(44, 44);
    QVERIFY2(isRed(centre), qPrintable(centre.name()));
    // The second argument is true here; the transforms test passes the upright option in the same
    // place and expects the same size.
    QCOMPARE(PictureRegistry::instance().readSize(path, true), QSize(320, 240));
}

void FormatsTest::heifEmbeddedThumbnail_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("embedded");
    QTest::addColumn<bool>("enabled");
    // In every row the main picture is 640x480 (4:3) and the box is 88, so whether the embedded
    // thumbnail should be used follows from its size and aspect.
    QTest::addColumn<bool>("used");
    QTest::newRow("phone 4:3") << u"a.heic"_s << QSize(160, 120) << true << true;
    QTest::newRow("AVIF") << u"a.avif"_s << QSize(160, 120) << true << true;
    // 64x48 is 4:3 but smaller than the 88 box, so the main picture must be decoded instead.
    QTest::newRow("smaller than the box") << u"b.heic"_s << QSize(64, 48) << true << false;
    // 120x160 has the opposite aspect to 640x480, so it is passed over even though it is larger
    // than the box.
    QTest::newRow("other aspect") << u"c.heic"_s << QSize(120, 160) << true << false;
    QTest::newRow("switched off") << u"d.heic"_s << QSize(160, 120) << false << false;
    QTest::newRow("none in the file") << u"e.heic"_s << QSize() << true << false;
}

// The main picture is red, its embedded thumbnail blue: the thumbnail's colour tells which
// was drawn. The shown size is the picture's own either way, and a view never takes it.
void FormatsTest::heifEmbeddedThumbnail()
{
    QFETCH(QString, name);
    QFETCH(QSize, embedded);
    QFETCH(bool, enabled);
    QFETCH(bool, used);
    const QString path = m_dir.filePath(name);
    // An invalid QSize means no embedded thumbnail is written at all.
    const QImage thumbnail = embedded.isValid() ? filled(embedded, Qt::blue) : QImage();
    WRITE_PICTURE(path, filled(QSize(640, 480), Qt::red), thumbnail, 1);

    // Only the second field varies, carrying the row's switch; the "switched off" row shows it
    // decides whether the embedded thumbnail may be used.
    OptionsGuard options(PictureOptions {true, enabled, false, true});
    const ThumbResult thumb = buildThumbnail(path, 88);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), QSize(640, 480));
    const QColor centre = thumb.thumbnail.pixelColor(44, 44);
    QVERIFY2(used ? isBlue(centre) : isRed(centre), qPrintable(centre.name()));

    // Although 300x300 is smaller than 640x480, a view request must still decode the main picture.
    const DecodedPicture view = PictureRegistry::instance().read({path, QSize(300, 300)});
    QCOMPARE(view.status, Status::Ok);
    QVERIFY(!view.fromEmbeddedThumbnail);
    QVERIFY(isRed(view.image.pixelColor(5, 5)));
}

void FormatsTest::heifTransformsArePartOfThePicture_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("red"); // where the stored top-left corner shows
    QTest::addColumn<int>("green"); // where the stored top-right corner shows
    // Rows follow the EXIF orientation numbering. For example, 6 turns a quarter clockwise: the
    // stored top-left ends at the top-right and the stored top-right at the bottom-right.
    QTest::newRow("1 upright") << 1 << int(TopLeft) << int(TopRight);
    QTest::newRow("2 mirrored") << 2 << int(TopRight) << int(TopLeft);
    QTest::newRow("3 half turn") << 3 << int(BottomRight) << int(BottomLeft);
    QTest::newRow("4 flipped") << 4 << int(BottomLeft) << int(BottomRight);
    QTest::newRow("5 transposed") << 5 << int(TopLeft) << int(BottomLeft);
    QTest::newRow("6 quarter right") << 6 << int(TopRight) << int(BottomRight);
    QTest::newRow("7 transversed") << 7 << int(BottomRight) << int(TopRight);
    QTest::newRow("8 quarter left") << 8 << int(BottomLeft) << int(TopLeft);
}

// irot and imir turn the picture whether or not EXIF orientations are followed: in HEIF
// they are part of the picture, which a reader must show turned.
void FormatsTest::heifTransformsArePartOfThePicture()
{
    QFETCH(int, orientation);
    QFETCH(int, red);
    QFETCH(int, green);
    const QString path = m_dir.filePath(u"turned%1.heic"_s.arg(orientation));
    WRITE_PICTURE(path, cornerPicture(96, 16), QImage(), orientation);
    // Orientations 5 to 8 swap the axes, so the stored 96x48 picture is shown as 48x96.
    const QSize shown = orientation >= 5 ? QSize(48, 96) : QSize(96, 48);

    for (const bool upright : {true, false}) {
        // The guard lives inside the loop body, so options are reset between the upright and
        // non-upright passes.
        OptionsGuard options(PictureOptions {upright, true, false, true});
        const DecodedPicture picture = PictureRegistry::instance().read({path, QSize()});
        QCOMPARE(picture.status, Status::Ok);
        QCOMPARE(QSize(picture.fullWidth, picture.fullHeight), shown);
        QCOMPARE(picture.image.size(), shown);
        QVERIFY(isRed(near(picture.image, picture.image.rect(), Corner(red), 4)));
        QVERIFY(isGreen(near(picture.image, picture.image.rect(), Corner(green), 4)));
        // The size from the header must already include the transform, even with upright false.
        QCOMPARE(PictureRegistry::instance().readSize(path, upright), shown);
        const ThumbResult thumb = buildThumbnail(path, 96);
        QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), shown);
    }
}

// A file whose header declares 20000 x 20000 (a few hundred bytes of data) is refused from
// the header with the usual reason; on the sheet it is the placeholder, as any picture
// too large.
void FormatsTest::heifOverBudgetIsRefused()
{
    const QString path = m_dir.filePath(u"huge.heic"_s);
    WRITE_PICTURE(path, filled(QSize(64, 64), Qt::red), QImage(), 1);
    QByteArray bytes = readBytes(path);
    const qsizetype ispe = bytes.indexOf("ispe");
    // The match must be past the start because a box's 4-byte size comes before its type. Exactly
    // one ispe must exist so the patch cannot hit the wrong box.
    QVERIFY(ispe > 0 && bytes.indexOf("ispe", ispe + 1) < 0);
    // Each value is written big-endian: 20000 is 0x00004E20, stored as bytes 00 00 4E 20 at
    // offsets at..at+3.
    for (const int at : {ispe + 8, ispe + 12}) { // after version and flags: width, height
        const quint32 side = 20000;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(side >> (24 - 8 * i));
    }
    QVERIFY(writeBytes(path, bytes));

    // The refusal comes from the declared 20000x20000 before any decoding, yet the full size is
    // still reported for display.
    const DecodedPicture picture = PictureRegistry::instance().read({path, QSize(88, 88)});
    QCOMPARE(picture.status, Status::TooLarge);
    QCOMPARE(picture.errorText, tooLargeText());
    QCOMPARE(QSize(picture.fullWidth, picture.fullHeight), QSize(20000, 20000));
    QVERIFY(picture.image.isNull());
    QVERIFY(buildThumbnail(path, 88).placeholder);
}

void FormatsTest::heifDamaged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("status");
    QTest::newRow("cut in half") << u"cut"_s << int(Status::Unreadable);
    QTest::newRow("text named .heic") << u"text"_s << int(Status::Unreadable);
    QTest::newRow("empty") << u"empty"_s << int(Status::Unreadable);
    QTest::newRow("cancelled at once") << u"cancelled"_s << int(Status::Cancelled);
}

// Never a crash nor an image with a failure; on the sheet, the placeholder.
void FormatsTest::heifDamaged()
{
    QFETCH(QString, damage);
    QFETCH(int, status);
    const QString path = m_dir.filePath(damage + u".heic"_s);
    WRITE_PICTURE(path, filled(QSize(320, 240), Qt::red), QImage(), 1);
    // The intact file is read first so the "cut" row can keep its first whole.size()/2 bytes
    // (integer division).
    const QByteArray whole = readBytes(path);
    if (damage == u"cut"_s)
        QVERIFY(writeBytes(path, whole.left(whole.size() / 2)));
    else if (damage == u"text"_s)
        QVERIFY(writeBytes(path, "not a picture at all\n"));
    else if (damage == u"empty"_s)
        QVERIFY(writeBytes(path, {}));

    PictureRequest request {path, QSize(88, 88)};
    if (damage == u"cancelled"_s)
        request.cancelled = [] { return true; };
    const DecodedPicture picture = PictureRegistry::instance().read(request);
    QCOMPARE(int(picture.status), status);
    QVERIFY(picture.image.isNull());
    // Error text and the sheet placeholder are checked only for unreadable files, not for
    // cancellation.
    if (status == int(Status::Unreadable)) {
        QVERIFY(!picture.errorText.isEmpty());
        QVERIFY(buildThumbnail(path, 88).placeholder);
    }
}

// QTEST_MAIN creates the application object and runs every private slot in order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(FormatsTest)
#include "formats_test.moc"
