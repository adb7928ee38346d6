// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geometry.h"
#include "platform/files/folderfilelist.h"
#include "platform/pictures/capturereader.h"
#include "platform/pictures/pictureoptions.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "platform/pictures/thumbnailcache.h"
#include "platform/pictures/videodecoder.h"
#include "tests/cornerpicture.h"
#include "tests/testfiles.h"
#include "tests/videofixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Status = DecodedPicture::Status;

namespace {

class OptionsGuard
{
public:
    explicit OptionsGuard(const PictureOptions &options) { setPictureOptions(options); }
    ~OptionsGuard() { setPictureOptions(PictureOptions {}); }
};

// Whether the thumbnail of a fullWidth x fullHeight picture has the film strip: down the
// left side of the picture's place, dark film and light holes in turn.
bool hasFilmStrip(const QImage &thumb, int fullWidth, int fullHeight)
{
    const Rect r = FitRect(fullWidth, fullHeight, thumb.width(), thumb.height(), true);
    const int x = r.left + std::max(4, std::min(r.width(), r.height()) / 10) / 2;
    int dark = 0;
    int light = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        const int grey = qGray(thumb.pixel(x, y));
        dark += grey < 40;
        light += grey > 200;
    }
    return dark > 2 && light > 2;
}

qint64 modificationTime(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_mtim.tv_sec) : -1;
}

} // namespace

class VideoTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void registeredAsExtraFormat();
    void cellShowsTheFrameAtATenth_data();
    void cellShowsTheFrameAtATenth();
    void viewShowsTheFrame();
    void followsTheRotationPlayersApply();
    void thumbnailerEntryIsUsed();
    void damagedVideoIsUnreadable_data();
    void damagedVideoIsUnreadable();
    void boundedInTimeAndCancellable();
    void framesPastTheBudgetAreRefused();
    void creationTime_data();
    void creationTime();

private:
    QTemporaryDir m_dir;
};

void VideoTest::init()
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_s)));
}

// Listed with the formats switch on, as other formats of phones; any case of extension.
void VideoTest::registeredAsExtraFormat()
{
    const PictureRegistry &registry = PictureRegistry::instance();
    for (const QString &extension : {u"mp4"_s, u"mov"_s, u"m4v"_s, u"3gp"_s, u"mkv"_s, u"webm"_s, u"avi"_s}) {
        for (const QString &name : {u"clip."_s + extension, u"CLIP."_s + extension.toUpper()}) {
            QVERIFY2(registry.kindOf(name) == PictureKind::Video, qPrintable(name));
            QVERIFY2(registry.isExtraFormat(name), qPrintable(name));
            QVERIFY(videoDemuxerOf(name) != nullptr);
        }
    }
    QCOMPARE(videoDemuxerOf(u"clip.mp4.txt"_s), nullptr);

    QTemporaryDir folder;
    QVERIFY(writeBytes(folder.filePath(u"IMG_0412.MOV"_s), "not read by the listing"));
    QVERIFY(makePicture(folder.filePath(u"IMG_0413.jpg"_s), 30, 20));
    for (const bool extra : {true, false}) {
        OptionsGuard options(PictureOptions {true, true, true, extra});
        FolderFileList list;
        list.setDirectory(folder.path());
        const QStringList expected = extra ? QStringList {u"IMG_0412.MOV"_s, u"IMG_0413.jpg"_s}
                                           : QStringList {u"IMG_0413.jpg"_s};
        QCOMPARE(list.names(), expected);
    }
}

void VideoTest::cellShowsTheFrameAtATenth_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("MP4, H.264") << u"clip.mp4"_s;
    QTest::newRow("QuickTime, H.264") << u"clip.MOV"_s;
    QTest::newRow("Matroska, H.264") << u"clip.mkv"_s;
    QTest::newRow("WebM, VP8") << u"clip.webm"_s;
    QTest::newRow("AVI, MPEG-4") << u"clip.avi"_s;
}

// The clip is red at its start, green at a tenth, blue after: the cell shows green, with
// the film strip, and the clip's size.
void VideoTest::cellShowsTheFrameAtATenth()
{
    QFETCH(QString, name);
    const QString path = m_dir.filePath(name);
    QVERIFY(videofixture::makeColourClip(path, 160, 120));

    const ThumbResult thumb = buildThumbnail(path, 96);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    QVERIFY(!thumb.placeholder);
    QCOMPARE(QSize(thumb.pictureWidth, thumb.pictureHeight), QSize(160, 120));
    const QColor centre = thumb.thumbnail.pixelColor(48, 48);
    QVERIFY2(isGreen(centre), qPrintable(centre.name()));
    QVERIFY(hasFilmStrip(thumb.thumbnail, 160, 120));
    QCOMPARE(PictureRegistry::instance().readSize(path, true), QSize(160, 120));
}

// The preview and the enlarged view read the same frame, whole or reduced to their box;
// a picture's cell has no film strip.
void VideoTest::viewShowsTheFrame()
{
    const QString path = m_dir.filePath(u"view.mp4"_s);
    QVERIFY(videofixture::makeColourClip(path, 160, 120));
    for (const auto &[box, size] : {std::pair {QSize(), QSize(160, 120)}, std::pair {QSize(40, 40), QSize(40, 30)}}) {
        const DecodedPicture view = PictureRegistry::instance().read({path, box});
        QCOMPARE(view.status, Status::Ok);
        QCOMPARE(view.image.size(), size);
        QCOMPARE(QSize(view.fullWidth, view.fullHeight), QSize(160, 120));
        QVERIFY(isGreen(view.image.pixelColor(size.width() / 2, size.height() / 2)));
    }

    const QString picture = m_dir.filePath(u"still.jpg"_s);
    QVERIFY(makePicture(picture, 160, 120, Qt::green));
    QVERIFY(!hasFilmStrip(buildThumbnail(picture, 96).thumbnail, 160, 120));
}

// A phone held upright records its video lying and says so in the container: the frame
// is turned as FFmpeg's own player turns it, whatever the EXIF switch says.
void VideoTest::followsTheRotationPlayersApply()
{
    const QString stored = m_dir.filePath(u"stored.mp4"_s);
    const QString path = m_dir.filePath(u"turned.mp4"_s);
    QVERIFY(videofixture::ffmpeg({u"-filter_complex"_s,
                                  u"color=c=red:s=80x120:r=10:d=1[a];color=c=lime:s=80x120:r=10:d=1[b];"
                                  "[a][b]hstack,format=yuv420p[v]"_s,
                                  u"-map"_s, u"[v]"_s, u"-c:v"_s, u"libx264"_s, stored}));
    QVERIFY(videofixture::ffmpeg({u"-i"_s, stored, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s, u"rotate=90"_s, path}));
    const QString reference = m_dir.filePath(u"reference.png"_s);
    QVERIFY(videofixture::ffmpeg({u"-i"_s, path, u"-frames:v"_s, u"1"_s, reference}));
    const QImage played(reference);
    QCOMPARE(played.size(), QSize(120, 160));

    for (const bool upright : {true, false}) {
        OptionsGuard options(PictureOptions {upright, true, false, true});
        const DecodedPicture picture = PictureRegistry::instance().read({path, QSize()});
        QCOMPARE(picture.status, Status::Ok);
        QCOMPARE(picture.image.size(), QSize(120, 160));
        QCOMPARE(QSize(picture.fullWidth, picture.fullHeight), QSize(120, 160));
        for (const QPoint at : {QPoint(60, 10), QPoint(60, 150)}) {
            const QColor ours = picture.image.pixelColor(at);
            const QColor theirs = played.pixelColor(at);
            QVERIFY2(isRed(ours) == isRed(theirs) && isGreen(ours) == isGreen(theirs),
                     qPrintable(ours.name() + u" / "_s + theirs.name()));
        }
        QCOMPARE(PictureRegistry::instance().readSize(path, upright), QSize(120, 160));
    }
}

// A frame another thumbnailer left in the shared cache is taken as it is (magenta here,
// unlike any frame of the clip), with the film strip on it.
void VideoTest::thumbnailerEntryIsUsed()
{
    const QString path = m_dir.filePath(u"cached.mp4"_s);
    QVERIFY(videofixture::makeColourClip(path, 160, 120));
    QImage entry(128, 96, QImage::Format_RGB32);
    entry.fill(Qt::magenta);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QVERIFY(ThumbnailCache().store(absolute, modificationTime(path), QFileInfo(path).size(), entry,
                                   QSize(160, 120)));

    const ThumbResult thumb = buildThumbnail(path, 96);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    const QColor centre = thumb.thumbnail.pixelColor(48, 48);
    QCOMPARE(centre, QColor(Qt::magenta));
    QVERIFY(hasFilmStrip(thumb.thumbnail, 160, 120));
}

void VideoTest::damagedVideoIsUnreadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut before its index") << u"cut.mp4"_s << u"cut"_s;
    QTest::newRow("frames overwritten") << u"noise.mp4"_s << u"noise"_s;
    QTest::newRow("not a video") << u"text.mkv"_s << u"text"_s;
    QTest::newRow("empty") << u"empty.avi"_s << u"empty"_s;
    QTest::newRow("Matroska named MP4") << u"other.mp4"_s << u"misnamed"_s;
}

// A damaged video is an unreadable cell, the placeholder of any picture that cannot be
// decoded, with a French reason; never a crash or a black frame.
void VideoTest::damagedVideoIsUnreadable()
{
    QFETCH(QString, name);
    QFETCH(QString, damage);
    const QString path = m_dir.filePath(name);
    const QString clip = m_dir.filePath(u"whole-"_s + name + (damage == u"misnamed"_s ? u".mkv"_s : u""_s));
    QVERIFY(videofixture::makeColourClip(clip, 160, 120));
    QByteArray bytes = readBytes(clip);
    if (damage == u"cut"_s) {
        bytes.truncate(bytes.size() / 2); // ffmpeg writes the index last
    } else if (damage == u"noise"_s) {
        const qsizetype data = bytes.indexOf("mdat") + 4;
        QVERIFY(data > 4);
        for (qsizetype i = data; i < bytes.indexOf("moov") - 8; ++i)
            bytes[i] = char((i * 7919) >> 3);
    } else if (damage == u"text"_s) {
        bytes = "Ceci n'est pas une vidéo.\n";
    } else if (damage == u"empty"_s) {
        bytes.clear();
    }
    QVERIFY(writeBytes(path, bytes));

    const DecodedPicture picture = PictureRegistry::instance().read({path, QSize(96, 96)});
    QCOMPARE(picture.status, Status::Unreadable);
    QVERIFY(picture.image.isNull());
    QVERIFY2(picture.errorText.startsWith(u"vidéo "_s), qPrintable(picture.errorText));
    const ThumbResult thumb = buildThumbnail(path, 96);
    QCOMPARE(thumb.outcome, ThumbResult::Outcome::Built);
    QVERIFY(thumb.placeholder);
}

// Past its time a video is given up as unreadable, and a cancelled request stops at once.
void VideoTest::boundedInTimeAndCancellable()
{
    const QString path = m_dir.filePath(u"bounded.mkv"_s);
    QVERIFY(videofixture::makeColourClip(path, 160, 120));
    const QByteArray bytes = readBytes(path);
    const VideoBytes source {bytes.size(), [&bytes](qint64 at, std::uint8_t *data, int count) -> qint64 {
                                 const qint64 n = std::min<qint64>(count, bytes.size() - at);
                                 std::memcpy(data, bytes.constData() + at, size_t(n));
                                 return n;
                             }};

    const DecodedPicture whole = decodeVideo(source, "matroska", {path, QSize(96, 96)});
    QCOMPARE(whole.status, Status::Ok);
    const DecodedPicture late = decodeVideo(source, "matroska", {path, QSize(96, 96)}, std::chrono::milliseconds(0));
    QCOMPARE(late.status, Status::Unreadable);
    QCOMPARE(late.errorText, u"vidéo trop longue à lire"_s);

    PictureRequest request {path, QSize(96, 96), [] { return true; }};
    const DecodedPicture cancelled = PictureRegistry::instance().read(request);
    QCOMPARE(cancelled.status, Status::Cancelled);
    QVERIFY(cancelled.image.isNull());
}

// Frames whose decoding would take more than the decoding budget are refused from the
// header, before the decoder opens, with the reason of pictures too large.
void VideoTest::framesPastTheBudgetAreRefused()
{
    const QString path = m_dir.filePath(u"huge.mp4"_s);
    QVERIFY(videofixture::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=gray:s=8192x4320:r=1:d=1"_s,
                                  u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s, path}));
    const DecodedPicture picture = PictureRegistry::instance().read({path, QSize(96, 96)});
    QCOMPARE(picture.status, Status::TooLarge);
    QCOMPARE(picture.errorText, tooLargeText());
    QCOMPARE(QSize(picture.fullWidth, picture.fullHeight), QSize(8192, 4320));
}

void VideoTest::creationTime_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written"); // empty: none
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("MP4") << u"shot.mp4"_s << u"2024-05-01T10:20:30Z"_s
                         << QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC);
    QTest::newRow("QuickTime, with an offset") << u"shot.mov"_s << u"2023-12-31T23:59:58+02:00"_s
                                               << QDateTime(QDate(2023, 12, 31), QTime(21, 59, 58), Qt::UTC);
    QTest::newRow("Matroska") << u"shot.mkv"_s << u"2022-02-02T02:02:02Z"_s
                              << QDateTime(QDate(2022, 2, 2), QTime(2, 2, 2), Qt::UTC);
    QTest::newRow("none written") << u"plain.mp4"_s << QString() << QDateTime();
}

// The container's creation_time is when the video was shot.
void VideoTest::creationTime()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QDateTime, expected);
    const QString path = m_dir.filePath(name);
    const QStringList metadata = written.isEmpty() ? QStringList()
                                                   : QStringList {u"-metadata"_s, u"creation_time="_s + written};
    QVERIFY(videofixture::makeColourClip(path, 64, 48, metadata));
    const std::optional<QDateTime> when = videoCreationTime(path);
    QCOMPARE(when.has_value(), expected.isValid());
    if (when)
        QCOMPARE(*when, expected);
    QCOMPARE(videoCreationTime(m_dir.filePath(u"missing.mp4"_s)).has_value(), false);

    // It is the video's capture time, ordered with the pictures' by its instant; without
    // one the video takes its file's time, as a picture does.
    const PictureCapture capture = readCapture(path);
    if (expected.isValid()) {
        QCOMPARE(capture.time.source, CaptureTime::Source::Container);
        QCOMPARE(capture.instant, expected.toMSecsSinceEpoch() * 1000);
        QCOMPARE(capture.time.wallMicros - capture.instant, std::int64_t(capture.time.offsetMinutes) * 60 * 1000000);
    } else {
        QCOMPARE(capture.time.source, CaptureTime::Source::FileTime);
    }
}

QTEST_MAIN(VideoTest)
#include "video_test.moc"
