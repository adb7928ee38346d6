// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/captureorder.h"

#include <QString>

// The cameras' clock offsets of one folder, kept until the folder's order is committed:
// one small JSON file per folder in $XDG_STATE_HOME/orvalis/clocks/, named after a hash
// of the folder's path and naming the folder inside. Any thread, one caller per folder.

QString clockOffsetsPath(const QString &folder);

// The offsets kept for `folder`; none when there is no file or it is not one of ours
// (another folder's, damaged, too large, not a regular file). Offsets out of range and
// entries that are not offsets are left out.
ClockOffsets readClockOffsets(const QString &folder);

// Writes them whole or not at all; no offsets (all zero) removes the file. False, with
// the system's reason, when it cannot be written.
bool writeClockOffsets(const QString &folder, const ClockOffsets &offsets, QString *errorText = nullptr);
