// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/exportorder.h"
#include "tests/app/childprocess.h"
#include "tests/testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Tests exportInOrder, which copies a folder's pictures into another folder in sheet order, either
// prefixed with their sheet position or under their own names. Each test starts from two fresh
// temporary folders and fills the source with files whose bytes differ by name. It runs the export
// with a Recorder that collects messages and progress. It then compares SHA-256 digests by file
// name, both in the output and in the untouched source. The cases cover naming, timestamps, taken
// names, cancellation, a vanished source and a copying child process killed mid-file.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Hidden and System are included so that a hidden temporary left by an interrupted copy is listed
// and counted; the list is sorted by name.
QStringList allNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Reads whole seconds of modification time through POSIX stat; a file that cannot be stat'ed gives
// -1, so a missing copy fails the comparison instead of matching a time.
qint64 mtimeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_mtime) : -1;
}

// The report's callbacks capture this, so a Recorder must outlive the export that uses its
// report().
struct Recorder
{
    QStringList messages;
    QList<int> progress;
    FileCommandReport report()
    {
        return {[this](const QString &m) { messages << m; }, [this](int i) { progress << i; }};
    }
};

} // namespace

class ExportOrderTest : public QObject
{
    Q_OBJECT

private:
    // Recreated by each init: resetting the unique_ptr destroys the previous QTemporaryDir, so
    // every test sees two empty folders.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_out;
    QString folder() const { return m_dir->path(); }
    QString out() const { return m_out->path(); }

    // Files whose bytes tell them apart; their digests by name.
    QMap<QString, QByteArray> makeFiles(const QStringList &names, qsizetype size = 64)
    {
        QMap<QString, QByteArray> made;
        for (const QString &name : names) {
            // The generator is seeded from the name's hash and fills size/4 32-bit words; 64 bytes
            // take 16 words. Both sizes used here are multiples of four, so every byte is written.
            // Prepending the name keeps files apart even if two hashes collide.
            QByteArray bytes(size, '\0');
            QRandomGenerator(uint(qHash(name))).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
            bytes.prepend(name.toUtf8());
            writeBytes(QDir(folder()).filePath(name), bytes);
            made.insert(name, sha256(bytes));
        }
        return made;
    }
    QMap<QString, QByteArray> digests(const QString &dir)
    {
        QMap<QString, QByteArray> out;
        for (const QString &name : allNames(dir))
            out.insert(name, sha256(readBytes(QDir(dir).filePath(name))));
        return out;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_out = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid() && m_out->isValid());
    }

    void namesFollowTheSheet_data()
    {
        QTest::addColumn<QStringList>("sheet");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("names");
        QTest::addColumn<QStringList>("expected"); // copy name <- sheet name, in order
        const QStringList sheet{u"c.jpg"_s, u"a.jpg"_s, u"b.jpg"_s};
        // An empty position list exports the whole sheet; each name is "A", the sheet position and
        // the original name.
        QTest::newRow("whole sheet") << sheet << QList<int>{} << int(ExportNames::Ordered)
                                     << QStringList{u"A0c.jpg"_s, u"A1a.jpg"_s, u"A2b.jpg"_s};
        // Positions count over the whole sheet, as "Valider" would.
        QTest::newRow("selection") << sheet << QList<int>{0, 2} << int(ExportNames::Ordered)
                                   << QStringList{u"A0c.jpg"_s, u"A2b.jpg"_s};
        QTest::newRow("original names") << sheet << QList<int>{} << int(ExportNames::Original)
                                        << QStringList{u"c.jpg"_s, u"a.jpg"_s, u"b.jpg"_s};
        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve << u"p%1.png"_s.arg(i);
        // With twelve pictures, positions are padded to two digits, so position 0 gives A00p0.png
        // and 11 gives A11p11.png.
        QTest::newRow("two digits") << twelve << QList<int>{0, 11} << int(ExportNames::Ordered)
                                    << QStringList{u"A00p0.png"_s, u"A11p11.png"_s};
    }
    // Each copy holds its original's bytes under the name its sheet position gives; the
    // originals stay as they were.
    void namesFollowTheSheet()
    {
        QFETCH(QStringList, sheet);
        QFETCH(QList<int>, positions);
        QFETCH(int, names);
        QFETCH(QStringList, expected);
        const auto made = makeFiles(sheet);
        Recorder r;
        const auto outcomes = exportInOrder(folder(), sheet, std::vector<int>(positions.begin(), positions.end()), out(),
                                            ExportNames(names), 1'700'000'000, r.report());
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(outcomes.size(), std::size_t(expected.size()));
        const auto copies = digests(out());
        QCOMPARE(copies.size(), expected.size());
        // Outcomes come back in the order of the expected names, and each copy's digest is checked
        // against the source file that its outcome names.
        for (qsizetype k = 0; k < expected.size(); ++k) {
            QVERIFY(outcomes[std::size_t(k)].copied());
            QCOMPARE(outcomes[std::size_t(k)].destination, QDir(out()).filePath(expected[k]));
            const QString source = QFileInfo(outcomes[std::size_t(k)].source).fileName();
            QCOMPARE(copies.value(expected[k]), made.value(source));
        }
        // The source folder must hold exactly the same files and bytes after the export.
        QCOMPARE(digests(folder()), made);
    }

    // With their own names, the copies' times rise one second a file in the sheet's order,
    // the last at the time given.
    void originalNamesGetTimesInOrder()
    {
        const QStringList sheet{u"z.jpg"_s, u"m.jpg"_s, u"a.jpg"_s};
        makeFiles(sheet);
        Recorder r;
        exportInOrder(folder(), sheet, {}, out(), ExportNames::Original, 1'700'000'000, r.report());
        // With three files and a time of 1'700'000'000, the first gets 1'699'999'998, the second
        // one second more and the last the time itself.
        QCOMPARE(mtimeOf(QDir(out()).filePath(u"z.jpg"_s)), 1'699'999'998);
        QCOMPARE(mtimeOf(QDir(out()).filePath(u"m.jpg"_s)), 1'699'999'999);
        QCOMPARE(mtimeOf(QDir(out()).filePath(u"a.jpg"_s)), 1'700'000'000);
    }

    // A taken name is refused with its message and keeps its file; the others are copied.
    void takenNameIsRefused()
    {
        const QStringList sheet{u"a.jpg"_s, u"b.jpg"_s};
        const auto made = makeFiles(sheet);
        QVERIFY(writeBytes(QDir(out()).filePath(u"A0a.jpg"_s), "already here"));
        Recorder r;
        const auto outcomes = exportInOrder(folder(), sheet, {}, out(), ExportNames::Ordered, 0, r.report());
        QCOMPARE(r.messages, QStringList{exportExistsText(QDir(out()).filePath(u"A0a.jpg"_s))});
        // Only the file whose name is taken is refused; the export goes on with the next one.
        QCOMPARE(outcomes[0].status, ExportOutcome::Status::Exists);
        QVERIFY(outcomes[1].copied());
        QCOMPARE(readBytes(QDir(out()).filePath(u"A0a.jpg"_s)), QByteArray("already here"));
        QCOMPARE(sha256(readBytes(QDir(out()).filePath(u"A1b.jpg"_s))), made[u"b.jpg"_s]);
    }

    // Esc between two files: what was copied stays whole, nothing else is started.
    void cancelStopsBetweenFiles()
    {
        const QStringList sheet{u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s};
        makeFiles(sheet);
        Recorder r;
        int asked = 0;
        // The cancel callback answers false at its first query and true from the second. So a.jpg
        // is copied, the rest are marked Cancelled, and progress records index 0 alone.
        const auto outcomes = exportInOrder(folder(), sheet, {}, out(), ExportNames::Ordered, 0, r.report(),
                                            [&asked] { return ++asked > 1; });
        QCOMPARE(allNames(out()), QStringList{u"A0a.jpg"_s});
        QCOMPARE(outcomes[1].status, ExportOutcome::Status::Cancelled);
        QCOMPARE(outcomes[2].status, ExportOutcome::Status::Cancelled);
        QCOMPARE(r.progress, QList<int>{0});
    }

    // A missing source is reported by name with the system's reason.
    void vanishedSourceIsReported()
    {
        makeFiles({u"a.jpg"_s});
        Recorder r;
        // The missing file still holds position 0, so a.jpg is named A1a.jpg.
        const auto outcomes = exportInOrder(folder(), {u"gone.jpg"_s, u"a.jpg"_s}, {}, out(), ExportNames::Ordered, 0, r.report());
        QCOMPARE(outcomes[0].status, ExportOutcome::Status::Failed);
        QCOMPARE(outcomes[0].result.error, ENOENT);
        QCOMPARE(r.messages, QStringList{exportFailedText(QDir(folder()).filePath(u"gone.jpg"_s), outcomes[0].result.errorText())});
        QCOMPARE(allNames(out()), QStringList{u"A1a.jpg"_s});
    }

    // Killed in the middle of a copy: every file under a final name is whole, the one
    // being copied is only a hidden temporary, and the next export clears it away.
    void killedHalfway()
    {
        const QStringList names{u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s, u"d.jpg"_s};
        const qsizetype size = 1024 * 1024;
        const auto made = makeFiles(names, size);
        // Inside the third file's copy (the copy writes in blocks of 256 KiB).
        const pid_t child = spawnChild(QByteArrayLiteral(FILECOMMANDS_CHILD),
                                       {u"export"_s, folder(), out(), QString::number(2 * size + size / 2)});
        QVERIFY(child > 0);
        // The child is killed only once it has stopped, so the kill lands at the chosen point
        // rather than wherever the child happens to be.
        QVERIFY(waitUntilStopped(child));
        QVERIFY(killChild(child));

        const auto copies = digests(out());
        int temporaries = 0;
        for (auto it = copies.begin(); it != copies.end(); ++it) {
            if (isMoveTemporaryName(it.key())) {
                ++temporaries;
                continue;
            }
            QVERIFY2(it.key().startsWith(u'A'), qPrintable(it.key()));
            // mid(2) drops "A" and one digit, so "A1b.jpg" is looked up as "b.jpg"; four files
            // need only one digit.
            QCOMPARE(it.value(), made.value(it.key().mid(2)));
        }
        // Two finished copies and one temporary: the fourth file was never started.
        QCOMPARE(temporaries, 1);
        QCOMPARE(copies.size(), 3);
        QCOMPARE(digests(folder()), made);

        // A0a.jpg is removed so that exporting a.jpg again is not refused as Exists. The run must
        // also clear the leftover temporary, leaving only the two final names.
        QVERIFY(QFile::remove(QDir(out()).filePath(u"A0a.jpg"_s)));
        Recorder r;
        exportInOrder(folder(), {u"a.jpg"_s}, {}, out(), ExportNames::Ordered, 0, r.report());
        QCOMPARE(allNames(out()), (QStringList{u"A0a.jpg"_s, u"A1b.jpg"_s}));
    }
};

QTEST_MAIN(ExportOrderTest)
#include "exportorder_test.moc"
