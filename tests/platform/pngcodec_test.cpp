// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The cache entries' own PNG reader and writer against Qt's and ImageMagick's: the same
// pixels for every filter and layout they write, and nothing but a null picture from a
// damaged one.

#include "platform/pictures/pngcodec.h"
#include "platform/pictures/thumbnailentry.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// A photo-like picture: smooth gradients with noise, so that every filter has work.
QImage detailedPicture(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(24));
            image.setPixel(x, y, qRgba((x * 255 / width + noise) & 0xFF, (y * 255 / height + 3 * noise) & 0xFF,
                                       (x * y + noise) & 0xFF, alpha ? (x + y * 7) & 0xFF : 0xFF));
        }
    return image;
}

struct Chunks
{
    QByteArray header, compressed;
};

// The IHDR data and the IDAT data joined of a PNG file.
Chunks splitPng(const QByteArray &png)
{
    Chunks chunks;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR")
            chunks.header = png.mid(at + 8, length);
        else if (type == "IDAT")
            chunks.compressed += png.mid(at + 8, length);
        at += 12 + qsizetype(length);
    }
    return chunks;
}

// A picture as 8-bit RGB32 or ARGB32, whatever it was read as.
QImage asRgb32(const QImage &image)
{
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QImage qtRead(const QByteArray &png)
{
    return asRgb32(QImage::fromData(png, "PNG"));
}

// The same picture, also where it is fully transparent (Qt keeps what such pixels hold).
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.hasAlphaChannel() != b.hasAlphaChannel())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

// A zlib stream of `raw` made by zlib itself, for damaged-stream cases.
QByteArray zlibOf(const QByteArray &raw)
{
    return qCompress(raw).mid(4); // Qt puts the size in front of a zlib stream
}

// `picture` saved, then written again by ImageMagick's convert with `options` as
// `prefix` (PNG24:, PNG32:…): the bytes it wrote, or empty when it failed.
QByteArray convertedPng(const QImage &picture, const QString &source, const QStringList &options,
                        const QString &prefix, const QString &made)
{
    if (!picture.save(source))
        return {};
    QProcess convert;
    convert.start(u"convert"_s, QStringList{source} + options + QStringList{prefix + made});
    if (!convert.waitForFinished(30000) || convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0)
        return {};
    QFile file(made);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PngCodecTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void readsWhatImageMagickWrites_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("alpha");
        // ImageMagick's png:compression-filter: 0 none, 1 sub, 2 up, 3 average, 4 Paeth,
        // 5 libpng's choice per row.
        for (const bool alpha : {false, true})
            for (const char *filter : {"0", "1", "2", "3", "4", "5"})
                QTest::newRow(qPrintable(u"filter %1%2"_s.arg(QLatin1StringView(filter), alpha ? u", RGBA"_s : QString())))
                        << QString::fromLatin1(filter) << alpha;
    }
    // Every filter undone byte for byte: the quick reader gives Qt's pixels.
    void readsWhatImageMagickWrites()
    {
        QFETCH(QString, filter);
        QFETCH(bool, alpha);
        if (QStandardPaths::findExecutable(u"convert"_s).isEmpty())
            QSKIP("ImageMagick is not installed");
        const QString source = m_dir.filePath(u"source-%1-%2.png"_s.arg(filter).arg(alpha));
        const QString made = m_dir.filePath(u"made-%1-%2.png"_s.arg(filter).arg(alpha));
        const QByteArray png = convertedPng(detailedPicture(97, 61, alpha), source,
                                            {u"-define"_s, u"png:compression-filter="_s + filter, u"-define"_s,
                                             u"png:exclude-chunks=date,time"_s},
                                            alpha ? u"PNG32:"_s : u"PNG24:"_s, made);
        QVERIFY(!png.isEmpty());

        const Chunks chunks = splitPng(png);
        const QImage quick = decodePlainPng(chunks.header, chunks.compressed);
        QVERIFY(!quick.isNull());
        QVERIFY(samePixels(quick, qtRead(png)));
        QVERIFY(samePixels(readThumbnailEntry(png, 128), qtRead(png)));
    }

    void writesWhatQtReads_data()
    {
        QTest::addColumn<bool>("alpha");
        QTest::newRow("RGB") << false;
        QTest::newRow("RGBA") << true;
    }
    // A written entry reads back, through Qt and through our reader, as the picture it
    // was made from, with its texts.
    void writesWhatQtReads()
    {
        QFETCH(bool, alpha);
        const QImage picture = detailedPicture(128, 85, alpha);
        const QByteArray png = encodePng(picture, {{"Thumb::URI", "file:///tmp/a%20b.jpg"}, {"Thumb::MTime", "17"}});
        QVERIFY(!png.isEmpty());
        const QImage byQt = QImage::fromData(png, "PNG");
        QCOMPARE(byQt.text(u"Thumb::URI"_s), u"file:///tmp/a%20b.jpg"_s);
        QCOMPARE(byQt.text(u"Thumb::MTime"_s), u"17"_s);
        QVERIFY(samePixels(qtRead(png), picture));
        const QImage entry = readThumbnailEntry(png, 128);
        QVERIFY(samePixels(entry, picture));
        QCOMPARE(entry.text(u"Thumb::URI"_s), u"file:///tmp/a%20b.jpg"_s);
        // The texts come before the pixels, for readers that stop at the first IDAT.
        QVERIFY(png.indexOf("tEXtThumb::URI") < png.indexOf("IDAT"));
    }

    void refusesWhatItDoesNotHandle_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("grey") << QStringList{u"-colorspace"_s, u"gray"_s} << u"PNG8:"_s;
        QTest::newRow("palette") << QStringList{} << u"PNG8:"_s;
        QTest::newRow("16 bits") << QStringList{} << u"PNG48:"_s;
        QTest::newRow("interlaced") << QStringList{u"-interlace"_s, u"PNG"_s} << u"PNG24:"_s;
    }
    // Left to Qt's reader, which still reads them as before.
    void refusesWhatItDoesNotHandle()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, prefix);
        if (QStandardPaths::findExecutable(u"convert"_s).isEmpty())
            QSKIP("ImageMagick is not installed");
        const QByteArray png = convertedPng(detailedPicture(40, 30, false), m_dir.filePath(u"plain.png"_s), options,
                                            prefix, m_dir.filePath(u"other.png"_s));
        QVERIFY(!png.isEmpty());
        const Chunks chunks = splitPng(png);
        QVERIFY(decodePlainPng(chunks.header, chunks.compressed).isNull());
        const QImage entry = readThumbnailEntry(png, 128);
        QVERIFY(!entry.isNull());
        QVERIFY(samePixels(asRgb32(entry), qtRead(png)));
    }

    void damagedStreams_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a row short") << u"short"_s;
        QTest::newRow("a byte too many") << u"long"_s;
        QTest::newRow("unknown row filter") << u"filter"_s;
        QTest::newRow("wrong checksum") << u"adler"_s;
        QTest::newRow("cut short") << u"cut"_s;
        QTest::newRow("not zlib") << u"garbage"_s;
    }
    // Whatever the stream says, a damaged one gives a null picture, never more rows.
    void damagedStreams()
    {
        QFETCH(QString, damage);
        const int width = 20, height = 10;
        QByteArray header;
        header.resize(13);
        qToBigEndian<quint32>(width, header.data());
        qToBigEndian<quint32>(height, header.data() + 4);
        header[8] = 8, header[9] = 2, header[10] = 0, header[11] = 0, header[12] = 0;
        QByteArray raw;
        for (int y = 0; y < height; ++y)
            raw += QByteArray(1, char(y % 5)) + QByteArray(width * 3, char(y * 7));
        QVERIFY(!decodePlainPng(header, zlibOf(raw)).isNull()); // the honest stream reads

        QByteArray stream;
        if (damage == u"short"_s)
            stream = zlibOf(raw.left(raw.size() - (width * 3 + 1)));
        else if (damage == u"long"_s)
            stream = zlibOf(raw + 'x');
        else if (damage == u"filter"_s)
            stream = zlibOf(QByteArray(raw).replace(0, 1, QByteArray(1, char(5))));
        else if (damage == u"adler"_s)
            stream = zlibOf(raw), stream[stream.size() - 1] = char(stream[stream.size() - 1] ^ 1);
        else if (damage == u"cut"_s)
            stream = zlibOf(raw).chopped(5);
        else
            stream = QByteArray(64, 'g');
        QVERIFY(decodePlainPng(header, stream).isNull());
    }

    // The entry reader checks every chunk's CRC as libpng does: a damaged one is no picture.
    void damagedChunkIsNoPicture()
    {
        QByteArray png = encodePng(detailedPicture(32, 24, false), {});
        const qsizetype idat = png.indexOf("IDAT");
        png[idat + 20] = char(png[idat + 20] ^ 0x40);
        QVERIFY(readThumbnailEntry(png, 128).isNull());
    }
};

QTEST_GUILESS_MAIN(PngCodecTest)
#include "pngcodec_test.moc"
