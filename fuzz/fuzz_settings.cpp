// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file reader on any content, and its round trip: what it reads as Ok is
// written back and read again to the same folders.

#include "fuzz/fuzzsupport.h"
#include "platform/files/settingsfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using fuzzsupport::broken;

QTemporaryDir *folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = fuzzsupport::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = folder->filePath(QString::fromLatin1(SettingsFileName));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            broken("cannot write the settings file");
    }
    using Status = SettingsReadResult::Status;
    const SettingsReadResult read = readSettingsFile(path);
    if (read.status == Status::Missing || read.status == Status::ReadError)
        broken("a readable file reported as missing or unreadable");
    if (read.status != Status::Ok) {
        if (!read.currentFolder.isEmpty() || !read.moveFolder.isEmpty())
            broken("folders from a file that is not Ok");
        return 0;
    }
    if (read.currentFolder.contains(u'\n') || read.moveFolder.contains(u'\n'))
        broken("a folder holding a line end");

    // A line the reader accepted may grow when it is written back (a stray byte becomes a
    // three-byte replacement character); the round trip holds for lines within the limit.
    constexpr qsizetype MaxLineBytes = 64 * 1024;
    if (read.currentFolder.toUtf8().size() > MaxLineBytes || read.moveFolder.toUtf8().size() > MaxLineBytes)
        return 0;
    if (!writeSettingsFile(path, read.currentFolder, read.moveFolder).ok)
        broken("cannot write the settings back");
    const SettingsReadResult again = readSettingsFile(path);
    if (again.status != Status::Ok || again.currentFolder != read.currentFolder
        || again.moveFolder != read.moveFolder)
        broken("settings changed through a write and a read");
    return 0;
}
