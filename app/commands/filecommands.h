// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/thumblist.h"
#include "app/commands/filecommandreport.h"
#include "platform/files/fileops.h"
#include "platform/files/folderfilelist.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The file commands of the sheet: rename all, prefix removal, rename one, trash and move.
// Each works on a folder and names without folder, never replaces a file, reports every
// failure through `failed` as it happens (the loop then goes on) and returns what became
// of each file, in the order given. No widgets: the window shows the messages, asks the
// questions and brings the sheet in line. Window thread only; they block on the disk.
// Given `companions` (the folder's, see FolderFileList::companions), each picture takes
// its companions along, all or none (app/commands/filegroups.h); null leaves them.

// The texts of the commands, for the window's boxes.
// The question before work would throw uncommitted moves away: closing the window, a folder
// change and rename all have each their own wording; every other command asks the general one.
enum class MovesGivenUpBy { Close, FolderChange, RenameAll, Other };
QString abandonMovesQuestion(MovesGivenUpBy by);
QString noSelectionText(); // trash or move with nothing selected
QString renameOneSelectionText(); // rename one with more than one selected
QString extensionChangeText();
QString renameErrorText(const QString &oldName, const QString &newName);
QString moveExistsText(const QString &destination);
QString moveReadOnlyText(const QString &source);
QString moveFailedText(const QString &source);
QString trashFailedText(const QString &path);
QString deleteForGoodQuestion(const QString &path); // Yes deletes, No keeps
QString deleteFailedText(const QString &path);

// The one short sentence the status bar shows after a command, from how many files it
// renamed, trashed or moved and how many failed.
QString renamedSummary(int renamed, int failed);
QString trashedSummary(int trashed, int deletedForGood, int failed);
QString movedSummary(int moved, const QString &destination, int failed);
QString undoneSummary(bool move, int failed); // "Annuler" took a batch back

// The one box for a command's failures after its first: how many, the first 20 messages,
// and how many more.
QString laterFailuresText(const QStringList &messages);

struct RenameOutcome
{
    enum class Status {
        Renamed,
        Unchanged, // nothing to do: no prefix, or the new name is the old one
        Refused, // by the file system (`result`) or, with result.error 0, as no plain name
        ExtensionChanged, // rename one only: nothing tried
    };
    QString oldName;
    QString newName; // the name tried; the old one when unchanged
    Status status = Status::Unchanged;
    FileOpResult result;
    // A companion whose rename refused its picture's group, and the name it was to take.
    QString refusedCompanion, refusedCompanionName;
    bool renamed() const { return status == Status::Renamed; }
};

// Renames the file at each position i of `names` (the folder's file list) to `baseName`,
// i + 1 padded to PositionDigits(n) digits and the file's own extension.
std::vector<RenameOutcome> renameAll(const QString &folder, const QStringList &names,
                                     const QString &baseName, const FileCommandReport &report,
                                     const CompanionMap *companions = nullptr);

// Takes one "A"-and-digits prefix off each name of `names` that has one. Two names that
// shorten alike: the first is renamed, the second refused and kept.
std::vector<RenameOutcome> removePrefixes(const QString &folder, const QStringList &names,
                                          const FileCommandReport &report,
                                          const CompanionMap *companions = nullptr);

// Renames one file; its extension may change in letter case only. Reports nothing: see
// renameOneMessage.
RenameOutcome renameOne(const QString &folder, const QString &oldName, const QString &newName,
                        const CompanionMap *companions = nullptr);

// The message for a rename-one outcome; empty when there is none to show.
QString renameOneMessage(const RenameOutcome &outcome);

// Writes each renamed name into `list` at the position the file had in the file list. Only
// right while the sheet shows the file list's order and count; otherwise load the folder
// again.
void applyRenames(ThumbList &list, const std::vector<RenameOutcome> &outcomes);

struct TrashOutcome
{
    enum class Status {
        Trashed,
        Vanished, // gone before the command
        DeletedForGood, // no trash for its file system, and the user said Yes
        KeptByUser, // no trash for its file system, and the user said No
        Failed, // the trash or the removal failed; reported
    };
    QString name;
    Status status = Status::Failed;
    TrashResult trash;
    FileOpResult removal; // when a removal for good was tried
    bool leavesSheet() const
    {
        return status == Status::Trashed || status == Status::Vanished
               || status == Status::DeletedForGood;
    }
};

// Sends each named file of `folder` to the trash, one at a time in the given (sheet) order,
// its companions after it. A companion that fails is reported; its picture is gone all the same.
// Where its file system has no trash, `confirm` is asked deleteForGoodQuestion and only a
// Yes deletes the file for good.
std::vector<TrashOutcome> trashFiles(const QString &folder, const QStringList &names,
                                     const FileCommandReport &report,
                                     const std::function<bool(const QString &question)> &confirm,
                                     const CompanionMap *companions = nullptr);

struct MoveOutcome
{
    enum class Status { Moved, Exists, ReadOnly, Failed };
    QString source; // full paths
    QString destination;
    Status status = Status::Failed;
    FileOpResult result;
    bool moved() const { return status == Status::Moved; }
};

// One move, full paths: refuses a taken destination and a read-only source (in that order
// of precedence), then moves, to another file system too.
MoveOutcome MoveOneFile(const QString &source, const QString &destination);

// The message for a move outcome; empty for a move done.
QString moveMessage(const MoveOutcome &outcome);

// Moves each named file of `folder` into `destinationFolder`, in the given order; a group
// refused by one member stays whole in `folder`, and its outcome is that member's.
std::vector<MoveOutcome> moveFiles(const QString &folder, const QStringList &names,
                                   const QString &destinationFolder,
                                   const FileCommandReport &report,
                                   const CompanionMap *companions = nullptr);

// Removes the entries at `positions` from both lists of `sheet`, their thumbnails with them.
void removeSheetEntries(ThumbSheet &sheet, std::vector<int> positions);

// The index of `name` in `names`: the exact name first, else the first that differs only in
// letter case; -1 when absent. A folder may hold Photo.jpg and photo.jpg.
int indexOfName(const QStringList &names, const QString &name);
