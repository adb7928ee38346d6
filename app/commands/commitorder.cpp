// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/commitorder.h"

#include "app/commands/batchjournal.h"
#include "core/naming.h"
#include "platform/files/fileops.h"

#include <QCoreApplication>
#include <QDir>

std::vector<RenameOutcome> commitOrder(const QString &folder, const QStringList &sheetNames,
                                       const QStringList &listed, const FileCommandReport &report)
{
    const int n = int(sheetNames.size());
    const int digits = PositionDigits(n);
    const QDir dir(folder);
    // Every pair is known, and journaled, before the first rename.
    RenameBatch batch = newBatch(BatchKind::Commit, folder, folder);
    batch.pairs.reserve(std::size_t(n));
    std::vector<RenameOutcome> outcomes(static_cast<std::size_t>(n));
    std::vector<int> pairOf(std::size_t(n), -1);
    for (int p = 0; p < n; ++p) {
        RenameOutcome &outcome = outcomes[std::size_t(p)];
        const int at = indexOfName(listed, sheetNames[p]);
        outcome.oldName = at >= 0 ? listed[at] : sheetNames[p];
        outcome.status = RenameOutcome::Status::Refused;
        const std::u16string renamed = OrderPrefix(p, digits) + sheetNames[p].toStdU16String();
        outcome.newName = QString::fromStdU16String(renamed);
        if (at >= 0 && IsPlainFileName(renamed)) {
            pairOf[std::size_t(p)] = int(batch.pairs.size());
            batch.pairs.push_back({outcome.oldName.toStdU16String(), renamed});
        }
    }
    JournaledBatch journal(batch, report.failed);

    for (int p = 0; p < n; ++p) {
        RenameOutcome &outcome = outcomes[std::size_t(p)];
        const int pair = pairOf[std::size_t(p)];
        if (pair < 0) {
            report.fail(QCoreApplication::translate("FileCommands", "Erreur en renommant %1").arg(sheetNames[p]));
        } else {
            outcome.result = renameNoReplace(dir.filePath(outcome.oldName), dir.filePath(outcome.newName));
            if (outcome.result) {
                outcome.status = RenameOutcome::Status::Renamed;
                journal.done(std::size_t(pair));
            } else {
                report.fail(renameErrorText(outcome.oldName, outcome.newName));
            }
        }
        report.progress(p);
    }
    return outcomes;
}
