#include "exiffixture.h"
#include "pictureoptions.h"
#include "pictureregistry.h"
#include "testfiles.h"
#include "thumbnailbuilder.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Status = DecodedPicture::Status;

namespace {

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// 48 x 24 as stored: white, a red block at the top-left corner, a green one at the top-right.
QImage cornerPicture()
{
    QImage image(48, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
            image.setPixel(47 - x, y, qRgb(0, 255, 0));
        }
    }
    return image;
}

QByteArray withExif(const QByteArray &jpeg, int orientation, const QByteArray &thumbnail = {})
{
    return QByteArray::fromStdString(exiffixture::withExif(
            jpeg.toStdString(), orientation, thumbnail.toStdString()));
}

// The colour near `corner` of `rect` in `image`, `inset` pixels in from both edges.
QColor near(const QImage &image, QRect rect, Corner corner, int inset)
{
    const int x = corner == TopLeft || corner == BottomLeft ? rect.left() + inset
                                                            : rect.right() - inset;
    const int y = corner == TopLeft || corner == TopRight ? rect.top() + inset
                                                          : rect.bottom() - inset;
    return image.pixelColor(x, y);
}

bool isRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool isGreen(QColor c) { return c.green() > 180 && c.red() < 90 && c.blue() < 90; }
bool isBlue(QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }

// Builds one picture's thumbnail through the real builder.
ThumbResult buildThumbnail(const QString &path, int side)
{
    ThumbnailBuilder builder(1);
    QSignalSpy results(&builder, &ThumbnailBuilder::resultReady);
    QSignalSpy finished(&builder, &ThumbnailBuilder::finished);
    builder.start({path}, side);
    if (!finished.wait(10000) || results.size() != 1)
        return {};
    return results.at(0).at(0).value<ThumbResult>();
}

class OptionsGuard
{
public:
    explicit OptionsGuard(const PictureOptions &options) { setPictureOptions(options); }
    ~OptionsGuard() { setPictureOptions(PictureOptions {}); }
};

} // namespace

class CameraTest : public QObject
{
    Q_OBJECT

private slots:
    void orientations_data();
    void orientations();
    void embeddedThumbnails_data();
    void embeddedThumbnails();

private:
    QTemporaryDir m_dir;
};

void CameraTest::orientations_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("red"); // where the stored top-left corner shows upright
    QTest::addColumn<int>("green"); // where the stored top-right corner shows upright
    QTest::newRow("1 upright") << 1 << int(TopLeft) << int(TopRight);
    QTest::newRow("2 mirrored") << 2 << int(TopRight) << int(TopLeft);
    QTest::newRow("3 half turn") << 3 << int(BottomRight) << int(BottomLeft);
    QTest::newRow("4 flipped") << 4 << int(BottomLeft) << int(BottomRight);
    QTest::newRow("5 transposed") << 5 << int(TopLeft) << int(BottomLeft);
    QTest::newRow("6 quarter right") << 6 << int(TopRight) << int(BottomRight);
    QTest::newRow("7 transversed") << 7 << int(BottomRight) << int(TopRight);
    QTest::newRow("8 quarter left") << 8 << int(BottomLeft) << int(TopLeft);
}

// Whole views, a preview-like box and the sheet's thumbnail with its shown size; and the
// switch off reads the picture as stored.
void CameraTest::orientations()
{
    QFETCH(int, orientation);
    QFETCH(int, red);
    QFETCH(int, green);
    const QString path = m_dir.filePath(u"turned%1.jpg"_s.arg(orientation));
    QVERIFY(writeBytes(path, withExif(jpegBytes(cornerPicture()), orientation)));
    const bool swapped = orientation >= 5;
    const QSize upright = swapped ? QSize(24, 48) : QSize(48, 24);

    const PictureRegistry &registry = PictureRegistry::instance();
    for (const QSize box : {QSize(), QSize(300, 200)}) {
        const DecodedPicture whole = registry.read({path, box});
        QCOMPARE(whole.status, Status::Ok);
        QCOMPARE(QSize(whole.fullWidth, whole.fullHeight), upright);
        QCOMPARE(whole.image.size(), upright);
        QVERIFY(isRed(near(whole.image, whole.image.rect(), Corner(red), 2)));
        QVERIFY(isGreen(near(whole.image, whole.image.rect(), Corner(green), 2)));
    }
    QCOMPARE(registry.readSize(path, true), upright);

    // 96 px: the picture fills R = FitRect in the thumbnail, framed by one black pixel.
    const ThumbResult thumb = buildThumbnail(path, 96);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), upright);
    const QRect r = swapped ? QRect(24, 0, 48, 96) : QRect(0, 24, 96, 48);
    QVERIFY(isRed(near(thumb.thumbnail, r, Corner(red), 4)));
    QVERIFY(isGreen(near(thumb.thumbnail, r, Corner(green), 4)));

    OptionsGuard off(PictureOptions {false, true, true});
    const DecodedPicture stored = registry.read({path, QSize()});
    QCOMPARE(stored.image.size(), QSize(48, 24));
    QVERIFY(isRed(near(stored.image, stored.image.rect(), TopLeft, 2)));
    QCOMPARE(registry.readSize(path, false), QSize(48, 24));
    const ThumbResult storedThumb = buildThumbnail(path, 96);
    QCOMPARE(QSize(storedThumb.pictureWidth, storedThumb.pictureHeight), QSize(48, 24));
}

void CameraTest::embeddedThumbnails_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("embedded");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("used");
    QTest::newRow("camera 4:3") << QSize(640, 480) << QSize(160, 120) << 1 << true << true;
    QTest::newRow("turned phone photo") << QSize(640, 480) << QSize(160, 120) << 6 << true << true;
    QTest::newRow("stale, other aspect") << QSize(640, 480) << QSize(120, 160) << 1 << true << false;
    QTest::newRow("letterboxed 3:2") << QSize(600, 400) << QSize(160, 120) << 1 << true << false;
    QTest::newRow("smaller than the box") << QSize(640, 480) << QSize(80, 60) << 1 << true << false;
    QTest::newRow("switched off") << QSize(640, 480) << QSize(160, 120) << 1 << false << false;
}

// The main picture is red, its embedded thumbnail blue: the thumbnail's colour tells which
// was drawn. The shown size is the picture's own either way.
void CameraTest::embeddedThumbnails()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, embedded);
    QFETCH(int, orientation);
    QFETCH(bool, enabled);
    QFETCH(bool, used);
    QImage main(picture, QImage::Format_RGB32);
    main.fill(Qt::red);
    QImage small(embedded, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QString path = m_dir.filePath(u"camera.jpg"_s);
    QFile::remove(path);
    QVERIFY(writeBytes(path, withExif(jpegBytes(main), orientation, jpegBytes(small))));

    OptionsGuard options(PictureOptions {true, enabled, false});
    const ThumbResult thumb = buildThumbnail(path, 88);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    const QSize shown = orientation >= 5 ? picture.transposed() : picture;
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), shown);
    const QColor centre = thumb.thumbnail.pixelColor(44, 44);
    QVERIFY2(used ? isBlue(centre) : isRed(centre), qPrintable(centre.name()));

    // A view never takes the embedded thumbnail.
    const DecodedPicture view = PictureRegistry::instance().read({path, QSize(300, 300)});
    QVERIFY(!view.fromEmbeddedThumbnail);
    QVERIFY(isRed(view.image.pixelColor(5, 5)));
}

QTEST_MAIN(CameraTest)
#include "camera_test.moc"
