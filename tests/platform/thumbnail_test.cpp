// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/thumbnailbuilder.h"
#include "platform/pictures/thumbrender.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;
using Outcome = ThumbResult::Outcome;

namespace {

// Every built thumbnail is expected to be a square of this side, and the placeholder reference in
// checkResults is rendered at the same side.
constexpr int Side = 72;

// A half-open rectangle in thumbnail pixels: where renderGeometry expects the fitted picture, its
// one-pixel black frame included. For example, Box {0, 9, 72, 63} covers rows 9 to 62, 54 rows in
// all.
struct Box
{
    int left, top, right, bottom; // right and bottom exclusive
    // Half-open test: the right and bottom edges themselves are outside, so `r.right - 1` and
    // `r.bottom - 1` are the last frame pixels.
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Compares channel by channel and ignores alpha. Tolerances of 3 to 30 across the tests absorb
// scaling blends and JPEG loss.
bool near(QRgb a, QColor b, int tolerance)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
            && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// Formats a pixel as "(r,g,b)" for failure messages only.
QString describe(QRgb c)
{
    return u"(%1,%2,%3)"_s.arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Left half `left`, right half `right`: a mirrored or shifted draw shows.
QImage halves(QSize size, QColor left, QColor right)
{
    // The whole image is filled with `left` first, and only the right half is then overwritten.
    QImage image(size, QImage::Format_RGB32);
    image.fill(left);
    // The right half starts at width / 2. For 640 wide, columns 320 to 639 are `right`; for an odd
    // width the left half is the smaller.
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixel(x, y, right.rgb());
    return image;
}

// True only when the file opened and every byte was written. QFile closes the file when it goes
// out of scope.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the builder should report for one path of the fixture folder.
struct Expected
{
    // Absolute fixture path, in the same position as the builder's result index.
    QString path;
    Outcome outcome = Outcome::Built;
    // Left empty for Missing, CannotOpen and BitmapUnreadable, where checkResults does not compare
    // sizes.
    QSize size; // pictureWidth x pictureHeight
    QColor colour; // flat colour of the picture; invalid for the placeholder
    // Compared only when the outcome is CannotOpen.
    QString reason = {}; // errorText of a CannotOpen
};

// A one-colour GIF. Qt reads GIF but cannot write it. A clear code before every second
// pixel keeps the LZW codes at 3 bits.
QByteArray flatGif(QSize size, QColor colour)
{
    QByteArray out("GIF89a");
    // Writes v as two bytes, low byte first, as GIF stores its sizes: 300 becomes 0x2C then 0x01.
    auto le16 = [&out](int v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    le16(size.width());
    le16(size.height());
    // The two zero bytes after the flags are the background colour index and the pixel aspect
    // ratio.
    out.append(char(0x80)).append('\0').append('\0'); // global table of 2 colours
    // Colour index 0 is the fill colour. The three zeros that follow make index 1 black, which no
    // pixel uses.
    out.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    out.append(3, '\0');
    // 0x2C starts the image descriptor: its left and top at 0,0, then the image width and height.
    out.append(char(0x2C));
    le16(0);
    le16(0);
    le16(size.width());
    le16(size.height());
    // With minimum code size 2, the clear code is 4 and the end code is 5, and codes start 3 bits
    // wide. After a clear, the pair of 0 codes adds only table entry 6, so the table never reaches
    // 8 and the width never grows.
    out.append('\0').append(char(2)); // no local table; minimum code size 2

    QByteArray packed;
    uint bits = 0;
    int bitCount = 0;
    // Codes are packed least significant bit first. Each code goes just above the bits still
    // pending.
    auto put = [&](uint code) {
        bits |= code << bitCount;
        // Emits every complete byte and keeps the remainder, so bitCount stays below 8 between
        // calls.
        for (bitCount += 3; bitCount >= 8; bitCount -= 8, bits >>= 8)
            packed.append(char(bits & 0xFF));
    };
    // The product is taken in qsizetype, not int, so large width and height values are not
    // multiplied in int.
    const qsizetype pixels = qsizetype(size.width()) * size.height();
    for (qsizetype i = 0; i < pixels; ++i) {
        // Even pixels are preceded by a clear code, giving the stream 4,0,0,4,0,0 and so on. Each
        // 0 is colour index 0.
        if (i % 2 == 0)
            put(4); // clear
        put(0);
    }
    // The end code closes the stream. Any partial last byte is flushed next, with its unused high
    // bits zero.
    put(5); // end
    if (bitCount > 0)
        packed.append(char(bits & 0xFF));
    // GIF image data is split into sub-blocks of at most 255 bytes, each led by its length byte.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    // A zero-length sub-block ends the image data, and 0x3B is the file trailer.
    out.append('\0').append(char(0x3B));
    return out;
}

// ~30 flat-coloured pictures of mixed kinds and sizes, and one of each failure.
QList<Expected> makeFolder(const QString &dir)
{
    struct Kind
    {
        const char *suffix;
        const char *qtFormat; // empty: written by flatGif
    };
    // Indices cycle through these five kinds by i % 5. Index 2 goes through flatGif, and index 4
    // is written by the JPEG writer under the upper-case ".JPEG" suffix.
    const Kind kinds[] = {{"jpg", "jpg"}, {"png", "png"}, {"gif", ""}, {"bmp", "bmp"},
                          {"JPEG", "jpg"}};
    QList<Expected> list;
    for (int i = 0; i < 30; ++i) {
        // Zero-padded to two digits ("p05"), so file names sort in index order.
        const QString base = dir + u"/p%1"_s.arg(i, 2, 10, QChar(u'0'));
        // Four indices are reserved for failure cases. Every other index falls through to a
        // flat-coloured picture.
        switch (i) {
        case 5:
            // No file is written, so the builder must report Missing.
            list.append({base + u".jpg"_s, Outcome::Missing, {}, {}});
            continue;
        case 11: // a start-of-image marker, then garbage
            writeBytes(base + u".jpg"_s, QByteArray("\xFF\xD8\xFF\x01garbage", 11));
            // A built result with an invalid colour means the placeholder. Its reported size is
            // the placeholder image's 100 x 40.
            list.append({base + u".jpg"_s, Outcome::Built, {100, 40}, {}});
            continue;
        case 17:
            writeBytes(base + u".bmp"_s, QByteArray("BM\x10\x00\x00\x00garbage", 13));
            // Only 13 bytes: a BMP signature with nothing decodable after it.
            list.append({base + u".bmp"_s, Outcome::BitmapUnreadable, {}, {}});
            continue;
        case 23:
            // A directory that carries a picture's name. The builder must refuse to open it and
            // give the French reason.
            QDir(dir).mkdir(u"p23.png"_s);
            list.append({base + u".png"_s, Outcome::CannotOpen, {}, {}, u"c'est un dossier"_s});
            continue;
        default:
            break;
        }
        // Index 0 is big enough for the JPEG decoder to reduce it.
        const QSize size = i == 0 ? QSize(2000, 1000)
                                  : QSize(40 + (i * 37) % 300, 30 + (i * 53) % 200);
        // Hues step by 47 degrees, so neighbouring indices differ clearly. For example, i = 1
        // gives hue 47 and i = 2 gives hue 94. For i = 1 the size above is 77 x 83.
        const QColor colour = QColor::fromHsv((i * 47) % 360, 200, 220);
        const Kind &kind = kinds[i % 5];
        const QString path = base + u'.' + QLatin1StringView(kind.suffix);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // An empty qtFormat string starts with '\0', which selects flatGif. Quality 95 keeps JPEG
        // colours within the tolerances used later.
        const bool saved = *kind.qtFormat ? image.save(path, kind.qtFormat, 95)
                                          : writeBytes(path, flatGif(size, colour));
        // Every later check depends on the fixture, so the run stops if any file cannot be
        // written.
        if (!saved)
            qFatal("cannot save fixture %s", qPrintable(path));
        list.append({path, Outcome::Built, size, colour});
    }
    // Thirty entries in index order, failure cases included.
    return list;
}

// Keeps list order, so the builder's index i always refers to expected entry i.
QStringList pathsOf(const QList<Expected> &list)
{
    QStringList paths;
    for (const Expected &e : list)
        paths.append(e.path);
    return paths;
}

// Records what a builder emits, in emission order.
struct Recorder
{
    explicit Recorder(ThumbnailBuilder *builder)
    {
        // With builder as the context object, both connections end when the builder is destroyed.
        QObject::connect(builder, &ThumbnailBuilder::resultReady, builder,
                         [this](const ThumbResult &r) { results.append(r); });
        QObject::connect(builder, &ThumbnailBuilder::finished, builder,
                         [this](quint64 g) { finished.append(g); });
    }
    // Filters by generation and keeps emission order. The restart and cancel tests use it to
    // separate builds.
    QList<ThumbResult> ofGeneration(quint64 generation) const
    {
        QList<ThumbResult> out;
        for (const ThumbResult &r : results)
            if (r.generation == generation)
                out.append(r);
        return out;
    }
    QList<ThumbResult> results;
    QList<quint64> finished;
};

// Checks `results` are exactly one per index 0..n-1 in order, matching `expected`.
void checkResults(const QList<ThumbResult> &results, const QList<Expected> &expected)
{
    // Exactly one result per path: nothing dropped and nothing duplicated.
    QCOMPARE(results.size(), expected.size());
    // The reference image a placeholder result must equal pixel for pixel, rendered as any 100 x
    // 40 picture at Side.
    const QImage placeholder = renderThumbnail(unreadablePlaceholder(), 100, 40, Side);
    for (int i = 0; i < results.size(); ++i) {
        const ThumbResult &r = results.at(i);
        const Expected &e = expected.at(i);
        const QByteArray where = QFileInfo(e.path).fileName().toUtf8();
        // The result's index must equal its position in the list, so results must arrive in index
        // order.
        QVERIFY2(r.index == i, where);
        QVERIFY2(r.outcome == e.outcome, where);
        if (e.outcome == Outcome::Missing) {
            QVERIFY2(r.thumbnail.isNull(), where);
            continue;
        }
        // Failures carry no image but must give a reason. BitmapUnreadable must still report the
        // file's size on disk.
        if (e.outcome == Outcome::CannotOpen || e.outcome == Outcome::BitmapUnreadable) {
            QVERIFY2(r.thumbnail.isNull(), where);
            QVERIFY2(!r.errorText.isEmpty(), where);
            if (e.outcome == Outcome::CannotOpen)
                QCOMPARE(r.errorText, e.reason);
            if (e.outcome == Outcome::BitmapUnreadable)
                QCOMPARE(r.fileSize, quint64(QFileInfo(e.path).size()));
            continue;
        }
        // Built results report the size the picture has on disk, not the thumbnail's size.
        QCOMPARE(QSize(r.pictureWidth, r.pictureHeight), e.size);
        QCOMPARE(r.fileSize, quint64(QFileInfo(e.path).size()));
        QCOMPARE(r.thumbnail.size(), QSize(Side, Side));
        // The placeholder flag is set exactly for the entry expected without a colour, the garbage
        // JPEG.
        QCOMPARE(r.placeholder, !e.colour.isValid());
        if (!e.colour.isValid()) {
            QVERIFY2(r.thumbnail == placeholder, where);
            continue;
        }
        // The centre is inside any centred fit: it shows this index's own picture.
        const QRgb centre = r.thumbnail.pixel(Side / 2, Side / 2);
        // Tolerance 12 covers JPEG loss on flat colour.
        QVERIFY2(near(centre, e.colour, 12), where + " centre " + describe(centre).toUtf8());
    }
}

// A renderer that shows what it was given: the full size as the thumbnail's size, filled
// with the centre of the (possibly reduced) picture.
QImage fullSizeRenderer(const QImage &picture, int fullWidth, int fullHeight, int)
{
    // Ignores the side. Its output has the full size passed in, so customRenderer can check which
    // dimensions the builder hands over.
    QImage out(fullWidth, fullHeight, QImage::Format_RGB32);
    // The centre pixel of the picture it was given. For index 0 (2000 x 1000) this may be a
    // reduced decode, but the colour is flat.
    out.fill(picture.pixel(picture.width() / 2, picture.height() / 2));
    return out;
}

} // namespace

// Lets Box serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(Box)

// Enough to tell results apart when comparing lists.
bool operator==(const ThumbResult &a, const ThumbResult &b)
{
    // Compares only generation, index and outcome. The QCOMPARE of result lists in
    // restartDropsOldGeneration relies on this.
    return a.generation == b.generation && a.index == b.index && a.outcome == b.outcome;
}

// Checks renderThumbnail's geometry and the placeholder drawing, then ThumbnailBuilder's order,
// generations, focus, cancelling and destruction against one fixture folder.
class ThumbnailTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The fixture is built once and shared by every builder test, which must leave it
        // unchanged.
        QVERIFY(m_dir.isValid());
        m_expected = makeFolder(m_dir.path());
        m_paths = pathsOf(m_expected);
    }

    void renderGeometry_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QSize>("full");
        QTest::addColumn<int>("side");
        QTest::addColumn<Box>("r");
        QTest::addColumn<QColor>("leftColour");
        QTest::addColumn<QColor>("rightColour");

        const QColor red(220, 30, 30), blue(30, 30, 220);
        // 640 x 480 scaled to width 72 is 54 high, centred at (72 - 54) / 2 = 9, so the box spans
        // rows 9 to 62.
        QTest::newRow("640x480 landscape") << halves({640, 480}, red, blue) << QSize(640, 480) << 72
                                           << Box {0, 9, 72, 63} << red << blue;
        QTest::newRow("480x640 portrait") << halves({480, 640}, red, blue) << QSize(480, 640) << 72
                                          << Box {9, 0, 63, 72} << red << blue;
        // The fit follows the full 4000 x 3000 size, not the 500 x 375 image handed over.
        QTest::newRow("4000x3000 given reduced to 500x375")
                << halves({500, 375}, red, blue) << QSize(4000, 3000) << 72 << Box {0, 9, 72, 62}
                << red << blue;
        // A 200 x 100 image declared as 100 x 100 fills the whole square, so the declared size
        // decides the shape.
        QTest::newRow("full size wins over the image's own")
                << halves({200, 100}, red, blue) << QSize(100, 100) << 72 << Box {0, 0, 72, 72}
                << red << blue;
        QTest::newRow("40x30 enlarged") << halves({40, 30}, red, blue) << QSize(40, 30) << 72
                                        << Box {0, 9, 72, 63} << red << blue;
        QTest::newRow("1920x1080 at 88") << halves({480, 270}, red, blue) << QSize(1920, 1080)
                                         << 88 << Box {0, 19, 88, 68} << red << blue;
        // Fully transparent pixels must come out white, so both halves are expected white.
        QImage clear(200, 100, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        QTest::newRow("transparent over white") << clear << QSize(200, 100) << 56
                                                << Box {0, 14, 56, 42} << QColor(Qt::white)
                                                << QColor(Qt::white);
    }

    void renderGeometry()
    {
        QFETCH(QImage, picture);
        QFETCH(QSize, full);
        QFETCH(int, side);
        QFETCH(Box, r);
        QFETCH(QColor, leftColour);
        QFETCH(QColor, rightColour);

        const QImage thumb = renderThumbnail(picture, full.width(), full.height(), side);
        QCOMPARE(thumb.size(), QSize(side, side));
        // Thumbnails carry no alpha, whatever the format of the input.
        QCOMPARE(thumb.format(), QImage::Format_RGB32);
        // For a box 72 wide, midX is 36. Columns 35 and 36 are left unchecked because scaling
        // blends the two halves there.
        const int midX = (r.left + r.right) / 2;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb c = thumb.pixel(x, y);
                const QByteArray at = u"(%1,%2) is %3"_s.arg(x).arg(y).arg(describe(c)).toUtf8();
                if (!r.contains(x, y)) {
                    // Everything outside the box is white background.
                    QVERIFY2(c == qRgb(255, 255, 255), "outside R not white at " + at);
                } else if (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1) {
                    QVERIFY2(c == qRgb(0, 0, 0), "frame not black at " + at);
                } else if (x < midX - 1) {
                    QVERIFY2(near(c, leftColour, 3), "left half at " + at);
                } else if (x > midX) {
                    QVERIFY2(near(c, rightColour, 3), "right half at " + at);
                }
            }
        }
    }

    // One-pixel stripes shrunk ten times come out grey, not as stray black or white.
    void renderAveragesWhenShrinking()
    {
        // Alternating one-pixel black and white columns, averaging 127.5.
        QImage stripes(720, 540, QImage::Format_RGB32);
        for (int y = 0; y < stripes.height(); ++y)
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        const QImage thumb = renderThumbnail(stripes, 720, 540, Side);
        // Rows 10 to 61 and columns 1 to 70 are inside the one-pixel black frame of the 72 x 54
        // fit at row 9.
        for (int y = 10; y < 62; ++y)
            for (int x = 1; x < Side - 1; ++x)
                QVERIFY2(near(thumb.pixel(x, y), QColor(128, 128, 128), 30),
                         qPrintable(u"(%1,%2) is %3"_s.arg(x).arg(y).arg(describe(thumb.pixel(x, y)))));
    }

    void renderWithoutArea()
    {
        // A null picture still gives a Side-by-Side image. Only its size is checked.
        const QImage white = renderThumbnail(QImage(), 640, 480, Side);
        QCOMPARE(white.size(), QSize(Side, Side));
        // A zero full size leaves the centre white: nothing is drawn.
        QVERIFY(renderThumbnail(halves({10, 10}, Qt::red, Qt::blue), 0, 0, Side).pixel(36, 36)
                == qRgb(255, 255, 255));
        // A side of 0 gives a null image instead of an empty one.
        QVERIFY(renderThumbnail(halves({10, 10}, Qt::red, Qt::blue), 10, 10, 0).isNull());
    }

    void placeholder()
    {
        const QImage image = unreadablePlaceholder();
        QCOMPARE(image.size(), QSize(100, 40));
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // Dark pixels are counted as the text. All of them must lie within the top-left 70
                // x 30.
                if (qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80) {
                    ++dark;
                    QVERIFY2(x < 70 && y < 30, "text away from the top-left corner");
                }
                // Red, black, or the text's smoothed edge between them.
                QVERIFY2(qGreen(c) < 40 && qBlue(c) < 40, qPrintable(describe(c)));
            }
        }
        // More than 20 dark pixels shows the text was drawn. The bottom corners must stay pure
        // red.
        QVERIFY(dark > 20); // the word is there
        QVERIFY(image.pixel(99, 39) == qRgb(255, 0, 0));
        QVERIFY(image.pixel(0, 39) == qRgb(255, 0, 0));

        // Shown like any 100 x 40 picture: fitted into (0, 21, 72, 49) and framed.
        const QImage thumb = renderThumbnail(image, 100, 40, Side);
        // Row 20 is background, row 21 is the black frame, (70, 46) is inside the red picture, and
        // row 49 is background again.
        QVERIFY(thumb.pixel(36, 20) == qRgb(255, 255, 255));
        QVERIFY(thumb.pixel(36, 21) == qRgb(0, 0, 0));
        QVERIFY(thumb.pixel(70, 46) == qRgb(255, 0, 0));
        QVERIFY(thumb.pixel(36, 49) == qRgb(255, 255, 255));
    }

    void buildFolder_data()
    {
        QTest::addColumn<int>("workers");
        QTest::newRow("one worker") << 1;
        // This row passes 0 as the worker count, and the row's name states what 0 means. The next
        // row asks for more workers than the 30 paths.
        QTest::newRow("one per core") << 0;
        QTest::newRow("more workers than pictures") << 40;
    }

    void buildFolder()
    {
        QFETCH(int, workers);
        ThumbnailBuilder builder(workers);
        Recorder recorder(&builder);
        // The returned generation must equal generation(), and the builder must already be running
        // when start() returns.
        const quint64 generation = builder.start(m_paths, Side);
        QCOMPARE(builder.generation(), generation);
        QVERIFY(builder.isRunning());
        // QTRY_COMPARE spins the event loop until the count matches or the timeout expires.
        QTRY_COMPARE(recorder.finished.size(), 1);
        QCOMPARE(recorder.finished.first(), generation);
        QVERIFY(!builder.isRunning());
        // Every result received carries this build's generation.
        QCOMPARE(recorder.ofGeneration(generation).size(), recorder.results.size());
        checkResults(recorder.results, m_expected);
    }

    void anOpenBuildIsExtended_data()
    {
        QTest::addColumn<bool>("waitForTheFirst");
        QTest::newRow("extended once its first names are built") << true;
        QTest::newRow("extended at once") << false;
    }

    void anOpenBuildIsExtended()
    {
        // A folder's first names, then all of them: every picture built once, with its index,
        // and the build ends only after the whole list.
        QFETCH(bool, waitForTheFirst);
        QStringList names;
        for (const Expected &e : std::as_const(m_expected))
            names << QFileInfo(e.path).fileName();
        ThumbnailBuilder builder(2);
        Recorder recorder(&builder);
        // Opens a build with only the first three names, relative to the folder.
        const quint64 generation = builder.startOpen(m_dir.path(), names.first(3), Side);
        if (waitForTheFirst) {
            // After three results and a short pause, the open build must still be running and
            // silent. Without extend() it does not finish.
            QTRY_COMPARE(recorder.results.size(), 3);
            QTest::qWait(50);
            QVERIFY(recorder.finished.isEmpty());
            QVERIFY(builder.isRunning());
        }
        // Passes the full list, including the three names already built. checkResults then proves
        // each index comes exactly once.
        builder.extend(names);
        QTRY_COMPARE(recorder.finished.size(), 1);
        QCOMPARE(recorder.finished.first(), generation);
        QVERIFY(!builder.isRunning());
        checkResults(recorder.results, m_expected);
    }

    void customRenderer()
    {
        ThumbnailBuilder builder;
        Recorder recorder(&builder);
        // Only built pictures go through the renderer. Failures and the placeholder keep the
        // builder's own handling.
        builder.setRenderer(fullSizeRenderer);
        const quint64 custom = builder.start(m_paths, Side);
        QTRY_COMPARE(recorder.finished.size(), 1);
        const QList<ThumbResult> results = recorder.ofGeneration(custom);
        QCOMPARE(results.size(), m_expected.size());
        for (int i = 0; i < results.size(); ++i) {
            const ThumbResult &r = results.at(i);
            const Expected &e = m_expected.at(i);
            const QByteArray where = QFileInfo(e.path).fileName().toUtf8();
            QVERIFY2(r.outcome == e.outcome, where);
            if (e.outcome != Outcome::Built)
                continue;
            QCOMPARE(r.placeholder, !e.colour.isValid());
            if (r.placeholder)
                continue; // drawn by the builder, not the renderer
            // The thumbnail has the picture's full size, so the renderer received full dimensions
            // even for the reduced index 0.
            QCOMPARE(r.thumbnail.size(), e.size);
            QVERIFY2(near(r.thumbnail.pixel(0, 0), e.colour, 12), where);
        }

        // nullptr restores the standard rendering. The finished count reaches 2 because the
        // recorder keeps the first build's signal.
        builder.setRenderer(nullptr);
        const quint64 standard = builder.start(m_paths, Side);
        QTRY_COMPARE(recorder.finished.size(), 2);
        checkResults(recorder.ofGeneration(standard), m_expected);
    }

    void emptyListFinishesLater()
    {
        ThumbnailBuilder builder;
        QSignalSpy finished(&builder, &ThumbnailBuilder::finished);
        QSignalSpy results(&builder, &ThumbnailBuilder::resultReady);
        const quint64 generation = builder.start({}, Side);
        // An empty build must not finish from inside start(). Its finished signal comes later,
        // through the event loop.
        QCOMPARE(finished.size(), 0); // not from inside start()
        // QSignalSpy::wait runs the event loop until the signal arrives or the default timeout
        // passes.
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().value<quint64>(), generation);
        QCOMPARE(results.size(), 0);
    }

    // focus() sends the workers to the paths the user looks at: those come before the
    // others, and every path still comes once, with its own picture.
    void focusTakesTheNearestPathsFirst()
    {
        constexpr int Count = 60;
        QTemporaryDir dir;
        QStringList paths;
        // Hues 0 to 354 in steps of 6 give each of the 60 pictures its own colour.
        const auto colourOf = [](int i) { return QColor::fromHsv(i * 6, 255, 255); };
        for (int i = 0; i < Count; ++i) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(colourOf(i));
            paths << dir.filePath(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(picture.save(paths.last()));
        }
        // A single worker makes the emission order reflect the job order.
        ThumbnailBuilder builder(1);
        Recorder recorder(&builder);
        builder.start(paths, Side);
        // Focuses on indices 50 to 59 right after start, while most jobs are still unsubmitted.
        builder.focus(Count - 10, Count - 1);
        QTRY_COMPARE(recorder.finished.size(), 1);

        QList<int> order;
        for (const ThumbResult &r : recorder.results) {
            order << r.index;
            // Each result must show its own index's colour, so focusing must not mix paths and
            // indices.
            QVERIFY(near(r.thumbnail.pixel(Side / 2, Side / 2), colourOf(r.index), 12));
        }
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QList<int> every(Count);
        std::iota(every.begin(), every.end(), 0);
        QCOMPARE(sorted, every);
        // Only the few jobs begun before the focus came go from the top.
        for (int i = Count - 10; i < Count; ++i)
            QVERIFY2(order.indexOf(i) < order.indexOf(Count / 2), qPrintable(QString::number(i)));
        // Index 49, just outside the focus range, also precedes index 30: paths near the focus
        // come before distant ones.
        QVERIFY(order.indexOf(Count - 11) < order.indexOf(Count / 2));

        // Without focus, index order.
        recorder.results.clear();
        // recorder.finished was not cleared, so the wait is for a second entry.
        builder.start(paths, Side);
        QTRY_COMPARE(recorder.finished.size(), 2);
        order.clear();
        for (const ThumbResult &r : recorder.results)
            order << r.index;
        QCOMPARE(order, every);
    }

    // One result at a time: a slot that runs a nested event loop (a message box) is not
    // re-entered, and the order holds.
    void nestedLoopInSlot()
    {
        ThumbnailBuilder builder(2);
        Recorder recorder(&builder);
        bool inSlot = false;
        bool reentered = false;
        // Connected after the Recorder, so each result is recorded before this slot runs.
        // reentered turns true if another result arrives while index 1's nested loop is open.
        connect(&builder, &ThumbnailBuilder::resultReady, this, [&](const ThumbResult &r) {
            reentered = reentered || inSlot;
            if (r.index != 1)
                return;
            inSlot = true;
            QEventLoop loop;
            // The 100 ms loop gives queued results a chance to arrive re-entrantly.
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
            inSlot = false;
        });
        builder.start(m_paths, Side);
        QTRY_COMPARE(recorder.finished.size(), 1);
        QVERIFY(!reentered);
        checkResults(recorder.results, m_expected);
    }

    void restartDropsOldGeneration_data()
    {
        QTest::addColumn<int>("restartAt"); // -1: before any result is emitted
        QTest::newRow("back to back") << -1;
        QTest::newRow("after the first result") << 0;
        QTest::newRow("from the slot of result 3") << 3;
    }

    void restartDropsOldGeneration()
    {
        QFETCH(int, restartAt);
        // The second build shows the pictures in reverse, so a first-build result passed
        // off as the second's would show the wrong colour.
        QList<Expected> reversed(m_expected.rbegin(), m_expected.rend());
        const QStringList second = pathsOf(reversed);

        ThumbnailBuilder builder(2);
        Recorder recorder(&builder);
        quint64 secondGeneration = 0;
        connect(&builder, &ThumbnailBuilder::resultReady, this, [&](const ThumbResult &r) {
            // The secondGeneration guard restarts only once. The second build also reaches index
            // 3, and r.generation is not checked here.
            if (restartAt > 0 && r.index == restartAt && secondGeneration == 0)
                secondGeneration = builder.start(second, Side);
        });
        QSignalSpy spy(&builder, &ThumbnailBuilder::resultReady);
        const quint64 first = builder.start(m_paths, Side);
        // Returns with the first few results: more jobs are only submitted as they go.
        if (restartAt == 0) {
            QVERIFY(spy.wait());
            // start() has returned with jobs still pending, so the restart lands mid-build.
            QVERIFY(builder.isRunning());
        }
        if (restartAt <= 0)
            secondGeneration = builder.start(second, Side);
        QTRY_COMPARE(recorder.finished.size(), 1);

        QVERIFY(secondGeneration != first);
        // The first build never emits finished. Only the second does.
        QCOMPARE(recorder.finished.first(), secondGeneration);
        const QList<ThumbResult> old = recorder.ofGeneration(first);
        if (restartAt < 0)
            QVERIFY(old.isEmpty());
        // Restarting from the slot of index 3 lets exactly indices 0 to 3 of the first build
        // through, with none queued behind them.
        if (restartAt > 0)
            QCOMPARE(old.size(), restartAt + 1);
        for (int i = 0; i < old.size(); ++i)
            QCOMPARE(old.at(i).index, i);
        // Nothing of the first build after the second began.
        QCOMPARE(recorder.results.mid(0, old.size()), old);
        checkResults(recorder.ofGeneration(secondGeneration), reversed);
    }

    void cancelStopsResults_data()
    {
        QTest::addColumn<int>("cancelAt"); // -1: right after start
        QTest::newRow("right after start") << -1;
        QTest::newRow("after the first result") << 0;
        QTest::newRow("from the slot of result 3") << 3;
    }

    void cancelStopsResults()
    {
        QFETCH(int, cancelAt);
        ThumbnailBuilder builder(2);
        Recorder recorder(&builder);
        quint64 first = 0;
        connect(&builder, &ThumbnailBuilder::resultReady, this, [&](const ThumbResult &r) {
            // Cancels only on the first build's index 3, so the second build is not cancelled in
            // turn.
            if (cancelAt > 0 && r.index == cancelAt && r.generation == first)
                builder.cancel();
        });
        QSignalSpy spy(&builder, &ThumbnailBuilder::resultReady);
        first = builder.start(m_paths, Side);
        if (cancelAt == 0) {
            QVERIFY(spy.wait());
            QVERIFY(builder.isRunning());
            builder.cancel();
        } else if (cancelAt < 0) {
            builder.cancel();
        } else {
            // For the slot case, waits until the cancel inside the slot stops the build.
            QTRY_VERIFY(!builder.isRunning());
        }
        QVERIFY(!builder.isRunning());
        // cancel() moves to a new generation, so results from the cancelled build cannot pass as
        // current.
        QVERIFY(builder.generation() != first);
        const qsizetype seenAtCancel = recorder.results.size();
        if (cancelAt < 0)
            QCOMPARE(seenAtCancel, 0);
        // Cancelling from index 3's slot leaves exactly four results, indices 0 to 3.
        if (cancelAt > 0)
            QCOMPARE(seenAtCancel, cancelAt + 1);

        // A later build runs to its end; the cancelled one stays silent meanwhile.
        const quint64 second = builder.start(m_paths, Side);
        QTRY_COMPARE(recorder.finished.size(), 1);
        QCOMPARE(recorder.finished.first(), second);
        // No further first-build result arrives while the second build runs.
        QCOMPARE(recorder.ofGeneration(first).size(), seenAtCancel);
        checkResults(recorder.ofGeneration(second), m_expected);
    }

    void destroyWhileRunning_data()
    {
        QTest::addColumn<int>("destroyAt"); // -1: right after start
        QTest::newRow("right after start") << -1;
        QTest::newRow("after the first result") << 0;
        QTest::newRow("deleteLater from the slot of result 3") << 3;
    }

    void destroyWhileRunning()
    {
        QFETCH(int, destroyAt);
        // QPointer turns null when the builder is deleted, whether by delete or by deleteLater.
        QPointer<ThumbnailBuilder> builder = new ThumbnailBuilder(2);
        int results = 0;
        connect(builder, &ThumbnailBuilder::resultReady, this, [&](const ThumbResult &r) {
            ++results;
            // deleteLater is used from inside the slot, where the builder is still emitting.
            if (destroyAt > 0 && r.index == destroyAt)
                builder->deleteLater();
        });
        QSignalSpy spy(builder.data(), &ThumbnailBuilder::resultReady);
        builder->start(m_paths, Side);
        if (destroyAt == 0)
            QVERIFY(spy.wait());
        if (destroyAt <= 0)
            delete builder;
        // For the slot case, waits until deleteLater has run.
        QTRY_VERIFY(builder.isNull());
        const int atDestruction = results;
        // Let anything a worker might still have posted run: nothing may arrive.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(results, atDestruction);
    }

private:
    // Holds the fixture folder for the whole run and removes it afterwards.
    QTemporaryDir m_dir;
    // Index-aligned with m_paths: entry i describes the builder's result i.
    QList<Expected> m_expected;
    QStringList m_paths;
};

// Creates the application and runs each private slot as a test, feeding each `_data` function's
// rows to its test.
QTEST_MAIN(ThumbnailTest)
#include "thumbnail_test.moc"
