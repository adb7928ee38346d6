#ifndef _GNU_SOURCE
#define _GNU_SOURCE // renameat2 and RENAME_NOREPLACE in <stdio.h>
#endif

#include "fileops.h"

#include "systemerror.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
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

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Flushes the folder that holds `path`, so that the new entry is on disk before the source
// goes. Best effort: some file systems cannot sync a folder.
void syncParentFolder(const QByteArray &path)
{
    const int fd = ::open(parentFolder(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The copying half of a move across file systems; the source stays as it is.
FileOpResult copyExclusive(const QString &from, const QString &to,
                           const QByteArray &nativeFrom, const QByteArray &nativeTo)
{
    // O_NONBLOCK: a FIFO must not hang the open; it has no effect on regular files.
    const int in =
        ::open(nativeFrom.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0)
        return failure(errno, from);
    struct stat st;
    if (::fstat(in, &st) != 0) {
        const int error = errno;
        ::close(in);
        return failure(error, from);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return failure(EINVAL, from);
    }

    const mode_t mode = st.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    const int out = ::open(nativeTo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return failure(error, to);
    }

    // Any failure from here removes the partial copy, which is ours alone.
    auto abandon = [&](int error, const QString &path, bool outOpen) {
        if (outOpen)
            ::close(out);
        ::unlink(nativeTo.constData());
        ::close(in);
        return failure(error, path);
    };

    static constexpr size_t BufferSize = 256 * 1024;
    const auto buffer = std::make_unique<char[]>(BufferSize);
    for (;;) {
        const ssize_t got = ::read(in, buffer.get(), BufferSize);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno, from, true);
        }
        if (got == 0)
            break;
        if (!writeAll(out, buffer.get(), size_t(got)))
            return abandon(errno, to, true);
    }

    // The umask narrowed the creation mode; a move keeps the permission bits. Best effort:
    // some file systems hold no permissions.
    ::fchmod(out, mode);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0 || ::fsync(out) != 0)
        return abandon(errno, to, true);
    // close reports write-back failures on some file systems; after EINTR the descriptor is
    // gone too and the data was already synced.
    if (::close(out) != 0 && errno != EINTR)
        return abandon(errno, to, false);
    ::close(in);
    return success();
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
    if (::linkat(AT_FDCWD, nativeFrom.constData(), AT_FDCWD, nativeTo.constData(), 0) != 0)
        return twoPathFailure(errno, from, to, nativeFrom);
    if (::unlink(nativeFrom.constData()) != 0) {
        const int error = errno;
        // Two names for one file is no rename: take the new one back.
        ::unlink(nativeTo.constData());
        return failure(error, from);
    }
    return success();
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

    const QByteArray nativeFrom = QFile::encodeName(from);
    const QByteArray nativeTo = QFile::encodeName(to);
    FileOpResult copied = copyExclusive(from, to, nativeFrom, nativeTo);
    if (!copied)
        return copied;
    syncParentFolder(nativeTo);
    if (::unlink(nativeFrom.constData()) != 0) {
        // Leaving the file in both places would be a copy, not a move.
        const int error = errno;
        ::unlink(nativeTo.constData());
        return failure(error, from);
    }
    return success();
}
