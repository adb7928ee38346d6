// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every fuzz target shares: how a broken invariant ends the run, and the folder that
// inputs are written to when the code under test reads files.

#include <cstdio>
#include <cstdlib>

#ifdef QT_CORE_LIB // the naming target runs without Qt
#include <QFileInfo>
#include <QTemporaryDir>
#endif

namespace fuzzsupport {

[[noreturn]] inline void broken(const char *what)
{
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

#ifdef QT_CORE_LIB
// In memory where the system has it: every input is written, and writers sync. Lives
// until the end of the run.
inline QTemporaryDir *scratchFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    auto *folder = QFileInfo(shm).isWritable() ? new QTemporaryDir(shm + QStringLiteral("/orvalis-fuzz-XXXXXX"))
                                               : new QTemporaryDir();
    if (!folder->isValid())
        broken("no temporary folder");
    return folder;
}
#endif

} // namespace fuzzsupport
