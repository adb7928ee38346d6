// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kill tests' side of tests/app/filecommands_child.cpp: start it, wait for its stop
// point, kill it.

#include <QFile>
#include <QStringList>

#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

// Starts the child helper; returns its pid, or -1.
inline pid_t spawnChild(const QStringList &arguments)
{
    QList<QByteArray> owned{QByteArrayLiteral(FILECOMMANDS_CHILD)};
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

// Waits until the child stops itself at its stop point; false if it ended instead.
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
