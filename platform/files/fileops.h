// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// File operations that never replace an existing entry. They report what failed instead of
// showing anything; the window turns the result into its message. Any thread; they block on
// the file system.

struct FileOpResult
{
    bool ok = false;
    int error = 0; // errno of the failing step
    QString failedPath; // the path that step concerned
    QString errorText() const; // systemErrorText(error)
    explicit operator bool() const { return ok; }
};

// Renames `from` to `to` on one file system (same or other folder). Fails with EEXIST when
// `to` exists as any kind of entry, a dangling symlink included; EXDEV across file systems.
FileOpResult renameNoReplace(const QString &from, const QString &to);

// Moves a file to `to`, possibly on another file system. Across file systems the file is
// copied (bytes, permission bits, times) into a temporary name of the destination folder,
// synced, given its final name without replacing anything, and only then is the source
// removed; only regular files cross (a symlink fails with ELOOP, other kinds with EINVAL).
// On failure the source is left as it was and nothing remains in the destination. A move
// killed part way leaves at most a temporary, never a partial file under the final name.
FileOpResult moveFileNoReplace(const QString &from, const QString &to);

// Copies the regular file `from` to `to`, which must not exist (EEXIST), through a
// temporary of `to`'s folder, synced, then named without replacing anything: a copy killed
// part way leaves at most a temporary (see removeStaleMoveTemporaries), never a partial file
// under `to`. The copy keeps `from`'s permission bits and modification time, or takes
// `mtime` (seconds since the epoch) when given.
FileOpResult copyFileNoReplace(const QString &from, const QString &to, std::optional<qint64> mtime = {});

// Gives the regular file at `path` the contents `bytes`: written into a temporary of its
// folder with the file's permission bits and times, synced, then renamed over it, so that
// `path` holds the old bytes or the new ones whole, even when killed. The modification
// time is kept. Callers that may need the old bytes keep them first.
FileOpResult replaceFileContents(const QString &path, const QByteArray &bytes);

// Whether `name` (no folder) is the temporary of a move across file systems. Such names are
// hidden and match no picture mask.
bool isMoveTemporaryName(const QString &name);

// Removes the temporaries that killed moves left in `folder`; those of a move still running
// (in any process) are locked and stay. Returns how many were removed. Every move across
// file systems does this for its destination folder first; call it at start for the
// folder shown.
int removeStaleMoveTemporaries(const QString &folder);

// Whether the regular file at `path` is read-only: no write permission for its owner, or
// immutable or append-only. False when it cannot be read (the operation then reports why).
bool isReadOnlyFile(const QString &path);

// Removes the file at `path` for good (not a folder).
FileOpResult removeFile(const QString &path);

struct TrashResult
{
    enum class Status {
        Trashed, // in the freedesktop.org trash, restorable
        Vanished, // there was no file at that path
        Failed, // the trash refused it; `reason` says why
        NoTrash, // the file's file system has no trash that can take it
    };
    Status status = Status::Failed;
    QString reason; // the system's text, for Failed and NoTrash
    QString trashedPath; // where it went, for Trashed
    bool ok() const { return status == Status::Trashed; }
};

// Sends one file to the trash of its file system or to the user's own trash.
TrashResult moveToTrash(const QString &path);

namespace fileops_detail {
// renameNoReplace's way on file systems that refuse RENAME_NOREPLACE: link, then unlink.
FileOpResult linkThenUnlink(const QString &from, const QString &to);
// linkThenUnlink's way on file systems that refuse hard links too: the target name is
// created exclusively, then the file renamed over that reservation.
FileOpResult reserveThenRename(const QString &from, const QString &to);
} // namespace fileops_detail
