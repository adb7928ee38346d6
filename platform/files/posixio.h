#pragma once

// Small POSIX helpers shared by the platform's file code. Any thread.

#include <QByteArray>

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <unistd.h>

namespace posixio {

// Writes the whole buffer, going on after interrupted or short writes.
inline bool writeAll(int fd, const char *data, size_t size)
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

// Flushes a folder's entries to disk. Best effort: some file systems cannot sync a folder.
inline void syncFolder(const QByteArray &nativeFolder)
{
    const int fd = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace posixio
