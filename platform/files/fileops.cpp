// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef _GNU_SOURCE
#define _GNU_SOURCE // renameat2 and RENAME_NOREPLACE in <stdio.h>
#endif

#include "platform/files/fileops.h"

#include "platform/files/posixio.h"
#include "platform/files/systemerror.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <dirent.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0) // the kernel's value, for C libraries that lack it
#endif

namespace {

int renameNoReplaceCall(const char *from, const char *to)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#endif
}

FileOpResult success()
{
    FileOpResult result;
    result.ok = true;
    return result;
}

FileOpResult failure(int error, const QString &path)
{
    FileOpResult result;
    result.error = error;
    result.failedPath = path;
    return result;
}

QByteArray parentFolder(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : path.left(qMax(slash, qsizetype(1)));
}

// A two-path call does not say which path it stumbled on: a taken name is the target's;
// a source that cannot be reached, or whose folder cannot be written, is the source's;
// anything else concerns the target.
FileOpResult twoPathFailure(int error, const QString &from, const QString &to,
                            const QByteArray &nativeFrom)
{
    if (error == EEXIST)
        return failure(error, to);
    struct stat st;
    if (::lstat(nativeFrom.constData(), &st) != 0)
        return failure(error, from);
    if ((error == EACCES || error == EPERM || error == EROFS)
        && ::faccessat(AT_FDCWD, parentFolder(nativeFrom).constData(), W_OK, AT_EACCESS) != 0)
        return failure(error, from);
    return failure(error, to);
}

// Flushes the folder that holds `path`, so that the new entry is on disk before the source
// goes. Best effort: some file systems cannot sync a folder.
void syncParentFolder(const QByteArray &path)
{
    posixio::syncFolder(parentFolder(path));
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `path` only while it still names the file open as `fd`: what we created and
// nothing that took its place.
void unlinkIfOurs(int fd, const QByteArray &path)
{
    struct stat ours, named;
    if (::fstat(fd, &ours) == 0 && ::lstat(path.constData(), &named) == 0 && sameEntry(ours, named))
        ::unlink(path.constData());
}

constexpr char TemporaryPrefix[] = ".orvalis-move-";
constexpr char TemporarySuffix[] = ".part";
constexpr int TemporaryRandom = 6; // mkostemps' XXXXXX

bool matchesTemporary(const char *name)
{
    const size_t length = std::strlen(name);
    const size_t prefix = sizeof TemporaryPrefix - 1;
    const size_t suffix = sizeof TemporarySuffix - 1;
    return length == prefix + TemporaryRandom + suffix
           && std::strncmp(name, TemporaryPrefix, prefix) == 0
           && std::strcmp(name + length - suffix, TemporarySuffix) == 0;
}

// Creates an exclusive temporary in `folder` and locks it for as long as `fd` stays open,
// so that removeStaleMoveTemporaries leaves it alone. Returns -1 with errno set.
int createTemporary(const QByteArray &folder, QByteArray &path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        QByteArray name = folder + '/' + TemporaryPrefix + QByteArray(TemporaryRandom, 'X')
                          + TemporarySuffix;
        const int fd = ::mkostemps(name.data(), int(sizeof TemporarySuffix - 1), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // A clean-up may have taken the new name between its creation and the lock: then it
        // is unlinked already and we start again. File systems without locks cannot lose it,
        // as the clean-up removes only what it could lock.
        struct stat st;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            continue;
        }
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        path = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Copies the regular file open as `in` (whose status is `st`) into a locked temporary of
// `folder`, with its permission bits and `times`, synced. Returns the temporary's open
// descriptor (the lock held) and its path, or -1 with `error` and nothing left behind.
int copyToTemporary(int in, const struct stat &st, const QByteArray &folder, const timespec times[2],
                    QByteArray &temporary, int &error, bool &readFailed)
{
    readFailed = false;
    const int out = createTemporary(folder, temporary);
    if (out < 0) {
        error = errno;
        return -1;
    }
    auto abandon = [&](bool reading) {
        error = errno;
        readFailed = reading;
        unlinkIfOurs(out, temporary);
        ::close(out);
        return -1;
    };
    static constexpr size_t BufferSize = 256 * 1024;
    const auto buffer = std::make_unique<char[]>(BufferSize);
    for (;;) {
        const ssize_t got = posixio::readAll(in, buffer.get(), BufferSize);
        if (got < 0)
            return abandon(true);
        if (got == 0)
            break;
        if (!posixio::writeAll(out, buffer.get(), size_t(got)))
            return abandon(false);
    }
    // The creation mode was 0600; a copy keeps the permission bits. Best effort: some file
    // systems hold no permissions.
    ::fchmod(out, st.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    if (::futimens(out, times) != 0 || ::fsync(out) != 0)
        return abandon(false);
    return out;
}

// Opens the regular file `from` for a copy; -1 with `error` set otherwise.
int openSource(const QByteArray &nativeFrom, struct stat &st, int &error)
{
    // O_NONBLOCK: a FIFO must not hang the open; it has no effect on regular files.
    const int in = ::open(nativeFrom.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) {
        error = errno;
        return -1;
    }
    if (::fstat(in, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else
        return in;
    ::close(in);
    return -1;
}

// Copies the regular file `from` into a locked, synced temporary of `to`'s folder (its
// permission bits and times, or the modification time `mtime` when given), then names it
// `to` without replacing anything; a taken name is refused before copying. Returns the
// copy, still open so that its lock stays held, or -1 with `result` saying why; a failure
// leaves nothing behind.
int copyUnderNewName(const QString &from, const QString &to, const QByteArray &nativeFrom,
                     const QByteArray &nativeTo, std::optional<qint64> mtime, FileOpResult &result)
{
    struct stat taken;
    if (::lstat(nativeTo.constData(), &taken) == 0) {
        result = failure(EEXIST, to);
        return -1;
    }
    struct stat st;
    int error = 0;
    const int in = openSource(nativeFrom, st, error);
    if (in < 0) {
        result = failure(error, from);
        return -1;
    }
    timespec times[2] = {st.st_atim, st.st_mtim};
    if (mtime)
        times[1] = timespec{time_t(*mtime), 0};
    QByteArray temporary;
    bool readFailed = false;
    const int out = copyToTemporary(in, st, parentFolder(nativeTo), times, temporary, error, readFailed);
    ::close(in);
    if (out < 0) {
        result = failure(error, readFailed ? from : to);
        return -1;
    }
    // The final rename refuses the name again should it have been taken meanwhile.
    const FileOpResult named = renameNoReplace(QFile::decodeName(temporary), to);
    if (!named) {
        unlinkIfOurs(out, temporary);
        ::close(out);
        result = failure(named.error, to);
        return -1;
    }
    syncParentFolder(nativeTo);
    return out;
}

// A move across file systems: the copy under its new name, then the source removed. Each
// failure takes back what this move created and leaves the source as it was.
FileOpResult copyThenRemove(const QString &from, const QString &to, const QByteArray &nativeFrom,
                            const QByteArray &nativeTo)
{
    removeStaleMoveTemporaries(QFile::decodeName(parentFolder(nativeTo)));
    FileOpResult result;
    const int out = copyUnderNewName(from, to, nativeFrom, nativeTo, std::nullopt, result);
    if (out < 0)
        return result;
    if (::unlink(nativeFrom.constData()) != 0) {
        // Leaving the file in both places would be a copy, not a move: the copy, still
        // locked and so ours alone, goes.
        const int error = errno;
        unlinkIfOurs(out, nativeTo);
        ::close(out);
        return failure(error, from);
    }
    // close reports write-back failures on some file systems; the data was synced already
    // and the source is gone, so the file under its final name is the one to keep.
    ::close(out);
    syncParentFolder(nativeFrom);
    return success();
}

int replacingRename(const char *from, const char *to)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
#else
    return ::rename(from, to);
#endif
}

} // namespace

QString FileOpResult::errorText() const
{
    return systemErrorText(error);
}

namespace fileops_detail {

FileOpResult linkThenUnlink(const QString &from, const QString &to)
{
    const QByteArray nativeFrom = QFile::encodeName(from);
    const QByteArray nativeTo = QFile::encodeName(to);
    // linkat without AT_SYMLINK_FOLLOW links a symlink itself, as a rename would move it.
    if (::linkat(AT_FDCWD, nativeFrom.constData(), AT_FDCWD, nativeTo.constData(), 0) != 0) {
        const int error = errno;
        // EPERM is also what a file system without hard links says; where it meant a real
        // refusal, the reservation is refused the same way.
        if (error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP)
            return reserveThenRename(from, to);
        return twoPathFailure(error, from, to, nativeFrom);
    }
    if (::unlink(nativeFrom.constData()) != 0) {
        const int error = errno;
        // Two names for one file is no rename: take the new one back.
        ::unlink(nativeTo.constData());
        return failure(error, from);
    }
    return success();
}

FileOpResult reserveThenRename(const QString &from, const QString &to)
{
    const QByteArray nativeFrom = QFile::encodeName(from);
    const QByteArray nativeTo = QFile::encodeName(to);
    // The exclusive create refuses any entry that holds the name, so the plain rename below
    // replaces only our own empty reservation.
    const int reservation =
        ::open(nativeTo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (reservation < 0)
        return failure(errno, to);
    if (::rename(nativeFrom.constData(), nativeTo.constData()) == 0) {
        ::close(reservation);
        return success();
    }
    const int error = errno;
    unlinkIfOurs(reservation, nativeTo);
    ::close(reservation);
    return twoPathFailure(error, from, to, nativeFrom);
}

} // namespace fileops_detail

FileOpResult renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray nativeFrom = QFile::encodeName(from);
    const QByteArray nativeTo = QFile::encodeName(to);
    if (renameNoReplaceCall(nativeFrom.constData(), nativeTo.constData()) == 0)
        return success();
    const int error = errno;
    // These say the file system (or kernel) does not know the flag, not that the rename is
    // wrong; link() refuses a taken name just as well.
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP)
        return fileops_detail::linkThenUnlink(from, to);
    return twoPathFailure(error, from, to, nativeFrom);
}

FileOpResult moveFileNoReplace(const QString &from, const QString &to)
{
    FileOpResult renamed = renameNoReplace(from, to);
    if (renamed || renamed.error != EXDEV)
        return renamed;
    return copyThenRemove(from, to, QFile::encodeName(from), QFile::encodeName(to));
}

bool isMoveTemporaryName(const QString &name)
{
    return matchesTemporary(QFile::encodeName(name).constData());
}

int removeStaleMoveTemporaries(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (!matchesTemporary(entry->d_name))
            continue;
        const int fd = ::openat(dirFd, entry->d_name,
                                O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat opened, named;
        // A running move holds the lock; its process's end releases it.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameEntry(opened, named) && ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

bool isReadOnlyFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & S_IWUSR) == 0)
        return true;
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool frozen = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                        && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    ::close(fd);
    return frozen;
}

FileOpResult removeFile(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return failure(errno, path);
    return success();
}

namespace {

// The device of `path`, or of its nearest existing parent.
bool deviceOf(QByteArray path, dev_t &device)
{
    struct stat st;
    for (;;) {
        if (::stat(path.constData(), &st) == 0) {
            device = st.st_dev;
            return true;
        }
        if (path.isEmpty() || path == "/" || path == ".")
            return false;
        path = parentFolder(path);
    }
}

bool isFolderOn(const QString &path, dev_t device)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_dev == device;
}

// Whether a trash can take a file of device `device` without copying it: the user's own
// trash is on that file system, or the file system has a trash folder of this user. The
// trash call creates the latter where it can, so after a failed call its absence means the
// file system cannot have one.
bool hasTrashFor(const QString &path, dev_t device)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    dev_t homeTrash;
    if (!data.isEmpty() && deviceOf(QFile::encodeName(data + QStringLiteral("/Trash")), homeTrash)
        && homeTrash == device)
        return true;
    const QString root = QStorageInfo(path).rootPath();
    if (root.isEmpty())
        return false;
    const QString uid = QString::number(::getuid());
    return isFolderOn(root + QStringLiteral("/.Trash-") + uid, device)
           || isFolderOn(root + QStringLiteral("/.Trash/") + uid, device);
}

} // namespace

TrashResult moveToTrash(const QString &path)
{
    TrashResult result;
    // Without the user's data folder, Qt takes the current directory for the home trash
    // and reports success with the file in ./files: have the folder made first, and where
    // it cannot be, call the trash only for a file whose own file system has one.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data + QStringLiteral("/Trash"))) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            result.status = errno == ENOENT ? TrashResult::Status::Vanished
                                            : TrashResult::Status::Failed;
            return result;
        }
        if (!hasTrashFor(path, st.st_dev)) {
            result.status = TrashResult::Status::NoTrash;
            return result;
        }
    }
    QFile file(path);
    if (file.moveToTrash()) {
        result.status = TrashResult::Status::Trashed;
        result.trashedPath = file.fileName();
        return result;
    }
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        result.status = errno == ENOENT ? TrashResult::Status::Vanished : TrashResult::Status::Failed;
        result.reason = file.errorString();
        return result;
    }
    result.reason = file.errorString();
    result.status = hasTrashFor(path, st.st_dev) ? TrashResult::Status::Failed
                                                  : TrashResult::Status::NoTrash;
    return result;
}

FileOpResult copyFileNoReplace(const QString &from, const QString &to, std::optional<qint64> mtime)
{
    FileOpResult result;
    const int out = copyUnderNewName(from, to, QFile::encodeName(from), QFile::encodeName(to), mtime, result);
    if (out < 0)
        return result;
    ::close(out);
    return success();
}

FileOpResult replaceFileContents(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return failure(errno, path);
    if (!S_ISREG(st.st_mode))
        return failure(EINVAL, path);
    QByteArray temporary;
    const int out = createTemporary(parentFolder(native), temporary);
    if (out < 0)
        return failure(errno, path);
    auto abandon = [&](int error) {
        unlinkIfOurs(out, temporary);
        ::close(out);
        return failure(error, path);
    };
    if (!posixio::writeAll(out, bytes.constData(), size_t(bytes.size())))
        return abandon(errno);
    ::fchmod(out, st.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0 || ::fsync(out) != 0)
        return abandon(errno);
    // Replacing is the point here: the old bytes are kept elsewhere by the caller.
    if (replacingRename(temporary.constData(), native.constData()) != 0)
        return abandon(errno);
    ::close(out);
    syncParentFolder(native);
    return success();
}
