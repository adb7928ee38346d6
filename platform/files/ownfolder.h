// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The folders a program keeps for itself under a shared place (the thumbnail cache under
// ~/.cache, the journals under ~/.local/state), reached without following links: a folder
// that is a link, or that another user owns, is not ours, and nothing is read or written
// through it. Any thread.

// Opens `base/names[0]/names[1]/...` and returns its descriptor (to be closed), or -1.
// `base` itself is followed as the user set it up. Each of `names` must be a real folder
// of this user; with `create`, missing ones are made and each is made private (mode 0700)
// on what was opened, so that a mode change never goes through a link.
int openOwnFolder(const QString &base, const QStringList &names, bool create);
