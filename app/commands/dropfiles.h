// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Files dropped from another program into the shown folder: copied (or moved) one by one
// under their own names, never replacing a file there, by the move command's rules.
// Window thread; blocks on the file system.

struct DroppedFiles
{
    QStringList arrived; // names now in the folder, in the order given
    QStringList failures; // one French message per file refused
};

DroppedFiles bringFiles(const QStringList &paths, const QString &folder, bool move);
