// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/jpegdecoder.h"
#include "platform/pictures/pictureregistry.h"
#include "tests/heiffixture.h"
#include "tests/rawfixture.h"
#include "tests/testfiles.h"
#include "tests/videofixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;
using Status = DecodedPicture::Status;
// Lets QTest data columns and QFETCH carry these two enum types.
Q_DECLARE_METATYPE(PictureKind)
Q_DECLARE_METATYPE(DecodedPicture::Status)

namespace {

// A fixed path, not a search of PATH. Tests that need ImageMagick skip when it is not there.
const QString ImageMagick = u"/usr/bin/convert"_s;

// Two flat halves: left/right, or top/bottom with Qt::Vertical.
QImage halves(QSize size, QColor first, QColor second, Qt::Orientation split = Qt::Horizontal)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 stores one QRgb per pixel, so each row can be written directly through its
        // scan line.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const bool topHalf = y < size.height() / 2;
        for (int x = 0; x < size.width(); ++x) {
            // The vertical split depends only on the row, through topHalf.
            const bool inFirst = split == Qt::Horizontal ? x < size.width() / 2 : topHalf;
            line[x] = inFirst ? first.rgb() : second.rgb();
        }
    }
    return image;
}

bool saveWithQt(const QImage &image, const QString &path, const QByteArray &format,
                bool progressive = false)
{
    // Uses a QImageWriter rather than QImage::save, so that progressive scan can be requested.
    QImageWriter writer(path, format);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image);
}

QByteArray tgaBytes(const QImage &image)
{
    // All 18 header bytes start at zero, and only the fields set below are filled in.
    QByteArray out(18, '\0');
    out[2] = 2; // uncompressed true colour
    // Width and height are little-endian 16-bit fields. For example, a width of 40 gives the bytes
    // 40 and 0.
    out[12] = char(image.width() & 0xFF);
    out[13] = char(image.width() >> 8);
    out[14] = char(image.height() & 0xFF);
    out[15] = char(image.height() >> 8);
    out[16] = 24;
    out[17] = 0x20; // top-left origin
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Pixels are written blue, green, red, with rows from the top, as the origin flag
            // says.
            out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        }
    }
    // Qt reads only TGA 2.0 files, recognised by this footer.
    out.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.").append('\0');
    return out;
}

// A GIF of at most four colours. Its LZW stream uses literal codes only, with a clear code
// every two literals so the code width stays at three bits.
QByteArray gifBytes(const QImage &image)
{
    // The palette grows in the order colours first appear, so the first colour seen gets index 0.
    QList<QRgb> palette;
    QByteArray indices;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            qsizetype index = palette.indexOf(c);
            if (index < 0) {
                palette.append(c);
                index = palette.size() - 1;
            }
            indices.append(char(index));
        }
    }
    // More than four colours gives an empty array, which makeFixture writes as an empty file.
    if (palette.size() > 4)
        return {};
    // Pads to exactly the four entries the header declares. Unused entries are black.
    palette.resize(4);

    QByteArray out("GIF89a");
    // GIF stores 16-bit numbers little-endian.
    auto le16 = [&out](int v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    le16(image.width());
    le16(image.height());
    out.append(char(0x91)).append('\0').append('\0'); // global table of 4 colours
    for (QRgb c : palette)
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    // Next comes the image block: origin 0,0, the full size, and a zero flags byte, so no local
    // colour table.
    out.append(char(0x2C));
    le16(0);
    le16(0);
    le16(image.width());
    le16(image.height());
    out.append('\0');
    out.append(char(2)); // minimum code size: clear = 4, end = 5

    QByteArray packed;
    uint bits = 0;
    int bitCount = 0;
    // Codes are packed least significant bit first, three bits each. A byte moves to packed as
    // soon as eight bits are waiting. For example, put(4) then put(1) leaves bits at 12 with
    // bitCount 6, and no byte is written yet.
    auto put = [&](uint code) {
        bits |= code << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            put(4);
        put(uint(uchar(indices[i])));
    }
    // The end code comes last, and then any partial byte is flushed.
    put(5);
    if (bitCount > 0)
        packed.append(char(bits & 0xFF));
    // The packed stream is split into sub-blocks of at most 255 bytes, each preceded by its
    // length.
    for (qsizetype pos = 0; pos < packed.size(); pos += 255) {
        const QByteArray block = packed.mid(pos, 255);
        out.append(char(block.size())).append(block);
    }
    // A zero-length block ends the data, and ';' ends the file.
    out.append('\0').append(';');
    return out;
}

enum class Maker { Qt, Tga, Gif, ImageMagick, Heif, Raw, Video };

// Describes how to produce a test picture for one extension.
struct Fixture
{
    Maker maker;
    QByteArray format; // for Maker::Qt
    bool mono = false; // two-level formats get black and white
    // Every fixture is 40 by 30 unless a format needs another size.
    QSize size = QSize(40, 30);
};

// Maps each extension the registry may list to a way of writing a real file of that kind, ignoring
// case. An extension with no mapping gives nullopt, which fails readsEveryExtension and
// damagedFilesNeverCrash. So every newly registered extension needs an entry here.
std::optional<Fixture> fixtureFor(const QString &extension)
{
    const QString ext = extension.toLower();
    if (ext == "bmp"_L1 || ext == "dib"_L1 || ext == "rle"_L1)
        return Fixture {Maker::Qt, "bmp"};
    if (ext == "jpg"_L1 || ext == "jpeg"_L1 || ext == "jpe"_L1 || ext == "jfif"_L1)
        return Fixture {Maker::Qt, "jpeg"};
    if (ext == "tga"_L1 || ext == "vst"_L1 || ext == "vda"_L1 || ext == "win"_L1 || ext == "icb"_L1)
        return Fixture {Maker::Tga, {}};
    if (ext == "gif"_L1)
        return Fixture {Maker::Gif, {}};
    if (ext == "mng"_L1)
        return Fixture {Maker::ImageMagick, {}};
    if (ext == "tif"_L1 || ext == "tiff"_L1)
        return Fixture {Maker::Qt, "tiff"};
    if (ext == "heic"_L1 || ext == "heif"_L1 || ext == "avif"_L1)
        return Fixture {Maker::Heif, ext.toLatin1()};
    if (ext == "pnm"_L1)
        return Fixture {Maker::Qt, "ppm"};
    for (const char *raw : {"cr2", "cr3", "crw", "nef", "nrw", "arw", "srf", "sr2", "dng", "raf",
                            "orf", "rw2", "pef", "srw", "x3f", "3fr", "iiq", "rwl"}) {
        if (ext == QLatin1String(raw))
            return Fixture {Maker::Raw, {}};
    }
    for (const char *video : {"mp4", "mov", "m4v", "3gp", "mkv", "webm", "avi"}) {
        if (ext == QLatin1String(video))
            return Fixture {Maker::Video, {}};
    }
    // These formats get black and white, because they cannot keep the red and blue the other
    // fixtures use.
    if (ext == "pbm"_L1 || ext == "pgm"_L1 || ext == "xbm"_L1 || ext == "wbmp"_L1)
        return Fixture {Maker::Qt, ext.toLatin1(), true};
    // ICNS gets a square 32 by 32 picture instead of the default size.
    if (ext == "icns"_L1)
        return Fixture {Maker::Qt, "icns", false, QSize(32, 32)};
    if (ext == "png"_L1 || ext == "ico"_L1 || ext == "cur"_L1 || ext == "webp"_L1
        || ext == "ppm"_L1 || ext == "xpm"_L1)
        return Fixture {Maker::Qt, ext.toLatin1()};
    return std::nullopt;
}

// The two colours are far apart in every channel, so a tolerance of 40 still tells them apart
// after lossy encoding.
QColor firstColour(const Fixture &f) { return f.mono ? QColor(Qt::black) : QColor(220, 20, 20); }
QColor secondColour(const Fixture &f) { return f.mono ? QColor(Qt::white) : QColor(20, 20, 220); }

// Writes the fixture's two-halves picture to path; an empty string or the reason it failed.
QString makeFixture(const Fixture &f, const QString &path)
{
    const QImage image = halves(f.size, firstColour(f), secondColour(f));
    switch (f.maker) {
    case Maker::Qt:
        return saveWithQt(image, path, f.format) ? QString() : u"QImageWriter failed"_s;
    case Maker::Tga:
        return writeBytes(path, tgaBytes(image)) ? QString() : u"write failed"_s;
    case Maker::Gif:
        return writeBytes(path, gifBytes(image)) ? QString() : u"write failed"_s;
    case Maker::ImageMagick: {
        if (!QFile::exists(ImageMagick))
            return u"skip: no ImageMagick"_s;
        const QString source = path + u".source.png"_s;
        if (!image.save(source, "png"))
            return u"cannot save the source"_s;
        // ImageMagick's "format:path" form picks the output format from the suffix instead of
        // guessing it.
        const QString target = QFileInfo(path).suffix().toLower() + u':' + path;
        // The exit code alone is not trusted; the output file must also exist.
        if (QProcess::execute(ImageMagick, {source, target}) != 0 || !QFile::exists(path))
            return u"skip: ImageMagick cannot write it"_s;
        return {};
    }
    case Maker::Heif: {
        const bool av1 = f.format == "avif";
        if (!heiffixture::canEncode(av1))
            return u"skip: this libheif cannot encode it"_s;
        return heiffixture::write(path, image, av1) ? QString() : u"libheif failed"_s;
    }
    case Maker::Raw:
        // A DNG under every RAW name: LibRaw reads each by its content. The sensor as large
        // as the preview, so that the recorded size is the fixture's.
        return rawfixture::writeDng(path, image, f.size, 1) ? QString() : u"write failed"_s;
    case Maker::Video:
        return videofixture::makeStillClip(path, image) ? QString() : u"ffmpeg failed"_s;
    }
    // Reached only for a value outside the enum.
    return u"unknown maker"_s;
}

// Each channel must lie within the tolerance on its own.
bool closeTo(QRgb actual, QColor expected, int tolerance)
{
    return std::abs(qRed(actual) - expected.red()) <= tolerance
            && std::abs(qGreen(actual) - expected.green()) <= tolerance
            && std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

// Gives "r,g,b", used in failure messages.
QByteArray describe(QRgb c)
{
    return QByteArray::number(qRed(c)) + ',' + QByteArray::number(qGreen(c)) + ','
            + QByteArray::number(qBlue(c));
}

// This is a macro so that QVERIFY2 returns from the test itself. On failure it reports the
// coordinates and the colour actually found.
#define CHECK_COLOUR(image, x, y, expected, tolerance)                                          \
    QVERIFY2(closeTo((image).pixel((x), (y)), (expected), (tolerance)),                        \
             QByteArray("pixel " + QByteArray::number(x) + ',' + QByteArray::number(y) + " is " \
                        + describe((image).pixel((x), (y))))                                    \
                     .constData())

// Offset of the JPEG marker segment `marker` (at its 0xFF), searched in the header only.
qsizetype findMarker(const QByteArray &jpeg, uchar marker)
{
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        const uchar m = uchar(jpeg[pos + 1]);
        if (m == marker)
            return pos;
        if (m == 0xDA)
            break;
        pos += 2 + (uchar(jpeg[pos + 2]) << 8 | uchar(jpeg[pos + 3]));
    }
    return -1;
}

void putBigEndian16(QByteArray &bytes, qsizetype pos, int value)
{
    bytes[pos] = char(value >> 8);
    bytes[pos + 1] = char(value & 0xFF);
}

void putBigEndian32(QByteArray &bytes, qsizetype pos, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

// Bitwise, reflected CRC-32 as PNG chunks use it. The term 0u - (crc & 1) is all ones only when
// the low bit is set, so the polynomial is applied only then.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

QByteArray jpegBytes(const QImage &image, bool progressive = false)
{
    // Encodes in memory, for tests that cut or patch the bytes before writing them.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// An empty box asks for the full size.
DecodedPicture readPicture(const QString &path, QSize box = QSize())
{
    return PictureRegistry::instance().read({path, box});
}

// Whatever the status, an Ok result carries a real picture in one of the promised formats.
bool consistent(const DecodedPicture &picture)
{
    if (picture.status != Status::Ok)
        return picture.image.isNull();
    const QImage::Format format = picture.image.format();
    return !picture.image.isNull() && picture.fullWidth > 0 && picture.fullHeight > 0
            && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class DecodeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void kindOf_data();
    void kindOf();
    void registersWhatQtReads_data();
    void registersWhatQtReads();

    void readsEveryExtension_data();
    void readsEveryExtension();
    void misnamedFilesUnreadable_data();
    void misnamedFilesUnreadable();

    void jpegScaling_data();
    void jpegScaling();
    void jpegColourSpaces_data();
    void jpegColourSpaces();
    void truncatedJpegKeepsItsDecodedPart();
    void truncatedJpegEqualsLibjpegsWhole_data();
    void truncatedJpegEqualsLibjpegsWhole();
    void damagedJpegIsUnreadable_data();
    void damagedJpegIsUnreadable();
    void hugeHeaderIsRefused_data();
    void hugeHeaderIsRefused();
    void icnsClaimingMoreThanItHolds();
    void damagedFilesNeverCrash_data();
    void damagedFilesNeverCrash();

    void fileErrors_data();
    void fileErrors();

    void concurrentReadsAgree();

private:
    QTemporaryDir m_dir;
    // Every fixture lives in the one temporary folder for the whole run.
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void DecodeTest::initTestCase()
{
    // A missing temporary folder stops the whole test case here, before any other slot runs.
    QVERIFY(m_dir.isValid());
}

void DecodeTest::kindOf_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<PictureKind>("kind");

    QTest::newRow("jpg") << u"a.jpg"_s << PictureKind::Jpeg;
    QTest::newRow("upper JPG") << u"A.JPG"_s << PictureKind::Jpeg;
    QTest::newRow("mixed JpEg") << u"b.JpEg"_s << PictureKind::Jpeg;
    QTest::newRow("jfif") << u"c.jfif"_s << PictureKind::Jpeg;
    QTest::newRow("jpe") << u"c.jpe"_s << PictureKind::Jpeg;
    QTest::newRow("bmp") << u"d.bmp"_s << PictureKind::Bitmap;
    QTest::newRow("upper DIB") << u"d.DIB"_s << PictureKind::Bitmap;
    QTest::newRow("rle") << u"d.rle"_s << PictureKind::Bitmap;
    QTest::newRow("png") << u"e.png"_s << PictureKind::Generic;
    QTest::newRow("mixed TiF") << u"e.TiF"_s << PictureKind::Generic;
    QTest::newRow("targa vst") << u"e.vst"_s << PictureKind::Generic;
    // Only the last suffix counts, and case does not matter.
    QTest::newRow("last dot counts") << u"archive.tar.PNG"_s << PictureKind::Generic;
    QTest::newRow("path") << u"/home/x/Vacances été/f.gif"_s << PictureKind::Generic;
    QTest::newRow("no extension") << u"README"_s << PictureKind::Unknown;
    QTest::newRow("trailing dot") << u"photo."_s << PictureKind::Unknown;
    QTest::newRow("other last extension") << u"photo.jpg.txt"_s << PictureKind::Unknown;
    // A dot in a folder name gives no extension to the file inside it.
    QTest::newRow("dot only in folder") << u"/pics.jpg/README"_s << PictureKind::Unknown;
    QTest::newRow("empty") << QString() << PictureKind::Unknown;
}

void DecodeTest::kindOf()
{
    QFETCH(QString, fileName);
    QFETCH(PictureKind, kind);
    const PictureRegistry &registry = PictureRegistry::instance();
    QCOMPARE(registry.kindOf(fileName), kind);
    // Being registered must mean exactly that the kind is known.
    QCOMPARE(registry.isRegistered(fileName), kind != PictureKind::Unknown);
}

void DecodeTest::registersWhatQtReads_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("qtFormat");

    const QList<QPair<const char *, const char *>> families = {
        {"bmp", "bmp"},   {"dib", "bmp"},   {"rle", "bmp"},   {"png", "png"},
        {"gif", "gif"},   {"ico", "ico"},   {"tga", "tga"},   {"vst", "tga"},
        {"vda", "tga"},   {"win", "tga"},   {"icb", "tga"},   {"tif", "tiff"},
        {"tiff", "tiff"}, {"webp", "webp"}, {"ppm", "ppm"},   {"pgm", "pgm"},
        {"pbm", "pbm"},   {"xpm", "xpm"},   {"xbm", "xbm"},   {"icns", "icns"},
        {"wbmp", "wbmp"},
    };
    for (const auto &[extension, format] : families)
        QTest::newRow(extension) << QString::fromLatin1(extension) << QByteArray(format);
}

void DecodeTest::registersWhatQtReads()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, qtFormat);
    const QStringList registered = PictureRegistry::instance().extensions();
    // Each non-JPEG family is registered exactly when Qt has a reader for it, so the answer
    // depends on the plugins installed.
    QCOMPARE(registered.contains(extension),
             QImageReader::supportedImageFormats().contains(qtFormat));
    // The JPEG family needs no plugin: it is our own decoder.
    for (const char *jpeg : {"jpg", "jpeg", "jpe", "jfif"})
        QVERIFY(registered.contains(QLatin1StringView(jpeg)));
    // Every registered extension must be lower case and contain no dot.
    for (const QString &ext : registered)
        QVERIFY2(ext == ext.toLower() && !ext.contains(u'.'), qPrintable(ext));
}

void DecodeTest::readsEveryExtension_data()
{
    QTest::addColumn<QString>("fileName");

    // One row per registered extension, so the rows follow the machine's plugins, plus names in
    // mixed case.
    for (const QString &ext : PictureRegistry::instance().extensions())
        QTest::newRow(qPrintable(ext)) << u"every."_s + ext;
    for (const char *name : {"UPPER.PNG", "Mixed.Jpg", "UPPER.JPEG", "Mixed.BmP", "UPPER.TIFF"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void DecodeTest::readsEveryExtension()
{
    QFETCH(QString, fileName);
    const std::optional<Fixture> fixture = fixtureFor(QFileInfo(fileName).suffix());
    QVERIFY2(fixture, qPrintable(u"no fixture for "_s + fileName));
    const QString file = path(fileName);
    const QString problem = makeFixture(*fixture, file);
    // Missing tools skip the row. Any other problem fails it.
    if (problem.startsWith("skip"_L1))
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    const QSize size = fixture->size;
    const DecodedPicture full = readPicture(file);
    QCOMPARE(full.status, Status::Ok);
    QVERIFY(consistent(full));
    QCOMPARE(full.fullWidth, size.width());
    QCOMPARE(full.fullHeight, size.height());
    QCOMPARE(full.image.size(), size);
    // Samples at a quarter and at three quarters of the width, mid-height, well inside each half
    // and away from the seam that lossy formats blur.
    CHECK_COLOUR(full.image, size.width() / 4, size.height() / 2, firstColour(*fixture), 40);
    CHECK_COLOUR(full.image, 3 * size.width() / 4, size.height() / 2, secondColour(*fixture), 40);

    // A box smaller than the picture: the result may be reduced but still covers the fit.
    const DecodedPicture boxed = readPicture(file, QSize(16, 16));
    QCOMPARE(boxed.status, Status::Ok);
    QVERIFY(consistent(boxed));
    QCOMPARE(boxed.fullWidth, size.width());
    QCOMPARE(boxed.fullHeight, size.height());
    // At least one side must reach the box: the picture fitted in 16 by 16 needs 16 on its longer
    // side.
    QVERIFY(boxed.image.width() >= 16 || boxed.image.height() >= 16);
    // The picture is never enlarged beyond its full size.
    QVERIFY(boxed.image.width() <= size.width() && boxed.image.height() <= size.height());
}

void DecodeTest::misnamedFilesUnreadable_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("realFormat");

    // Only the decoder the extension names reads a file; the content picks no other.
    QTest::newRow("png named jpg") << u"png-inside.jpg"_s << QByteArray("png");
    QTest::newRow("bmp named jpeg") << u"bmp-inside.jpeg"_s << QByteArray("bmp");
    QTest::newRow("jpeg named png") << u"jpeg-inside.png"_s << QByteArray("jpeg");
    QTest::newRow("png named bmp") << u"png-inside.bmp"_s << QByteArray("png");
    QTest::newRow("png named tif") << u"png-inside.tif"_s << QByteArray("png");
    QTest::newRow("tiff named png") << u"tiff-inside.png"_s << QByteArray("tiff");
    QTest::newRow("png named gif") << u"png-inside.gif"_s << QByteArray("png");
    QTest::newRow("png without a picture extension") << u"png-inside.txt"_s << QByteArray("png");
}

void DecodeTest::misnamedFilesUnreadable()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, realFormat);
    QVERIFY(saveWithQt(halves(QSize(40, 30), Qt::red, Qt::blue), path(fileName), realFormat));

    // Both the full and the boxed read must fail, and each must explain why.
    for (const QSize box : {QSize(), QSize(16, 16)}) {
        const DecodedPicture picture = readPicture(path(fileName), box);
        QCOMPARE(picture.status, Status::Unreadable);
        QVERIFY(picture.image.isNull());
        QVERIFY(!picture.errorText.isEmpty());
    }
}

void DecodeTest::jpegScaling_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("decodedSize");

    // Smallest of 1/8, 1/4, 1/2, 1/1 whose output still covers the picture fitted in the box.
    QTest::newRow("full size") << QSize(4000, 3000) << QSize() << QSize(4000, 3000);
    // 4000 by 3000 fitted in 72 by 72 is 72 by 54, and 1/8 gives 500 by 375, which still covers
    // it.
    QTest::newRow("camera photo, 1/8") << QSize(4000, 3000) << QSize(72, 72) << QSize(500, 375);
    QTest::newRow("VGA, 1/8") << QSize(640, 480) << QSize(72, 72) << QSize(80, 60);
    // At 1/8 the side would be ceil(500 / 8) = 63, below the fitted 72, so 1/4 gives 125.
    QTest::newRow("1/8 too small, 1/4") << QSize(500, 500) << QSize(72, 72) << QSize(125, 125);
    // At 1/2 the side would be 50, below 72, so only the full size covers.
    QTest::newRow("only full covers") << QSize(100, 100) << QSize(72, 72) << QSize(100, 100);
    QTest::newRow("smaller than box") << QSize(40, 30) << QSize(72, 72) << QSize(40, 30);
    // Fitted in 200 by 50, the picture is 50 by 50, and 1/8 gives 100, which covers.
    QTest::newRow("wide box, height rules") << QSize(800, 800) << QSize(200, 50) << QSize(100, 100);
    // ceil(575 / 8) = 72 just covers the fitted width 72; rounding down would pick 1/4.
    QTest::newRow("scaled sides round up") << QSize(575, 100) << QSize(72, 72) << QSize(72, 13);
    QTest::newRow("portrait") << QSize(480, 640) << QSize(72, 72) << QSize(60, 80);
    // A box of 0 by 0 counts as no box.
    QTest::newRow("empty box is full size") << QSize(300, 200) << QSize(0, 0) << QSize(300, 200);
}

void DecodeTest::jpegScaling()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, box);
    QFETCH(QSize, decodedSize);
    const QColor red(220, 20, 20);
    const QColor blue(20, 20, 220);
    const QString file = path(u"scaled.jpg"_s);
    QVERIFY(writeBytes(file, jpegBytes(halves(pictureSize, red, blue))));

    const DecodedPicture picture = readPicture(file, box);
    QCOMPARE(picture.status, Status::Ok);
    // JPEG always comes back as opaque RGB32.
    QCOMPARE(picture.image.format(), QImage::Format_RGB32);
    QCOMPARE(picture.fullWidth, pictureSize.width());
    QCOMPARE(picture.fullHeight, pictureSize.height());
    QCOMPARE(picture.image.size(), decodedSize);
    const int w = decodedSize.width();
    const int h = decodedSize.height();
    CHECK_COLOUR(picture.image, w / 4, h / 2, red, 40);
    CHECK_COLOUR(picture.image, 3 * w / 4, h / 2, blue, 40);
    // The corner pixel is read too, so the whole image, edge included, must be opaque.
    QCOMPARE(qAlpha(picture.image.pixel(w - 1, h - 1)), 255);
}

void DecodeTest::jpegColourSpaces_data()
{
    QTest::addColumn<QString>("space");
    QTest::addColumn<int>("components");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");

    // Qt writes an 8-bit grayscale image as a JPEG with one component.
    QTest::newRow("grayscale") << u"gray"_s << 1 << QColor(40, 40, 40) << QColor(200, 200, 200);
    QTest::newRow("colour") << u"ycc"_s << 3 << QColor(220, 20, 20) << QColor(20, 200, 20);
    QTest::newRow("cmyk") << u"cmyk"_s << 4 << QColor(220, 20, 20) << QColor(20, 20, 220);
}

void DecodeTest::jpegColourSpaces()
{
    QFETCH(QString, space);
    QFETCH(int, components);
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    const QImage image = halves(QSize(64, 48), first, second);
    const QString file = path(space + u".jpg"_s);
    if (space == "gray"_L1) {
        QVERIFY(saveWithQt(image.convertToFormat(QImage::Format_Grayscale8), file, "jpeg"));
    } else if (space == "cmyk"_L1) {
        if (!QFile::exists(ImageMagick))
            QSKIP("ImageMagick is not installed");
        const QString source = path(u"cmyk-source.png"_s);
        QVERIFY(image.save(source, "png"));
        // Only ImageMagick here can produce a four-component JPEG.
        QCOMPARE(QProcess::execute(ImageMagick, {source, u"-colorspace"_s, u"CMYK"_s, file}), 0);
    } else {
        QVERIFY(saveWithQt(image, file, "jpeg"));
    }
    const QByteArray bytes = readBytes(file);
    const qsizetype sof = findMarker(bytes, 0xC0);
    QVERIFY(sof > 0);
    // The component count sits 9 bytes after the marker: 2 for the marker, 2 for the length, 1 for
    // the precision, and 2 each for the height and the width.
    QCOMPARE(int(uchar(bytes[sof + 9])), components);

    const DecodedPicture picture = readPicture(file);
    QCOMPARE(picture.status, Status::Ok);
    // All three colour spaces come out as the same opaque RGB32.
    QCOMPARE(picture.image.format(), QImage::Format_RGB32);
    QCOMPARE(picture.image.size(), QSize(64, 48));
    CHECK_COLOUR(picture.image, 16, 24, first, 40);
    CHECK_COLOUR(picture.image, 48, 24, second, 40);
    QCOMPARE(qAlpha(picture.image.pixel(48, 24)), 255);
}

void DecodeTest::truncatedJpegKeepsItsDecodedPart()
{
    const QColor red(220, 20, 20);
    const QColor blue(20, 20, 220);
    // Top red and bottom blue, so the half that is kept holds the red rows.
    const QByteArray whole = jpegBytes(halves(QSize(256, 256), red, blue, Qt::Vertical));
    const qsizetype sos = findMarker(whole, 0xDA);
    QVERIFY(sos > 0);
    const QString file = path(u"truncated.jpg"_s);
    // Keeps the whole header and half of the bytes after the scan start.
    QVERIFY(writeBytes(file, whole.left(sos + (whole.size() - sos) / 2)));

    for (const QSize box : {QSize(), QSize(64, 64)}) {
        const DecodedPicture picture = readPicture(file, box);
        QCOMPARE(picture.status, Status::Ok);
        QCOMPARE(picture.fullWidth, 256);
        QCOMPARE(picture.fullHeight, 256);
        const int w = picture.image.width();
        const int h = picture.image.height();
        // A 64 by 64 box picks 1/4 of 256, which is 64, so neither side may fall below that.
        QVERIFY(w >= 64 && h >= 64);
        // Row 1 is near the top and lies inside the data that was kept.
        CHECK_COLOUR(picture.image, w / 2, 1, red, 40);
        // What the file lacks comes out as libjpeg's neutral grey.
        CHECK_COLOUR(picture.image, w / 2, h - 1, QColor(128, 128, 128), 12);
    }
}

// Rows past the end of the data are not decoded but copied: the result must still be
// libjpeg's own, pixel for pixel, wherever the file stops and at every scale.
void DecodeTest::truncatedJpegEqualsLibjpegsWhole_data()
{
    QTest::addColumn<int>("keptPercent");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QByteArray>("ending");
    // At 2% almost no scan data is left. At 100% the file lacks only its end marker, as the eoi
    // line below sets.
    for (const int kept : {2, 30, 99, 100}) {
        for (const QSize box : {QSize(), QSize(120, 120), QSize(40, 40)}) {
            QTest::addRow("%d%% box %dx%d", kept, box.width(), box.height())
                    << kept << box << QByteArray();
        }
    }
    // Cut, then closed by a marker: libjpeg meets the marker where it wanted data.
    QTest::addRow("30%% then EOI") << 30 << QSize() << QByteArray("\xFF\xD9", 2);
    QTest::addRow("30%% then EOI, box 40x40") << 30 << QSize(40, 40) << QByteArray("\xFF\xD9", 2);
}

void DecodeTest::truncatedJpegEqualsLibjpegsWhole()
{
    QFETCH(int, keptPercent);
    QFETCH(QSize, box);
    QFETCH(QByteArray, ending);
    // djpeg is looked up in PATH. Without it there is no reference to compare against.
    const QString djpeg = QStandardPaths::findExecutable(u"djpeg"_s);
    if (djpeg.isEmpty())
        QSKIP("djpeg (libjpeg-turbo-progs) is missing");

    // Detail in every block, so that a wrong row cannot pass for a right one.
    QImage source(480, 360, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
    }
    // Baseline JPEG, because progressive scan is off by default.
    const QByteArray whole = jpegBytes(source);
    const qsizetype sos = findMarker(whole, 0xDA);
    QVERIFY(sos > 0);
    const qsizetype eoi = whole.size() - 2; // a file that lacks only its end marker at 100 %
    // For example, 30 keeps the header plus 30% of the bytes between the scan start and the end
    // marker, and then appends the ending, which may be empty.
    const QByteArray cut = whole.left(sos + (eoi - sos) * keptPercent / 100) + ending;
    const QString file = path(u"cut.jpg"_s);
    QVERIFY(writeBytes(file, cut));

    const DecodedPicture ours = decodeJpeg(cut, box, PictureRegistry::MaxDecodeBytes, {});
    QCOMPARE(ours.status, Status::Ok);

    // Asks for the scale our decoder chose, so that djpeg's output matches ours in size.
    const int denominator = jpegScaleDenominator(ours.fullWidth, ours.fullHeight, box);
    QProcess process;
    // djpeg reads the file written from the same bytes and prints a PPM to its standard output.
    process.start(djpeg, {u"-scale"_s, u"1/%1"_s.arg(denominator), u"-ppm"_s, file});
    QVERIFY(process.waitForFinished(30000));
    QImage theirs;
    QVERIFY(theirs.loadFromData(process.readAllStandardOutput(), "PPM"));
    QCOMPARE(ours.image.size(), theirs.size());
    // Converts djpeg's output to RGB32, so that both images compare as rows of QRgb words.
    theirs = theirs.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < theirs.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(ours.image.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(theirs.constScanLine(y));
        // Fails at the first row that differs and reports its number.
        if (!std::equal(a, a + theirs.width(), b))
            QFAIL(qPrintable(u"row %1 differs from libjpeg's"_s.arg(y)));
    }
}

void DecodeTest::damagedJpegIsUnreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray good = jpegBytes(halves(QSize(32, 32), Qt::red, Qt::blue));
    const qsizetype sof = findMarker(good, 0xC0);
    const qsizetype sos = findMarker(good, 0xDA);
    QVERIFY(sof > 0 && sos > sof);

    QByteArray zeroWidth = good;
    // The width sits 7 bytes after the marker; here it is set to zero.
    putBigEndian16(zeroWidth, sof + 7, 0);
    QTest::newRow("zero width") << zeroWidth;

    QByteArray badPrecision = good;
    // The precision byte follows the length; here it is set to 7.
    badPrecision[sof + 4] = char(7);
    QTest::newRow("bad precision") << badPrecision;

    QByteArray noComponents = good;
    noComponents[sof + 9] = char(0);
    QTest::newRow("no components") << noComponents;

    // Stops just before the scan, so the header has no picture data after it.
    QTest::newRow("cut inside the header") << good.left(sos);
    QTest::newRow("start marker then junk") << QByteArray("\xFF\xD8") + QByteArray(500, 'Z');
    QTest::newRow("start marker only") << QByteArray("\xFF\xD8");
    QTest::newRow("not a picture at all") << QByteArray("This is no picture, only words.\n");
    // An empty but existing file is unreadable, not missing.
    QTest::newRow("empty file") << QByteArray();
}

void DecodeTest::damagedJpegIsUnreadable()
{
    QFETCH(QByteArray, bytes);
    const QString file = path(u"damaged.jpg"_s);
    QVERIFY(writeBytes(file, bytes));
    for (const QSize box : {QSize(), QSize(72, 72)}) {
        const DecodedPicture picture = readPicture(file, box);
        QCOMPARE(picture.status, Status::Unreadable);
        QVERIFY(picture.image.isNull());
        QVERIFY(!picture.errorText.isEmpty());
    }
}

void DecodeTest::hugeHeaderIsRefused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("claimed");

    const QImage small = halves(QSize(16, 16), Qt::red, Qt::blue);
    for (const bool progressive : {false, true}) {
        QByteArray jpeg = jpegBytes(small, progressive);
        const qsizetype sof = findMarker(jpeg, progressive ? 0xC2 : 0xC0);
        QVERIFY(sof > 0);
        // The height sits at offset 5 and the width at offset 7 of the frame segment. Both claim
        // 65000.
        putBigEndian16(jpeg, sof + 5, 65000);
        putBigEndian16(jpeg, sof + 7, 65000);
        if (progressive) {
            // Reduced output would fit, but libjpeg must keep every coefficient.
            QTest::newRow("progressive jpeg, thumbnail")
                    << u"huge-progressive.jpg"_s << jpeg << QSize(72, 72) << QSize(65000, 65000);
        } else {
            QTest::newRow("jpeg, full size")
                    << u"huge.jpg"_s << jpeg << QSize() << QSize(65000, 65000);
        }
    }
    // Reduced output within the budget, but a few hundred bytes for 84 M blocks: libjpeg
    // would decode seconds of grey.
    const QByteArray tiny = jpegBytes(small);
    const qsizetype sof = findMarker(tiny, 0xC0);
    QVERIFY(sof > 0);
    // A square claim and a wide one, each tried with two boxes, for four rows in all.
    for (const QSize claimed : {QSize(60000, 60000), QSize(65000, 16000)}) {
        QByteArray jpeg = tiny;
        putBigEndian16(jpeg, sof + 5, claimed.height());
        putBigEndian16(jpeg, sof + 7, claimed.width());
        for (const QSize box : {QSize(72, 72), QSize(1920, 1080)})
            QTest::addRow("jpeg header without data, %dx%d for %dx%d", claimed.width(),
                          claimed.height(), box.width(), box.height())
                    << u"empty-huge.jpg"_s << jpeg << box << claimed;
    }

    // PNG keeps its size in IHDR, guarded by a CRC over the chunk type and data.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(small.save(&buffer, "png"));
    }
    // IHDR's type sits at offset 12, after the 8-byte signature and the 4-byte length. Its width
    // and height follow at 16 and 20.
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    putBigEndian32(png, 16, 30000);
    putBigEndian32(png, 20, 30000);
    // The CRC covers the 4-byte type and the 13 data bytes, 17 bytes from offset 12, and is stored
    // right after them at 29.
    putBigEndian32(png, 29, crc32(png.mid(12, 17)));
    // Qt's own readers reject a side above 32767 as invalid; these stay under that.
    QTest::newRow("png") << u"huge.png"_s << png << QSize() << QSize(30000, 30000);
    // The header claims 30000 by 30000 pixels, but only 300 bytes follow.
    QTest::newRow("ppm, thumbnail") << u"huge.ppm"_s
                                    << QByteArray("P6\n30000 30000\n255\n") + QByteArray(300, 'x')
                                    << QSize(72, 72) << QSize(30000, 30000);
}

void DecodeTest::hugeHeaderIsRefused()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    QFETCH(QSize, claimed);
    QVERIFY(writeBytes(path(fileName), bytes));
    const DecodedPicture picture = readPicture(path(fileName), box);
    QCOMPARE(picture.status, Status::TooLarge);
    QVERIFY(picture.image.isNull());
    // The claimed size is still reported, so it is read before the file is refused.
    QCOMPARE(picture.fullWidth, claimed.width());
    QCOMPARE(picture.fullHeight, claimed.height());
}

// A 300-byte icon whose table of contents claims a 2 GB element: Qt's reader would
// allocate the claim before reading.
void DecodeTest::icnsClaimingMoreThanItHolds()
{
    // Skips when no reader for this extension is installed.
    if (!PictureRegistry::instance().isRegistered(u"a.icns"_s))
        QSKIP("no ICNS reader on this machine");
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(halves(QSize(16, 16), Qt::red, Qt::blue).save(&buffer, "png"));
    }
    QByteArray element("icp4\0\0\0\0", 8);
    element += png;
    // The element's size counts its own 8-byte head as well as the PNG.
    putBigEndian32(element, 4, quint32(element.size()));
    QByteArray toc("TOC \0\0\0\x10icp4\x7f\xff\xff\xf0", 16);
    QByteArray icns("icns\0\0\0\0", 8);
    icns += toc + element;
    // The file's total size goes after the "icns" tag.
    putBigEndian32(icns, 4, quint32(icns.size()));

    const QString file = path(u"claims.icns"_s);
    QVERIFY(writeBytes(file, icns));
    const DecodedPicture picture = readPicture(file, QSize(72, 72));
    QCOMPARE(picture.status, Status::Unreadable);
    QVERIFY2(picture.errorText.contains(u"icns"_s), qPrintable(picture.errorText));

    // The same icon with an honest table reads.
    putBigEndian32(icns, 20, quint32(element.size()));
    QVERIFY(writeBytes(file, icns));
    QCOMPARE(readPicture(file, QSize(72, 72)).status, Status::Ok);
}

void DecodeTest::damagedFilesNeverCrash_data()
{
    QTest::addColumn<QString>("extension");
    for (const QString &ext : PictureRegistry::instance().extensions())
        QTest::newRow(qPrintable(ext)) << ext;
}

void DecodeTest::damagedFilesNeverCrash()
{
    QFETCH(QString, extension);
    const std::optional<Fixture> fixture = fixtureFor(extension);
    QVERIFY(fixture);
    const QString source = path(u"intact."_s + extension);
    const QString problem = makeFixture(*fixture, source);
    if (problem.startsWith("skip"_L1))
        QSKIP(qPrintable(problem));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QByteArray whole = readBytes(source);
    // The file must be longer than 16 bytes, so every cut below is shorter than the whole file.
    QVERIFY(whole.size() > 16);

    QList<QPair<QByteArray, QByteArray>> damaged; // label, bytes
    // Cuts at 1, 2 and 16 bytes, at a third, at half, and at everything but the last byte.
    for (qsizetype length : {qsizetype(1), qsizetype(2), qsizetype(16), whole.size() / 3,
                             whole.size() / 2, whole.size() - 1})
        damaged.append({"cut at " + QByteArray::number(length), whole.left(length)});
    QByteArray scribbled = whole;
    // Inverts every seventh byte from offset 4 on. Bytes 0 to 3 are left as they were.
    for (qsizetype i = 4; i < scribbled.size(); i += 7)
        scribbled[i] = char(~uchar(scribbled[i]));
    damaged.append({"bits flipped", scribbled});
    QByteArray filled = whole;
    // Overwrites the middle third with 0xFF.
    std::fill(filled.begin() + filled.size() / 3, filled.begin() + 2 * filled.size() / 3, '\xFF');
    damaged.append({"middle filled", filled});
    QByteArray zeroed = whole;
    // Zeroes bytes 2 to 39, or to the end of the file if it is shorter.
    std::fill(zeroed.begin() + 2, zeroed.begin() + std::min<qsizetype>(zeroed.size(), 40), '\0');
    damaged.append({"header zeroed", zeroed});

    const QString file = path(u"damaged."_s + extension);
    for (const auto &[label, bytes] : damaged) {
        QVERIFY(writeBytes(file, bytes));
        for (const QSize box : {QSize(), QSize(8, 8)}) {
            const DecodedPicture picture = readPicture(file, box);
            QVERIFY2(consistent(picture), label.constData());
            // Damaged content in a file that exists must never be reported as a file-system
            // failure.
            QVERIFY2(picture.status != Status::NotFound && picture.status != Status::CannotOpen,
                     label.constData());
        }
    }
}

void DecodeTest::fileErrors_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("reason"); // empty: no text expected, "*": any text

    // The expected error texts are compared exactly, French wording included.
    const QString folder = u"c'est un dossier"_s;
    const QString denied = u"permission refusée"_s;
    QTest::newRow("missing") << u"missing.jpg"_s << Status::NotFound << QString();
    QTest::newRow("missing png") << u"missing.png"_s << Status::NotFound << QString();
    QTest::newRow("missing folder") << u"nowhere/x.jpg"_s << Status::NotFound << QString();
    QTest::newRow("dangling link") << u"dangling.jpg"_s << Status::NotFound << QString();
    QTest::newRow("folder named jpg") << u"folder.jpg"_s << Status::CannotOpen << folder;
    QTest::newRow("folder named png") << u"folder.png"_s << Status::CannotOpen << folder;
    QTest::newRow("fifo named jpg") << u"fifo.jpg"_s << Status::CannotOpen << u"*"_s;
    QTest::newRow("no permission") << u"locked.jpg"_s << Status::CannotOpen << denied;
    QTest::newRow("no permission png") << u"locked.png"_s << Status::CannotOpen << denied;
}

void DecodeTest::fileErrors()
{
    QFETCH(QString, fileName);
    QFETCH(Status, status);
    QFETCH(QString, reason);
    const QString file = path(fileName);
    const QByteArray native = QFile::encodeName(file);
    // Each kind of entry is prepared according to its name. The missing rows need no preparation.
    if (fileName.startsWith("dangling"_L1)) {
        // The link points to a file that does not exist.
        QVERIFY(QFile::link(path(u"gone.jpg"_s), file));
    } else if (fileName.startsWith("folder"_L1)) {
        QVERIFY(QDir().mkpath(file));
    } else if (fileName.startsWith("fifo"_L1)) {
        // Opening a FIFO for reading would wait for a writer, so the expected result is CannotOpen
        // with some text, not a hang.
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (fileName.startsWith("locked"_L1)) {
        QVERIFY(saveWithQt(halves(QSize(8, 8), Qt::red, Qt::blue), file,
                           QFileInfo(file).suffix().toLatin1()));
        QCOMPARE(::chmod(native.constData(), 0), 0);
        // A user who can still read a file with mode 0, such as root, cannot test refused
        // permission.
        if (::access(native.constData(), R_OK) == 0)
            QSKIP("running with rights that ignore file permissions");
    }

    const DecodedPicture picture = readPicture(file, QSize(72, 72));
    QCOMPARE(picture.status, status);
    QVERIFY(picture.image.isNull());
    // "*" accepts any non-empty text, and every other value must match exactly, empty included.
    if (reason == "*"_L1)
        QVERIFY(!picture.errorText.isEmpty());
    else
        QCOMPARE(picture.errorText, reason);
}

void DecodeTest::concurrentReadsAgree()
{
    QStringList files;
    // The picture is large enough that the decodes of different threads overlap in time.
    const QImage image = halves(QSize(900, 600), QColor(220, 20, 20), QColor(20, 20, 220));
    for (const char *format : {"jpeg", "png", "bmp", "tiff"}) {
        files.append(path(u"shared."_s + QLatin1StringView(format)));
        QVERIFY(saveWithQt(image, files.last(), format));
    }
    files.append(path(u"shared-progressive.jpg"_s));
    QVERIFY(writeBytes(files.last(), jpegBytes(image, true)));
    files.append(path(u"shared-truncated.jpg"_s));
    const QByteArray whole = readBytes(files.first());
    // The first file is the baseline JPEG, so this one is its first half.
    QVERIFY(writeBytes(files.last(), whole.left(whole.size() / 2)));

    const QList<QSize> boxes = {QSize(), QSize(72, 72), QSize(200, 150)};
    // The results are kept in one flat list: entry file * 3 + box, the same layout the workers
    // rebuild with index / boxes.size() and index % boxes.size().
    QList<DecodedPicture> expected;
    for (const QString &file : files) {
        for (const QSize box : boxes)
            expected.append(readPicture(file, box));
    }

    constexpr int Workers = 8;
    // All the lists are allocated before any thread starts, and each worker writes only its own
    // list.
    QList<QList<DecodedPicture>> results(Workers);
    QThreadPool pool;
    pool.setMaxThreadCount(Workers);
    for (int worker = 0; worker < Workers; ++worker) {
        pool.start([&, worker] {
            // Each worker walks the files from a different start, so several decode the
            // same file and several different files at any moment.
            QList<DecodedPicture> &mine = results[worker];
            mine.resize(expected.size());
            for (qsizetype step = 0; step < expected.size(); ++step) {
                // Each worker starts at its own index and wraps around. With 6 files and 3 boxes
                // there are 18 entries, so worker 3 reads entries 3 to 17 and then 0 to 2.
                const qsizetype index = (step + worker) % expected.size();
                mine[index] = readPicture(files[index / boxes.size()], boxes[index % boxes.size()]);
            }
        });
    }
    // Every list must be complete before it is compared.
    pool.waitForDone();

    for (int worker = 0; worker < Workers; ++worker) {
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const DecodedPicture &got = results[worker][i];
            QCOMPARE(got.status, expected[i].status);
            QCOMPARE(got.fullWidth, expected[i].fullWidth);
            // QImage equality compares pixels, so each threaded decode must match the serial one
            // exactly.
            QVERIFY(got.image == expected[i].image);
        }
    }
}

QTEST_GUILESS_MAIN(DecodeTest)
#include "decode_test.moc"
