// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's companions (RAW, sidecars, motion video) through every file command, on real
// folders: they follow it, go back with it, and a refusal for one keeps the group whole.
#include "app/commands/batchjournal.h"
#include "app/commands/commitorder.h"
#include "app/commands/filecommands.h"
#include "app/commands/filegroups.h"
#include "platform/files/folderfilelist.h"
#include "platform/pictures/pictureoptions.h"
#include "tests/app/childprocess.h"
#include "tests/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList Shoot = {u"IMG_0412.JPG"_s, u"IMG_0412.CR2"_s, u"IMG_0412.xmp"_s, u"IMG_0412.JPG.xmp"_s};

// Bytes that tell each file apart by the name it was made under.
QByteArray bytesOf(const QString &name)
{
    return "member " + name.toUtf8();
}

void makeFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names)
        QVERIFY2(writeBytes(QDir(folder).filePath(name), bytesOf(name)), qPrintable(name));
}

// The folder's files, each with its bytes.
QMap<QString, QByteArray> held(const QString &folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        out.insert(name, readBytes(dir.filePath(name)));
    return out;
}

// What a folder should hold: made[i] under names[i], its bytes unchanged; an empty name
// is a file that left.
QMap<QString, QByteArray> expected(const QStringList &made, const QStringList &names)
{
    QMap<QString, QByteArray> out;
    for (qsizetype i = 0; i < made.size(); ++i)
        if (!names[i].isEmpty())
            out.insert(names[i], bytesOf(made[i]));
    return out;
}

bool sameFileSystem(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
           && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev;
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

class CompanionsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // The folder's listing, as the window reads it.
    FolderFileList listing() const
    {
        FolderFileList list;
        list.setDirectory(folder());
        return list;
    }

    // "Annuler": the folder's newest batch taken back.
    void undo()
    {
        const std::optional<StoredJournal> batch = undoableBatch(folder());
        QVERIFY(batch.has_value());
        Recorder r;
        undoBatch(*batch, r.report());
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_s)));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.filePath(u"state"_s)));
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        setPictureOptions(PictureOptions{});
    }
    void cleanup()
    {
        m_dir.reset();
        setPictureOptions(PictureOptions{});
    }

    void groupFollowsEachCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("after"); // each made file's name after the command

        QTest::newRow("Valider") << u"commit"_s << QStringList{u"B.JPG"_s} + Shoot
                                 << QStringList{u"A1B.JPG"_s, u"A0IMG_0412.JPG"_s, u"A0IMG_0412.CR2"_s,
                                                u"A0IMG_0412.xmp"_s, u"A0IMG_0412.JPG.xmp"_s};
        QTest::newRow("Renommer tout") << u"rename all"_s << QStringList{u"B.JPG"_s} + Shoot
                                       << QStringList{u"Mer1.JPG"_s, u"Mer2.JPG"_s, u"Mer2.CR2"_s, u"Mer2.xmp"_s,
                                                      u"Mer2.JPG.xmp"_s};
        QTest::newRow("Axx") << u"strip"_s
                             << QStringList{u"A1B.JPG"_s, u"A0IMG_0412.JPG"_s, u"A0IMG_0412.CR2"_s,
                                            u"A0IMG_0412.xmp"_s, u"A0IMG_0412.JPG.xmp"_s}
                             << QStringList{u"B.JPG"_s} + Shoot;
        QTest::newRow("Renommer") << u"rename one"_s << QStringList{u"B.JPG"_s} + Shoot
                                  << QStringList{u"B.JPG"_s, u"Plage.JPG"_s, u"Plage.CR2"_s, u"Plage.xmp"_s,
                                                 u"Plage.JPG.xmp"_s};
        QTest::newRow("Live Photo, Renommer tout")
            << u"rename all"_s << QStringList{u"IMG_0001.HEIC"_s, u"IMG_0001.MOV"_s, u"IMG_0001.AAE"_s}
            << QStringList{u"Mer1.HEIC"_s, u"Mer1.MOV"_s, u"Mer1.AAE"_s};
        QTest::newRow("Live Photo, Valider")
            << u"commit"_s << QStringList{u"IMG_0001.HEIC"_s, u"IMG_0001.MOV"_s, u"IMG_0001.AAE"_s}
            << QStringList{u"A0IMG_0001.HEIC"_s, u"A0IMG_0001.MOV"_s, u"A0IMG_0001.AAE"_s};
    }
    // Each command takes the whole group, bytes unchanged; "Annuler" brings it all back.
    void groupFollowsEachCommand()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, made);
        QFETCH(QStringList, after);
        makeFiles(folder(), made);
        const FolderFileList list = listing();
        QCOMPARE(list.count(), made.size() == 3 ? 1 : 2); // the companions are no cells
        const CompanionMap *companions = companionsToCarry(list, folder());
        QVERIFY(companions);

        Recorder r;
        if (command == u"commit") {
            QStringList sheet = list.names();
            std::reverse(sheet.begin(), sheet.end());
            commitOrder(folder(), sheet, list.names(), r.report(), companions);
        } else if (command == u"rename all") {
            renameAll(folder(), list.names(), u"Mer"_s, r.report(), companions);
        } else if (command == u"strip") {
            removePrefixes(folder(), list.names(), r.report(), companions);
        } else {
            QVERIFY(renameOne(folder(), u"IMG_0412.JPG"_s, u"Plage.JPG"_s, companions).renamed());
        }
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
        QCOMPARE(held(folder()), expected(made, after));

        undo();
        QCOMPARE(held(folder()), expected(made, made));
    }

    void groupMovesToAnotherFileSystem()
    {
        QTemporaryDir shm(u"/dev/shm/orvalis-companions-XXXXXX"_s);
        QVERIFY(shm.isValid());
        if (sameFileSystem(shm.path(), folder()))
            QSKIP("/dev/shm and the temporary folder are on one file system");
        const QStringList made = QStringList{u"B.JPG"_s} + Shoot;
        makeFiles(folder(), made);
        const FolderFileList list = listing();
        Recorder r;
        const auto outcomes = moveFiles(folder(), {u"IMG_0412.JPG"_s}, shm.path(), r.report(),
                                        companionsToCarry(list, folder()));
        QVERIFY(outcomes[0].moved());
        QCOMPARE(outcomes[0].destination, shm.filePath(u"IMG_0412.JPG"_s));
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(held(folder()), expected({u"B.JPG"_s}, {u"B.JPG"_s}));
        QCOMPARE(held(shm.path()), expected(Shoot, Shoot));

        undo();
        QCOMPARE(held(folder()), expected(made, made));
        QVERIFY(held(shm.path()).isEmpty());
    }

    // Through a real trash client: every member is listed with its original path.
    void groupGoesToTheTrash()
    {
        if (QStandardPaths::findExecutable(u"trash-list"_s).isEmpty())
            QSKIP("trash-cli is not installed (scripts/install-deps.sh installs it)");
        makeFiles(folder(), QStringList{u"B.JPG"_s} + Shoot);
        const FolderFileList list = listing();
        Recorder r;
        const auto outcomes = trashFiles(folder(), {u"IMG_0412.JPG"_s}, r.report(), {},
                                         companionsToCarry(list, folder()));
        QCOMPARE(outcomes[0].status, TrashOutcome::Status::Trashed);
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(held(folder()), expected({u"B.JPG"_s}, {u"B.JPG"_s}));

        QProcess trashList;
        trashList.start(u"trash-list"_s, {});
        QVERIFY(trashList.waitForFinished(60000));
        const QString listed = QString::fromUtf8(trashList.readAllStandardOutput());
        for (const QString &member : Shoot) {
            QVERIFY2(listed.contains(path(member) + u'\n'), qPrintable(listed));
            QCOMPARE(readBytes(m_home.filePath(u"data/Trash/files/"_s + member)), bytesOf(member));
        }
    }

    void groupRefusedWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("taken"); // a file already under a member's new name
        QTest::addColumn<QString>("refused"); // the member named in the message
        QTest::newRow("Valider") << u"commit"_s << u"A0IMG_0412.xmp"_s << u"IMG_0412.xmp"_s;
        QTest::newRow("Renommer") << u"rename one"_s << u"Plage.JPG.xmp"_s << u"IMG_0412.JPG.xmp"_s;
        // A lone sidecar: a lone RAW would be a picture of its own, renamed with the rest.
        QTest::newRow("Renommer tout") << u"rename all"_s << u"Mer2.xmp"_s << u"IMG_0412.xmp"_s;
        QTest::newRow("Déplacer") << u"move"_s << u"IMG_0412.JPG.xmp"_s << u"IMG_0412.JPG.xmp"_s;
    }
    // One member's new name taken: the members already renamed go back, the message names
    // the refused one, the next picture is still renamed, and "Annuler" takes back that one
    // alone.
    void groupRefusedWhole()
    {
        QFETCH(QString, command);
        QFETCH(QString, taken);
        QFETCH(QString, refused);
        const QStringList made = QStringList{u"B.JPG"_s} + Shoot;
        makeFiles(folder(), made);
        const QString elsewhere = path(u"ailleurs"_s);
        QVERIFY(QDir().mkpath(elsewhere));
        const QString takenPath = QDir(command == u"move" ? elsewhere : folder()).filePath(taken);
        QVERIFY(writeBytes(takenPath, "autre"));
        const FolderFileList list = listing();
        const CompanionMap *companions = companionsToCarry(list, folder());

        Recorder r;
        QString renamedB = u"B.JPG"_s;
        if (command == u"commit") {
            QStringList sheet = list.names();
            std::reverse(sheet.begin(), sheet.end());
            const auto outcomes = commitOrder(folder(), sheet, list.names(), r.report(), companions);
            QVERIFY(!outcomes[0].renamed());
            renamedB = u"A1B.JPG"_s;
            QCOMPARE(r.messages, QStringList{renameErrorText(refused, u"A0IMG_0412.xmp"_s)});
        } else if (command == u"rename all") {
            renameAll(folder(), list.names(), u"Mer"_s, r.report(), companions);
            renamedB = u"Mer1.JPG"_s;
            QCOMPARE(r.messages, QStringList{renameErrorText(refused, taken)});
        } else if (command == u"rename one") {
            const RenameOutcome outcome = renameOne(folder(), u"IMG_0412.JPG"_s, u"Plage.JPG"_s, companions);
            QVERIFY(!outcome.renamed());
            QCOMPARE(renameOneMessage(outcome), renameErrorText(refused, taken));
        } else {
            const auto outcomes = moveFiles(folder(), {u"IMG_0412.JPG"_s, u"B.JPG"_s}, elsewhere, r.report(), companions);
            QVERIFY(!outcomes[0].moved() && outcomes[1].moved());
            QCOMPARE(r.messages, QStringList{moveExistsText(QDir(elsewhere).filePath(refused))});
            renamedB.clear();
        }
        QStringList after = made;
        after[0] = renamedB;
        auto now = held(folder());
        if (command != u"move")
            QCOMPARE(now.take(taken), QByteArray("autre"));
        QCOMPARE(now, expected(made, after));
        QCOMPARE(readBytes(takenPath), QByteArray("autre"));

        if (command == u"rename one")
            return; // nothing was done: nothing to undo
        undo();
        now = held(folder());
        if (command != u"move")
            now.remove(taken);
        QCOMPARE(now, expected(made, made));
    }

    // Switched off, the commands leave the companions as they are; they are still no cells.
    void switchOffLeavesCompanions()
    {
        const QStringList made = QStringList{u"B.JPG"_s} + Shoot;
        makeFiles(folder(), made);
        PictureOptions options;
        options.companionsFollow = false;
        setPictureOptions(options);
        const FolderFileList list = listing();
        QCOMPARE(list.names(), QStringList({u"B.JPG"_s, u"IMG_0412.JPG"_s}));
        QVERIFY(!companionsToCarry(list, folder()));

        Recorder r;
        renameAll(folder(), list.names(), u"Mer"_s, r.report(), companionsToCarry(list, folder()));
        QVERIFY(r.messages.isEmpty());
        QStringList after = made;
        after[0] = u"Mer1.JPG"_s;
        after[1] = u"Mer2.JPG"_s;
        QCOMPARE(held(folder()), expected(made, after));
    }

    // "Annuler" with one member's old name taken meanwhile: that group stays whole under
    // its new names, the others go back.
    void undoRefusedWhole()
    {
        const QStringList made = QStringList{u"B.JPG"_s} + Shoot;
        makeFiles(folder(), made);
        const FolderFileList list = listing();
        QStringList sheet = list.names();
        std::reverse(sheet.begin(), sheet.end());
        Recorder r;
        commitOrder(folder(), sheet, list.names(), r.report(), companionsToCarry(list, folder()));
        QVERIFY(r.messages.isEmpty());
        QVERIFY(writeBytes(path(u"IMG_0412.CR2"_s), "autre"));

        undoBatch(*undoableBatch(folder()), r.report());
        QCOMPARE(r.messages, QStringList{undoTakenText(path(u"A0IMG_0412.CR2"_s), path(u"IMG_0412.CR2"_s))});
        auto now = held(folder());
        QCOMPARE(now.take(u"IMG_0412.CR2"_s), QByteArray("autre"));
        QCOMPARE(now, expected(made, {u"B.JPG"_s, u"A0IMG_0412.JPG"_s, u"A0IMG_0412.CR2"_s, u"A0IMG_0412.xmp"_s,
                                      u"A0IMG_0412.JPG.xmp"_s}));
    }

    void commitKilledThenRecovered_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("taken"); // a file put under a pending member's new name
        QTest::addColumn<QStringList>("after");
        const QStringList made = QStringList{u"Z.JPG"_s} + Shoot;
        const QStringList committed = {u"A0Z.JPG"_s, u"A1IMG_0412.JPG"_s, u"A1IMG_0412.CR2"_s, u"A1IMG_0412.xmp"_s,
                                       u"A1IMG_0412.JPG.xmp"_s};
        QTest::newRow("finished") << int(Recovery::Finish) << QString() << committed;
        QTest::newRow("taken back") << int(Recovery::TakeBack) << QString() << made;
        // Its group cannot be finished whole: it goes back whole, the other picture on.
        QTest::newRow("finished, a name taken")
            << int(Recovery::Finish) << u"A1IMG_0412.xmp"_s << QStringList{u"A0Z.JPG"_s} + Shoot;
    }
    // A commit killed inside a group (the journal's own rename, the other picture, the
    // JPEG and its RAW done; the sidecars not): finishing or taking it back leaves the
    // group whole under one name, every member's bytes unchanged; "Annuler" then brings
    // all back.
    void commitKilledThenRecovered()
    {
        QFETCH(int, choice);
        QFETCH(QString, taken);
        QFETCH(QStringList, after);
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        const auto restore = qScopeGuard([this] { qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.filePath(u"state"_s))); });
        const QStringList made = QStringList{u"Z.JPG"_s} + Shoot;
        makeFiles(folder(), made);

        // The child lists with every file a picture and commits in reverse order: Z.JPG first.
        const pid_t child = spawnChild(QByteArrayLiteral(FILECOMMANDS_CHILD), {u"commit"_s, folder(), u"rename"_s, u"4"_s});
        QVERIFY(child > 0);
        QVERIFY(waitUntilStopped(child));
        QVERIFY(killChild(child));
        QCOMPARE(held(folder()).keys(), QStringList({u"A0Z.JPG"_s, u"A1IMG_0412.CR2"_s, u"A1IMG_0412.JPG"_s,
                                                     u"IMG_0412.JPG.xmp"_s, u"IMG_0412.xmp"_s}));
        if (!taken.isEmpty())
            QVERIFY(writeBytes(path(taken), "autre"));

        const std::vector<StoredJournal> interrupted = interruptedBatches();
        QCOMPARE(int(interrupted.size()), 1);
        Recorder r;
        QVERIFY(recoverBatch(interrupted[0], Recovery(choice), r.report()));
        QCOMPARE(r.messages, taken.isEmpty() ? QStringList()
                                             : QStringList{renameErrorText(path(u"IMG_0412.xmp"_s), path(taken))});
        auto now = held(folder());
        if (!taken.isEmpty())
            QCOMPARE(now.take(taken), QByteArray("autre"));
        QCOMPARE(now, expected(made, after));
        if (Recovery(choice) == Recovery::Finish) {
            undo();
            now = held(folder());
            now.remove(taken);
            QCOMPARE(now, expected(made, made));
        }
    }
};

QTEST_GUILESS_MAIN(CompanionsTest)

#include "companions_test.moc"
