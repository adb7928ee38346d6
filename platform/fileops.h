#pragma once

#include <QString>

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
// copied (bytes, permission bits, times) and then its source removed; only regular files
// cross (a symlink fails with ELOOP, other kinds with EINVAL). On failure the source is left
// as it was and no partial destination remains.
FileOpResult moveFileNoReplace(const QString &from, const QString &to);

namespace fileops_detail {
// renameNoReplace's way on file systems that refuse RENAME_NOREPLACE: link, then unlink.
FileOpResult linkThenUnlink(const QString &from, const QString &to);
} // namespace fileops_detail
