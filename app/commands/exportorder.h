// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands/filecommandreport.h"
#include "platform/files/fileops.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Hands the sheet's order out without touching the originals: copies of the sheet's
// pictures, in its order, into another folder, under the names "Valider" would give them,
// or under their own names with modification times one second apart in that order (for
// players that sort by date). Window thread only; blocks on the disk.

enum class ExportNames { Ordered, Original };

struct ExportOutcome
{
    enum class Status { Copied, Exists, Failed, Cancelled };
    QString source; // full paths
    QString destination;
    Status status = Status::Failed;
    FileOpResult result;
    bool copied() const { return status == Status::Copied; }
};

QString exportExistsText(const QString &destination);
QString exportFailedText(const QString &source, const QString &reason);
QString exportedSummary(int copied, const QString &destination, int failed);

// The name each sheet position's copy gets: "A" + position + name as "Valider" would give
// it (positions counted over the whole sheet), or the name itself.
QString exportName(const QStringList &sheetNames, int position, ExportNames names);

// Copies the files of `folder` at `positions` of `sheetNames` (all of them when empty),
// in the sheet's order, into `destination`, never over an existing file: each through a
// synced temporary, so that no partial file ever bears a final name. With Original names,
// the copies' modification times rise by one second from the first to the last, ending
// at `now` (seconds since the epoch). `cancelled` is asked before each file (Esc); the
// files not reached stay uncopied. Returns one outcome per file, in order.
std::vector<ExportOutcome> exportInOrder(const QString &folder, const QStringList &sheetNames,
                                         std::vector<int> positions, const QString &destination,
                                         ExportNames names, qint64 now, const FileCommandReport &report,
                                         const std::function<bool()> &cancelled = {});
