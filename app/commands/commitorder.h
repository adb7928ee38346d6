// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands/filecommands.h"

#include <QString>
#include <QStringList>

#include <vector>

// Makes the sheet's order permanent: the file of each sheet entry is renamed to "A" + its
// position (zero-padded to the digits the count needs) + its sheet name, in position order,
// each straight to its final name and never over an existing file. An entry's file is
// found in `listed` (the folder's listing) by its exact name, else without regard to case.
// A failure is reported and the loop goes on. Returns one outcome per sheet position,
// which the window applies to the sheet. Window thread only; blocks on the disk.
std::vector<RenameOutcome> commitOrder(const QString &folder, const QStringList &sheetNames,
                                       const QStringList &listed, const FileCommandReport &report,
                                       const CompanionMap *companions = nullptr);
