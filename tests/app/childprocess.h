// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A helper program run as a child that stops itself (SIGSTOP) at a chosen point, so that
// the test can look at the disk and kill it there.

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

// Starts `program` with `arguments`; its pid, or -1.
inline pid_t spawnChild(const QByteArray &program, const QStringList &arguments)
{
    QList<QByteArray> owned{program};
    for (const QString &a : arguments)
        owned << QFile::encodeName(a);
    std::vector<char *> argv;
    for (QByteArray &a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Waits until the child stops itself; false if it ended instead.
inline bool waitUntilStopped(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
}

inline bool killChild(pid_t pid)
{
    int status = 0;
    return ::kill(pid, SIGKILL) == 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status)
           && WTERMSIG(status) == SIGKILL;
}
