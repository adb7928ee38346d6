// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/fileops.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The four ways to move a file without replacing the target. Two are the public calls, and two are
// internal steps from fileops_detail, run alone so each can be checked on its own.
enum class Op { Rename, LinkThenUnlink, ReserveThenRename, Move };

// Passes `from` and `to` to the chosen operation. The trailing return is reached only for a value
// outside the enum.
FileOpResult run(Op op, const QString &from, const QString &to)
{
    switch (op) {
    case Op::Rename: return renameNoReplace(from, to);
    case Op::LinkThenUnlink: return fileops_detail::linkThenUnlink(from, to);
    case Op::ReserveThenRename: return fileops_detail::reserveThenRename(from, to);
    case Op::Move: return moveFileNoReplace(from, to);
    }
    return {};
}

const char *opName(Op op)
{
    switch (op) {
    case Op::Rename: return "rename";
    case Op::LinkThenUnlink: return "link+unlink";
    case Op::ReserveThenRename: return "reserve+rename";
    case Op::Move: return "move";
    }
    return "?";
}

// The data functions loop over this list to make one row per operation.
constexpr Op AllOps[] = {Op::Rename, Op::LinkThenUnlink, Op::ReserveThenRename, Op::Move};

// Bytes that differ from file to file and are not all text.
QByteArray contentFor(const QString &tag, int size = 300)
{
    // The tag, a NUL byte, then byte i = i × 7 mod 256 until `size` is reached. For the tag "ab",
    // byte 3 is 21. The truncation covers tags longer than `size`, and a size of 0 gives an empty
    // array.
    QByteArray bytes = tag.toUtf8() + '\0';
    while (bytes.size() < size)
        bytes += char(bytes.size() * 7 % 256);
    bytes.truncate(size);
    return bytes;
}

bool makeSymlink(const QString &target, const QString &path)
{
    // The target is stored as written and not resolved, so a relative target is read from the
    // link's own folder.
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData())
           == 0;
}

bool lstatPath(const QString &path, struct stat &st)
{
    // lstat does not follow a link, so a dangling symlink still counts as an existing entry.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool entryExists(const QString &path)
{
    struct stat st;
    return lstatPath(path, st);
}

// Every entry under `root` with what it holds, symlinks not followed: two equal snapshots
// mean nothing was created, removed or changed.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keyed by path, so two snapshots compare equal whatever order the iterator visits entries in.
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (!lstatPath(path, st)) {
            // The entry disappeared between being listed and being examined.
            entries.insert(path, "vanished");
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            // readlink adds no terminating NUL, so only the n bytes it returns are used; a target
            // longer than the buffer is cut short.
            const ssize_t n =
                ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            entries.insert(path, "link:" + QByteArray(target, n < 0 ? 0 : int(n)));
        } else if (S_ISDIR(st.st_mode)) {
            entries.insert(path, "folder");
        } else {
            // The whole content is kept, so even a single changed byte makes the snapshots differ.
            entries.insert(path, "file:" + readBytes(path));
        }
    }
    return entries;
}

// Sets the immutable attribute on a folder for the guard's lifetime: even root can then
// neither add nor remove names there, which a permission bit cannot achieve.
class ImmutableFolder
{
public:
    // Opens the folder read-only only to reach its attribute flags. If opening or reading the
    // flags fails, m_on stays false and nothing is changed. The original flags are saved so the
    // destructor can put them back.
    explicit ImmutableFolder(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        int flags = 0;
        if (m_fd < 0 || ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0)
            return;
        m_flags = flags;
        flags |= FS_IMMUTABLE_FL;
        m_on = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFolder()
    {
        // The original flags are restored only when the attribute was set, so a failed set leaves
        // the folder untouched.
        if (m_on)
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_flags);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is forbidden: a copy would restore the flags and close the descriptor a second time.
    ImmutableFolder(const ImmutableFolder &) = delete;
    ImmutableFolder &operator=(const ImmutableFolder &) = delete;

    bool isOn() const { return m_on; }

private:
    int m_fd;
    int m_flags = 0;
    bool m_on = false;
};

// Lowers the file size limit for the guard's lifetime, so that writing a copy fails part
// way with EFBIG; root is bound by it too.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered. The saved values are put back by the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return;
        // Past the limit the kernel also sends SIGXFSZ, which would end the test.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        // The hard limit stays as it was, so raising the soft limit again later is allowed.
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_ok)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // The earlier SIGXFSZ handler comes back even when the limit could not be changed.
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isOn() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_ok = false;
};

// What a refusal test sets up around the default source and target.
enum class Situation {
    TargetFile,
    // The target name is a symlink to a file that does not exist.
    TargetDanglingSymlink,
    TargetFolder,
    MissingSource,
    // The source path runs through a regular file as if it were a folder.
    SourceParentIsFile,
    TargetParentMissing,
    TargetParentIsFile,
    SourceFolderImmutable,
    TargetFolderImmutable,
    SourceIsSymlink,
    // Writing the copy is stopped part way by a file size limit.
    CopyCutShort,
};

} // namespace

// Declared as metatypes so they can be QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Situation)

class FileOpsTest : public QObject
{
    Q_OBJECT

private slots:
    void succeeds_data();
    void succeeds();
    void refuses_data();
    void refuses();
    void crossesFileSystems_data();
    void crossesFileSystems();
    void refusesAcrossFileSystems_data();
    void refusesAcrossFileSystems();
    void reasonInFrench_data();
    void reasonInFrench();
    void staleTemporariesGoLiveOnesStay();
    void readOnlyFiles_data();
    void readOnlyFiles();

private:
    // A tmpfs folder when /dev/shm and the temporary folder are different file systems.
    bool otherFileSystem(const QTemporaryDir &dir, QTemporaryDir &other);
    // Builds `situation` with `from` in `srcDir` and `to` in `dstDir`; returns false if this
    // machine cannot build it.
    bool arrange(Situation situation, const QString &srcDir, const QString &dstDir,
                 QString &from, QString &to);
    // Checks that the result is a failure by both its bool conversion and `ok`, carries the
    // expected errno and the path of the failing step, and has a non-empty message.
    void checkRefusal(const FileOpResult &result, int error, const QString &failedPath);
};

void FileOpsTest::succeeds_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("fromName");
    QTest::addColumn<QString>("toName");

    for (const Op op : AllOps) {
        // Three rows for each operation: the same folder, names with accents, spaces and other
        // signs, and a move into a subfolder the test creates.
        QTest::addRow("%s: same folder", opName(op)) << op << u"photo.jpg"_s << u"A0photo.jpg"_s;
        QTest::addRow("%s: accents and spaces", opName(op))
            << op << u"Vacances été 2019 (1).JPG"_s << u"A07 Noël à la mer ½.JPG"_s;
        QTest::addRow("%s: other folder", opName(op))
            << op << u"photo.jpg"_s << u"Dossier déplacé/photo.jpg"_s;
    }
}

// The entry itself moves (same inode): no copy is made on one file system.
void FileOpsTest::succeeds()
{
    QFETCH(Op, op);
    QFETCH(QString, fromName);
    QFETCH(QString, toName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"Dossier déplacé"_s));
    const QString from = dir.filePath(fromName);
    const QString to = dir.filePath(toName);
    const QByteArray bytes = contentFor(fromName);
    QVERIFY(writeBytes(from, bytes));
    struct stat before;
    // The inode is recorded before the move, so the checks below can tell a rename from a copy.
    QVERIFY(lstatPath(from, before));

    const FileOpResult result = run(op, from, to);

    QVERIFY(result.ok);
    QVERIFY(bool(result));
    QCOMPARE(result.error, 0);
    QVERIFY(result.failedPath.isEmpty());
    QVERIFY(!entryExists(from));
    QCOMPARE(readBytes(to), bytes);
    struct stat after;
    QVERIFY(lstatPath(to, after));
    QCOMPARE(after.st_ino, before.st_ino);
    // The same inode and the same link count show the file itself moved. For link+unlink, this
    // also proves the old name was removed.
    QCOMPARE(after.st_nlink, before.st_nlink);
}

bool FileOpsTest::arrange(Situation situation, const QString &srcDir, const QString &dstDir,
                          QString &from, QString &to)
{
    from = srcDir + u"/photo é.jpg"_s;
    to = dstDir + u"/cible.jpg"_s;
    // 300 × 1024 + 7 = 307207 bytes, more than the 64 KiB limit used for CopyCutShort, so that
    // copy fails part way.
    if (!writeBytes(from, contentFor(u"source"_s, 300 * 1024 + 7)))
        return false;
    switch (situation) {
    case Situation::TargetFile:
        return writeBytes(to, contentFor(u"cible"_s));
    case Situation::TargetDanglingSymlink:
        return makeSymlink(u"nulle part.jpg"_s, to);
    case Situation::TargetFolder:
        return QDir(dstDir).mkdir(u"cible.jpg"_s);
    case Situation::MissingSource:
        // The source just written is removed, while `from` still names it.
        return QFile::remove(from);
    case Situation::SourceParentIsFile:
        // `from` now continues below the source file, so reaching it fails with ENOTDIR.
        from += u"/photo.jpg"_s;
        return true;
    case Situation::TargetParentMissing:
        to = dstDir + u"/absent/cible.jpg"_s;
        return true;
    case Situation::TargetParentIsFile:
        // The target's parent is the source file, so the target fails with ENOTDIR.
        to = from + u"/cible.jpg"_s;
        return true;
    case Situation::SourceIsSymlink: {
        const QString link = srcDir + u"/lien.jpg"_s;
        // `from` is absolute here, so the link points at the real source whatever folder it lies
        // in.
        if (!makeSymlink(from, link))
            return false;
        from = link;
        return true;
    }
    case Situation::SourceFolderImmutable:
    case Situation::TargetFolderImmutable:
    case Situation::CopyCutShort:
        return true; // set by the test around the call
    }
    return false;
}

void FileOpsTest::checkRefusal(const FileOpResult &result, int error, const QString &failedPath)
{
    QVERIFY(!result);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, error);
    QCOMPARE(result.failedPath, failedPath);
    QVERIFY(!result.errorText().isEmpty());
}

void FileOpsTest::refuses_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("sourceFails"); // else the target is the failed path

    // Nine situations, each made for every operation: 36 rows.
    struct Row
    {
        const char *name;
        Situation situation;
        int error;
        bool sourceFails;
    } rows[] = {
        {"target is a file", Situation::TargetFile, EEXIST, false},
        {"target is a dangling symlink", Situation::TargetDanglingSymlink, EEXIST, false},
        {"target is a folder", Situation::TargetFolder, EEXIST, false},
        {"missing source", Situation::MissingSource, ENOENT, true},
        {"source parent is a file", Situation::SourceParentIsFile, ENOTDIR, true},
        {"target folder missing", Situation::TargetParentMissing, ENOENT, false},
        {"target parent is a file", Situation::TargetParentIsFile, ENOTDIR, false},
        // For link+unlink: the link is made, the unlink refused, the link taken back.
        {"source folder immutable", Situation::SourceFolderImmutable, EPERM, true},
        {"target folder immutable", Situation::TargetFolderImmutable, EPERM, false},
    };
    for (const Op op : AllOps) {
        for (const Row &row : rows) {
            QTest::addRow("%s: %s", opName(op), row.name)
                << op << row.situation << row.error << row.sourceFails;
        }
    }
}

// A refusal reports the step's errno and path and leaves every entry as it was.
void FileOpsTest::refuses()
{
    QFETCH(Op, op);
    QFETCH(Situation, situation);
    QFETCH(int, error);
    QFETCH(bool, sourceFails);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString srcDir = dir.filePath(u"source"_s);
    const QString dstDir = dir.filePath(u"destination"_s);
    QVERIFY(QDir().mkpath(srcDir) && QDir().mkpath(dstDir));
    QString from, to;
    QVERIFY(arrange(situation, srcDir, dstDir, from, to));
    // The snapshot covers both subfolders, so any change on either side shows.
    const auto before = snapshot(dir.path());

    FileOpResult result;
    {
        // Only the two immutable situations freeze a folder; for the others no guard is made.
        const QString frozen = situation == Situation::SourceFolderImmutable ? srcDir
                               : situation == Situation::TargetFolderImmutable ? dstDir
                                                                               : QString();
        // The optional ends at the close of this block, so the attribute is cleared before the
        // snapshot comparison and before QTemporaryDir tries to delete the folder. The guard's
        // destructor also runs when QSKIP returns from the function.
        std::optional<ImmutableFolder> immutable;
        if (!frozen.isEmpty()) {
            immutable.emplace(frozen);
            if (!immutable->isOn())
                QSKIP("the immutable attribute cannot be set here");
        }
        result = run(op, from, to);
    }

    // `from` and `to` as arrange left them, since some situations change them.
    checkRefusal(result, error, sourceFails ? from : to);
    QCOMPARE(snapshot(dir.path()), before);
}

// True only when the second folder exists and both folders lie on different devices; only then
// does a move between them cross file systems.
bool FileOpsTest::otherFileSystem(const QTemporaryDir &dir, QTemporaryDir &other)
{
    struct stat here, there;
    return other.isValid() && lstatPath(dir.path(), here) && lstatPath(other.path(), there)
           && here.st_dev != there.st_dev;
}

void FileOpsTest::crossesFileSystems_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("towardsTmpfs");

    // Sizes around the copy buffer: empty, one byte, several reads with a short tail.
    for (const int size : {0, 1, 300 * 1024 + 7}) {
        QTest::addRow("%d bytes to tmpfs", size) << size << true;
        QTest::addRow("%d bytes from tmpfs", size) << size << false;
    }
}

// Across file systems the copy carries bytes, permission bits and times, then the source
// goes.
void FileOpsTest::crossesFileSystems()
{
    QFETCH(int, size);
    QFETCH(bool, towardsTmpfs);

    QTemporaryDir dir;
    // The template puts this folder on /dev/shm, which is usually tmpfs.
    QTemporaryDir shm(u"/dev/shm/orvalis-fileops-XXXXXX"_s);
    QVERIFY(dir.isValid());
    if (!otherFileSystem(dir, shm))
        QSKIP("/dev/shm and the temporary folder are on one file system");
    const QString from = (towardsTmpfs ? dir : shm).filePath(u"Été 2019.jpg"_s);
    const QString to = (towardsTmpfs ? shm : dir).filePath(u"A3 Été 2019.jpg"_s);
    const QByteArray bytes = contentFor(u"traverse"_s, size);
    QVERIFY(writeBytes(from, bytes));
    // A mode the usual umask would narrow, and times with nanoseconds.
    QVERIFY(::chmod(QFile::encodeName(from).constData(), 0666) == 0);
    // The first entry is the access time and the second the modification time. Nanoseconds are set
    // so a copy that keeps whole seconds only is caught; only the modification time is checked.
    const timespec times[2] = {{981'173'106, 5}, {981'173'045, 123'456'789}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), times, 0) == 0);
    const mode_t savedMask = ::umask(022);

    const FileOpResult result = moveFileNoReplace(from, to);
    ::umask(savedMask);

    QVERIFY(result.ok);
    QCOMPARE(result.error, 0);
    QVERIFY(!entryExists(from));
    QCOMPARE(readBytes(to), bytes);
    struct stat st;
    QVERIFY(lstatPath(to, st));
    // 07777 drops the file type bits and keeps the permissions along with the setuid, setgid and
    // sticky bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0666));
    QCOMPARE(st.st_mtim.tv_sec, times[1].tv_sec);
    QCOMPARE(st.st_mtim.tv_nsec, times[1].tv_nsec);
}

void FileOpsTest::refusesAcrossFileSystems_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("sourceFails");

    QTest::newRow("target is a file") << Situation::TargetFile << EEXIST << false;
    QTest::newRow("target is a dangling symlink")
        << Situation::TargetDanglingSymlink << EEXIST << false;
    // Across file systems a symlink source is refused with ELOOP, and the source is the failed
    // path.
    QTest::newRow("source is a symlink") << Situation::SourceIsSymlink << ELOOP << true;
    QTest::newRow("missing source") << Situation::MissingSource << ENOENT << true;
    // The copy is written whole and the source then cannot go: the copy is taken back.
    QTest::newRow("source folder immutable")
        << Situation::SourceFolderImmutable << EPERM << true;
    // Writing stops part way (after a short write): the partial copy is removed.
    QTest::newRow("copy cut short") << Situation::CopyCutShort << EFBIG << false;
}

void FileOpsTest::refusesAcrossFileSystems()
{
    QFETCH(Situation, situation);
    QFETCH(int, error);
    QFETCH(bool, sourceFails);

    QTemporaryDir dir;
    QTemporaryDir shm(u"/dev/shm/orvalis-fileops-XXXXXX"_s);
    QVERIFY(dir.isValid());
    if (!otherFileSystem(dir, shm))
        QSKIP("/dev/shm and the temporary folder are on one file system");
    QString from, to;
    // The source lies on the usual temporary file system and the target on the other one.
    QVERIFY(arrange(situation, dir.path(), shm.path(), from, to));
    // The two sides are separate trees, so each gets its own snapshot.
    const auto sourceSide = snapshot(dir.path());
    const auto targetSide = snapshot(shm.path());

    FileOpResult result;
    if (situation == Situation::SourceFolderImmutable) {
        // The guard ends with this branch, so the folder is writable again before the checks and
        // the cleanup.
        const ImmutableFolder immutable(dir.path());
        if (!immutable.isOn())
            QSKIP("the immutable attribute cannot be set here");
        result = moveFileNoReplace(from, to);
    } else if (situation == Situation::CopyCutShort) {
        // 64 KiB is well below the source's 307207 bytes, so the copy is cut off part way.
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isOn());
        result = moveFileNoReplace(from, to);
    } else {
        result = moveFileNoReplace(from, to);
    }

    checkRefusal(result, error, sourceFails ? from : to);
    QCOMPARE(snapshot(dir.path()), sourceSide);
    QCOMPARE(snapshot(shm.path()), targetSide);
}

// Only unlocked regular files of the temporary pattern go: a move running elsewhere holds
// its lock, and nothing else is touched.
void FileOpsTest::staleTemporariesGoLiveOnesStay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two names of the temporary pattern. The files in `others` each differ from the pattern in
    // one way: a three-character middle, no leading dot, another extension, or an unrelated name.
    const QString stale = dir.filePath(u".orvalis-move-Ab12_z.part"_s);
    const QString live = dir.filePath(u".orvalis-move-xyz789.part"_s);
    QVERIFY(writeBytes(stale, "partial"));
    QVERIFY(writeBytes(live, "running"));
    const QStringList others = {u".orvalis-move-abc.part"_s, u"orvalis-move-abc123.part"_s,
                                u".orvalis-move-abc123.jpg"_s, u"photo.jpg"_s};
    for (const QString &name : others)
        QVERIFY(writeBytes(dir.filePath(name), name.toUtf8()));
    // A folder and a symlink that match the pattern must stay, since only regular files are
    // removed.
    QVERIFY(QDir(dir.path()).mkdir(u".orvalis-move-folder.part"_s));
    QVERIFY(makeSymlink(u"photo.jpg"_s, dir.filePath(u".orvalis-move-link00.part"_s)));
    QVERIFY(isMoveTemporaryName(u".orvalis-move-Ab12_z.part"_s));
    for (const QString &name : others)
        QVERIFY2(!isMoveTemporaryName(name), qPrintable(name));

    // Holding an exclusive flock on `live` stands for a move still running. LOCK_NB keeps the test
    // from blocking.
    const int held = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    const auto before = snapshot(dir.path());

    // The count of removed files: only the stale one goes.
    QCOMPARE(removeStaleMoveTemporaries(dir.path()), 1);
    ::close(held);

    auto expected = before;
    expected.remove(stale);
    QCOMPARE(snapshot(dir.path()), expected);

    // Released by its end, the other one goes at the next move across file systems.
    QTemporaryDir shm(u"/dev/shm/orvalis-fileops-XXXXXX"_s);
    // Without a second file system the rest cannot run; the part above has already been checked.
    if (!otherFileSystem(dir, shm))
        return;
    const QString from = shm.filePath(u"photo 2.jpg"_s);
    QVERIFY(writeBytes(from, contentFor(u"deux"_s)));
    // The move across file systems into `dir` also clears the now-unlocked temporary there.
    QVERIFY(moveFileNoReplace(from, dir.filePath(u"photo 2.jpg"_s)));
    QVERIFY(!entryExists(live));
    QCOMPARE(readBytes(dir.filePath(u"photo 2.jpg"_s)), contentFor(u"deux"_s));
}

void FileOpsTest::readOnlyFiles_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("readOnly");
    // `how` is an octal mode, a chattr flag with +, or "missing" or "folder" for entries that are
    // not plain files.
    QTest::newRow("writable") << u"0644"_s << false;
    QTest::newRow("no write bit") << u"0444"_s << true;
    // A file is expected to be read-only when only its group, not its owner, may write to it.
    QTest::newRow("group may write, owner not") << u"0464"_s << true;
    QTest::newRow("immutable") << u"+i"_s << true;
    QTest::newRow("append only") << u"+a"_s << true;
    // Neither a missing entry nor a folder counts as a read-only file.
    QTest::newRow("missing") << u"missing"_s << false;
    QTest::newRow("folder") << u"folder"_s << false;
}

void FileOpsTest::readOnlyFiles()
{
    QFETCH(QString, how);
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"photo.jpg"_s);
    if (how == u"folder"_s)
        QVERIFY(QDir(dir.path()).mkdir(u"photo.jpg"_s));
    else if (how != u"missing"_s)
        QVERIFY(writeBytes(path, "x"));
    bool attribute = false;
    if (how.startsWith(u'+')) {
        // Setting these attributes usually needs privileges; if chattr fails, the row is skipped.
        attribute = QProcess::execute(u"chattr"_s, {how, path}) == 0;
        if (!attribute)
            QSKIP("file attributes cannot be set here");
    } else if (how.startsWith(u'0')) {
        // The mode string is read in base 8: "0464" gives 0464.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), how.toUInt(nullptr, 8)) == 0);
    }
    const bool result = isReadOnlyFile(path);
    // Both flags are cleared so the temporary folder can be deleted afterwards.
    if (attribute)
        QProcess::execute(u"chattr"_s, {u"-ia"_s, path});
    QCOMPARE(result, readOnly);
}

// The main function needs only the class declaration, so the remaining slot definitions may follow
// it.
QTEST_GUILESS_MAIN(FileOpsTest)
void FileOpsTest::reasonInFrench_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason"); // empty: the system's own text

    QTest::newRow("EACCES") << EACCES << u"permission refusée"_s;
    QTest::newRow("EPERM") << EPERM << u"permission refusée"_s;
    QTest::newRow("ENOENT") << ENOENT << u"fichier ou dossier introuvable"_s;
    QTest::newRow("EISDIR") << EISDIR << u"c'est un dossier"_s;
    QTest::newRow("EIO") << EIO << u"erreur d'entrée/sortie"_s;
    QTest::newRow("ENOSPC") << ENOSPC << u"plus de place sur le disque"_s;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << u"nom trop long"_s;
    QTest::newRow("EROFS") << EROFS << u"système de fichiers en lecture seule"_s;
    // For these numbers errorText falls back to the C library's text, read in the local 8-bit
    // encoding.
    QTest::newRow("EXDEV keeps the system's text") << EXDEV << QString();
    QTest::newRow("unknown number") << 123456 << QString();
}

void FileOpsTest::reasonInFrench()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    // Only the error number is set, since the message depends on nothing else.
    FileOpResult result;
    result.error = error;
    if (reason.isEmpty())
        QCOMPARE(result.errorText(), QString::fromLocal8Bit(std::strerror(error)));
    else
        QCOMPARE(result.errorText(), reason);
}

#include "fileops_test.moc"
