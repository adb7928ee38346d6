// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The settings file: three lines of UTF-8 text.
//   line 1: "[Orvalis]" exactly (case matters)
//   line 2: the last shown folder, possibly empty
//   line 3: the last move destination, possibly empty
// Later lines are ignored on reading and never written.

inline constexpr char SettingsFileName[] = "Orvalis.ini";

// $XDG_CONFIG_HOME/orvalis/Orvalis.ini (default ~/.config/orvalis/Orvalis.ini), beside the
// other files of ours.
QString settingsPath();

struct SettingsReadResult
{
    enum class Status { Missing, Ok, Incorrect, ReadError };
    Status status = Status::Missing;
    QString currentFolder; // line 2 when Ok, else empty
    QString moveFolder;    // line 3 when Ok, else empty
    QString errorText;     // reason for ReadError
};

// Accepts CR LF or LF line ends and a leading UTF-8 byte-order mark.
// An empty file is Ok with both folders empty. Anything but a regular file (a folder, a
// FIFO, a device) is Incorrect without being read, and so is a file whose first lines are
// longer than 64 KiB; nothing past the first three lines is read. ReadError only when the
// system refuses the open or the read; errorText is then systemErrorText().
SettingsReadResult readSettingsFile(const QString &path);

struct SettingsWriteResult
{
    bool ok = false;
    QString errorText; // system reason when !ok
};

// Creates the folder when needed, then creates or replaces the file whole or not at all;
// lines end with CR LF.
SettingsWriteResult writeSettingsFile(const QString &path, const QString &currentFolder,
                                      const QString &moveFolder);

// Replaces `path` with `data` whole, or leaves the old file as it was.
SettingsWriteResult writeWholeFile(const QString &path, const QByteArray &data);
