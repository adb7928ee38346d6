// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The folders directly inside `folder` (links to folders included), by name in the natural
// order of `locale`'s language, case ignored: a folder of 100 000 pictures is read once,
// without a stat call for the entries whose type the file system tells. Hidden folders
// (a leading dot) and names that are not UTF-8 (which Qt cannot name) are left out; an
// unreadable folder has none. Any thread; it reads the disk, so never the window thread.
QStringList listSubfolders(const QString &folder);
