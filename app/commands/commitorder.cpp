// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/commitorder.h"

#include "app/commands/batchjournal.h"
#include "app/commands/filegroups.h"
#include "core/naming.h"
#include "platform/files/fileops.h"

#include <QCoreApplication>
#include <QDir>

// The entry is looked up by exact name first, then without regard to case. When it is not in the
// listing, the sheet name stands in as the old name so that the outcome still carries one, and the
// entry gets no pair.
std::vector<RenameOutcome> commitOrder(const QString &folder, const QStringList &sheetNames,
                                       const QStringList &listed, const FileCommandReport &report,
                                       const CompanionMap *companions)
{
    const int n = int(sheetNames.size());
    // One width for the whole batch, so every prefix written here has the same number of digits.
    const int digits = PositionDigits(n);
    // Every pair is known, and journaled, before the first rename.
    GroupedBatch plan;
    plan.batch = newBatch(BatchKind::Commit, folder, folder);
    std::vector<QString> oldNames(static_cast<std::size_t>(n)), newNames(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) {
        const int at = indexOfName(listed, sheetNames[p]);
        oldNames[std::size_t(p)] = at >= 0 ? listed[at] : sheetNames[p];
        const std::u16string renamed = OrderPrefix(p, digits) + sheetNames[p].toStdU16String();
        newNames[std::size_t(p)] = QString::fromStdU16String(renamed);
        // Only an entry found in the listing whose new name is plain gets a pair. Any other entry
        // is skipped, which leaves its firstPair negative, and the loop below reports it.
        if (at >= 0 && IsPlainFileName(renamed))
            addGroup(plan, std::size_t(p), oldNames[std::size_t(p)], newNames[std::size_t(p)],
                     companionsOf(companions, oldNames[std::size_t(p)]));
        else
            skipEntry(plan, std::size_t(p));
    }
    // The plan is complete before the journal opens, so every pair is written before the first
    // rename.
    JournaledBatch journal(plan.batch, report.failed);

    std::vector<RenameOutcome> outcomes;
    outcomes.reserve(std::size_t(n));
    for (int p = 0; p < n; ++p) {
        // Skipped entries still go through renameEntry so that each position gets an outcome.
        outcomes.push_back(renameEntry(plan, std::size_t(p), oldNames[std::size_t(p)], newNames[std::size_t(p)],
                                       journal, report));
        if (plan.firstPair[std::size_t(p)] < 0)
            report.fail(QCoreApplication::translate("FileCommands", "Erreur en renommant %1").arg(sheetNames[p]));
        else if (!outcomes.back().renamed())
            report.fail(renameOutcomeError(outcomes.back()));
        // Progress goes out for every position, whether it failed or not.
        report.progress(p);
    }
    return outcomes;
}
