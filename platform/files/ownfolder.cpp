// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ownfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each name is opened relative to the descriptor of the folder above it, and that descriptor is
// then closed, so only one is held at a time. A link swapped in above a name that is already open
// cannot redirect the walk.
int openOwnFolder(const QString &base, const QStringList &names, bool create)
{
    if (create && !QDir().mkpath(base))
        return -1;
    // When `base` cannot be opened, fd is -1 and the first name returns -1. With an empty `names`,
    // this descriptor, or -1, is what is returned.
    int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &name : names) {
        if (fd < 0)
            return -1;
        const QByteArray native = QFile::encodeName(name);
        // EEXIST is accepted because an existing entry is judged by the openat and fstat below.
        if (create && ::mkdirat(fd, native.constData(), 0700) != 0 && errno != EEXIST) {
            ::close(fd);
            return -1;
        }
        // O_NOFOLLOW makes the openat fail on a link, so fd becomes -1 and the walk ends at the
        // next name or at the return.
        const int child = ::openat(fd, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = child;
        struct stat info;
        // The owner must be the effective user. Without `create`, a folder with a wider mode is
        // still accepted; with it, the mode is set through the open descriptor.
        if (fd >= 0
            && (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()
                || (create && (info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0))) {
            ::close(fd);
            fd = -1;
        }
    }
    return fd;
}
