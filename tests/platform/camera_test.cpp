// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pictures/orientation.h"
#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "platform/pictures/thumbnailcache.h"
#include "tests/cornerpicture.h"
#include "tests/exiffixture.h"
#include "tests/testfiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Status = DecodedPicture::Status;

namespace {

// Encodes to JPEG in memory at quality 95. The tests then write these bytes themselves, after
// adding EXIF data where needed.
QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// Bridges QByteArray and the std::string interface of exiffixture. With an empty thumbnail, no
// embedded picture is added.
QByteArray withExif(const QByteArray &jpeg, int orientation, const QByteArray &thumbnail = {})
{
    return QByteArray::fromStdString(exiffixture::withExif(
            jpeg.toStdString(), orientation, thumbnail.toStdString()));
}

// The tEXt chunks of a PNG file, read straight from its bytes as another program would.
QMap<QByteArray, QByteArray> pngTexts(const QByteArray &png)
{
    // Walks the chunks from byte 8, just past the signature. Each chunk takes 12 bytes of framing
    // (length, type, CRC) plus its data. CRCs are not checked, and a later chunk with the same
    // keyword replaces an earlier one in the map. The walk stops once fewer than 12 bytes are
    // left.
    QMap<QByteArray, QByteArray> texts;
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        // The chunk length is big-endian, as in every PNG.
        const quint32 length = quint32(uchar(png[pos])) << 24 | quint32(uchar(png[pos + 1])) << 16
                | quint32(uchar(png[pos + 2])) << 8 | quint32(uchar(png[pos + 3]));
        const QByteArray type = png.mid(pos + 4, 4);
        if (type == "tEXt") {
            const QByteArray data = png.mid(pos + 8, qsizetype(length));
            const qsizetype zero = data.indexOf('\0');
            texts.insert(data.left(zero), data.mid(zero + 1));
        }
        pos += 12 + qsizetype(length);
    }
    return texts;
}

// Returns the whole seconds of the modification time, the unit that Thumb::MTime holds, or -1 when
// stat fails.
qint64 mtimeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_mtim.tv_sec) : -1;
}

// Sets the picture options for one scope. The destructor puts back a default-constructed
// PictureOptions, even when a failing QVERIFY leaves the test function early.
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
    void init();
    void orientations_data();
    void orientations();
    void embeddedThumbnails_data();
    void embeddedThumbnails();
    void sharedCacheEntryIsStandard();
    void sharedCacheValidity_data();
    void sharedCacheValidity();
    void sharedCacheLeavesItselfAlone();
    void sharedCacheKeepsEveryEntryAtAQuickClose();
    void knownSizesReadTheEntryOnly();

private:
    QTemporaryDir m_dir;
};

// Runs before every test function, so that no build writes into the real cache. Several functions
// then point XDG_CACHE_HOME at a folder of their own.
void CameraTest::init()
{
    // Never the user's own cache.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache-default"_s)));
}

// For each EXIF orientation, these columns give the corner of the upright picture where the stored
// top-left (red) and top-right (green) corners end up. For example, orientation 6 turns a quarter
// right, so the stored top-left shows at the top-right.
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
    // The stored picture is 48 x 24, as the asStored check below confirms.
    QVERIFY(writeBytes(path, withExif(jpegBytes(cornerPicture(48, 8)), orientation)));
    // Orientations 5 to 8 swap the axes, so 48 x 24 shows as 24 x 48.
    const bool swapped = orientation >= 5;
    const QSize upright = swapped ? QSize(24, 48) : QSize(48, 24);

    const PictureRegistry &registry = PictureRegistry::instance();
    // Both a whole read and a 300 x 200 box give the full upright size, because the picture
    // already fits inside the box.
    for (const QSize box : {QSize(), QSize(300, 200)}) {
        const DecodedPicture whole = registry.read({path, box});
        QCOMPARE(whole.status, Status::Ok);
        QCOMPARE(QSize(whole.fullWidth, whole.fullHeight), upright);
        QCOMPARE(whole.image.size(), upright);
        QVERIFY(isRed(near(whole.image, whole.image.rect(), Corner(red), 2)));
        QVERIFY(isGreen(near(whole.image, whole.image.rect(), Corner(green), 2)));
    }
    QCOMPARE(registry.readSize(path, true), upright);
    // Left as stored for a caller that turns it later, with the same upright size.
    PictureRequest later {path, QSize()};
    // With turnLater, the pixels stay as stored (48 x 24) and the orientation is reported, while
    // fullWidth and fullHeight are already upright. Turning the image with uprightImage must give
    // exactly what a plain read returns.
    later.turnLater = true;
    const DecodedPicture asStored = registry.read(later);
    QCOMPARE(asStored.status, Status::Ok);
    QCOMPARE(asStored.orientation, orientation);
    QCOMPARE(QSize(asStored.fullWidth, asStored.fullHeight), upright);
    QCOMPARE(asStored.image.size(), QSize(48, 24));
    QCOMPARE(uprightImage(asStored.image, orientation), registry.read({path, QSize()}).image);

    // 96 px: the picture fills R = FitRect in the thumbnail, framed by one black pixel.
    const ThumbResult thumb = buildThumbnail(path, 96);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), upright);
    // The upright picture is fitted into 96: 48 x 24 becomes 96 x 48, centred at y 24; 24 x 48
    // becomes 48 x 96, centred at x 24.
    const QRect r = swapped ? QRect(24, 0, 48, 96) : QRect(0, 24, 96, 48);
    // The corner check allows more slack here than in the unscaled views, because the thumbnail is
    // scaled.
    QVERIFY(isRed(near(thumb.thumbnail, r, Corner(red), 4)));
    QVERIFY(isGreen(near(thumb.thumbnail, r, Corner(green), 4)));

    // With the first option false, the orientation is ignored: view, size and thumbnail all report
    // the stored 48 x 24.
    OptionsGuard off(PictureOptions {false, true, true});
    const DecodedPicture stored = registry.read({path, QSize()});
    QCOMPARE(stored.image.size(), QSize(48, 24));
    QVERIFY(isRed(near(stored.image, stored.image.rect(), TopLeft, 2)));
    QCOMPARE(registry.readSize(path, false), QSize(48, 24));
    const ThumbResult storedThumb = buildThumbnail(path, 96);
    QCOMPARE(QSize(storedThumb.pictureWidth, storedThumb.pictureHeight), QSize(48, 24));
}

// The embedded thumbnail is used only when it keeps the picture's aspect and is large enough for
// the 88 px box. A 3:4 thumbnail of a 4:3 picture, a 4:3 thumbnail of a 3:2 picture, and an 80 x
// 60 one are all rejected.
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
    // Every row writes to the same path, so the previous row's file is removed first.
    QFile::remove(path);
    QVERIFY(writeBytes(path, withExif(jpegBytes(main), orientation, jpegBytes(small))));

    // The second option turns the use of the embedded thumbnail on or off.
    OptionsGuard options(PictureOptions {true, enabled, false});
    const ThumbResult thumb = buildThumbnail(path, 88);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    // The reported size is that of the main picture after turning, even when the blue thumbnail is
    // the one drawn.
    const QSize shown = orientation >= 5 ? picture.transposed() : picture;
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), shown);
    // The centre of the 88 px thumbnail, where either picture is sure to show.
    const QColor centre = thumb.thumbnail.pixelColor(44, 44);
    QVERIFY2(used ? isBlue(centre) : isRed(centre), qPrintable(centre.name()));

    // A view never takes the embedded thumbnail.
    const DecodedPicture view = PictureRegistry::instance().read({path, QSize(300, 300)});
    QVERIFY(!view.fromEmbeddedThumbnail);
    QVERIFY(isRed(view.image.pixelColor(5, 5)));
}

// What we write: the entry's name is the MD5 of the file URI (blanks and accents
// percent-encoded), its text chunks are plain tEXt with the keys the standard names, it is
// private to the user, no temporary file stays behind, and GIO's own reader, where
// installed, takes it as the file's valid thumbnail.
void CameraTest::sharedCacheEntryIsStandard()
{
    const QString cacheHome = m_dir.filePath(u"cache"_s);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    const QString folder = m_dir.filePath(u"Été à la mer"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/photo 1.jpg"_s;
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(writeBytes(path, jpegBytes(picture)));

    OptionsGuard options(PictureOptions {true, true, true});
    QCOMPARE(buildThumbnail(path, 72).outcome, ThumbResult::Outcome::Built);

    // Each path component is percent-encoded from its UTF-8 bytes; the blank becomes %20.
    const QByteArray uri = "file://" + QFile::encodeName(m_dir.path())
            + "/%C3%89t%C3%A9%20%C3%A0%20la%20mer/photo%201.jpg";
    QCOMPARE(ThumbnailCache::uriOf(path), uri);
    // The entry's file name is the 32-digit hex MD5 of that URI, with .png appended.
    const QString name =
            QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
    const QString entry = cacheHome + u"/thumbnails/normal/"_s + name + u".png"_s;
    const QByteArray png = readBytes(entry);
    QVERIFY2(!png.isEmpty(), qPrintable(entry));
    const auto texts = pngTexts(png);
    QCOMPARE(texts.value("Thumb::URI"), uri);
    QCOMPARE(texts.value("Thumb::MTime"), QByteArray::number(mtimeOf(path)));
    QCOMPARE(texts.value("Thumb::Size"), QByteArray::number(QFileInfo(path).size()));
    QCOMPARE(texts.value("Software"), QByteArray("Orvalis"));
    QImage image;
    QVERIFY(image.loadFromData(png, "PNG"));
    // The entry is 128 x 96, the 640 x 480 picture fitted into 128, no matter that 72 px was
    // requested.
    QCOMPARE(image.size(), QSize(128, 96));
    QVERIFY(isRed(image.pixelColor(64, 48)));
    // Neither group nor others may read the entry.
    QCOMPARE(QFileInfo(entry).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // Exactly one file shows that no temporary file was left next to the entry.
    QCOMPARE(QDir(cacheHome + u"/thumbnails/normal"_s).entryList(QDir::Files).size(), 1);

    // The checks above still count. Without gio, the function ends as skipped.
    if (!QFile::exists(u"/usr/bin/gio"_s))
        QSKIP("gio (libglib2.0-bin) not installed: GIO's reading not checked");
    QProcess gio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CACHE_HOME"_s, cacheHome);
    gio.setProcessEnvironment(env);
    gio.start(u"/usr/bin/gio"_s, {u"info"_s, u"-a"_s, u"thumbnail::path,thumbnail::is-valid"_s, path});
    QVERIFY(gio.waitForFinished(10000));
    const QString said = QString::fromUtf8(gio.readAllStandardOutput());
    QVERIFY2(said.contains(u"thumbnail::path: "_s + entry), qPrintable(said));
    QVERIFY2(said.contains(u"thumbnail::is-valid: TRUE"_s), qPrintable(said));
}

void CameraTest::sharedCacheValidity_data()
{
    QTest::addColumn<QString>("entry"); // what another program left: valid, stale, damaged
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("used");
    QTest::newRow("valid entry") << u"valid"_s << true << true;
    QTest::newRow("valid entry, switched off") << u"valid"_s << false << false;
    QTest::newRow("wrong modification time") << u"stale"_s << true << false;
    QTest::newRow("other file's URI") << u"other"_s << true << false;
    QTest::newRow("damaged PNG") << u"damaged"_s << true << false;
}

// Another program's entry, blue, for a red picture: used only when it matches the file;
// a stale or damaged one is replaced by ours. Switched off, nothing is read or written.
void CameraTest::sharedCacheValidity()
{
    QFETCH(QString, entry);
    QFETCH(bool, enabled);
    QFETCH(bool, used);
    // Each row gets its own cache folder, named by its data tag, so no row sees an entry written
    // by another.
    const QString cacheHome = m_dir.filePath(u"cache-"_s + QTest::currentDataTag());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    const QString path = m_dir.filePath(u"picture.jpg"_s);
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(writeBytes(path, jpegBytes(picture)));

    const QString normal = cacheHome + u"/thumbnails/normal"_s;
    QVERIFY(QDir().mkpath(normal));
    const QString file = normal + u'/' + ThumbnailCache::entryName(path);
    QImage theirs(128, 96, QImage::Format_RGB32);
    theirs.fill(Qt::blue);
    // The URI and the modification time are right, except in the "other" row (a different URI) and
    // the "stale" row (100 seconds early).
    const QByteArray uri = entry == u"other"_s ? QByteArray("file:///elsewhere.jpg") : ThumbnailCache::uriOf(path);
    const qint64 mtime = mtimeOf(path) + (entry == u"stale"_s ? -100 : 0);
    // Qt saves these texts into the PNG, which stands for what another program would write.
    theirs.setText(u"Thumb::URI"_s, QString::fromLatin1(uri));
    theirs.setText(u"Thumb::MTime"_s, QString::number(mtime));
    // Half a PNG file is an entry that cannot be read.
    if (entry == u"damaged"_s) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        theirs.save(&buffer, "PNG");
        png.truncate(png.size() / 2);
        QVERIFY(writeBytes(file, png));
    } else {
        QVERIFY(theirs.save(file, "PNG"));
    }

    // The third option switches the shared cache on or off.
    OptionsGuard options(PictureOptions {true, true, enabled});
    const ThumbResult thumb = buildThumbnail(path, 72);
    // The size is the picture's own even when the blue entry is drawn, since the entry holds only
    // 128 x 96.
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), QSize(640, 480));
    const QColor centre = thumb.thumbnail.pixelColor(36, 36);
    QVERIFY2(used ? isBlue(centre) : isRed(centre), qPrintable(centre.name()));

    const auto texts = pngTexts(readBytes(file));
    // Only our entries carry Software "Orvalis". Switched off, the other program's file stays
    // untouched. A matching entry is also kept as it is.
    const bool replaced = enabled && !used;
    QCOMPARE(texts.value("Software") == "Orvalis", replaced);
    if (replaced)
        QCOMPARE(texts.value("Thumb::MTime"), QByteArray::number(mtimeOf(path)));
}

// Pictures inside the cache get no entry of their own; an unreadable picture is recorded
// under fail/.
void CameraTest::sharedCacheLeavesItselfAlone()
{
    const QString cacheHome = m_dir.filePath(u"cache-self"_s);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    const QString normal = cacheHome + u"/thumbnails/normal"_s;
    QVERIFY(QDir().mkpath(normal));
    // An entry-like PNG placed inside the cache folder itself.
    const QString inside = normal + u"/0123456789abcdef0123456789abcdef.png"_s;
    QVERIFY(cornerPicture(48, 8).save(inside, "PNG"));
    const QString broken = m_dir.filePath(u"broken.jpg"_s);
    // Starts with the JPEG start marker but holds no picture, so decoding fails.
    QVERIFY(writeBytes(broken, QByteArray("\xFF\xD8 not really a picture")));

    OptionsGuard options(PictureOptions {true, true, true});
    QCOMPARE(buildThumbnail(inside, 72).outcome, ThumbResult::Outcome::Built);
    // Building a thumbnail for a file inside the cache adds nothing beside it.
    QCOMPARE(QDir(normal).entryList(QDir::Files), QStringList {QFileInfo(inside).fileName()});

    // A failed picture gets a placeholder, and its entry under fail/orvalis-1.0 records the URI
    // and modification time, so it can be recognised later.
    QCOMPARE(buildThumbnail(broken, 72).placeholder, true);
    const QString fail = cacheHome + u"/thumbnails/fail/orvalis-1.0/"_s + ThumbnailCache::entryName(broken);
    const auto texts = pngTexts(readBytes(fail));
    QCOMPARE(texts.value("Thumb::URI"), ThumbnailCache::uriOf(broken));
    QCOMPARE(texts.value("Thumb::MTime"), QByteArray::number(mtimeOf(broken)));
}

// Entries are written behind the thumbnails: none is lost when the folder changes while
// they are queued, nor when the builder goes at once after its last thumbnail (the window
// closing). Pictures turned by their EXIF orientation are stored upright.
void CameraTest::sharedCacheKeepsEveryEntryAtAQuickClose()
{
    const QString cacheHome = m_dir.filePath(u"cache-quick"_s);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Fills the left half (first 320 pixels of each row) blue and leaves the right half red. Under
    // orientation 6, stored left becomes the upright top.
    for (int y = 0; y < picture.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)), 320, qRgb(0, 0, 255));
    const QByteArray turned = withExif(jpegBytes(picture), 6); // stored left = upright top
    QStringList folders[2];
    for (int f = 0; f < 2; ++f) {
        const QString folder = m_dir.filePath(u"quick%1"_s.arg(f));
        QVERIFY(QDir().mkpath(folder));
        // There are 12 pictures in each of two folders, and p5 in each is not a picture, so failed
        // entries are covered too.
        for (int i = 0; i < 12; ++i) {
            const QString path = folder + u"/p%1.jpg"_s.arg(i);
            QVERIFY(writeBytes(path, i == 5 ? QByteArray("not a picture") : turned));
            folders[f].append(path);
        }
    }

    OptionsGuard options(PictureOptions {true, true, true});
    auto *builder = new ThumbnailBuilder(2);
    QSignalSpy finished(builder, &ThumbnailBuilder::finished);
    builder->start(folders[0], 72);
    QVERIFY(finished.wait(20000));
    // The second folder starts right after the first finishes, while the first folder's entries
    // may still be waiting to be written.
    builder->start(folders[1], 72);
    QVERIFY(finished.wait(20000));
    // The builder is deleted straight after its last finished signal, as when the window closes.
    // Every entry must still be on disk afterwards.
    delete builder;

    for (const QStringList &paths : folders) {
        for (const QString &path : paths) {
            const QString name = ThumbnailCache::entryName(path);
            if (path.endsWith(u"/p5.jpg"_s)) {
                QVERIFY2(QFile::exists(cacheHome + u"/thumbnails/fail/orvalis-1.0/"_s + name),
                         qPrintable(path));
                continue;
            }
            const QImage entry(cacheHome + u"/thumbnails/normal/"_s + name, "PNG");
            // Upright 480 x 640 fitted into 128 gives 96 x 128: blue near the top (y 10), red near
            // the bottom (y 118).
            QCOMPARE(entry.size(), QSize(96, 128));
            QVERIFY2(isBlue(entry.pixelColor(48, 10)), qPrintable(path));
            QVERIFY2(isRed(entry.pixelColor(48, 118)), qPrintable(path));
        }
    }
}

// A refill knows the picture's size and capture from the load: with the shared cache's entry
// it reads nothing else of the file; without one it decodes as usual.
void CameraTest::knownSizesReadTheEntryOnly()
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache-known"_s)));
    const QString cached = m_dir.filePath(u"cached.jpg"_s), fresh = m_dir.filePath(u"fresh.jpg"_s);
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(writeBytes(cached, withExif(jpegBytes(picture), 1)));
    QVERIFY(writeBytes(fresh, withExif(jpegBytes(picture), 1)));
    OptionsGuard options(PictureOptions {true, true, true});
    // This first build writes the shared cache entry for the cached file and reads its capture
    // time. The fresh file gets no entry.
    const ThumbResult first = buildThumbnail(cached, 72);
    QCOMPARE(first.outcome, ThumbResult::Outcome::Built);
    QVERIFY(first.capture.time.known());

    ThumbnailBuilder builder(1);
    QList<ThumbResult> results;
    connect(&builder, &ThumbnailBuilder::resultReady, this, [&](const ThumbResult &r) { results << r; });
    QSignalSpy finished(&builder, &ThumbnailBuilder::finished);
    // A size the file does not have: taken as given, so the file's head was not read.
    builder.start({cached, fresh}, {QSize(64, 48), QSize(64, 48)}, 72);
    QVERIFY(finished.wait(20000));
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0].outcome, ThumbResult::Outcome::Built);
    QCOMPARE(QSize(results[0].pictureWidth, results[0].pictureHeight), QSize(64, 48));
    QVERIFY(!results[0].capture.time.known());
    QVERIFY(isRed(results[0].thumbnail.pixelColor(36, 36)));
    QCOMPARE(QSize(results[1].pictureWidth, results[1].pictureHeight), QSize(640, 480)); // decoded
    QVERIFY(isRed(results[1].thumbnail.pixelColor(36, 36)));
}

QTEST_MAIN(CameraTest)
#include "camera_test.moc"
