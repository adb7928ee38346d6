// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzers' seed corpora into OUT/<target>/: small pictures drawn here in every
// format Qt can write (GIF and TGA put together by hand, Qt only reads them), JPEGs with
// EXIF blocks as the tests make them, the hostile set of the decoding tests, and a few
// settings files and naming inputs.

#include "fuzz/formats.h"
#include "tests/exiffixture.h"
#include "tests/hostilefiles.h"
#include "tests/hostilestate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

#include <zlib.h>

namespace {

QString outRoot;
int written = 0;

void put(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString folder = outRoot + u'/' + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        exit(1);
    }
    ++written;
}

// A picture with edges, a gradient and, when asked, transparency: enough for every
// decoder to take its usual path.
QImage drawn(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(format == QImage::Format_ARGB32 ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(20, 90, 200));
    gradient.setColorAt(1, QColor(240, 200, 40, format == QImage::Format_ARGB32 ? 120 : 255));
    painter.fillRect(QRect(width / 8, height / 8, width * 3 / 4 + 1, height * 3 / 4 + 1), gradient);
    painter.setPen(Qt::red);
    painter.drawLine(0, height - 1, width - 1, 0);
    painter.end();
    return format == QImage::Format_ARGB32 ? image : image.convertToFormat(format);
}

QByteArray encoded(const QImage &image, const char *format, bool progressive = false, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setOptimizedWrite(progressive);
    writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}

QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    hostile::putLittleEndian(out, value, bytes);
    return out;
}

// An uncompressed 24-bit TGA, bottom-up.
QByteArray tga(const QImage &image)
{
    QByteArray out;
    out.append(char(0)).append(char(0)).append(char(2)); // no id, no palette, true colour
    out.append(5, '\0'); // palette spec
    out.append(littleEndian(0, 2)).append(littleEndian(0, 2));
    out.append(littleEndian(quint32(image.width()), 2)).append(littleEndian(quint32(image.height()), 2));
    out.append(char(24)).append(char(0));
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            out.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
        }
    return out;
}

// A GIF with a four-colour palette and uncompressed LZW (a clear code before every pixel
// keeps the code size at 3 bits), with a transparency extension.
QByteArray gif(int width, int height)
{
    QByteArray out("GIF89a");
    out.append(littleEndian(quint32(width), 2)).append(littleEndian(quint32(height), 2));
    out.append(char(0xF1)).append(char(0)).append(char(0)); // global table of 4 colours
    out.append(QByteArray::fromHex("000000ff000000ff00ffffff"));
    out.append(QByteArray::fromHex("21f904010000030000")); // graphic control: colour 3 transparent
    out.append(char(0x2C)).append(littleEndian(0, 2)).append(littleEndian(0, 2));
    out.append(littleEndian(quint32(width), 2)).append(littleEndian(quint32(height), 2)).append(char(0));
    out.append(char(2)); // minimum code size
    // Codes of 3 bits: clear (4), pixel, clear, pixel, ... end (5).
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < width * height; ++i) {
        code(4);
        code((i / 3) % 4);
    }
    code(5);
    if (count > 0)
        data.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    out.append(char(0)).append(char(0x3B));
    return out;
}

QByteArray pictureSeed(const char *extension, int box, const QByteArray &bytes)
{
    const int index = fuzzformats::extensionIndex(extension);
    if (index < 0 || bytes.isEmpty()) {
        fprintf(stderr, "no seed for %s\n", extension);
        exit(1);
    }
    return QByteArray(1, char(index)) + char(box) + bytes;
}

void jpegSeeds()
{
    const QSize sizes[] = {{1, 1}, {17, 9}, {64, 48}, {160, 120}, {9, 300}};
    int n = 0;
    for (const QSize size : sizes)
        for (const bool progressive : {false, true})
            for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
                const QByteArray jpeg = encoded(drawn(size.width(), size.height(), format), "jpeg",
                                                progressive, n % 2 ? 90 : 30);
                const int box = n % int(fuzzformats::Boxes.size());
                put("jpeg", QStringLiteral("drawn-%1").arg(n), QByteArray(1, char(box)) + jpeg);
                put("picture", QStringLiteral("jpg-%1").arg(n), pictureSeed("jpg", box, jpeg));
                ++n;
            }
    // A drawn picture whose header announces 60000 x 60000 pixels: the data runs out at once.
    QByteArray huge = encoded(drawn(16, 16, QImage::Format_RGB32), "jpeg");
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    if (sof < 0)
        exit(1);
    for (const int at : {5, 7}) {
        huge[sof + at] = char(60000 >> 8);
        huge[sof + at + 1] = char(60000 & 0xFF);
    }
    put("jpeg", QStringLiteral("header-only"), QByteArray(1, char(1)) + huge);
}

void pictureSeeds()
{
    struct Written
    {
        const char *extension;
        const char *format;
        QImage::Format pixels;
    };
    const Written kinds[] = {
        {"bmp", "bmp", QImage::Format_RGB32},     {"bmp", "bmp", QImage::Format_Indexed8},
        {"dib", "bmp", QImage::Format_Mono},      {"png", "png", QImage::Format_RGB32},
        {"png", "png", QImage::Format_ARGB32},    {"png", "png", QImage::Format_Indexed8},
        {"png", "png", QImage::Format_Grayscale16}, {"ico", "ico", QImage::Format_ARGB32},
        {"cur", "cur", QImage::Format_ARGB32},    {"tif", "tiff", QImage::Format_RGB32},
        {"tiff", "tiff", QImage::Format_ARGB32},  {"webp", "webp", QImage::Format_RGB32},
        {"webp", "webp", QImage::Format_ARGB32},  {"ppm", "ppm", QImage::Format_RGB32},
        {"pgm", "pgm", QImage::Format_Grayscale8}, {"pbm", "pbm", QImage::Format_Mono},
        {"xpm", "xpm", QImage::Format_Indexed8},  {"xbm", "xbm", QImage::Format_Mono},
        {"icns", "icns", QImage::Format_ARGB32},  {"wbmp", "wbmp", QImage::Format_Mono},
    };
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    int n = 0;
    for (const Written &kind : kinds) {
        if (!writable.contains(kind.format))
            continue;
        const QSize size = n % 2 ? QSize(33, 17) : QSize(16, 16);
        QImage image = drawn(size.width(), size.height(), QImage::Format_ARGB32);
        image = kind.pixels == QImage::Format_Indexed8 || kind.pixels == QImage::Format_Mono
                ? image.convertToFormat(kind.pixels, Qt::ThresholdDither)
                : image.convertToFormat(kind.pixels);
        const QByteArray bytes = encoded(image, kind.format, false, 50);
        if (bytes.isEmpty())
            continue;
        put("picture", QStringLiteral("%1-%2").arg(QLatin1String(kind.extension)).arg(n),
            pictureSeed(kind.extension, n % int(fuzzformats::Boxes.size()), bytes));
        ++n;
    }
    put("picture", QStringLiteral("gif"), pictureSeed("gif", 1, gif(12, 7)));
    put("picture", QStringLiteral("tga"), pictureSeed("tga", 2, tga(drawn(13, 6, QImage::Format_RGB32))));
}

QByteArray withExif(const QByteArray &jpeg, int orientation, const QByteArray &thumbnail, bool little)
{
    return QByteArray::fromStdString(exiffixture::withExif(jpeg.toStdString(), orientation,
                                                           thumbnail.toStdString(), little));
}

// Camera-like heads: an APP1 EXIF block with every orientation (none, 1 to 8, and one out
// of range) in both byte orders, with and without an embedded thumbnail; a thumbnail of
// another aspect and one too small to stand in; the block after a JFIF segment.
void exifSeeds()
{
    const QByteArray picture = encoded(drawn(160, 120, QImage::Format_RGB32), "jpeg", false, 40);
    const QByteArray thumbnail = encoded(drawn(80, 60, QImage::Format_RGB32), "jpeg", false, 40);
    const QByteArray square = encoded(drawn(60, 60, QImage::Format_RGB32), "jpeg", false, 40);
    const QByteArray tiny = encoded(drawn(20, 15, QImage::Format_RGB32), "jpeg", false, 40);
    if (picture.isEmpty() || thumbnail.isEmpty() || square.isEmpty() || tiny.isEmpty())
        exit(1);
    auto seed = [](const QString &name, int box, const QByteArray &jpeg) {
        put("exif", name, QByteArray(1, char(box)) + jpeg);
    };
    for (int orientation = 0; orientation <= 9; ++orientation) {
        const bool little = orientation % 2;
        const int box = orientation % int(fuzzformats::Boxes.size());
        seed(QStringLiteral("orientation-%1").arg(orientation), box,
             withExif(picture, orientation, {}, little));
        seed(QStringLiteral("thumbnail-%1").arg(orientation), orientation % 4,
             withExif(picture, orientation, thumbnail, !little));
    }
    seed(QStringLiteral("thumbnail-aspect"), 1, withExif(picture, 6, square, false));
    seed(QStringLiteral("thumbnail-small"), 3, withExif(picture, 1, tiny, true));
    // Qt's output starts with the JFIF segment.
    if (!picture.startsWith("\xFF\xD8\xFF\xE0"))
        exit(1);
    const qsizetype app0End = 4 + (uchar(picture[4]) << 8 | uchar(picture[5]));
    const QByteArray exif = withExif(QByteArray("\xFF\xD8", 2), 8, thumbnail, false).mid(2);
    seed(QStringLiteral("after-jfif"), 0, picture.left(app0End) + exif + picture.mid(app0End));
    // Dates, offsets and camera in IFD0 and the Exif IFD, good and hostile.
    const std::vector<exiffixture::Tag> camera = {{0x010F, "Canon"}, {0x0110, "Canon EOS R6"},
                                                  {0x0132, "2024:07:14 18:00:00"}};
    const std::vector<exiffixture::Tag> dates = {{0x9003, "2024:07:14 12:30:05"}, {0x9291, "25"},
                                                 {0x9011, "+02:00"}, {0x9004, "2024:02:30 25:61:00"},
                                                 {0x9012, "+99:99"}, {0xA431, "012345"}};
    for (const bool little : {false, true}) {
        const std::string tiff = exiffixture::tiffWithTags(camera, dates, little);
        seed(QStringLiteral("dates-%1").arg(little), 0,
             QByteArray::fromStdString(exiffixture::withSegment(picture.toStdString(), exiffixture::app1(tiff))));
        // The Exif IFD pointing back at IFD0.
        const std::string looping = exiffixture::tiffWithTags(camera, dates, little, 8);
        seed(QStringLiteral("dates-loop-%1").arg(little), 1,
             QByteArray::fromStdString(exiffixture::withSegment(picture.toStdString(), exiffixture::app1(looping))));
    }
}

// The hostile set as the tests make it, each one for a thumbnail and for a view.
void hostileSeeds()
{
    QTemporaryDir dir;
    if (!dir.isValid() || !hostile::makeSet(dir.path())) {
        fprintf(stderr, "cannot make the hostile set\n");
        exit(1);
    }
    for (const hostile::File &file : hostile::set()) {
        QFile in(dir.filePath(file.name));
        if (!in.open(QIODevice::ReadOnly))
            exit(1);
        const QByteArray bytes = in.readAll();
        const QByteArray extension = file.name.section(u'.', -1).toLatin1();
        for (const int box : {1, 4}) {
            const QString name = QStringLiteral("hostile-%1-box%2").arg(file.name).arg(box);
            put("picture", name, pictureSeed(extension.constData(), box, bytes));
            if (extension == "jpg" && bytes.startsWith("\xFF\xD8"))
                put("jpeg", name, QByteArray(1, char(box)) + bytes);
        }
    }
}

void settingsSeeds()
{
    const QByteArray files[] = {
        "[Orvalis]\r\n/home/marie/Images/Vacances 2024\r\n/media/cle/tri\r\n",
        "[Orvalis]\n/home/marie\n\n",
        "\xEF\xBB\xBF[Orvalis]\r\n/home/\xC3\xA9t\xC3\xA9\r\n/tmp\r\nligne en trop\r\n",
        "[Orvalis]",
        "",
        "[orvalis]\r\n/home\r\n/tmp\r\n",
        "[Orvalis]\r\n" + QByteArray(300, 'a') + "\r\n\r\n",
    };
    int n = 0;
    for (const QByteArray &file : files)
        put("settings", QStringLiteral("settings-%1").arg(n++), file);
}

template<qsizetype N>
QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

void namingSeeds()
{
    // FuzzedDataProvider takes integers from the end of its input and strings from the start.
    const QByteArray inputs[] = {
        bytesOf("photo.jpg\\A03plage.JPG" "\x00\x00\x00\x03\x00\x00\x00\x0c"),
        bytesOf("A12.jpeg\\Mer" "\x00\x00\x27\x0f\x00\x01\x86\xa0"),
        bytesOf("a/b.png\\.." "\x00\x00\x00\x00\x00\x00\x00\x09"),
        bytesOf("\xff\x00\xe9t\xc3\xa9.gif\\\xff\x00\x00x" "\x00\x00\x27\x0f\x00\x00\x27\x10"),
    };
    int n = 0;
    for (const QByteArray &input : inputs)
        put("naming", QStringLiteral("naming-%1").arg(n++), input);
}

// Journals as batches write them, and the hostile ones: flooded with "done" lines, named
// from a clock run ahead. (Links and FIFOs in their place are not bytes: the tests make
// those.)
void journalSeeds()
{
    using hostilestate::journalHead;
    const QString folder = QStringLiteral("/home/marie/Images/été 2024");
    const QList<std::pair<QString, QString>> pairs = {{QStringLiteral("plage.jpg"), QStringLiteral("A0plage.jpg")},
                                                      {QStringLiteral("tab\\there.jpg"), QStringLiteral("A1tab.jpg")}};
    put("journal", QStringLiteral("commit-running"), journalHead("commit", folder, folder, pairs) + "done 1\n");
    put("journal", QStringLiteral("commit-undone"), journalHead("commit", folder, folder, pairs)
                                                         + "done 0\ndone 1\ncomplete\nundone\n");
    put("journal", QStringLiteral("move-left"), journalHead("move", folder, QStringLiteral("/media/clé"), pairs) + "left\n");
    put("journal", QStringLiteral("undo"), journalHead("undo", QStringLiteral("/media/clé"), folder, pairs) + "done 0\n");
    put("journal", QStringLiteral("clock-ahead-2033"),
        journalHead("rename-one", folder, folder, {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}}) + "done 0\ncomplete\n");
    QTemporaryDir dir;
    const QString flooded = dir.filePath(QStringLiteral("flooded"));
    QFile in(flooded);
    if (!dir.isValid() || !hostilestate::floodedJournal(flooded, folder, 20000) || !in.open(QIODevice::ReadOnly))
        exit(1);
    put("journal", QStringLiteral("flooded"), in.readAll());
}

// Cache entries, honest and hostile; byte 0 picks the folder (0: normal, 1: large).
void cacheEntrySeeds()
{
    const QByteArray uri = "file:///home/marie/Images/%C3%A9t%C3%A9/plage.jpg";
    const QByteArray honest = hostilestate::cacheEntry(uri, 1700000000);
    put("cacheentry", QStringLiteral("honest"), QByteArray(1, '\0') + honest);
    put("cacheentry", QStringLiteral("large"), QByteArray(1, '\1') + hostilestate::cacheEntry(uri, 1700000000, 256));
    put("cacheentry", QStringLiteral("text-bombs"), QByteArray(1, '\0') + hostilestate::withTextBombs(honest, 100));
    put("cacheentry", QStringLiteral("uri-bomb"),
        QByteArray(1, '\0') + hostilestate::withTextBombs(honest, 1, 100000, "Thumb::URI"));
}

// The PNG codec's inputs: rows of every filter, compressed by zlib, for the reader; pixels
// for the round trip (see fuzz_pngcodec.cpp for the first two bytes).
void pngCodecSeeds()
{
    for (const bool alpha : {false, true}) {
        const int width = 16, height = 12, bpp = alpha ? 4 : 3;
        QByteArray rows;
        for (int y = 0; y < height; ++y) {
            rows += char(y % 5);
            for (int x = 0; x < width * bpp; ++x)
                rows += char((x * 7 + y * 13) & 0xFF);
        }
        uLongf packedSize = compressBound(uLong(rows.size()));
        QByteArray packed(qsizetype(packedSize), '\0');
        if (compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                     reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()))
            != Z_OK)
            exit(1);
        packed.truncate(qsizetype(packedSize));
        const char head[2] = {char((width - 1) | (alpha ? 64 : 0)), char(height - 1)};
        put("pngcodec", QStringLiteral("rows-%1").arg(alpha), QByteArray(head, 2) + packed);
        const char trip[2] = {char(head[0] | 128), head[1]};
        put("pngcodec", QStringLiteral("round-trip-%1").arg(alpha), QByteArray(trip, 2) + rows.left(200));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUT\n", argv[0]);
        return 2;
    }
    outRoot = QString::fromLocal8Bit(argv[1]);
    QDir(outRoot).removeRecursively();
    jpegSeeds();
    exifSeeds();
    pictureSeeds();
    hostileSeeds();
    settingsSeeds();
    namingSeeds();
    journalSeeds();
    cacheEntrySeeds();
    pngCodecSeeds();
    printf("%d seeds in %s\n", written, argv[1]);
    return 0;
}
