// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small POSIX helpers shared by the platform's file code. Any thread.

#include <QByteArray>

#include <cerrno>
#include <cstddef>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace posixio {

// Owns a file descriptor.
class FileHandle
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : m_fd(fd) { }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle() { reset(-1); }

    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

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

namespace detail {

// Calls readSome(done), a read of what follows the first `done` bytes, until `size` bytes
// are in or it reaches the end; interrupted reads are tried again.
template <typename ReadSome>
ssize_t readLoop(size_t size, ReadSome readSome)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = readSome(done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

} // namespace detail

// Reads until `size` bytes are in or the file ends, going on after interrupted or short
// reads. The count read (less than `size` only at the end), or -1 with errno set.
inline ssize_t readAll(int fd, char *data, size_t size)
{
    return detail::readLoop(size, [&](size_t done) { return ::read(fd, data + done, size - done); });
}

// readAll from `offset` on, leaving the file offset alone.
inline ssize_t preadAll(int fd, char *data, size_t size, off_t offset)
{
    return detail::readLoop(size, [&](size_t done) {
        return ::pread(fd, data + done, size - done, offset + off_t(done));
    });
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
