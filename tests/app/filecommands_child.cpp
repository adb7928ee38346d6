// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The child process of the kill tests. It runs one file command and stops itself
// (SIGSTOP) part way, at a point the parent chooses; the parent then looks at the disk and
// kills it with SIGKILL. The stop points come from wrapping write() and renameat2() at link
// time, so the command runs its own code up to there.

#include "app/commands/commitorder.h"
#include "app/commands/exportorder.h"
#include "app/commands/filecommands.h"
#include "app/commands/turnpictures.h"
#include "platform/files/folderfilelist.h"

#include <QDir>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/types.h>

extern "C" {
ssize_t __real_write(int fd, const void *data, size_t size);
int __real_renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags);

static long long stopAfterBytes = -1;
static long long bytesWritten = 0;
static int stopBeforeRename = -1;
static int renamesDone = 0;

ssize_t __wrap_write(int fd, const void *data, size_t size)
{
    if (stopAfterBytes >= 0 && bytesWritten >= stopAfterBytes)
        std::raise(SIGSTOP);
    const ssize_t written = __real_write(fd, data, size);
    if (written > 0)
        bytesWritten += written;
    return written;
}

int __wrap_renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    if (stopBeforeRename >= 0 && renamesDone == stopBeforeRename)
        std::raise(SIGSTOP);
    ++renamesDone;
    return __real_renameat2(fromDir, from, toDir, to, flags);
}
}

// filecommands_child move <folder> <name> <destination folder> <stop after bytes>
// filecommands_child renameall <folder> <base name> <stop before rename n>
// filecommands_child commit <folder> write|rename <n>: commits the folder in reverse name
//   order, each picture with its companions, stopped after n bytes written or before rename n
// filecommands_child turn <folder> <stop before rename n>: turns every file to the right
// filecommands_child export <folder> <destination> <stop after bytes>: copies every file in
//   name order under its ordered name
int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "export") == 0) {
        stopAfterBytes = std::atoll(argv[4]);
        const QString folder = QString::fromLocal8Bit(argv[2]);
        exportInOrder(folder, QDir(folder).entryList(QDir::Files, QDir::Name), {}, QString::fromLocal8Bit(argv[3]),
                      ExportNames::Ordered, 0, {});
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "turn") == 0) {
        stopBeforeRename = std::atoi(argv[3]);
        const QString folder = QString::fromLocal8Bit(argv[2]);
        turnPictures(folder, QDir(folder).entryList(QDir::Files, QDir::Name), Turn::Right, {});
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "move") == 0) {
        stopAfterBytes = std::atoll(argv[5]);
        const auto outcomes = moveFiles(QString::fromLocal8Bit(argv[2]), {QString::fromLocal8Bit(argv[3])},
                                        QString::fromLocal8Bit(argv[4]), {});
        return outcomes.front().moved() ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "renameall") == 0) {
        stopBeforeRename = std::atoi(argv[4]);
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        renameAll(folder, names, QString::fromLocal8Bit(argv[3]), {});
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "commit") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        if (std::strcmp(argv[3], "write") == 0)
            stopAfterBytes = std::atoll(argv[4]);
        else
            stopBeforeRename = std::atoi(argv[4]);
        FolderFileList listing;
        listing.setMask(QStringLiteral("*"));
        listing.setDirectory(folder);
        QStringList sheet = listing.names();
        std::reverse(sheet.begin(), sheet.end());
        commitOrder(folder, sheet, listing.names(), {}, &listing.companions());
        return 0;
    }
    return 2;
}
