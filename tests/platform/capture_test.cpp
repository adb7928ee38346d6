// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Capture times and cameras read from picture files as the sheet gets them: the fixtures
// are drawn by Qt (or libheif) and tagged by exiftool, as cameras and editors tag them.
#include "platform/files/clockoffsetsfile.h"
#include "platform/pictures/capturereader.h"
#include "platform/pictures/pictureregistry.h"
#include "platform/pictures/thumbnailbuilder.h"
#include "tests/heiffixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Source = CaptureTime::Source;

namespace {

// Microseconds per second.
constexpr std::int64_t Second = 1000000;

// Microseconds since the epoch of an ISO date with its offset.
std::int64_t at(const QString &iso)
{
    // Parses with Qt::ISODateWithMs and scales the milliseconds since the epoch by 1000. For
    // example, "2024-07-14T12:30:05.250+02:00" is 10:30:05.250 UTC, and its milliseconds times
    // 1000 give the microseconds the capture reader reports.
    return QDateTime::fromString(iso, Qt::ISODateWithMs).toMSecsSinceEpoch() * 1000;
}

bool exiftool(const QStringList &arguments, const QString &path)
{
    QProcess p;
    // -q keeps exiftool quiet, and -overwrite_original rewrites the file in place without leaving
    // a backup copy beside it. The tag arguments come before the one path they apply to.
    p.start(u"exiftool"_s, QStringList{u"-q"_s, u"-overwrite_original"_s} + arguments + QStringList{path});
    // Success needs all three conditions: the run ends within 60 seconds, it ends normally, and
    // the exit code is zero. If exiftool cannot be started, the wait returns false, so the helper
    // reports failure rather than a missing tool going unnoticed.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A small picture in `format`; false when this machine cannot write it.
bool drawPicture(const QString &path, const QByteArray &format)
{
    // Every fixture is the same flat 64 by 48 picture, because only the tags written later matter
    // to these tests.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // HEIC goes through libheif. The false argument is the same av1 flag that makeFixture in
    // decode_test passes, so this asks for the non-AV1 encoding.
    if (format == "heic")
        return heiffixture::canEncode(false) && heiffixture::write(path, image, false);
    // Other formats go through Qt's writer plugins, and save returns false when no plugin can
    // write the format.
    return image.save(path, format.constData());
}

// Each of the three dates has its own subseconds and offset, so the expected instant shows which
// date was read. SubSecTimeOriginal 25 reads as .250 and SubSecTimeDigitized 5 reads as .500.
// ModifyDate has no subseconds, so it stays at whole seconds. The camera the reader returns is the
// Model value, not the Make.
const QStringList AllDates = {
    u"-DateTimeOriginal=2024:07:14 12:30:05"_s, u"-SubSecTimeOriginal=25"_s, u"-OffsetTimeOriginal=+02:00"_s,
    u"-CreateDate=2023:01:02 03:04:05"_s, u"-SubSecTimeDigitized=5"_s, u"-OffsetTimeDigitized=-05:00"_s,
    u"-ModifyDate=2022:05:06 07:08:09"_s, u"-OffsetTime=+09:00"_s,
    u"-Make=Canon"_s, u"-Model=Canon EOS R6"_s, u"-SerialNumber=0123456"_s};

} // namespace

class CaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFormatCarriesItsDate_data();
    void everyFormatCarriesItsDate();
    void datesFallBackInTheirOrder_data();
    void datesFallBackInTheirOrder();
    void withoutDatesTheFileTimeIsUsed();
    void theBuilderHandsTheCaptureWithTheThumbnail();
    void keptOffsetsRoundTrip();
    void keptOffsetsRefuseWhatIsNotOurs_data();
    void keptOffsetsRefuseWhatIsNotOurs();

private:
    // One temporary folder serves every slot and is removed with the test object. Each test
    // rewrites its own file names for every data row.
    QTemporaryDir m_dir;
};

void CaptureTest::everyFormatCarriesItsDate_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("JPEG") << QByteArray("jpg");
    QTest::newRow("TIFF") << QByteArray("tif");
    QTest::newRow("WebP") << QByteArray("webp");
    // The HEIC row skips rather than fails on machines whose libheif cannot encode.
    QTest::newRow("HEIC") << QByteArray("heic");
}

void CaptureTest::everyFormatCarriesItsDate()
{
    QFETCH(QByteArray, format);
    // The extension is the format name itself, for example tagged.tif or tagged.heic.
    const QString path = m_dir.filePath("tagged."_L1 + QString::fromLatin1(format));
    if (!drawPicture(path, format))
        QSKIP("this machine cannot write the format");
    QVERIFY(exiftool(AllDates, path));

    const PictureCapture c = readCapture(path);
    QCOMPARE(c.time.source, Source::Exif);
    // DateTimeOriginal wins even though all the other dates are present. Its subseconds of 25
    // become .250, and its +02:00 offset gives 120 minutes.
    QCOMPARE(c.instant, at(u"2024-07-14T12:30:05.250+02:00"_s));
    QVERIFY(c.time.hasOffset);
    QCOMPARE(c.time.offsetMinutes, 120);
    QCOMPARE(QString::fromStdString(c.camera), u"Canon EOS R6"_s);
    QCOMPARE(QString::fromStdString(c.serial), u"0123456"_s);
}

void CaptureTest::datesFallBackInTheirOrder_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("DateTimeOriginal first") << QStringList{} << u"2024-07-14T12:30:05.250+02:00"_s;
    QTest::newRow("then CreateDate") << QStringList{u"-DateTimeOriginal="_s}
                                     << u"2023-01-02T03:04:05.500-05:00"_s;
    // Each row deletes the winning tags with an empty assignment, which exiftool treats as
    // removal, so the next date in the order must take over. That date brings its own offset:
    // -05:00 for CreateDate and +09:00 for ModifyDate.
    QTest::newRow("then DateTime") << QStringList{u"-DateTimeOriginal="_s, u"-CreateDate="_s}
                                   << u"2022-05-06T07:08:09+09:00"_s;
}

void CaptureTest::datesFallBackInTheirOrder()
{
    QFETCH(QStringList, removed);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(u"fallback.jpg"_s);
    // A JPEG writer is assumed on every machine, so a failure here fails the test instead of
    // skipping it.
    QVERIFY(drawPicture(path, "jpg"));
    QVERIFY(exiftool(AllDates, path));
    // The deletions run as a second exiftool pass, after the full set has been written.
    if (!removed.isEmpty())
        QVERIFY(exiftool(removed, path));
    const PictureCapture c = readCapture(path);
    QCOMPARE(c.time.source, Source::Exif);
    QCOMPARE(c.instant, at(expected));
}

void CaptureTest::withoutDatesTheFileTimeIsUsed()
{
    // A naive date is read in this machine's zone; none at all gives the file's time.
    const QString naive = m_dir.filePath(u"naive.jpg"_s);
    QVERIFY(drawPicture(naive, "jpg"));
    QVERIFY(exiftool({u"-DateTimeOriginal=2024:01:15 08:00:00"_s}, naive));
    const PictureCapture n = readCapture(naive);
    QCOMPARE(n.time.source, Source::Exif);
    QVERIFY(!n.time.hasOffset);
    // The expected instant is built in Qt::LocalTime, so this check holds whatever zone the
    // machine runs in.
    QCOMPARE(n.instant, QDateTime(QDate(2024, 1, 15), QTime(8, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);

    // These pictures get no tags at all, so only the file's modification time is left to read.
    for (const char *name : {"bare.jpg", "bare.png", "bare.tif"}) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QVERIFY(drawPicture(path, QFileInfo(path).suffix().toLatin1()));
        const QDateTime modified(QDate(2019, 3, 4), QTime(5, 6, 7), Qt::UTC);
        {
            // setFileTime needs an open file. The braces close the handle before the capture is
            // read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        const PictureCapture c = readCapture(path);
        QCOMPARE(c.time.source, Source::FileTime);
        QCOMPARE(c.instant, modified.toMSecsSinceEpoch() * 1000);
        // Without tags, no camera is reported, even though the time comes from the file.
        QVERIFY(c.camera.empty());
    }
    // A missing file gives Source::None, not the file time.
    QCOMPARE(readCapture(m_dir.filePath(u"gone.jpg"_s)).time.source, Source::None);
}

void CaptureTest::theBuilderHandsTheCaptureWithTheThumbnail()
{
    // A JPEG (dates from the decode's own head read), a TIFF (read apart) and a PNG.
    QTemporaryDir dir;
    QStringList paths;
    for (const char *name : {"a.jpg", "b.tif", "c.png"}) {
        paths << dir.filePath(QString::fromLatin1(name));
        QVERIFY(drawPicture(paths.last(), QFileInfo(paths.last()).suffix().toLatin1()));
    }
    // The JPEG carries a model, the TIFF carries only a date, and the PNG stays untagged, so it
    // must fall back to its file time.
    QVERIFY(exiftool({u"-DateTimeOriginal=2024:07:14 12:30:05"_s, u"-OffsetTimeOriginal=+02:00"_s,
                      u"-Model=Pixel 8"_s}, paths[0]));
    QVERIFY(exiftool({u"-DateTimeOriginal=2024:07:14 13:30:05"_s, u"-OffsetTimeOriginal=+02:00"_s}, paths[1]));
    // Built from the files, then again from the shared cache the first build filled.
    const QString cacheHome = dir.filePath(u"cache"_s);
    const QByteArray oldCacheHome = qgetenv("XDG_CACHE_HOME");
    // Sends the thumbnail cache into the temporary folder, so both passes share one cache that
    // starts empty. The scope guard restores the variable even when a check leaves the test early.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
    const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", oldCacheHome); });
    // The first pass builds from the files; the second must take the same captures from the cache
    // the first pass filled.
    for (const bool warm : {false, true}) {
        // The first builder's writer has finished with its end.
        QCOMPARE(QDir(cacheHome + u"/thumbnails/normal"_s).entryList(QDir::Files).size(), warm ? 3 : 0);
        ThumbnailBuilder builder(1);
        QList<ThumbResult> results;
        // The indices below assume the results arrive in the order of paths.
        connect(&builder, &ThumbnailBuilder::resultReady, this, [&](const ThumbResult &r) { results << r; });
        QSignalSpy finished(&builder, &ThumbnailBuilder::finished);
        builder.start(paths, 40);
        QVERIFY(finished.wait(30000));
        QCOMPARE(results.size(), 3);
        QCOMPARE(results[0].capture.instant, at(u"2024-07-14T12:30:05+02:00"_s));
        QCOMPARE(QString::fromStdString(results[0].capture.camera), u"Pixel 8"_s);
        QCOMPARE(results[1].capture.instant, at(u"2024-07-14T13:30:05+02:00"_s));
        QCOMPARE(results[2].capture.time.source, Source::FileTime);
        // Whether cold or cached, each capture must equal what readCapture finds on its own.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(results[i].capture.instant, readCapture(paths[i]).instant);
    }
}

void CaptureTest::keptOffsetsRoundTrip()
{
    const QString folder = m_dir.filePath(u"shoot"_s);
    // The three entries cover a camera with a serial, one without a serial, and an empty identity.
    // 86400 * 2 + 5 is 172805 seconds, two days and five seconds. -3600 is one hour back.
    const ClockOffsets offsets = {{CameraId{"Canon EOS R6", "012"}, -3600}, {CameraId{"Pixel 8", ""}, 86400 * 2 + 5},
                                  {CameraId{"", ""}, 30}};
    QVERIFY(writeClockOffsets(folder, offsets));
    QCOMPARE(readClockOffsets(folder), offsets);
    // A folder that never had offsets written reads back empty.
    QVERIFY(readClockOffsets(m_dir.filePath(u"other"_s)).empty());
    // No offset left: no file left.
    QVERIFY(writeClockOffsets(folder, {{CameraId{"Pixel 8", ""}, 0}}));
    QVERIFY(!QFile::exists(clockOffsetsPath(folder)));
}

void CaptureTest::keptOffsetsRefuseWhatIsNotOurs_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kept"); // offsets read back
    const QByteArray folder = QFile::encodeName(m_dir.filePath(u"hostile"_s));
    // Every row that uses this head names the very folder it is read for. The "another folder's"
    // row differs only in that field.
    const QByteArray head = "{\"folder\": \"" + folder + "\", \"cameras\": [";
    QTest::newRow("good") << head + "{\"name\": \"A\", \"serial\": \"\", \"seconds\": 60}]}" << 1;
    QTest::newRow("another folder's")
        << QByteArray("{\"folder\": \"/elsewhere\", \"cameras\": [{\"name\": \"A\", \"serial\": \"\", \"seconds\": 60}]}")
        << 0;
    // Both seconds values are numbers, but one is far too large and one is far too negative, and
    // neither is kept.
    QTest::newRow("out of range") << head + "{\"name\": \"A\", \"serial\": \"\", \"seconds\": 1e300},"
                                            "{\"name\": \"B\", \"serial\": \"\", \"seconds\": -999999999999}]}" << 0;
    QTest::newRow("not whole seconds") << head + "{\"name\": \"A\", \"serial\": \"\", \"seconds\": 1.5}]}" << 0;
    // A seconds value given as a string, a name given as a number, and entries that are not
    // objects (7 and null) all yield no offsets.
    QTest::newRow("not numbers") << head + "{\"name\": \"A\", \"serial\": \"\", \"seconds\": \"60\"},"
                                           "{\"name\": 5, \"serial\": \"\", \"seconds\": 60}, 7, null]}" << 0;
    QTest::newRow("damaged") << head + "{\"name\": \"A\", \"ser" << 0;
    QTest::newRow("not JSON") << QByteArray("\x00\xFF\xFE garbage") << 0;
    // Valid JSON padded past 300 KiB is still refused, so the read has a size limit below that.
    QTest::newRow("too large") << head + QByteArray(300 * 1024, ' ') + "]}" << 0;
}

void CaptureTest::keptOffsetsRefuseWhatIsNotOurs()
{
    QFETCH(QByteArray, content);
    QFETCH(int, kept);
    const QString folder = m_dir.filePath(u"hostile"_s);
    const QString path = clockOffsetsPath(folder);
    // The offsets file may sit in a subfolder, which has to exist before the file can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Removes what an earlier row left, so the write cannot go through a link.
    QFile::remove(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The whole content must be written, or the row would be testing a shorter file.
    QCOMPARE(file.write(content), content.size());
    file.close();
    QCOMPARE(int(readClockOffsets(folder).size()), kept);
    // A link in its place is not followed.
    QFile::remove(path);
    // The link is made first and its target written afterwards. With the "good" row, following the
    // link would read 1 offset, so an empty result shows it was not followed.
    QVERIFY(QFile::link(m_dir.filePath(u"elsewhere.json"_s), path));
    QFile target(m_dir.filePath(u"elsewhere.json"_s));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write(content);
    target.close();
    QVERIFY(readClockOffsets(folder).empty());
    QFile::remove(path);
}

// Runs the slots in the order they are declared, under a QCoreApplication.
QTEST_GUILESS_MAIN(CaptureTest)
#include "capture_test.moc"
