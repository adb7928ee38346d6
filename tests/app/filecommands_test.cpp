// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/batchjournal.h"
#include "app/commands/commitorder.h"
#include "app/commands/filecommands.h"
#include "tests/app/childprocess.h"
#include "tests/hostilestate.h"
#include "tests/testfiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <future>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What a folder holds: name -> digest of its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover dot-named file shows up as a
    // difference.
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(name, QCryptographicHash::hash(readBytes(dir.filePath(name)), QCryptographicHash::Sha256));
    return out;
}

// The digests alone, sorted: equal lists mean every file is there once, whole, whatever its
// name.
QList<QByteArray> digests(const QString &folder)
{
    // Sorting drops the link between a digest and its name, so renamed files still compare equal.
    // A lost file or a doubled one changes the length or the values.
    QList<QByteArray> values = contents(folder).values();
    std::sort(values.begin(), values.end());
    return values;
}

QStringList fileNames(const QString &folder)
{
    // QDir::Name without IgnoreCase puts upper case before lower case, which the expected lists
    // below rely on (for example "Aphoto.jpg" before "a01photo.jpg").
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Files whose bytes tell them apart (their first name).
void makeFiles(const QString &folder, const QStringList &names)
{
    // The bytes are "picture <name>", so after any rename the content still tells which file it
    // started as.
    for (const QString &name : names)
        QVERIFY2(writeBytes(QDir(folder).filePath(name), "picture " + name.toUtf8()), qPrintable(name));
}

bool chattr(const QString &flags, const QString &path)
{
    // This succeeds only when the chattr tool runs and exits with 0. It needs the right privileges
    // and a file system with the attribute; otherwise the callers skip.
    return QProcess::execute(u"chattr"_s, {flags, path}) == 0;
}

// An immutable attribute set for the guard's lifetime: root cannot write there either.
class Frozen
{
public:
    // m_on records whether +i took, so the guard undoes only what it set.
    explicit Frozen(const QString &path)
        : m_path(path), m_on(chattr(u"+i"_s, path))
    {
    }
    ~Frozen() { release(); }
    Frozen(const Frozen &) = delete;
    Frozen &operator=(const Frozen &) = delete;
    bool isOn() const { return m_on; }
    // Clearing m_on makes a later call, and the destructor, do nothing. Releasing early leaves the
    // files writable for the checks that follow.
    void release()
    {
        if (m_on)
            chattr(u"-i"_s, m_path);
        m_on = false;
    }

private:
    QString m_path;
    bool m_on;
};

// A mount for the guard's lifetime, inside the test's own mount namespace.
class Mount
{
public:
    Mount(const QString &target, const char *source, const char *type, unsigned long flags,
          const char *options)
        : m_target(QFile::encodeName(target))
    {
        // A failed mount leaves m_on false, and the destructor then unmounts nothing.
        m_on = ::mount(source, m_target.constData(), type, flags, options) == 0;
    }
    ~Mount()
    {
        // MNT_DETACH unmounts lazily, so the mount still goes even if a file in it is open.
        if (m_on)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;
    bool isOn() const { return m_on; }

private:
    QByteArray m_target;
    bool m_on = false;
};

// Equal st_dev means one file system. If either stat fails the answer is false, and the caller
// goes on as if they were different.
bool sameFileSystem(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0
           && ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

// Collects what a command reports: each message text, and each progress index in order.
struct Recorder
{
    QStringList messages;
    QList<int> progress;
    FileCommandReport report()
    {
        // Both lambdas capture this, so the Recorder must outlive every use of the report it
        // returns.
        return {[this](const QString &m) { messages << m; }, [this](int i) { progress << i; }};
    }
};

// A state folder of the test's own for the guard's lifetime: the journals go there.
class OwnState
{
public:
    // m_previous is read in its member initializer, before this body changes the variable, so the
    // destructor restores the value from before the guard.
    OwnState() { qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.path())); }
    ~OwnState() { qputenv("XDG_STATE_HOME", m_previous); }
    OwnState(const OwnState &) = delete;
    OwnState &operator=(const OwnState &) = delete;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The journal folder, made.
    QString journals() const
    {
        QDir().mkpath(journalFolder());
        return journalFolder();
    }

private:
    QByteArray m_previous = qgetenv("XDG_STATE_HOME");
    QTemporaryDir m_dir;
};

// Lists the interrupted batches on another thread; false when the listing blocked, which
// the FIFO at `fifo` is then opened for writing to end.
bool listsWithoutBlocking(const QString &fifo, std::size_t &count)
{
    // std::launch::async forces a new thread, so a listing that blocks on an open cannot hang the
    // test's own thread.
    auto listing = std::async(std::launch::async, [] { return interruptedBatches().size(); });
    if (listing.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
        count = listing.get();
        return true;
    }
    // A writer lets the blocked open return; its close gives the reader the end.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    // Waits for the thread to end before returning false, so count is left untouched and no
    // listing is still running against the state folder.
    listing.wait();
    return false;
}

// Set once in main, before any test runs. Tests that need mounts skip when it is false.
bool g_privateMounts = false;

} // namespace

class FileCommandsTest : public QObject
{
    Q_OBJECT

private:
    // A home for the whole run, set in initTestCase; the trash and the journals live under it.
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
    QString path(const QString &name) const { return m_dir->filePath(name); }

private slots:
    void initTestCase()
    {
        // A home of our own: the trash tests must not touch the user's trash.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // Not made yet, as for a new user: the trash makes it.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data/share"_s)));
        // Tests that need their own state folder override this and put it back afterwards.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.filePath(u"state"_s)));
    }
    void init()
    {
        // Made for each test function and each data row, so every case starts with an empty
        // folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    void renameAllNumbers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Digits grow with the count: 9 files give "Mer1" to "Mer9", while 12 give "Mer01" to
        // "Mer12". With an empty base the number alone is the name.
        QTest::newRow("9") << 9 << u"Mer"_s << u"Mer1.jpg"_s << u"Mer9.JPG"_s;
        QTest::newRow("12") << 12 << u"Mer"_s << u"Mer01.jpg"_s << u"Mer12.JPG"_s;
        QTest::newRow("empty base") << 10 << QString() << u"01.jpg"_s << u"10.JPG"_s;
    }
    // Each file takes its position from 1 and keeps its own extension as written.
    void renameAllNumbers()
    {
        QFETCH(int, count);
        QFETCH(QString, base);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << u"img%1.%2"_s.arg(i, 2, 10, QLatin1Char('0')).arg(i == count - 1 ? u"JPG"_s : u"jpg"_s);
        makeFiles(folder(), names);
        const auto before = contents(folder());

        Recorder r;
        const auto outcomes = renameAll(folder(), names, base, r.report());

        QVERIFY(r.messages.isEmpty());
        // One progress report per file.
        QCOMPARE(int(r.progress.size()), count);
        QCOMPARE(int(outcomes.size()), count);
        const QStringList after = fileNames(folder());
        QCOMPARE(after.size(), count);
        QCOMPARE(after.first(), first);
        QVERIFY(after.contains(last));
        // Sorted by name, the folder keeps its order, and each file its bytes.
        for (int i = 0; i < count; ++i) {
            QVERIFY(outcomes[std::size_t(i)].renamed());
            // Each outcome's new name must hold the bytes of the file that was at the same index
            // before.
            QCOMPARE(contents(folder()).value(outcomes[std::size_t(i)].newName), before.value(names[i]));
        }
    }

    // A name another file still bears is refused for that file alone and nothing is
    // overwritten; a file already under its new name is left alone.
    void renameAllConflicts()
    {
        // Trace: a.jpg becomes Mer1.jpg. b.jpg wants Mer2.jpg, which still exists, so it is
        // refused with EEXIST. Mer2.jpg then becomes Mer3.jpg, and Mer4.jpg already has its new
        // name.
        const QStringList names = {u"a.jpg"_s, u"b.jpg"_s, u"Mer2.jpg"_s, u"Mer4.jpg"_s};
        makeFiles(folder(), names);
        const auto before = contents(folder());
        Recorder r;
        const auto outcomes = renameAll(folder(), names, u"Mer"_s, r.report());
        QCOMPARE(r.messages, QStringList{u"Erreur en renommant b.jpg en Mer2.jpg"_s});
        QCOMPARE(fileNames(folder()), QStringList({u"Mer1.jpg"_s, u"Mer3.jpg"_s, u"Mer4.jpg"_s, u"b.jpg"_s}));
        QCOMPARE(contents(folder()).value(u"b.jpg"_s), before.value(u"b.jpg"_s));
        QCOMPARE(contents(folder()).value(u"Mer3.jpg"_s), before.value(u"Mer2.jpg"_s));
        QCOMPARE(outcomes[1].result.error, EEXIST);
        QCOMPARE(outcomes[3].status, RenameOutcome::Status::Unchanged);
    }

    void renameAllRefusesNamesOutOfTheFolder_data()
    {
        QTest::addColumn<QString>("base");
        // Each base makes a new name that leaves the folder or holds a NUL character.
        QTest::newRow("parent") << u"../"_s;
        QTest::newRow("sub-folder") << u"sous/x"_s;
        QTest::newRow("absolute") << u"/tmp/x"_s;
        QTest::newRow("NUL") << QString(u"x\0y"_s);
    }
    void renameAllRefusesNamesOutOfTheFolder()
    {
        QFETCH(QString, base);
        // The files sit two levels down, so "../" would land in "sous" and "sous/x" in a folder
        // that does not exist. The checks below cover both outer folders.
        QVERIFY(QDir(folder()).mkpath(u"sous/inner"_s));
        const QString inner = path(u"sous/inner"_s);
        const QStringList names = {u"a.jpg"_s, u"b.jpg"_s};
        makeFiles(inner, names);
        const auto outer = contents(folder());
        const auto sub = contents(path(u"sous"_s));
        Recorder r;
        renameAll(inner, names, base, r.report());
        // Every file is refused, each with its own message, in list order.
        QCOMPARE(r.messages, QStringList({renameErrorText(u"a.jpg"_s, base + u"1.jpg"_s),
                                          renameErrorText(u"b.jpg"_s, base + u"2.jpg"_s)}));
        QCOMPARE(fileNames(inner), names);
        QCOMPARE(contents(folder()), outer);
        QCOMPARE(contents(path(u"sous"_s)), sub);
    }

    // Fault injection: the folder turns read-only after the first rename. Every later one is
    // refused and reported; every picture is there once, whole.
    void renameAllIntoAFolderTurnedReadOnly()
    {
        const QStringList names = {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s};
        makeFiles(folder(), names);
        const auto before = digests(folder());
        std::unique_ptr<Frozen> frozen;
        Recorder r;
        FileCommandReport report = r.report();
        // Only progressed is replaced, so messages are still recorded. The folder is frozen after
        // the first file's progress, so the first rename has already gone through.
        report.progressed = [&](int i) {
            if (i == 0)
                frozen = std::make_unique<Frozen>(folder());
        };
        renameAll(folder(), names, u"N"_s, report);
        // Read before reset. frozen is null if no progress 0 was ever reported.
        const bool wasFrozen = frozen && frozen->isOn();
        frozen.reset();
        if (!wasFrozen)
            QSKIP("the immutable attribute cannot be set here");
        QCOMPARE(r.messages, QStringList({u"Erreur en renommant b.jpg en N2.jpg"_s,
                                          u"Erreur en renommant c.jpg en N3.jpg"_s}));
        QCOMPARE(fileNames(folder()), QStringList({u"N1.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}));
        // The renamed file and the refused ones are all present once, with their bytes.
        QCOMPARE(digests(folder()), before);
    }

    void removePrefixes()
    {
        // In the file list's order: the first of two names that shorten alike wins.
        const QStringList names = {u"A00A03photo.jpg"_s, u"A00x.jpg"_s, u"A01x.jpg"_s, u"a01photo.jpg"_s,
                                   u"A12.jpg"_s,         u"A7 nuit.jpg"_s, u"Aphoto.jpg"_s};
        makeFiles(folder(), names);
        const auto before = contents(folder());
        Recorder r;
        const auto outcomes = ::removePrefixes(folder(), names, r.report());
        QCOMPARE(r.messages, QStringList{u"Erreur en renommant A01x.jpg en x.jpg"_s});
        QCOMPARE(fileNames(folder()), QStringList({u" nuit.jpg"_s, u".jpg"_s, u"A01x.jpg"_s, u"A03photo.jpg"_s,
                                                   u"Aphoto.jpg"_s, u"a01photo.jpg"_s, u"x.jpg"_s}));
        QCOMPARE(contents(folder()).value(u"x.jpg"_s), before.value(u"A00x.jpg"_s));
        QCOMPARE(contents(folder()).value(u"A01x.jpg"_s), before.value(u"A01x.jpg"_s));
        QCOMPARE(outcomes[3].status, RenameOutcome::Status::Unchanged);
        QCOMPARE(outcomes[6].status, RenameOutcome::Status::Unchanged);
        // Progress counts every name, including the unchanged and refused ones.
        QCOMPARE(r.progress.size(), names.size());
        // The sheet takes the new names at the file list's positions.
        ThumbList list;
        for (const QString &n : names)
            list.push_back({n.toStdU16String(), nullptr});
        applyRenames(list, outcomes);
        QCOMPARE(QString::fromStdU16String(list[1].name), u"x.jpg"_s);
        QCOMPARE(QString::fromStdU16String(list[2].name), u"A01x.jpg"_s);
    }

    void renameOne_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        using S = RenameOutcome::Status;
        const QString refused = u"Erreur en renommant photo.jpg en %1"_s;
        // Case-only changes of the extension count as the same extension. An empty name or one
        // without an extension counts as changed.
        QTest::newRow("letter case of the extension") << u"photo.JPG"_s << int(S::Renamed) << QString();
        QTest::newRow("other name") << u"zèbre.jpg"_s << int(S::Renamed) << QString();
        QTest::newRow("same name") << u"photo.jpg"_s << int(S::Unchanged) << QString();
        QTest::newRow("other extension") << u"photo.png"_s << int(S::ExtensionChanged)
                                         << u"Erreur : modification de l'extension interdite"_s;
        QTest::newRow("no extension") << u"photo"_s << int(S::ExtensionChanged)
                                      << u"Erreur : modification de l'extension interdite"_s;
        QTest::newRow("empty") << QString() << int(S::ExtensionChanged)
                               << u"Erreur : modification de l'extension interdite"_s;
        QTest::newRow("taken") << u"kiwi.jpg"_s << int(S::Refused) << refused.arg(u"kiwi.jpg"_s);
        // kiwi.jpg exists, but "Kiwi.jpg" differs by letter case, so the rename goes ahead and
        // kiwi.jpg stays as it was.
        QTest::newRow("taken but for letter case") << u"Kiwi.jpg"_s << int(S::Renamed) << QString();
        QTest::newRow("into a sub-folder") << u"sous/photo.jpg"_s << int(S::Refused)
                                           << refused.arg(u"sous/photo.jpg"_s);
        QTest::newRow("into the parent") << u"../photo.jpg"_s << int(S::Refused)
                                         << refused.arg(u"../photo.jpg"_s);
    }
    void renameOne()
    {
        QFETCH(QString, newName);
        QFETCH(int, status);
        QFETCH(QString, message);
        QVERIFY(QDir(folder()).mkdir(u"sous"_s));
        makeFiles(folder(), {u"photo.jpg"_s, u"kiwi.jpg"_s});
        const auto before = contents(folder());

        const RenameOutcome outcome = ::renameOne(folder(), u"photo.jpg"_s, newName);

        QCOMPARE(int(outcome.status), status);
        QCOMPARE(renameOneMessage(outcome), message);
        QVERIFY(fileNames(path(u"sous"_s)).isEmpty());
        auto expected = before;
        if (outcome.renamed())
            expected.insert(newName, expected.take(u"photo.jpg"_s));
        QCOMPARE(contents(folder()), expected);
    }

    void renameOneOfAVanishedFile()
    {
        // The source does not exist, so the outcome is Refused with the system's ENOENT, and the
        // message names both files.
        const RenameOutcome outcome = ::renameOne(folder(), u"parti.jpg"_s, u"autre.jpg"_s);
        QCOMPARE(outcome.status, RenameOutcome::Status::Refused);
        QCOMPARE(outcome.result.error, ENOENT);
        QCOMPARE(renameOneMessage(outcome), u"Erreur en renommant parti.jpg en autre.jpg"_s);
    }

    // Through a real trash client: listed with its original path, restored by it whole. A
    // file gone already leaves the sheet unreported.
    void trashThenRestoreWithTrashCli()
    {
        if (QStandardPaths::findExecutable(u"trash-list"_s).isEmpty())
            QSKIP("trash-cli is not installed (scripts/install-deps.sh installs it)");
        makeFiles(folder(), {u"un été.jpg"_s, u"deux.jpg"_s, u"trois.jpg"_s});
        const auto before = contents(folder());
        Recorder r;
        int questions = 0;
        // "parti.jpg" does not exist and comes back as Vanished. The question callback counts
        // calls; no question is expected, since the home trash can be used.
        const auto outcomes =
            trashFiles(folder(), {u"trois.jpg"_s, u"parti.jpg"_s, u"un été.jpg"_s}, r.report(),
                       [&](const QString &) { return ++questions, true; });
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(questions, 0);
        QCOMPARE(outcomes[0].status, TrashOutcome::Status::Trashed);
        // The trash lives under XDG_DATA_HOME, which initTestCase set, and is made there on first
        // use.
        QCOMPARE(outcomes[0].trash.trashedPath, m_home.filePath(u"data/share/Trash/files/trois.jpg"_s));
        QCOMPARE(outcomes[1].status, TrashOutcome::Status::Vanished);
        QCOMPARE(outcomes[2].status, TrashOutcome::Status::Trashed);
        // A vanished file leaves the sheet as a trashed one does, without a message.
        QVERIFY(outcomes[0].leavesSheet() && outcomes[1].leavesSheet());
        QCOMPARE(fileNames(folder()), QStringList{u"deux.jpg"_s});

        QProcess list;
        list.start(u"trash-list"_s, {});
        QVERIFY(list.waitForFinished(60000));
        const QString listed = QString::fromUtf8(list.readAllStandardOutput());
        QVERIFY2(listed.contains(path(u"trois.jpg"_s)), qPrintable(listed));
        QVERIFY2(listed.contains(path(u"un été.jpg"_s)), qPrintable(listed));

        QProcess restore;
        restore.start(u"trash-restore"_s, {path(u"un été.jpg"_s)});
        QVERIFY(restore.waitForStarted());
        // trash-restore asks which match to restore; "0" picks the only one, and closing the
        // channel ends the input.
        restore.write("0\n");
        restore.closeWriteChannel();
        QVERIFY(restore.waitForFinished(60000));
        QCOMPARE(contents(folder()).value(u"un été.jpg"_s), before.value(u"un été.jpg"_s));
        QCOMPARE(fileNames(folder()), QStringList({u"deux.jpg"_s, u"un été.jpg"_s}));
    }

    // A file the trash refuses keeps its place and is reported by name; nothing is asked.
    void trashRefusedIsReported()
    {
        makeFiles(folder(), {u"a.jpg"_s});
        // With the folder immutable, no file can be taken out of it, so the trash fails at once.
        Frozen frozen(folder());
        if (!frozen.isOn())
            QSKIP("the immutable attribute cannot be set here");
        Recorder r;
        int questions = 0;
        const auto outcomes = trashFiles(folder(), {u"a.jpg"_s}, r.report(),
                                         [&](const QString &) { return ++questions, true; });
        frozen.release();
        QCOMPARE(outcomes[0].status, TrashOutcome::Status::Failed);
        QVERIFY(!outcomes[0].leavesSheet());
        QCOMPARE(r.messages, QStringList{trashFailedText(path(u"a.jpg"_s))});
        QCOMPARE(questions, 0);
        QCOMPARE(fileNames(folder()), QStringList{u"a.jpg"_s});
    }

    // On a file system that can hold no trash, the user is asked; only Yes deletes.
    void noTrashAsksBeforeDeletingForGood()
    {
        if (!g_privateMounts)
            QSKIP("mounts cannot be made here");
        const QString mountPoint = path(u"volume"_s);
        QVERIFY(QDir().mkpath(mountPoint));
        // A 1 MiB tmpfs is its own file system, so files on it need that volume's own trash
        // folder.
        Mount volume(mountPoint, "tmpfs", "tmpfs", 0, "size=1m");
        QVERIFY(volume.isOn());
        // A file where the volume's trash folder would be: no trash can be made there.
        QVERIFY(writeBytes(mountPoint + u"/.Trash-%1"_s.arg(::getuid()), ""));
        const QString pictures = mountPoint + u"/photos"_s;
        QVERIFY(QDir().mkpath(pictures));
        makeFiles(pictures, {u"garde.jpg"_s, u"supprime.jpg"_s});

        Recorder r;
        QStringList questions;
        // The callback answers No first and Yes second: garde.jpg is kept and supprime.jpg
        // deleted.
        const auto outcomes = trashFiles(pictures, {u"garde.jpg"_s, u"supprime.jpg"_s}, r.report(),
                                         [&](const QString &q) {
                                             questions << q;
                                             return questions.size() == 2;
                                         });
        QVERIFY(r.messages.isEmpty());
        QCOMPARE(questions, QStringList({deleteForGoodQuestion(pictures + u"/garde.jpg"_s),
                                         deleteForGoodQuestion(pictures + u"/supprime.jpg"_s)}));
        QCOMPARE(outcomes[0].status, TrashOutcome::Status::KeptByUser);
        QCOMPARE(outcomes[1].status, TrashOutcome::Status::DeletedForGood);
        QVERIFY(!outcomes[0].leavesSheet() && outcomes[1].leavesSheet());
        QCOMPARE(fileNames(pictures), QStringList{u"garde.jpg"_s});
    }

    // Each refusal with its message and full paths; only the moved file goes.
    void moveReportsEachRefusal()
    {
        const QString target = path(u"destination"_s);
        QVERIFY(QDir().mkpath(target));
        makeFiles(folder(), {u"pris.jpg"_s, u"libre.jpg"_s, u"lecture.jpg"_s, u"figé.jpg"_s, u"figé pris.jpg"_s});
        makeFiles(target, {u"pris.jpg"_s, u"figé pris.jpg"_s});
        // The source file alone is made read-only, and the command reports it as "lecture seule".
        QVERIFY(::chmod(QFile::encodeName(path(u"lecture.jpg"_s)).constData(), 0444) == 0);
        Frozen frozen(path(u"figé.jpg"_s));
        Frozen frozenTaken(path(u"figé pris.jpg"_s));
        if (!frozen.isOn() || !frozenTaken.isOn())
            QSKIP("the immutable attribute cannot be set here");
        const auto source = contents(folder());
        const auto destination = contents(target);

        Recorder r;
        // Five kinds of refusal, one per name: taken at the destination, read-only, missing,
        // immutable, and immutable and taken. Only libre.jpg can move.
        const QStringList names = {u"pris.jpg"_s, u"libre.jpg"_s, u"lecture.jpg"_s, u"parti.jpg"_s,
                                   u"figé.jpg"_s, u"figé pris.jpg"_s};
        const auto outcomes = moveFiles(folder(), names, target, r.report());
        frozen.release();
        frozenTaken.release();

        const auto src = [&](const QString &n) { return path(n); };
        const auto dst = [&](const QString &n) { return target + u'/' + n; };
        QCOMPARE(r.messages,
                 QStringList({u"Déplacement impossible. Le fichier "_s + dst(u"pris.jpg"_s) + u" existe déjà"_s,
                              u"Déplacement du fichier "_s + src(u"lecture.jpg"_s) + u" impossible (lecture seule)"_s,
                              u"Le déplacement du fichier "_s + src(u"parti.jpg"_s) + u" a échoué"_s,
                              u"Déplacement du fichier "_s + src(u"figé.jpg"_s) + u" impossible (lecture seule)"_s,
                              u"Déplacement impossible. Le fichier "_s + dst(u"figé pris.jpg"_s) + u" existe déjà"_s}));
        QList<bool> moved;
        for (const MoveOutcome &o : outcomes)
            moved << o.moved();
        QCOMPARE(moved, QList<bool>({false, true, false, false, false, false}));
        auto expectedSource = source;
        auto expectedDestination = destination;
        // The moved file's digest passes from the source map to the destination map; nothing else
        // may change.
        expectedDestination.insert(u"libre.jpg"_s, expectedSource.take(u"libre.jpg"_s));
        QCOMPARE(contents(folder()), expectedSource);
        QCOMPARE(contents(target), expectedDestination);
    }

    void moveIntoAFolderThatRefusesWrites()
    {
        const QString target = path(u"destination"_s);
        QVERIFY(QDir().mkpath(target));
        makeFiles(folder(), {u"a.jpg"_s});
        // An immutable destination folder takes no new entries, so the move fails with the general
        // failure text.
        Frozen frozen(target);
        if (!frozen.isOn())
            QSKIP("the immutable attribute cannot be set here");
        Recorder r;
        const auto outcomes = moveFiles(folder(), {u"a.jpg"_s}, target, r.report());
        frozen.release();
        QCOMPARE(r.messages, QStringList{moveFailedText(path(u"a.jpg"_s))});
        QCOMPARE(fileNames(folder()), QStringList{u"a.jpg"_s});
        QVERIFY(fileNames(target).isEmpty());
    }

    void moveToAnotherFileSystem()
    {
        // /dev/shm is often a separate tmpfs, so a move there has to copy. When it shares a device
        // with the temp folder, the test skips.
        QTemporaryDir shm(u"/dev/shm/orvalis-commands-XXXXXX"_s);
        QVERIFY(shm.isValid());
        if (sameFileSystem(shm.path(), folder()))
            QSKIP("/dev/shm and the temporary folder are on one file system");
        makeFiles(folder(), {u"a.jpg"_s, u"b.jpg"_s});
        // b.jpg already exists at the destination, so that move is refused and both b.jpg files
        // keep their own bytes.
        makeFiles(shm.path(), {u"b.jpg"_s});
        const auto before = contents(folder());
        const auto there = contents(shm.path());
        Recorder r;
        const auto outcomes = moveFiles(folder(), {u"a.jpg"_s, u"b.jpg"_s}, shm.path(), r.report());
        QVERIFY(outcomes[0].moved());
        QCOMPARE(r.messages, QStringList{moveExistsText(shm.filePath(u"b.jpg"_s))});
        QCOMPARE(fileNames(folder()), QStringList{u"b.jpg"_s});
        QCOMPARE(contents(shm.path()).value(u"a.jpg"_s), before.value(u"a.jpg"_s));
        QCOMPARE(contents(shm.path()).value(u"b.jpg"_s), there.value(u"b.jpg"_s));
        QCOMPARE(fileNames(shm.path()), QStringList({u"a.jpg"_s, u"b.jpg"_s}));
    }

    void moveToAFullOrReadOnlyFileSystem_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full tmpfs") << true;
        QTest::newRow("read-only bind") << false;
    }
    // Fault injection: the copy fails part way or at once; the source stays whole and the
    // destination holds nothing, no temporary either.
    void moveToAFullOrReadOnlyFileSystem()
    {
        QFETCH(bool, full);
        if (!g_privateMounts)
            QSKIP("mounts cannot be made here");
        const QString target = path(u"destination"_s);
        const QString backing = path(u"backing"_s);
        QVERIFY(QDir().mkpath(target) && QDir().mkpath(backing));
        std::unique_ptr<Mount> mount;
        std::unique_ptr<Mount> readOnly;
        if (full) {
            // 256 KiB cannot hold the 1 MiB file, so the copy fails with ENOSPC part way through.
            mount = std::make_unique<Mount>(target, "tmpfs", "tmpfs", 0, "size=256k");
        } else {
            // A bind is another mount: a rename into it crosses, so the copy path runs.
            mount = std::make_unique<Mount>(target, QFile::encodeName(backing).constData(), nullptr, MS_BIND, nullptr);
            readOnly = std::make_unique<Mount>(target, nullptr, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
            QVERIFY(readOnly->isOn());
        }
        QVERIFY(mount->isOn());
        QByteArray big(1024 * 1024, '\0');
        // A fixed seed gives random, repeatable bytes; fillRange counts 32-bit words, hence size /
        // 4.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(big.data()), big.size() / 4);
        QVERIFY(writeBytes(path(u"grande.jpg"_s), big));

        Recorder r;
        const auto outcomes = moveFiles(folder(), {u"grande.jpg"_s}, target, r.report());

        QCOMPARE(r.messages, QStringList{moveFailedText(path(u"grande.jpg"_s))});
        QCOMPARE(outcomes[0].result.error, full ? ENOSPC : EROFS);
        QCOMPARE(readBytes(path(u"grande.jpg"_s)), big);
        QVERIFY(fileNames(target).isEmpty());
        // The backing folder is empty too, so no temporary was written through the bind before the
        // failure.
        QVERIFY(fileNames(backing).isEmpty());
    }

    // A move to another file system killed half way: the source is whole, nothing holds the
    // final name, and the next move there cleans up and succeeds.
    void moveKilledHalfway()
    {
        QTemporaryDir shm(u"/dev/shm/orvalis-commands-XXXXXX"_s);
        QVERIFY(shm.isValid());
        if (sameFileSystem(shm.path(), folder()))
            QSKIP("/dev/shm and the temporary folder are on one file system");
        // The child stops at its first write once 32 MiB (size / 2) have gone out, which is part
        // way through the copy.
        const qsizetype size = 64 * 1024 * 1024;
        QByteArray big(size, '\0');
        QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(big.data()), big.size() / 4);
        QVERIFY(writeBytes(path(u"grande.jpg"_s), big));
        const QByteArray digest = QCryptographicHash::hash(big, QCryptographicHash::Sha256);
        // Frees 64 MiB; the digest alone is kept for the checks.
        big.clear();

        const pid_t child = spawnChild(QByteArrayLiteral(FILECOMMANDS_CHILD), {u"move"_s, folder(), u"grande.jpg"_s, shm.path(), QString::number(size / 2)});
        QVERIFY(child > 0);
        QVERIFY(waitUntilStopped(child));
        // Listed while the child is still stopped, so it shows what a kill at that moment leaves.
        const QStringList during = fileNames(shm.path());
        QVERIFY(killChild(child));

        QCOMPARE(during.size(), 1);
        QVERIFY2(isMoveTemporaryName(during.first()), qPrintable(during.first()));
        QVERIFY(!QFile::exists(shm.filePath(u"grande.jpg"_s)));
        QCOMPARE(QCryptographicHash::hash(readBytes(path(u"grande.jpg"_s)), QCryptographicHash::Sha256), digest);

        Recorder r;
        // The second move succeeds and leaves only the final name, so the temporary from the
        // killed run was cleared.
        QVERIFY(moveFiles(folder(), {u"grande.jpg"_s}, shm.path(), r.report())[0].moved());
        QCOMPARE(fileNames(shm.path()), QStringList{u"grande.jpg"_s});
        QCOMPARE(QCryptographicHash::hash(readBytes(shm.filePath(u"grande.jpg"_s)), QCryptographicHash::Sha256), digest);
        QVERIFY(fileNames(folder()).isEmpty());
    }

    // Rename all killed half way: every picture is there once, whole, under its old or its
    // new name. The child stops before its 11th rename: the journal's own, then nine files.
    void renameAllKilledHalfway()
    {
        QStringList names;
        for (int i = 0; i < 20; ++i)
            names << u"photo %1.jpg"_s.arg(i, 2, 10, QLatin1Char('0'));
        makeFiles(folder(), names);
        const auto before = digests(folder());

        // A stop value of 10 stops the child before rename index 10, once ten renames are done.
        const pid_t child = spawnChild(QByteArrayLiteral(FILECOMMANDS_CHILD), {u"renameall"_s, folder(), u"Mer"_s, u"10"_s});
        QVERIFY(child > 0);
        QVERIFY(waitUntilStopped(child));
        QVERIFY(killChild(child));

        QCOMPARE(digests(folder()), before);
        const QStringList after = fileNames(folder());
        QCOMPARE(after.filter(u"Mer"_s).size(), 9);
        // filter() matches substrings; the files from "photo 09.jpg" on still have their old
        // names.
        QCOMPARE(after.filter(u"photo"_s), names.mid(9));
    }

    void commitKilledThenRecovered_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("choice");
        // Renames: the journal's own into place first, then one per file.
        QTest::newRow("head not synced") << u"write"_s << 0 << false << int(Recovery::Finish);
        QTest::newRow("half done, finished") << u"rename"_s << 2501 << true << int(Recovery::Finish);
        QTest::newRow("half done, taken back") << u"rename"_s << 2501 << true << int(Recovery::TakeBack);
        QTest::newRow("one left, finished") << u"rename"_s << 5000 << true << int(Recovery::Finish);
        QTest::newRow("one left, taken back") << u"rename"_s << 5000 << true << int(Recovery::TakeBack);
    }
    // A commit of 5 000 files killed at several points: the next start offers the batch,
    // and finishing or taking it back leaves every picture once, whole, and the folder fully
    // committed or exactly as before.
    void commitKilledThenRecovered()
    {
        QFETCH(QString, stop);
        QFETCH(int, at);
        QFETCH(bool, offered);
        QFETCH(int, choice);
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        // Whatever way the test exits, the guard restores the state folder set in initTestCase.
        const auto restore = qScopeGuard([this] { qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.filePath(u"state"_s))); });
        QStringList names;
        for (int i = 0; i < 5000; ++i)
            names << u"p%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0'));
        makeFiles(folder(), names);
        const auto before = digests(folder());
        QStringList committed;
        // The sheet is reversed, so position p holds names[4999 - p]: p = 0 gives
        // "A0000p4999.jpg". The prefix is four digits wide, as many as 4999 has.
        for (int p = 0; p < 5000; ++p)
            committed << u"A%1%2"_s.arg(p, 4, 10, QLatin1Char('0')).arg(names[4999 - p]);
        committed.sort();

        const pid_t child = spawnChild(QByteArrayLiteral(FILECOMMANDS_CHILD), {u"commit"_s, folder(), stop, QString::number(at)});
        QVERIFY(child > 0);
        QVERIFY(waitUntilStopped(child));
        QVERIFY(killChild(child));

        const std::vector<StoredJournal> interrupted = interruptedBatches();
        if (!offered) {
            // With no journal head on disk, nothing is offered and the folder is untouched.
            QVERIFY(interrupted.empty());
            QCOMPARE(fileNames(folder()), names);
            return;
        }
        QCOMPARE(int(interrupted.size()), 1);
        QVERIFY(interruptedQuestion(interrupted).contains(folder()));
        Recorder r;
        QVERIFY(recoverBatch(interrupted[0], Recovery(choice), r.report()));
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
        QCOMPARE(digests(folder()), before);
        QCOMPARE(fileNames(folder()), Recovery(choice) == Recovery::Finish ? committed : names);
        QVERIFY(interruptedBatches().empty());
        // Finished, it is the folder's undo; taken back, there is nothing left to undo.
        QCOMPARE(hasUndoableBatch(folder()), Recovery(choice) == Recovery::Finish);
    }

    // The newest journals are kept; a batch cut short stays, however old, until answered.
    void journalsArePruned()
    {
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        const auto restore = qScopeGuard([this] { qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.filePath(u"state"_s))); });
        {
            // The writer goes out of scope without the batch finishing, so its journal stays as an
            // interrupted batch.
            RenameBatch cut = newBatch(BatchKind::RenameOne, folder(), folder());
            cut.pairs = {{u"x.jpg", u"y.jpg"}};
            JournalWriter journal;
            QVERIFY(journal.start(cut));
        }
        makeFiles(folder(), {u"a.jpg"_s});
        // Each pass swaps the name a.jpg and b.jpg back and forth, so every rename succeeds and
        // writes a journal.
        for (int i = 0; i < KeptJournals + 5; ++i)
            QVERIFY(::renameOne(folder(), i % 2 ? u"b.jpg"_s : u"a.jpg"_s, i % 2 ? u"a.jpg"_s : u"b.jpg"_s).renamed());
        QCOMPARE(journalFolder(), state.filePath(u"orvalis"_s));
        // Only KeptJournals completed journals remain, plus the cut one, however old it is.
        QCOMPARE(int(QDir(journalFolder()).entryList(QDir::Files | QDir::Hidden).size()), KeptJournals + 1);
        QCOMPARE(int(interruptedBatches().size()), 1);
        // 0x0077 covers every group and other permission bit, so the journal folder is open to its
        // owner alone.
        QCOMPARE(QFileInfo(journalFolder()).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(hasUndoableBatch(folder()));
    }

    void strangeJournalsAreNeverRead_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("FIFO") << u"fifo"_s;
        QTest::newRow("link to a FIFO") << u"link to fifo"_s;
    }
    // A journal that is a FIFO, or a link to one, is never opened for reading: the start's
    // listing of the journals comes back at once and offers nothing.
    void strangeJournalsAreNeverRead()
    {
        QFETCH(QString, shape);
        OwnState state;
        const QString journal = QDir(state.journals()).filePath(u"001765000000000-1-0000.journal"_s);
        // The FIFO is either the journal itself or a file outside the journal folder that a link
        // in it points to.
        const QString fifo = shape == u"fifo"_s ? journal : state.path(u"fifo"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (fifo != journal)
            QVERIFY(QFile::link(fifo, journal));
        std::size_t count = 99;
        // count starts at 99, so a listing that never assigned it would not pass as zero.
        QVERIFY2(listsWithoutBlocking(fifo, count), "the listing of the journals blocked on a FIFO");
        QCOMPARE(count, std::size_t(0));
        // The listing removes the entry: neither the FIFO nor the link stays in the journal
        // folder.
        QVERIFY(!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink());
    }

    // A journal that is a link to a real journal is refused once, quietly: it is not
    // offered, it goes, and what it points to stays as it was.
    void linkedJournalIsRefusedOnce()
    {
        OwnState state;
        makeFiles(folder(), {u"b.jpg"_s});
        const QString real = state.path(u"real.journal"_s);
        // Were the journal followed, recovery could rename b.jpg back to a.jpg; the checks show
        // the folder and the real file stay as they were.
        const QByteArray text = hostilestate::journalHead("rename-one", folder(), folder(), {{u"a.jpg"_s, u"b.jpg"_s}});
        QVERIFY(writeBytes(real, text));
        const QString link = QDir(state.journals()).filePath(u"001765000000000-1-0000.journal"_s);
        QVERIFY(QFile::link(real, link));
        QVERIFY(interruptedBatches().empty());
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(real), text);
        QCOMPARE(fileNames(folder()), QStringList{u"b.jpg"_s});
    }

    void floodedJournalIsRefusedUnread_data()
    {
        QTest::addColumn<int>("doneLines");
        QTest::addColumn<bool>("offered");
        // The same journal with one done line is offered; with 200 000 it is not.
        QTest::newRow("its one done line") << 1 << true;
        QTest::newRow("flooded with done lines") << 200000 << false;
    }
    // A journal is as large as its pairs make it at most: one of one pair and 200 000 "done"
    // lines (1.4 MB) was not written by a batch, and is refused whole.
    void floodedJournalIsRefusedUnread()
    {
        QFETCH(int, doneLines);
        QFETCH(bool, offered);
        OwnState state;
        makeFiles(folder(), {u"b.jpg"_s});
        QVERIFY(hostilestate::floodedJournal(QDir(state.journals()).filePath(u"001765000000000-1-0000.journal"_s),
                                             folder(), doneLines));
        const std::vector<StoredJournal> interrupted = interruptedBatches();
        QCOMPARE(interrupted.size(), std::size_t(offered ? 1 : 0));
    }

    // A folder of 100 000 empty files whose sheet is reversed, every one moved: committed
    // whole, then undone whole.
    void commitAndUndoOfAHundredThousandNames()
    {
        OwnState state;
#ifdef __SANITIZE_ADDRESS__
        // __SANITIZE_ADDRESS__ is defined under AddressSanitizer.
        constexpr int Count = 10000; // the instrumented run checks the same steps, at a tenth
#else
        constexpr int Count = 100000;
#endif
        QStringList names;
        names.reserve(Count);
        for (int i = 0; i < Count; ++i) {
            names << u"p%1.jpg"_s.arg(i, 6, 10, QLatin1Char('0'));
            // Opening for writing creates an empty file; the QFile closes it when it goes out of
            // scope at the end of each pass.
            QFile f(path(names.back()));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QStringList sheet(names.crbegin(), names.crend());
        Recorder r;
        const std::vector<RenameOutcome> outcomes = commitOrder(folder(), sheet, names, r.report());
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
        QCOMPARE(int(outcomes.size()), Count);
        QVERIFY(std::all_of(outcomes.begin(), outcomes.end(), [](const RenameOutcome &o) { return o.renamed(); }));
        const QStringList committed = fileNames(folder());
        QCOMPARE(committed.size(), Count);
        // Position n holds the name that was last but n, its prefix as wide as the largest.
        const int width = int(QString::number(Count - 1).size());
        // With Count 100000, n = 0 gives "A00000" + names[99999], that is "A00000p099999.jpg", the
        // value checked below.
        const auto committedAt = [&](int n) { return u"A%1"_s.arg(n, width, 10, QLatin1Char('0')) + names[Count - 1 - n]; };
        QCOMPARE(committed.first(), committedAt(0));
        QCOMPARE(committed[Count / 2], committedAt(Count / 2));
        QCOMPARE(committed.last(), committedAt(Count - 1));
        QCOMPARE(committed.first(), Count == 100000 ? u"A00000p099999.jpg"_s : u"A0000p009999.jpg"_s);

        const std::optional<StoredJournal> batch = undoableBatch(folder());
        QVERIFY(batch);
        // undoBatch returns the number of files it renamed back, one per committed file.
        QCOMPARE(undoBatch(*batch, r.report()), Count);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
        QCOMPARE(fileNames(folder()), names);
    }

    // Batches are ordered by when they started, not by the clock: a journal named when the
    // clock ran years ahead (here 2033) never hides the newest batch from "Annuler".
    void newestBatchIsUndoneWhateverTheClockSaid()
    {
        OwnState state;
        makeFiles(folder(), {u"a.jpg"_s, u"vieux2.jpg"_s});
        // A finished journal of a vieux1 to vieux2 rename, named with a larger leading number than
        // new batches get. Undoing it would rename vieux2.jpg back.
        const QByteArray ahead = hostilestate::journalHead("rename-one", folder(), folder(),
                                                           {{u"vieux1.jpg"_s, u"vieux2.jpg"_s}})
                + "done 0\ncomplete\n";
        QVERIFY(writeBytes(QDir(state.journals()).filePath(u"001999999999999-1-0000.journal"_s), ahead));

        QVERIFY(::renameOne(folder(), u"a.jpg"_s, u"b.jpg"_s).renamed());
        // Two batches, a to b then b to c. Only the newest is undone, so c.jpg goes back to b.jpg.
        QVERIFY(::renameOne(folder(), u"b.jpg"_s, u"c.jpg"_s).renamed());
        const std::optional<StoredJournal> batch = undoableBatch(folder());
        QVERIFY(batch);
        Recorder r;
        QCOMPARE(undoBatch(*batch, r.report()), 1);
        QVERIFY2(r.messages.isEmpty(), qPrintable(r.messages.join(u'\n')));
        QCOMPARE(fileNames(folder()), QStringList({u"b.jpg"_s, u"vieux2.jpg"_s}));
    }

    void moveKilledAfterItsCopy_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("sameBytes");
        QTest::addColumn<QStringList>("left"); // what stays in the folder and the destination
        QTest::addColumn<QStringList>("arrived");
        QTest::addColumn<QString>("message");
        const QString original = u"Le fichier %1 était déjà copié en entier dans %2 : l'original a été supprimé"_s;
        const QString copy = u"Le fichier %1 était déjà copié en entier dans %2 : la copie a été supprimée"_s;
        const QString both = u"Le fichier %1 est aussi copié en entier dans %2 : les deux restent"_s;
        const QStringList one{u"p.jpg"_s};
        // With equal bytes, finishing removes the source, taking back removes the copy, and
        // leaving keeps both. Different bytes at the destination make finishing refuse, and both
        // files stay.
        QTest::newRow("finished") << int(Recovery::Finish) << true << QStringList() << one << original;
        QTest::newRow("taken back") << int(Recovery::TakeBack) << true << one << QStringList() << copy;
        QTest::newRow("left") << int(Recovery::Leave) << true << one << one << both;
        QTest::newRow("another file there") << int(Recovery::Finish) << false << one << one
                                            << u"Erreur en renommant %1 en %2"_s;
    }
    // A move killed after its copy got its final name but before its source was removed
    // leaves the picture in both folders. Finishing removes the source, taking back removes
    // the copy, and the message says which; another file under that name stays untouched.
    void moveKilledAfterItsCopy()
    {
        QFETCH(int, choice);
        QFETCH(bool, sameBytes);
        QFETCH(QStringList, left);
        QFETCH(QStringList, arrived);
        QFETCH(QString, message);
        OwnState state;
        QTemporaryDir destination;
        makeFiles(folder(), {u"p.jpg"_s});
        QVERIFY(writeBytes(destination.filePath(u"p.jpg"_s), sameBytes ? readBytes(path(u"p.jpg"_s)) : "autre"));
        // The journal holds only the move's head, with no done line, so it is listed as
        // interrupted.
        QVERIFY(writeBytes(QDir(state.journals()).filePath(u"s0.journal"_s),
                           hostilestate::journalHead("move", folder(), destination.path(), {{u"p.jpg"_s, u"p.jpg"_s}})));
        const std::vector<StoredJournal> interrupted = interruptedBatches();
        QCOMPARE(interrupted.size(), std::size_t(1));

        Recorder r;
        QVERIFY(recoverBatch(interrupted[0], Recovery(choice), r.report()));
        // The message gives the full source path first, then the full destination path.
        QCOMPARE(r.messages, QStringList{message.arg(path(u"p.jpg"_s), destination.filePath(u"p.jpg"_s))});
        QCOMPARE(fileNames(folder()), left);
        QCOMPARE(fileNames(destination.path()), arrived);
        if (!sameBytes)
            QCOMPARE(readBytes(destination.filePath(u"p.jpg"_s)), QByteArray("autre"));
        QVERIFY(interruptedBatches().empty());
    }

    void sheetHelpers()
    {
        ThumbSheet sheet;
        for (const char16_t *n : {u"a", u"b", u"c", u"d"}) {
            sheet.AppendName(n);
            sheet.thumbInfo.push_back(InfoLine{});
        }
        sheet.thumbInfo[3].selected = true;
        // Repeats and out-of-range indices are ignored, so only a and c go. The selected d keeps
        // its flag at index 1.
        removeSheetEntries(sheet, {2, 0, 2, 9, -1});
        QCOMPARE(sheet.count(), 2);
        QCOMPARE(QString::fromStdU16String(sheet.thumbList[1].name), u"d"_s);
        QCOMPARE(int(sheet.thumbInfo.size()), 2);
        QVERIFY(sheet.thumbInfo[1].selected);

        const QStringList names = {u"Photo.jpg"_s, u"photo.jpg"_s};
        // An exact match wins over one that differs only in letter case. With no exact match, the
        // first case-insensitive match is returned, so "PHOTO.JPG" gives 0.
        QCOMPARE(indexOfName(names, u"photo.jpg"_s), 1);
        QCOMPARE(indexOfName(names, u"Photo.jpg"_s), 0);
        QCOMPARE(indexOfName(names, u"PHOTO.JPG"_s), 0);
        QCOMPARE(indexOfName(names, u"autre.jpg"_s), -1);
    }
};

int main(int argc, char **argv)
{
    // Mounts of the fault tests stay inside this process (and its children) and vanish with
    // it. Only possible while single-threaded, hence before anything else.
    g_privateMounts = ::unshare(CLONE_NEWNS) == 0
                      && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // Made only after the namespace is set up.
    QCoreApplication app(argc, argv);
    FileCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "filecommands_test.moc"
