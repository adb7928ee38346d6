// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/batchjournal.h"
#include "app/commands/turnpictures.h"
#include "core/jpeghead.h"
#include "platform/files/fileops.h"
#include "platform/pictures/losslessturn.h"
#include "platform/pictures/thumbnailcache.h"
#include "tests/app/childprocess.h"
#include "tests/heiffixture.h"
#include "tests/testfiles.h"

#include <QCryptographicHash>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A JPEG of its own colours, so that no two files are alike.
QByteArray jpegOf(int seed, int w = 64, int h = 48)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 47) % 360, 200, 200));
    QPainter(&image).fillRect(0, 0, w / 3, h / 4, Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

qint64 mtimeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
                                                                 : -1;
}

QStringList visibleAndHidden(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

struct Recorder
{
    QStringList messages;
    FileCommandReport report()
    {
        return {[this](const QString &m) { messages << m; }, {}};
    }
};

} // namespace

class TurnPicturesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_state;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // `count` JPEGs named p0.jpg...; their bytes by name.
    QMap<QString, QByteArray> makeJpegs(int count)
    {
        QMap<QString, QByteArray> made;
        for (int i = 0; i < count; ++i) {
            const QString name = u"p%1.jpg"_s.arg(i);
            made.insert(name, jpegOf(i));
            writeBytes(path(name), made[name]);
        }
        return made;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_state.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    // Turned in place with its modification time; "Annuler" gives the old bytes back, and
    // the batch cannot be undone twice.
    void turnThenUndo()
    {
        const auto made = makeJpegs(3);
        const qint64 before = mtimeOf(path(u"p1.jpg"_s));
        Recorder r;
        const auto outcomes = turnPictures(folder(), {u"p1.jpg"_s, u"p2.jpg"_s}, Turn::Left, r.report());
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
        QCOMPARE(outcomes.size(), std::size_t(2));
        QVERIFY(outcomes[0].turned() && outcomes[1].turned());
        QCOMPARE(readBytes(path(u"p1.jpg"_s)), turnPicture(made[u"p1.jpg"_s], Turn::Left).bytes);
        QCOMPARE(QImage(path(u"p1.jpg"_s)).size(), QSize(48, 64));
        QCOMPARE(readBytes(path(u"p0.jpg"_s)), made[u"p0.jpg"_s]);
        QCOMPARE(mtimeOf(path(u"p1.jpg"_s)), before);
        QCOMPARE(visibleAndHidden(folder()), (QStringList{u"p0.jpg"_s, u"p1.jpg"_s, u"p2.jpg"_s}));

        const auto batch = undoableBatch(folder());
        QVERIFY(batch);
        QCOMPARE(batch->record.batch.kind, BatchKind::Turn);
        QCOMPARE(undoBatch(*batch, r.report()), 2);
        QVERIFY(r.messages.isEmpty());
        for (auto it = made.begin(); it != made.end(); ++it)
            QCOMPARE(sha256(readBytes(path(it.key()))), sha256(it.value()));
        QCOMPARE(mtimeOf(path(u"p1.jpg"_s)), before);
        QVERIFY(!hasUndoableBatch(folder()));
    }

    // A HEIC turns through its orientation alone, journaled like a JPEG: its modification
    // time is kept and "Annuler" gives its exact bytes back.
    void heicTurnThenUndo()
    {
        if (!heiffixture::canEncode(false))
            QSKIP("this libheif has no HEVC encoder");
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(heiffixture::write(path(u"a.heic"_s), picture, false, picture.scaled(32, 24), 6));
        const QByteArray original = readBytes(path(u"a.heic"_s));
        const qint64 before = mtimeOf(path(u"a.heic"_s));
        Recorder r;
        const auto outcomes = turnPictures(folder(), {u"a.heic"_s}, Turn::Right, r.report());
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
        QVERIFY(outcomes[0].turned());
        QCOMPARE(readBytes(path(u"a.heic"_s)), turnPicture(original, Turn::Right).bytes);
        QVERIFY(readBytes(path(u"a.heic"_s)) != original);
        QCOMPARE(mtimeOf(path(u"a.heic"_s)), before);
        const auto batch = undoableBatch(folder());
        QVERIFY(batch);
        QCOMPARE(undoBatch(*batch, r.report()), 1);
        QCOMPARE(sha256(readBytes(path(u"a.heic"_s))), sha256(original));
        QCOMPARE(mtimeOf(path(u"a.heic"_s)), before);
    }

    // A picture removed after its turn is reported by the undo, which gives the others back.
    void undoReportsAFileGoneMeanwhile()
    {
        const auto made = makeJpegs(2);
        Recorder r;
        turnPictures(folder(), made.keys(), Turn::Right, r.report());
        QVERIFY(QFile::remove(path(u"p0.jpg"_s)));
        const auto batch = undoableBatch(folder());
        QVERIFY(batch);
        QCOMPARE(undoBatch(*batch, r.report()), 1);
        QCOMPARE(r.messages, QStringList{undoGoneText(path(u"p0.jpg"_s))});
        QCOMPARE(readBytes(path(u"p1.jpg"_s)), made[u"p1.jpg"_s]);
    }

    // A format that cannot be turned without loss is said by name, with why, and left as it
    // was; the trim of a ragged JPEG is said once, whatever the number of pictures trimmed.
    void refusalsAndTrimsAreSaid()
    {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(path(u"a.webp"_s), "webp", 60));
        const QByteArray webp = readBytes(path(u"a.webp"_s));
        writeBytes(path(u"r1.jpg"_s), jpegOf(1, 70, 50));
        writeBytes(path(u"r2.jpg"_s), jpegOf(2, 70, 50));
        Recorder r;
        const auto outcomes = turnPictures(folder(), {u"a.webp"_s, u"r1.jpg"_s, u"r2.jpg"_s}, Turn::Right, r.report());
        QCOMPARE(r.messages, (QStringList{turnCannotText(path(u"a.webp"_s), u"le format WebP avec perte n'a pas d'orientation"_s),
                                          turnTrimmedText()}));
        QCOMPARE(outcomes[0].status, TurnOutcome::Status::CannotTurn);
        QCOMPARE(outcomes[1].status, TurnOutcome::Status::Trimmed);
        QCOMPARE(readBytes(path(u"a.webp"_s)), webp);
        QCOMPARE(QImage(path(u"r1.jpg"_s)).size(), QSize(48, 70)); // the bottom strip of 2 rows went
        QCOMPARE(turnedSummary(2, 1), u"2 images tournées, 1 échec"_s);
    }

    // The shared thumbnail cache has no entry left for a turned file, whose modification
    // time did not change.
    void cacheForgetsTheTurnedPicture()
    {
        QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        makeJpegs(1);
        const QString file = QFileInfo(path(u"p0.jpg"_s)).absoluteFilePath();
        const qint64 mtime = QFileInfo(file).lastModified().toSecsSinceEpoch();
        const ThumbnailCache shared;
        QVERIFY(shared.store(file, mtime, QFileInfo(file).size(), QImage(file), QSize(64, 48)));
        QVERIFY(!shared.find(file, mtime).isNull());
        Recorder r;
        turnPictures(folder(), {u"p0.jpg"_s}, Turn::Right, r.report());
        QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), mtime);
        QVERIFY(shared.find(file, mtime).isNull());
        qunsetenv("XDG_CACHE_HOME");
    }

    void killedHalfway_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("turnedLeft"); // files that stay turned after the recovery
        // Renames: the journal's own first, then one per file.
        QTest::newRow("three turned, taken back") << 4 << int(Recovery::TakeBack) << 0;
        QTest::newRow("three turned, finished") << 4 << int(Recovery::Finish) << 3;
        QTest::newRow("three turned, left") << 4 << int(Recovery::Leave) << 3;
        QTest::newRow("none turned, taken back") << 1 << int(Recovery::TakeBack) << 0;
    }
    // A turn killed part way leaves every file whole, old or turned, and nothing under a
    // picture's name but those; the next start offers the batch, and each answer leaves
    // the folder clean.
    void killedHalfway()
    {
        QFETCH(int, stopAt);
        QFETCH(int, choice);
        QFETCH(int, turnedLeft);
        const auto made = makeJpegs(6);
        const pid_t child = spawnChild(QByteArrayLiteral(FILECOMMANDS_CHILD), {u"turn"_s, folder(), QString::number(stopAt)});
        QVERIFY(child > 0);
        QVERIFY(waitUntilStopped(child));
        QVERIFY(killChild(child));

        int turned = 0;
        for (auto it = made.begin(); it != made.end(); ++it) {
            const QByteArray now = readBytes(path(it.key()));
            const bool old = now == it.value();
            const bool turnedWhole = now == turnPicture(it.value(), Turn::Right).bytes;
            QVERIFY2(old || turnedWhole, qPrintable(it.key()));
            turned += turnedWhole;
        }
        QCOMPARE(turned, stopAt - 1);
        for (const QString &name : visibleAndHidden(folder()))
            QVERIFY2(made.contains(name) || isMoveTemporaryName(name), qPrintable(name));

        const std::vector<StoredJournal> cut = interruptedBatches();
        QCOMPARE(cut.size(), std::size_t(1));
        QCOMPARE(cut[0].record.batch.kind, BatchKind::Turn);
        QVERIFY(interruptedQuestion(cut).contains(u"(%1 fichiers sur 6 traités)"_s.arg(turned)));
        Recorder r;
        QVERIFY(recoverBatch(cut[0], Recovery(choice), r.report()));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
        QCOMPARE(visibleAndHidden(folder()), made.keys());
        int stillTurned = 0;
        for (auto it = made.begin(); it != made.end(); ++it)
            stillTurned += readBytes(path(it.key())) != it.value();
        QCOMPARE(stillTurned, turnedLeft);
        QVERIFY(interruptedBatches().empty());
        // Finished, the batch is an ordinary one: "Annuler" takes it back.
        if (Recovery(choice) == Recovery::Finish) {
            const auto batch = undoableBatch(folder());
            QVERIFY(batch);
            QCOMPARE(undoBatch(*batch, r.report()), turnedLeft);
            for (auto it = made.begin(); it != made.end(); ++it)
                QCOMPARE(readBytes(path(it.key())), it.value());
        }
    }
};

QTEST_MAIN(TurnPicturesTest)
#include "turnpictures_test.moc"
