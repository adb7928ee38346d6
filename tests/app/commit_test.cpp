// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Returns the file's SHA-256, or an empty array if the file cannot be opened; the tests use it to
// show that a file's bytes stayed the same.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Sorts case-insensitively so the disk listing can be compared directly with the sheet's order and
// with the folder list below.
QStringList namesOnDisk(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace

// "Valider" on real folders: what ends up on disk.
class CommitTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    void makeFiles(const QStringList &names)
    {
        for (const QString &name : names) {
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each file holds its own name as content, so two files that swapped names would have
            // different digests.
            f.write(name.toUtf8()); // content tells the files apart
        }
    }
    FormOrvalis &open()
    {
        startWindow();
        // (a helper that returns the window cannot use QVERIFY)
        if (!showFolder())
            QTest::qFail("the folder load did not end", __FILE__, __LINE__);
        // Clears any messages raised during the load, so each test sees only what its own commit
        // reported.
        m_dialogs->messages.clear();
        return *m_w;
    }
    QStringList sheetNames() const { return ::sheetNames(*m_w); }
    void commit() { windowAction(*m_w, QStringLiteral("Valider"))->trigger(); }
    // A move of the first picture onto the second and back: the order is the same, but the
    // sheet has moves to commit.
    void makePendingMoves()
    {
        // The picture is dragged to the second place and then back. The order ends up unchanged,
        // but PendingMoves is set, so the commit actually renames.
        dragItem(*m_w, 0, 1);
        dragItem(*m_w, 1, 0);
        QVERIFY(m_w->folder().PendingMoves);
    }

private slots:
    void init() { QVERIFY(makeFolder()); }
    void cleanup() { tearDown(); }

    void nothingMovedRenamesNothing()
    {
        makeFiles({"a.jpg", "b.jpg"});
        FormOrvalis &w = open();
        commit();
        // With no pending moves, the commit only reports that nothing moved and leaves the disk as
        // it was.
        QCOMPARE(m_dialogs->messages, QStringList({"Aucun fichier n'a été déplacé"}));
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.jpg", "b.jpg"}));
        QVERIFY(!w.folder().PendingMoves);

        // A new load is running, so BusyFlag is set and the commit does nothing at all: the
        // message count stays at 1.
        QVERIFY(w.openFolder(m_dir->path())); // a load runs: not even a message
        QVERIFY(w.folder().BusyFlag);
        commit();
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.jpg", "b.jpg"}));
    }

    void prefixesFollowTheCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The prefix is "A" plus the index, padded to the width of count − 1. So 9 files give
        // A0…A8, and 10 files give A00…A09.
        QTest::newRow("9") << 9 << "A0" << "A8";
        QTest::newRow("10") << 10 << "A00" << "A09";
        QTest::newRow("100") << 100 << "A000" << "A099";
        QTest::newRow("1000") << 1000 << "A0000" << "A0999";
    }
    void prefixesFollowTheCount()
    {
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        makeFiles(names);
        FormOrvalis &w = open();
        // The last picture goes to the front; every file is renamed, moved or not.
        dragItem(w, count - 1, 0);
        commit();
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(!w.folder().PendingMoves);
        QVERIFY(!w.folder().BusyFlag);
        const QStringList disk = namesOnDisk(m_dir->path());
        // For count 10, img0009.jpg is dragged to the front and becomes A00img0009.jpg, while
        // img0008.jpg, now in the last place, becomes A09img0008.jpg.
        QCOMPARE(disk.first(), first + names.last());
        QCOMPARE(disk.last(), last + names[count - 2]);
        // Sorted by name, the folder lists the sheet's order; the list follows.
        QCOMPARE(disk, sheetNames());
        QCOMPARE(w.folder().FileList.names(), disk);
    }

    void prefixesStack()
    {
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names << (i == 3 ? QStringLiteral("photo.jpg") : QStringLiteral("f%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        std::sort(names.begin(), names.end());
        makeFiles(names);
        FormOrvalis &w = open();
        const int photo = sheetNames().indexOf("photo.jpg");
        dragItem(w, photo, 3);
        commit();
        QCOMPARE(sheetNames()[3], QStringLiteral("A03photo.jpg"));
        QCOMPARE(m_renAll->baseName(), QStringLiteral("photo")); // proposed from the names before
        dragItem(w, 3, 0);
        commit();
        // An existing prefix is not stripped; a new one is put in front of it. A03photo.jpg moved
        // to index 0 therefore becomes A00A03photo.jpg.
        QCOMPARE(sheetNames()[0], QStringLiteral("A00A03photo.jpg"));
        QVERIFY(QFile::exists(path("A00A03photo.jpg")));
        QCOMPARE(m_renAll->baseName(), QStringLiteral("Aphoto"));
    }

    void vanishedFileIsReportedByName()
    {
        makeFiles({"a.jpg", "b.jpg", "c.jpg"});
        open();
        QVERIFY(QFile::remove(path("b.jpg")));
        makePendingMoves();
        commit();
        QCOMPARE(m_dialogs->messages, QStringList({"Erreur en renommant b.jpg"}));
        // The file that vanished is reported by its old name alone, and the others keep their
        // sheet indices: a gets A0 and c gets A2, with b's index 1 left unused.
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"A0a.jpg", "A2c.jpg"}));
        // The sheet still lists b.jpg under its old name, since no rename happened for it.
        QCOMPARE(sheetNames(), QStringList({"A0a.jpg", "b.jpg", "A2c.jpg"}));
    }

    void takenNameIsNeverOverwritten()
    {
        makeFiles({"a.jpg", "b.jpg"});
        open();
        // Appears after the load, so the sheet does not know it.
        makeFiles({"A0a.jpg"});
        const QByteArray before = digest(path("a.jpg"));
        const QByteArray taken = digest(path("A0a.jpg"));
        makePendingMoves();
        commit();
        // The new name already exists on disk, so the rename is refused with a message. Both a.jpg
        // and the existing A0a.jpg keep their bytes, and b is still renamed.
        QCOMPARE(m_dialogs->messages, QStringList({"Erreur en renommant a.jpg en A0a.jpg"}));
        QCOMPARE(digest(path("a.jpg")), before);
        QCOMPARE(digest(path("A0a.jpg")), taken);
        QCOMPARE(sheetNames(), QStringList({"a.jpg", "A1b.jpg"}));
    }

    void refusedFolderChangeCommitsTheSheetsFolder()
    {
        makeFiles({"a.jpg", "b.jpg"});
        FormOrvalis &w = open();
        QTemporaryDir other; // holds a file of the same name, which must stay as it is
        QVERIFY(writeBytes(other.filePath("a.jpg"), "other"));
        makePendingMoves();
        // A false answer refuses to drop the pending moves when changing folders. The other folder
        // is listed anyway, but the commit still applies to the sheet's own folder.
        m_dialogs->answers << false; // keep the moves
        QVERIFY(w.openFolder(other.path()));
        QCOMPARE(w.folder().FileList.directory(), other.path());
        commit();
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"A0a.jpg", "A1b.jpg"}));
        QCOMPARE(namesOnDisk(other.path()), QStringList({"a.jpg"}));
        QCOMPARE(readBytes(other.filePath("a.jpg")), QByteArray("other"));
        // After the commit, both the current folder and the file list are back on the folder whose
        // moves were committed.
        QCOMPARE(w.folder().CurrentFolder, m_dir->path());
        QCOMPARE(w.folder().FileList.names(), QStringList({"A0a.jpg", "A1b.jpg"}));
    }

    void readOnlyFolder()
    {
        makeFiles({"a.jpg", "b.jpg"});
        FormOrvalis &w = open();
        // Root ignores permissions; an immutable folder stops it too, where the file system allows.
        const bool immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_dir->path()}) == 0;
        if (!immutable && QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner)
            && ::geteuid() == 0)
            QSKIP("a read-only folder cannot be made for root here");
        makePendingMoves();
        commit();
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_dir->path()});
        // Write permission is restored before the comparisons, so a failed check still leaves the
        // folder removable for cleanup.
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The first failure gets its own message. Every later failure is grouped into a second
        // message, in the "Une autre erreur :" form built by laterFailuresText.
        QCOMPARE(m_dialogs->messages, QStringList({"Erreur en renommant a.jpg en A0a.jpg",
                                                   "Une autre erreur :\nErreur en renommant b.jpg en A1b.jpg"}));
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.jpg", "b.jpg"}));
        // PendingMoves is cleared even though no file was renamed.
        QVERIFY(!w.folder().PendingMoves);
    }
};

QTEST_MAIN(CommitTest)
#include "commit_test.moc"
