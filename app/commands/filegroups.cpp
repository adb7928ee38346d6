// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/filegroups.h"

#include "app/commands/filecommands.h"
#include "core/companions.h"
#include "platform/files/fileops.h"
#include "platform/pictures/pictureoptions.h"

#include <QDir>

// Entries must be added in rising order: the two resizes only grow when `entry` is past the end,
// so an earlier entry would cut off later ones. Slots skipped on the way get firstPair -1 and an
// empty range. For example, with entry 0 holding pairs 0 to 2, adding entry 2 gives entry 1
// firstPair -1 and endPair 3, then entry 2 firstPair 3.
void addGroup(GroupedBatch &plan, std::size_t entry, const QString &oldName, const QString &newName,
              const QStringList &companions)
{
    plan.firstPair.resize(entry + 1, -1);
    plan.endPair.resize(entry + 1, plan.batch.pairs.size());
    plan.firstPair[entry] = int(plan.batch.pairs.size());
    const std::u16string oldU16 = oldName.toStdU16String();
    const std::u16string newU16 = newName.toStdU16String();
    plan.batch.pairs.push_back({oldU16, newU16});
    for (const QString &companion : companions) {
        const std::u16string from = companion.toStdU16String();
        // A move keeps every name; a rename gives the companion the picture's new stem.
        const std::u16string to = oldU16 == newU16 ? from : CompanionNewName(oldU16, newU16, from);
        // In a rename, a companion whose name CompanionNewName leaves as it is gets no pair. In a
        // move (old name equals new), every companion gets a same-name pair, because it still has
        // to change folder.
        if (to != from || oldU16 == newU16)
            plan.batch.pairs.push_back({from, to, true});
    }
    plan.endPair[entry] = plan.batch.pairs.size();
}

// The new slot's endPair is the current pair count, so the entry's range is empty, and firstPair
// -1 makes renameEntry refuse it without a try.
void skipEntry(GroupedBatch &plan, std::size_t entry)
{
    plan.firstPair.resize(entry + 1, -1);
    plan.endPair.resize(entry + 1, plan.batch.pairs.size());
    plan.firstPair[entry] = -1;
}

// Callers must check that firstPair[entry] is not -1 first, as renameEntry does. The returned
// index counts in the whole batch, not from the group's start.
int carryGroup(const GroupedBatch &plan, std::size_t entry, JournaledBatch &journal,
               const std::function<FileOpResult(const RenamePair &)> &step, const FileCommandReport &report)
{
    const RenameBatch &batch = plan.batch;
    const std::size_t first = std::size_t(plan.firstPair[entry]);
    const std::size_t end = plan.endPair[entry];
    for (std::size_t i = first; i < end; ++i) {
        if (step(batch.pairs[i]))
            continue;
        // Back to where they were: no member of the group is left apart from the others.
        const QDir from(QString::fromStdU16String(batch.folder));
        const QDir to(QString::fromStdU16String(batch.target));
        // This walks k from i - 1 down to first; for example, first 4 and i 6 give k 5, then 4.
        // The refused pair itself is not touched.
        for (std::size_t k = i; k-- > first;) {
            const QString there = to.filePath(QString::fromStdU16String(batch.pairs[k].newName));
            const QString back = from.filePath(QString::fromStdU16String(batch.pairs[k].oldName));
            // A batch whose folder is its target is a rename, so it goes back by rename; otherwise
            // it goes back by a move from the target to the folder.
            const FileOpResult undone = batch.folder == batch.target ? renameNoReplace(there, back)
                                                                     : moveFileNoReplace(there, back);
            if (!undone) {
                // Left where it went: recorded, so that "Annuler" can still take it back.
                journal.done(k);
                report.fail(renameErrorText(there, back));
            }
        }
        return int(i);
    }
    // The journal records a group only after every pair has gone through. A group that was taken
    // back leaves nothing recorded except the pairs that could not go back.
    for (std::size_t i = first; i < end; ++i)
        journal.done(i);
    return -1;
}

// The outcome starts as Refused, so an entry with no pair, or one past the plan, returns that
// without touching the disk. outcome.result keeps the last step's result, which on a refusal is
// the refusing pair's.
RenameOutcome renameEntry(const GroupedBatch &plan, std::size_t entry, const QString &oldName,
                          const QString &newName, JournaledBatch &journal, const FileCommandReport &report)
{
    RenameOutcome outcome;
    outcome.oldName = oldName;
    outcome.newName = newName;
    outcome.status = RenameOutcome::Status::Refused;
    if (entry >= plan.firstPair.size() || plan.firstPair[entry] < 0)
        return outcome;
    const QDir dir(QString::fromStdU16String(plan.batch.folder));
    const int refused = carryGroup(plan, entry, journal, [&](const RenamePair &pair) {
        const FileOpResult result = renameNoReplace(dir.filePath(QString::fromStdU16String(pair.oldName)),
                                                    dir.filePath(QString::fromStdU16String(pair.newName)));
        // The step receives references into plan.batch.pairs, so comparing addresses tells the
        // picture's own pair from a companion's. Only a companion's refusal fills
        // refusedCompanion.
        if (!result && &pair != &plan.batch.pairs[std::size_t(plan.firstPair[entry])]) {
            outcome.refusedCompanion = QString::fromStdU16String(pair.oldName);
            outcome.refusedCompanionName = QString::fromStdU16String(pair.newName);
        }
        outcome.result = result;
        return result;
    }, report);
    if (refused < 0)
        outcome.status = RenameOutcome::Status::Renamed;
    else
        outcome.result.ok = false;
    return outcome;
}

QString renameOutcomeError(const RenameOutcome &outcome)
{
    return outcome.refusedCompanion.isEmpty() ? renameErrorText(outcome.oldName, outcome.newName)
                                              : renameErrorText(outcome.refusedCompanion, outcome.refusedCompanionName);
}

// The folder must equal the list's directory as a string, so the same folder written another way
// gets null, and no companions are carried.
const CompanionMap *companionsToCarry(const FolderFileList &list, const QString &folder)
{
    return pictureOptions().companionsFollow && list.directory() == folder ? &list.companions() : nullptr;
}

QStringList companionsOf(const CompanionMap *companions, const QString &name)
{
    return companions ? companions->value(name) : QStringList();
}
