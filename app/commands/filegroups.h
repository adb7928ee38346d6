// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands/batchjournal.h"
#include "app/commands/filecommands.h"
#include "platform/files/folderfilelist.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A picture and its companions (RAW, sidecars, motion video) renamed or moved as one: the
// picture's pair first, then each companion's, next to each other in one journaled batch,
// so that "Annuler" and the recovery of a batch cut short take them back with it.
// Window thread only; they block on the disk.

struct GroupedBatch
{
    RenameBatch batch;
    std::vector<int> firstPair; // per entry of the command: its picture's pair, -1 for none
    std::vector<std::size_t> endPair; // per entry: past its group's last pair
};

// Adds entry `entry`'s group: the picture from `oldName` to `newName` (`oldName` when it
// is moved), then each of `companions` to the new stem and its own extension (unchanged
// names are left out). Entries are added in order; an entry left out gets no pair.
void addGroup(GroupedBatch &plan, std::size_t entry, const QString &oldName, const QString &newName,
              const QStringList &companions);
// Records that entry `entry` has no pair.
void skipEntry(GroupedBatch &plan, std::size_t entry);

// Carries out an entry's group, all or none, with `step` (one pair's rename or move). On a
// refusal the pairs already carried go back, in reverse order, and the refused pair's
// index is returned; -1 once all are done and recorded in `journal`.
int carryGroup(const GroupedBatch &plan, std::size_t entry, JournaledBatch &journal,
               const std::function<FileOpResult(const RenamePair &)> &step, const FileCommandReport &report);

// Renames entry `entry`'s group inside the batch's folder; `oldName` and `newName` are the
// picture's. Refused, without a try, for an entry that has no pair.
RenameOutcome renameEntry(const GroupedBatch &plan, std::size_t entry, const QString &oldName,
                          const QString &newName, JournaledBatch &journal, const FileCommandReport &report);

// The message for a refused rename: it names the companion when one refused the group.
QString renameOutcomeError(const RenameOutcome &outcome);

// The companions the file commands take along in `folder`: those of `list` while it reads
// that folder and the preference is on; null otherwise.
const CompanionMap *companionsToCarry(const FolderFileList &list, const QString &folder);

// The companions of `name` in `companions`, or none when it is null.
QStringList companionsOf(const CompanionMap *companions, const QString &name);
