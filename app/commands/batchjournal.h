// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands/filecommandreport.h"
#include "platform/files/journalfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Every batch of renames or moves is journaled: its whole list of pairs is written and
// synced before the first rename, each finished one is recorded, the end is marked. The
// record is then the folder's undo; a record without its end is offered at the next start.
// Window thread only; they block on the disk.

// A batch of `kind` from `folder` to `target` (the same folder but for a move), no pairs yet.
RenameBatch newBatch(BatchKind kind, const QString &folder, const QString &target);

// The journal of one command's batch, from its start to its end (the destructor marks it
// complete). A journal that cannot be written is reported through `failed` and the batch
// runs without one: it just cannot be undone. An empty batch writes nothing.
class JournaledBatch
{
public:
    JournaledBatch(const RenameBatch &batch, const std::function<void(const QString &)> &failed);
    ~JournaledBatch() { m_writer.finish(); }
    void done(std::size_t pair) { m_writer.markDone(pair); }
    // The journal's file; empty when it could not be written.
    QString path() const { return m_writer.isOpen() ? m_writer.path() : QString(); }

private:
    JournalWriter m_writer;
};

QString journalFailedText(const QString &reason);
QString nothingToUndoText();
QString undoGoneText(const QString &name);
QString undoTakenText(const QString &name, const QString &oldName);

// The batch that "Annuler" takes back in `folder`: its newest journal, when that batch is
// complete (not an undo, not undone already).
std::optional<StoredJournal> undoableBatch(const QString &folder);
// The same question, answered from the journals' starts and ends alone.
bool hasUndoableBatch(const QString &folder);

// Takes `journal`'s batch back: each file it renamed or moved goes back to its old name
// and folder with the same no-replace operations, in reverse order, as a journaled batch
// of its own. A file gone meanwhile, or whose old name is taken, is reported and stays.
// Returns how many files went back.
int undoBatch(const StoredJournal &journal, const FileCommandReport &report);

// Batches cut short (no end mark) that no running process holds, newest first.
std::vector<StoredJournal> interruptedBatches();

// The one question put at start for every batch cut short: what each batch was, its
// folders, and how many of its files the disk shows done; and its answers, which go for
// all of them.
QString interruptedQuestion(const std::vector<StoredJournal> &journals);
QStringList interruptedChoices(); // "Terminer", "Annuler", "Laisser"
enum class Recovery { Finish, TakeBack, Leave };

// Finishes, takes back or leaves a batch cut short. Nothing is ever overwritten: a pair
// whose files are not as the journal expects is reported and left. Returns false when the
// batch is held by a running process.
bool recoverBatch(const StoredJournal &journal, Recovery choice, const FileCommandReport &report);
