// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet in capture-time order and the cameras' clocks, through the window as the user
// drives it.
#include "app/capture/capturesort.h"
#include "app/capture/formappareils.h"
#include "platform/files/clockoffsetsfile.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/exiffixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One picture for write(): its file name and the EXIF fields to put in it, where an empty string
// leaves that field out of the file.
struct Shot
{
    const char *name;
    const char *dateTime; // "" for none
    const char *offset;
    const char *camera; // Model; "" for none
    const char *serial;
};

// Encodes a 48 x 36 dark green JPEG at quality 90, then inserts an APP1 segment built from the set
// fields: the maker and camera go in the first tag list, and the date, offset and serial in the
// second.
QByteArray taggedJpeg(const Shot &shot)
{
    QImage image(48, 36, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    std::vector<exiffixture::Tag> ifd0, exif;
    // The maker is always "Maker", so a shot with camera "Beta" is listed in the cameras window as
    // "Maker Beta".
    if (*shot.camera) {
        ifd0.push_back({0x010F, "Maker"});
        ifd0.push_back({0x0110, shot.camera});
    }
    if (*shot.dateTime)
        exif.push_back({0x9003, shot.dateTime});
    if (*shot.offset)
        exif.push_back({0x9011, shot.offset});
    if (*shot.serial)
        exif.push_back({0xA431, shot.serial});
    // With no field set, the plain JPEG is returned with no APP1 segment. Its capture time then
    // comes from the file's date, as the info page test reads.
    if (ifd0.empty() && exif.empty())
        return jpeg;
    return QByteArray::fromStdString(exiffixture::withSegment(
            jpeg.toStdString(), exiffixture::app1(exiffixture::tiffWithTags(ifd0, exif, false))));
}

} // namespace

// Each test writes its pictures into a fresh folder, starts the window and drives it through menu
// actions found by their French text. Answers to the window's questions are queued on m_dialogs
// beforehand, and the questions asked are counted there.
class CaptureWindowTest : public QObject, protected WindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(makeFolder()); }
    void cleanup() { tearDown(); }

    void zonesAndNamesOrderTheSheet();
    void theArrangementIsCommittedByValider();
    void nonKeepsTheArrangementOuiGivesItUp();
    void aSortAskedDuringTheLoadRunsAtItsEnd();
    void anOffsetReordersTwoCameras();
    void twoPicturesAlignTheirCameras();
    void offsetsSurviveAReopeningUntilTheCommit();
    void theInfoPageTellsTimeSourceAndCamera();

private:
    // Writes each shot into `folder`, or into the fixture's folder when it is empty. A failed
    // QVERIFY here only returns from this helper, so the calling test goes on, already marked
    // failed.
    void write(const QList<Shot> &shots, const QString &folder = {});
    void sortByDate() { windowAction(*m_w, u"Trier par date de prise de vue"_s)->trigger(); }
    // Returns null when the action made no window with the object name "camerasWindow".
    FormAppareils *openCameras();
    // Chooses the row of camera `text` in the "Appareils" list.
    void chooseCamera(const QString &text);
};

void CaptureWindowTest::write(const QList<Shot> &shots, const QString &folder)
{
    for (const Shot &shot : shots) {
        QFile file((folder.isEmpty() ? m_dir->path() : folder) + u'/' + QString::fromLatin1(shot.name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(taggedJpeg(shot)) > 0);
    }
}

FormAppareils *CaptureWindowTest::openCameras()
{
    windowAction(*m_w, u"Appareils"_s)->trigger();
    return m_w->findChild<FormAppareils *>(u"camerasWindow"_s);
}

// The match must be exact, so "Maker Beta" does not find "Maker Beta (n° 77)".
void CaptureWindowTest::chooseCamera(const QString &text)
{
    auto *table = m_w->findChild<QTableWidget *>(u"cameraTable"_s);
    QVERIFY(table);
    const auto found = table->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    table->selectRow(found.first()->row());
}

void CaptureWindowTest::zonesAndNamesOrderTheSheet()
{
    // a: 10:00 UTC; b: 10:30 UTC with an earlier clock reading; c: 09:45 UTC; e ties with
    // a, after it by name; d has no date and its file is newer than all.
    write({{"a.jpg", "2024:07:14 12:00:00", "+02:00", "", ""},
           {"b.jpg", "2024:07:14 11:30:00", "+01:00", "", ""},
           {"c.jpg", "2024:07:14 09:45:00", "+00:00", "", ""},
           {"d.jpg", "", "", "", ""},
           {"e.jpg", "2024:07:14 10:00:00", "+00:00", "", ""}});
    startWindow(QSize(900, 600));
    QVERIFY(showFolder());
    sortByDate();
    QCOMPARE(sheetNames(*m_w), (QStringList{u"c.jpg"_s, u"a.jpg"_s, u"e.jpg"_s, u"b.jpg"_s, u"d.jpg"_s}));
    // The date sort only rearranges the sheet; the files keep their names until the arrangement is
    // committed.
    QVERIFY(m_w->folder().PendingMoves);
    // The user goes on by hand, then goes back to the names: asked first, as the
    // arrangement would be lost; "Non" keeps it.
    dragItem(*m_w, 4, 0);
    const QStringList dragged {u"d.jpg"_s, u"c.jpg"_s, u"a.jpg"_s, u"e.jpg"_s, u"b.jpg"_s};
    QCOMPARE(sheetNames(*m_w), dragged);
    QVERIFY(m_w->folder().PendingMoves);
    // false answers "Non" to the question the name sort asks next.
    m_dialogs->answers.enqueue(false);
    windowAction(*m_w, u"Trier par nom"_s)->trigger();
    QCOMPARE(m_dialogs->questions.size(), 1);
    QCOMPARE(sheetNames(*m_w), dragged);
    // Nothing is queued for this second question, and the test expects the names order back with
    // no pending moves.
    windowAction(*m_w, u"Trier par nom"_s)->trigger();
    QCOMPARE(m_dialogs->questions.size(), 2);
    QCOMPARE(sheetNames(*m_w), m_w->folder().FileList.names());
    QVERIFY(!m_w->folder().PendingMoves);
    // A date sort over drags of the user's is asked for in the same way.
    dragItem(*m_w, 4, 0);
    m_dialogs->answers.enqueue(false);
    sortByDate();
    QCOMPARE(m_dialogs->questions.size(), 3);
    QCOMPARE(itemName(*m_w, 0), u"e.jpg"_s);
}

void CaptureWindowTest::theArrangementIsCommittedByValider()
{
    // No zones are given, so the clock readings compare as they are: DSC_1 10:10, IMG_1 10:20,
    // DSC_2 10:30, IMG_2 10:40.
    write({{"IMG_1.jpg", "2024:07:14 10:20:00", "", "", ""},
           {"IMG_2.jpg", "2024:07:14 10:40:00", "", "", ""},
           {"DSC_1.jpg", "2024:07:14 10:10:00", "", "", ""},
           {"DSC_2.jpg", "2024:07:14 10:30:00", "", "", ""}});
    startWindow(QSize(900, 600));
    QVERIFY(showFolder());
    sortByDate();
    const QStringList sorted = sheetNames(*m_w);
    QCOMPARE(sorted, (QStringList{u"DSC_1.jpg"_s, u"IMG_1.jpg"_s, u"DSC_2.jpg"_s, u"IMG_2.jpg"_s}));
    windowAction(*m_w, u"Valider"_s)->trigger();
    QVERIFY(!m_w->folder().PendingMoves);
    // The files' names now give the arrangement, each keeping its picture.
    QCOMPARE(sheetNames(*m_w), m_w->folder().FileList.names());
    // Each committed name ends with the old one, so whatever stands before it carries the order
    // while every file keeps its picture.
    for (int i = 0; i < sorted.size(); ++i)
        QVERIFY2(itemName(*m_w, i).endsWith(sorted[i]), qPrintable(itemName(*m_w, i)));
}

void CaptureWindowTest::nonKeepsTheArrangementOuiGivesItUp()
{
    write({{"a.jpg", "2024:07:14 11:00:00", "", "", ""}, {"b.jpg", "2024:07:14 10:00:00", "", "", ""}});
    QTemporaryDir other;
    write({{"x.jpg", "", "", "", ""}}, other.path());
    startWindow(QSize(900, 600));
    QVERIFY(showFolder());
    sortByDate();
    const QStringList sorted {u"b.jpg"_s, u"a.jpg"_s};
    QCOMPARE(sheetNames(*m_w), sorted);

    // The refused folder change still has to leave the load finished, the first folder shown and
    // its arrangement pending.
    m_dialogs->answers.enqueue(false); // "Non": the folder change gives way
    m_w->openFolder(other.path());
    QVERIFY(loadEnded());
    QCOMPARE(m_dialogs->questions.size(), 1);
    QCOMPARE(m_w->folder().CurrentFolder, m_dir->path());
    QCOMPARE(sheetNames(*m_w), sorted);
    QVERIFY(m_w->folder().PendingMoves);

    // The same question comes again when leaving, answered "Oui" this time: the arrangement is
    // dropped, the files keep their names and the reopened folder is in name order.
    m_dialogs->answers.enqueue(true); // "Oui": given up, the files untouched
    QVERIFY(showFolder(other.path()));
    QCOMPARE(sheetNames(*m_w), QStringList{u"x.jpg"_s});
    QVERIFY(QFile::exists(path(u"a.jpg"_s)) && QFile::exists(path(u"b.jpg"_s)));
    QVERIFY(showFolder());
    QCOMPARE(sheetNames(*m_w), (QStringList{u"a.jpg"_s, u"b.jpg"_s}));
}

void CaptureWindowTest::aSortAskedDuringTheLoadRunsAtItsEnd()
{
    QList<Shot> shots;
    // Capture times fall as the names rise, so the date sort reverses the name order: p06 at 10:00
    // comes first and p01 at 10:05 last.
    static const char *names[] = {"p01.jpg", "p02.jpg", "p03.jpg", "p04.jpg", "p05.jpg", "p06.jpg"};
    static const char *times[] = {"2024:07:14 10:05:00", "2024:07:14 10:04:00", "2024:07:14 10:03:00",
                                  "2024:07:14 10:02:00", "2024:07:14 10:01:00", "2024:07:14 10:00:00"};
    for (int i = 0; i < 6; ++i)
        shots.append({names[i], times[i], "", "", ""});
    write(shots);
    startWindow(QSize(900, 600));
    QVERIFY(m_w->openFolder(m_dir->path()));
    sortByDate(); // most likely still loading; either way the end is the same
    QVERIFY(loadEnded());
    // QTRY_COMPARE waits in case the sort asked during the load runs only once the load has ended.
    QTRY_COMPARE(itemName(*m_w, 0), u"p06.jpg"_s);
    QCOMPARE(itemName(*m_w, 5), u"p01.jpg"_s);
    QVERIFY(m_w->folder().PendingMoves);
}

void CaptureWindowTest::anOffsetReordersTwoCameras()
{
    // Camera B's clock is an hour ahead of A's.
    write({{"a1.jpg", "2024:07:14 10:00:00", "", "Alpha", ""},
           {"a2.jpg", "2024:07:14 10:20:00", "", "Alpha", ""},
           {"b1.jpg", "2024:07:14 11:10:00", "", "Beta", "77"},
           {"b2.jpg", "2024:07:14 11:30:00", "", "Beta", "77"}});
    startWindow(QSize(900, 600));
    QVERIFY(showFolder());
    sortByDate();
    QCOMPARE(sheetNames(*m_w), (QStringList{u"a1.jpg"_s, u"a2.jpg"_s, u"b1.jpg"_s, u"b2.jpg"_s}));
    FormAppareils *cameras = openCameras();
    QVERIFY(cameras);
    auto *table = cameras->findChild<QTableWidget *>(u"cameraTable"_s);
    QCOMPARE(table->rowCount(), 2);
    // Row 1 is Beta with its two pictures; the serial shows in the camera's name as "(n° 77)".
    QCOMPARE(table->item(1, 0)->text(), u"Maker Beta (n° 77)"_s);
    QCOMPARE(table->item(1, 1)->text(), u"2"_s);
    chooseCamera(u"Maker Beta (n° 77)"_s);
    // Sign index 1 makes the offset negative: one hour gives -3600 s. Beta then reads 10:10 and
    // 10:30, which interleaves with Alpha.
    control<QComboBox>(*m_w, "offsetSign")->setCurrentIndex(1);
    control<QSpinBox>(*m_w, "offsetHours")->setValue(1);
    QCOMPARE(m_w->captureSort().offsetOf(CameraId{"Maker Beta", "77"}), -3600);
    QCOMPARE(sheetNames(*m_w), (QStringList{u"a1.jpg"_s, u"b1.jpg"_s, u"a2.jpg"_s, u"b2.jpg"_s}));
    // The files are left alone.
    QVERIFY(QFile::exists(path(u"b1.jpg"_s)));
    QCOMPARE(m_w->folder().FileList.names(), (QStringList{u"a1.jpg"_s, u"a2.jpg"_s, u"b1.jpg"_s, u"b2.jpg"_s}));
}

void CaptureWindowTest::twoPicturesAlignTheirCameras()
{
    // a1 and b1 were taken at the same moment; B's clock reads 70 minutes ahead.
    write({{"a1.jpg", "2024:07:14 10:00:00", "", "Alpha", ""},
           {"a2.jpg", "2024:07:14 10:20:00", "", "Alpha", ""},
           {"b1.jpg", "2024:07:14 11:10:00", "", "Beta", ""},
           {"b2.jpg", "2024:07:14 11:30:00", "", "Beta", ""}});
    startWindow(QSize(900, 600));
    QVERIFY(showFolder());
    sortByDate();
    FormAppareils *cameras = openCameras();
    QVERIFY(cameras);
    auto *status = cameras->findChild<QLabel *>(u"alignStatus"_s);
    // One picture only: the window says what it needs.
    clickItem(*m_w, 2);
    cameras->findChild<QPushButton *>(u"alignButton"_s)->click();
    QVERIFY(status->text().contains(u"deux photos"_s));
    QCOMPARE(m_w->captureSort().offsets().size(), 0u);

    // The Control click adds a1, so the selection is a1 at 0 and b1 at 2.
    clickItem(*m_w, 0, Qt::ControlModifier); // a1 with b1 (at 2)
    chooseCamera(u"Maker Beta"_s);
    cameras->findChild<QPushButton *>(u"alignButton"_s)->click();
    // Aligning Beta on a1: 10:00 - 11:10 = -70 minutes = -4200 s. The controls show it as sign
    // index 1, 1 hour and 10 minutes.
    QCOMPARE(m_w->captureSort().offsetOf(CameraId{"Maker Beta", ""}), -70 * 60);
    QCOMPARE(m_w->captureSort().offsetOf(CameraId{"Maker Alpha", ""}), 0);
    QCOMPARE(sheetNames(*m_w), (QStringList{u"a1.jpg"_s, u"b1.jpg"_s, u"a2.jpg"_s, u"b2.jpg"_s}));
    QCOMPARE(control<QSpinBox>(*m_w, "offsetHours")->value(), 1);
    QCOMPARE(control<QSpinBox>(*m_w, "offsetMinutes")->value(), 10);
    QCOMPARE(control<QComboBox>(*m_w, "offsetSign")->currentIndex(), 1);
    // Aligned the other way round: Alpha follows Beta's corrected clock, which it matches.
    chooseCamera(u"Maker Alpha"_s);
    // Beta's corrected b1 now reads 10:00, the same as a1, so aligning Alpha gives it no offset.
    cameras->findChild<QPushButton *>(u"alignButton"_s)->click();
    QCOMPARE(m_w->captureSort().offsetOf(CameraId{"Maker Alpha", ""}), 0);
}

void CaptureWindowTest::offsetsSurviveAReopeningUntilTheCommit()
{
    // Without an offset b1 (9:30) sorts before a1; Beta's +1 h moves it to 10:30, after a1.
    write({{"a1.jpg", "2024:07:14 10:00:00", "", "Alpha", ""},
           {"b1.jpg", "2024:07:14 09:30:00", "", "Beta", ""}});
    QTemporaryDir other;
    write({{"x.jpg", "", "", "", ""}}, other.path());
    startWindow(QSize(900, 600));
    QVERIFY(showFolder());
    FormAppareils *cameras = openCameras();
    QVERIFY(cameras);
    chooseCamera(u"Maker Beta"_s);
    control<QSpinBox>(*m_w, "offsetHours")->setValue(1);
    // The offset is written to the folder's clock offsets file as soon as it is set, before any
    // commit.
    QVERIFY(QFile::exists(clockOffsetsPath(m_dir->path())));

    QVERIFY(showFolder(other.path()));
    // The other folder has no offsets of its own, and those of the first do not carry over to it.
    QCOMPARE(m_w->captureSort().offsets().size(), 0u);
    QVERIFY(showFolder());
    QCOMPARE(m_w->captureSort().offsetOf(CameraId{"Maker Beta", ""}), 3600);
    // A new window reads them back as well.
    m_w.reset();
    startWindow(QSize(900, 600));
    QVERIFY(showFolder());
    QCOMPARE(m_w->captureSort().offsetOf(CameraId{"Maker Beta", ""}), 3600);
    sortByDate();
    QCOMPARE(sheetNames(*m_w), (QStringList{u"a1.jpg"_s, u"b1.jpg"_s}));

    // Committing the arrangement clears the offsets and removes their file, so reopening the
    // folder finds none.
    windowAction(*m_w, u"Valider"_s)->trigger();
    QCOMPARE(m_w->captureSort().offsets().size(), 0u);
    QVERIFY(!QFile::exists(clockOffsetsPath(m_dir->path())));
    QVERIFY(showFolder());
    QCOMPARE(m_w->captureSort().offsets().size(), 0u);
}

void CaptureWindowTest::theInfoPageTellsTimeSourceAndCamera()
{
    // a has a time, a zone and a camera with a serial; b has no EXIF at all.
    write({{"a.jpg", "2024:07:14 12:30:05", "+02:00", "Alpha", "42"}, {"b.jpg", "", "", "", ""}});
    startWindow(QSize(900, 600));
    QVERIFY(showFolder());
    auto *info = control<QPlainTextEdit>(*m_w, "infoPage");
    clickItem(*m_w, 0);
    const QString a = info->toPlainText();
    QVERIFY2(a.contains(u"12:30:05 (UTC+02:00)"_s), qPrintable(a));
    QVERIFY2(a.contains(u"Source : EXIF"_s), qPrintable(a));
    QVERIFY2(a.contains(u"Appareil : Maker Alpha (n° 42)"_s), qPrintable(a));
    clickItem(*m_w, 1);
    const QString b = info->toPlainText();
    QVERIFY2(b.contains(u"Source : date du fichier"_s), qPrintable(b));
    QVERIFY2(b.contains(u"Appareil : Inconnu"_s), qPrintable(b));
    // b's time comes from the file's last change, compared as local hours, minutes and seconds.
    const QDateTime modified = QFileInfo(path(u"b.jpg"_s)).lastModified();
    QVERIFY2(b.contains(modified.time().toString(u"HH:mm:ss"_s)), qPrintable(b));
}

QTEST_MAIN(CaptureWindowTest)
#include "capture_test.moc"
