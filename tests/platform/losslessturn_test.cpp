// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/jpeghead.h"
#include "platform/pictures/heifdecoder.h"
#include "platform/pictures/losslessturn.h"
#include "tests/exiffixture.h"
#include "tests/heiffixture.h"
#include "tests/testfiles.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A picture whose every turn shows: a gradient, a corner mark and a diagonal.
QImage pattern(int w, int h)
{
    // RGB32 keeps every test picture opaque and 8 bits a colour, so pixel comparisons below need
    // no alpha handling.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * y) % 256));
    QPainter p(&image);
    // The red block sits only in the top-left corner (16 x 9 for 64 x 48), so a left turn, a right
    // turn and a mirror each put it in a different corner.
    p.fillRect(0, 0, w / 4, h / 5, Qt::red);
    p.setPen(Qt::white);
    // The white line runs from bottom-left to top-right, and a mirror changes its slope, which a
    // rotation by itself would not.
    p.drawLine(0, h - 1, w - 1, 0);
    return image;
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quality -1 leaves the writer its own default; callers pass 90, 100 or 60 where the result
    // depends on it.
    writer.setQuality(quality);
    // An empty array marks a failed write, which every caller checks with isEmpty before use.
    return writer.write(image) ? bytes : QByteArray();
}

// Decoded as stored, orientation ignored.
QImage decodedAsStored(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // With auto-transform off, an EXIF orientation tag does not rotate the decoded pixels, so the
    // JPEG tests compare stored pixels, not what a viewer shows.
    reader.setAutoTransform(false);
    // Converting to one format lets two decodes be compared with == whatever format the reader
    // produced.
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// What `jpegtran` makes of `bytes` with `arguments`; empty when it failed.
QByteArray jpegtran(const QByteArray &bytes, const QStringList &arguments)
{
    QProcess process;
    // jpegtran reads the JPEG from stdin and writes the result to stdout.
    process.start(u"jpegtran"_s, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(bytes);
    // Closing stdin gives jpegtran the end of its input; without it, the process would keep
    // waiting and waitForFinished would time out.
    process.closeWriteChannel();
    // A timeout or a nonzero exit both give an empty result, which the test turns into a failed
    // QVERIFY.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

JpegHead headOf(const QByteArray &bytes)
{
    return ParseJpegHead(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

QByteArray withOrientation(const QByteArray &jpeg, int orientation)
{
    // A small JPEG is embedded as the EXIF thumbnail so the test can check that the turned file no
    // longer carries it.
    const std::string thumbnail = encoded(pattern(16, 12), "jpeg").toStdString();
    const std::string tagged = exiffixture::withExif(jpeg.toStdString(), orientation, thumbnail);
    return QByteArray(tagged.data(), qsizetype(tagged.size()));
}

// `picture` as a viewer shows it after `turn`.
QImage turnedAsShown(const QImage &picture, Turn turn)
{
    // QTransform::rotate turns clockwise for positive angles in Qt's y-down coordinates, so Left
    // is -90 and Right is 90; Mirror swaps left and right only.
    return turn == Turn::Mirror ? picture.mirrored(true, false)
                                : picture.transformed(QTransform().rotate(turn == Turn::Left ? -90 : 90));
}

// A HEIF file's bytes decoded through our reader, whole or by its embedded thumbnail.
QImage decodedHeif(const QByteArray &bytes, bool thumbnail = false)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"a.heic"_s));
    // The bytes must be written and flushed before decoding, because decodeHeif reads through the
    // file descriptor, not through QFile's buffer.
    if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size() || !file.flush())
        return {};
    // Only a thumbnail request gets a box, 32 x 32; a full decode passes an empty size.
    const DecodedPicture decoded = decodeHeif(file.handle(), bytes.size(), thumbnail ? QSize(32, 32) : QSize(),
                                              thumbnail, qint64(1) << 30);
    // When a thumbnail was asked for but the decoder did not use the embedded one, a null image is
    // returned, so the thumbnail checks really cover the embedded picture.
    if (thumbnail && !decoded.fromEmbeddedThumbnail)
        return {};
    return decoded.image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class LosslessTurnTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test function of the class, the non-JPEG ones
        // included.
        if (QStandardPaths::findExecutable(u"jpegtran"_s).isEmpty())
            QSKIP("jpegtran (libjpeg-turbo-progs) is missing");
    }

    void jpegTurnsAsJpegtranDoes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("orientation"); // 0: no EXIF at all
        QTest::addColumn<Turn>("turn");
        QTest::addColumn<QStringList>("jpegtranArguments"); // empty: the stored pixels stay
        QTest::addColumn<bool>("trimmed");
        // 64 x 48 is exactly 4 x 3 blocks of 16 x 16, so no turn of it leaves a partial block.
        const QSize whole(64, 48);
        QTest::newRow("right") << whole << 0 << Turn::Right << QStringList{u"-rotate"_s, u"90"_s} << false;
        QTest::newRow("left") << whole << 0 << Turn::Left << QStringList{u"-rotate"_s, u"270"_s} << false;
        QTest::newRow("mirror") << whole << 0 << Turn::Mirror << QStringList{u"-flip"_s, u"horizontal"_s} << false;
        // Tagged pictures turn as they are shown: the tag and the turn make one transform.
        QTest::newRow("shown right, turned right") << whole << 6 << Turn::Right << QStringList{u"-rotate"_s, u"180"_s} << false;
        // A left turn undoes tag 6, so the stored pixels stay as they are and the reference is the
        // untagged JPEG itself.
        QTest::newRow("shown right, turned left") << whole << 6 << Turn::Left << QStringList{} << false;
        // Tag 3 is a 180 degree turn; adding 90 to the right gives 270.
        QTest::newRow("upside down, turned right") << whole << 3 << Turn::Right << QStringList{u"-rotate"_s, u"270"_s} << false;
        // Tag 8 shows the picture turned 270 degrees clockwise; mirroring it as shown is the same
        // as jpegtran's transverse.
        QTest::newRow("shown left, mirrored") << whole << 8 << Turn::Mirror << QStringList{u"-transverse"_s} << false;
        // Tag 1 means upright, so it behaves like a file without EXIF.
        QTest::newRow("tag 1, right") << whole << 1 << Turn::Right << QStringList{u"-rotate"_s, u"90"_s} << false;
        // Not a whole number of 16 x 16 blocks: the partial edge goes, as with -trim.
        QTest::newRow("ragged right") << QSize(70, 50) << 0 << Turn::Right
                                      << QStringList{u"-rotate"_s, u"90"_s, u"-trim"_s} << true;
        // 70 x 50 is 4 blocks and 6 px across and 3 blocks and 2 px down; the partial edge that a
        // turn would move is dropped, as jpegtran's -trim drops it.
        QTest::newRow("ragged left") << QSize(70, 50) << 0 << Turn::Left
                                     << QStringList{u"-rotate"_s, u"270"_s, u"-trim"_s} << true;
        // A horizontal flip moves the 6 px partial column from the right edge to the left, so it
        // has to go as well.
        QTest::newRow("ragged mirror") << QSize(70, 50) << 0 << Turn::Mirror
                                       << QStringList{u"-flip"_s, u"horizontal"_s, u"-trim"_s} << true;
        // A turn that moves no partial block needs no trim.
        QTest::newRow("ragged, shown right, turned left") << QSize(70, 50) << 6 << Turn::Left << QStringList{} << false;
    }
    // The turned JPEG decodes to exactly the pixels jpegtran's lossless transform gives,
    // says it is upright and no longer carries the old thumbnail.
    void jpegTurnsAsJpegtranDoes()
    {
        QFETCH(QSize, size);
        QFETCH(int, orientation);
        QFETCH(Turn, turn);
        QFETCH(QStringList, jpegtranArguments);
        QFETCH(bool, trimmed);
        const QByteArray plain = encoded(pattern(size.width(), size.height()), "jpeg", 90);
        QVERIFY(!plain.isEmpty());
        // Orientation 0 in the data means no EXIF at all, so the file is used as encoded.
        const QByteArray original = orientation ? withOrientation(plain, orientation) : plain;
        // The head parser must report 1 for a file without EXIF, the same as an explicit upright
        // tag.
        QCOMPARE(headOf(original).orientation, orientation ? orientation : 1);

        const TurnedPicture turned = turnPicture(original, turn);
        QCOMPARE(turned.status, trimmed ? TurnedPicture::Status::Trimmed : TurnedPicture::Status::Turned);
        QCOMPARE(turned.format, u"jpeg"_s);

        // The reference comes from the untagged file, because the tag and the turn must together
        // become one transform of the stored pixels.
        const QByteArray reference = jpegtranArguments.isEmpty() ? plain : jpegtran(plain, jpegtranArguments);
        QVERIFY(!reference.isEmpty());
        const QImage expected = decodedAsStored(reference);
        const QImage got = decodedAsStored(turned.bytes);
        QCOMPARE(got.size(), expected.size());
        // Exact equality holds only if the DCT data matches jpegtran's, since both files decode
        // through the same reader.
        QVERIFY(got == expected);

        const JpegHead head = headOf(turned.bytes);
        // After the turn, the picture's stored pixels are already upright, so the tag must say 1,
        // or a viewer would turn it a second time.
        QCOMPARE(head.orientation, 1);
        QCOMPARE(head.thumbnailLength, std::size_t(0));
    }

    void losslessFormatsAreRewritten_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<Turn>("turn");
        for (const char *format : {"png", "bmp", "tiff", "ppm"}) {
            QTest::addRow("%s right", format) << QByteArray(format) << Turn::Right;
            QTest::addRow("%s left", format) << QByteArray(format) << Turn::Left;
            QTest::addRow("%s mirror", format) << QByteArray(format) << Turn::Mirror;
        }
        QTest::newRow("lossless webp") << QByteArray("webp") << Turn::Right;
    }
    // Decoded, turned and written again: every pixel where the turn puts it.
    void losslessFormatsAreRewritten()
    {
        QFETCH(QByteArray, format);
        QFETCH(Turn, turn);
        const QImage image = pattern(30, 20);
        // WebP is written at quality 100 here; the row name and the lossy case at quality 60 treat
        // that as the lossless form.
        const QByteArray original = encoded(image, format.constData(), format == "webp" ? 100 : -1);
        QVERIFY(!original.isEmpty());
        const TurnedPicture turned = turnPicture(original, turn);
        QCOMPARE(turned.status, TurnedPicture::Status::Turned);
        QCOMPARE(turned.format, QString::fromLatin1(format));
        const QImage expected = turn == Turn::Mirror ? image.mirrored(true, false)
                                                     : image.transformed(QTransform().rotate(turn == Turn::Left ? -90 : 90));
        QImage got;
        QVERIFY(got.loadFromData(turned.bytes, format.constData()));
        // Compared in RGB32, because formats such as PPM or BMP may be read back in other pixel
        // formats.
        QCOMPARE(got.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }

    void lossyOrUnwritableFormatsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        QTest::newRow("lossy webp") << encoded(pattern(30, 20), "webp", 60) << u"webp"_s;
    }
    // A format that cannot be turned without loss is left for the command to say so.
    void lossyOrUnwritableFormatsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, format);
        QVERIFY(!bytes.isEmpty());
        const TurnedPicture turned = turnPicture(bytes, Turn::Right);
        // The format is still named although the picture is refused, and no bytes are given back.
        QCOMPARE(turned.status, TurnedPicture::Status::CannotTurn);
        QCOMPARE(turned.format, format);
        QVERIFY(turned.bytes.isEmpty());
    }

    void heifTurnsThroughItsOrientation_data()
    {
        QTest::addColumn<bool>("av1");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<Turn>("turn");
        // 2 codecs x 4 orientations x 3 turns make 24 rows; tags 2 and 7 cover pictures that are
        // already mirrored.
        for (const bool av1 : {false, true})
            for (const int orientation : {1, 6, 2, 7})
                for (const Turn turn : {Turn::Left, Turn::Right, Turn::Mirror})
                    QTest::addRow("%s %d %s", av1 ? "avif" : "heic", orientation,
                                  turn == Turn::Left ? "left" : turn == Turn::Right ? "right" : "mirror")
                            << av1 << orientation << turn;
    }
    // Nothing is coded again: the turned file shows exactly the pixels of the original,
    // turned, and so does its embedded thumbnail; every other byte of the pictures stays.
    void heifTurnsThroughItsOrientation()
    {
        QFETCH(bool, av1);
        QFETCH(int, orientation);
        QFETCH(Turn, turn);
        // The row is skipped unless this libheif can both encode and decode that codec.
        if (!heiffixture::canEncode(av1) || !(av1 ? heifDecodesAv1() : heifDecodesHevc()))
            QSKIP("this libheif has no such encoder and decoder");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.heic"_s);
        QVERIFY(heiffixture::write(path, pattern(64, 48), av1, pattern(32, 24), orientation));
        const QByteArray original = readBytes(path);
        const TurnedPicture turned = turnPicture(original, turn);
        QCOMPARE(turned.status, TurnedPicture::Status::Turned);
        QCOMPARE(turned.format, u"heif"_s);
        // Both sides are decoded by the same reader as shown, so a match proves the turn changed
        // only how the picture is shown.
        const QImage before = decodedHeif(original);
        QVERIFY(!before.isNull());
        QCOMPARE(decodedHeif(turned.bytes), turnedAsShown(before, turn));
        const QImage thumbnail = decodedHeif(original, true);
        QVERIFY(!thumbnail.isNull());
        QCOMPARE(decodedHeif(turned.bytes, true), turnedAsShown(thumbnail, turn));
        // The file may differ by fewer than 64 bytes, which rules out coding the picture again.
        QVERIFY(qAbs(turned.bytes.size() - original.size()) < 64);
    }

    // libheif 1.15 cannot show a mirrored picture of more than 8 bits a colour: such a
    // picture turns, but is not mirrored.
    void deepHeifIsNotMirrored()
    {
        if (QStandardPaths::findExecutable(u"heif-enc"_s).isEmpty() || !heifDecodesHevc())
            QSKIP("heif-enc (libheif-examples) is missing");
        QTemporaryDir dir;
        // RGBX64 saves as a 16-bit PNG, so heif-enc gets a source of more than 8 bits a colour.
        QImage deep = pattern(64, 48).convertToFormat(QImage::Format_RGBX64);
        QVERIFY(deep.save(dir.filePath(u"deep.png"_s)));
        QCOMPARE(QProcess::execute(u"heif-enc"_s, {u"-q"_s, u"90"_s, dir.filePath(u"deep.png"_s), u"-o"_s,
                                                  dir.filePath(u"deep.heic"_s)}),
                 0);
        const QByteArray bytes = readBytes(dir.filePath(u"deep.heic"_s));
        QCOMPARE(turnPicture(bytes, Turn::Right).status, TurnedPicture::Status::Turned);
        const TurnedPicture mirrored = turnPicture(bytes, Turn::Mirror);
        // Mirroring is refused with CannotTurn, not Failed: the file is valid, and the reason has
        // to mention 8 bits.
        QCOMPARE(mirrored.status, TurnedPicture::Status::CannotTurn);
        QVERIFY(mirrored.reason.contains(u"8 bits"_s));
    }

    // Every frame of an animation (moved, partly transparent, its own delay) shows as the
    // original frame turned; the loop count stays.
    void gifFramesTurn_data()
    {
        QTest::addColumn<Turn>("turn");
        QTest::newRow("right") << Turn::Right;
        QTest::newRow("left") << Turn::Left;
        QTest::newRow("mirror") << Turn::Mirror;
    }
    void gifFramesTurn()
    {
        QFETCH(Turn, turn);
        if (QStandardPaths::findExecutable(u"convert"_s).isEmpty())
            QSKIP("ImageMagick is missing");
        QTemporaryDir dir;
        const QString gif = dir.filePath(u"a.gif"_s);
        // Three frames: a 30 x 20 gradient, a yellow 10 x 8 patch with one black dot at +5+3, and
        // a transparent 12 x 6 frame with a green square at +17+11, with delays 20, 50 and 70 and
        // a loop count of 3.
        QCOMPARE(QProcess::execute(u"convert"_s,
                                   {u"-loop"_s, u"3"_s, u"-dispose"_s, u"none"_s, u"-delay"_s, u"20"_s, u"-size"_s,
                                    u"30x20"_s, u"gradient:red-blue"_s, u"-delay"_s, u"50"_s, u"("_s, u"-size"_s,
                                    u"10x8"_s, u"xc:yellow"_s, u"-fill"_s, u"black"_s, u"-draw"_s,
                                    u"point 1,1"_s, u"-repage"_s, u"+5+3"_s, u")"_s, u"-delay"_s, u"70"_s,
                                    u"("_s, u"-size"_s, u"12x6"_s, u"xc:none"_s, u"-fill"_s, u"green"_s,
                                    u"-draw"_s, u"rectangle 0,0 5,5"_s, u"-repage"_s, u"+17+11"_s, u")"_s, gif}),
                 0);
        const QByteArray original = readBytes(gif);
        const TurnedPicture turned = turnPicture(original, turn);
        QCOMPARE(turned.status, TurnedPicture::Status::Turned);
        QCOMPARE(turned.format, u"gif"_s);

        // QBuffer needs a non-const pointer; both readers only read from these buffers.
        QBuffer before(const_cast<QByteArray *>(&original)), after(const_cast<QByteArray *>(&turned.bytes));
        QImageReader oldFrames(&before, "gif"), newFrames(&after, "gif");
        QCOMPARE(newFrames.imageCount(), 3);
        QCOMPARE(newFrames.loopCount(), oldFrames.loopCount());
        for (int frame = 0; frame < 3; ++frame) {
            const QImage was = oldFrames.read(), now = newFrames.read();
            QVERIFY(!was.isNull() && !now.isNull());
            // Read after the same frame in each file, the delays must match frame by frame, not
            // only for the first one.
            QCOMPARE(newFrames.nextImageDelay(), oldFrames.nextImageDelay());
            const QImage expected = turn == Turn::Mirror ? was.mirrored(true, false)
                                                         : was.transformed(QTransform().rotate(turn == Turn::Left ? -90 : 90));
            // ARGB32 keeps the alpha, so transparent areas of the partial frames are compared too.
            QCOMPARE(now.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        }
    }

    void damagedBytesFailWithAReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray jpeg = encoded(pattern(64, 48), "jpeg", 90);
        // Forty bytes end the JPEG inside its header segments, before any picture data.
        QTest::newRow("jpeg cut in its header") << jpeg.left(40);
        QTest::newRow("not a picture") << QByteArray("bonjour, ceci n'est pas une image");
        QTest::newRow("empty") << QByteArray();
        // The GIF signature and a width with nothing after it.
        QTest::newRow("gif cut in its header") << QByteArray("GIF89a\x10\x00", 8);
        // A lone ftyp box whose length field matches the 24 bytes given, with no other box after
        // it.
        QTest::newRow("heif without its tables") << QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);
        QTest::newRow("avif without its tables") << QByteArray("\0\0\0\x1c" "ftypavif\0\0\0\0avifmif1miaf", 28);
    }
    void damagedBytesFailWithAReason()
    {
        QFETCH(QByteArray, bytes);
        const TurnedPicture turned = turnPicture(bytes, Turn::Right);
        // Damaged input gives Failed, unlike a valid but lossy picture, which gives CannotTurn,
        // and both give no bytes.
        QCOMPARE(turned.status, TurnedPicture::Status::Failed);
        QVERIFY(!turned.reason.isEmpty());
        QVERIFY(turned.bytes.isEmpty());
    }
};

QTEST_MAIN(LosslessTurnTest)
#include "losslessturn_test.moc"
