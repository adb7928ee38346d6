// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The reason given after a file name in the messages, for an errno value: in French for
// the errors a user meets (no permission, no such file, a folder, an input/output error,
// a full disk, a name too long, a read-only file system), the system's own text for the
// rest. Any thread.
QString systemErrorText(int error);
