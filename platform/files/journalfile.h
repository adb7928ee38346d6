// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/renamejournal.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <vector>

// The rename journals on disk: one file per batch in journalFolder(), numbered in the
// order the batches start, whatever the clock says. Window thread (or a command's own thread); they block on the disk.

// $XDG_STATE_HOME/orvalis, or ~/.local/state/orvalis: never the user's picture folder.
QString journalFolder();

// Where a batch that changes files' bytes (a turn) keeps the old ones, one file per pair
// named by its index; it goes with its journal.
QString keptBytesFolder(const QString &journalPath);

// How many finished journals are kept (the newest); older ones go when a batch ends.
constexpr int KeptJournals = 20;

// The journal of one running batch. It stays locked while the object lives, so that no
// other process takes the batch for one cut short.
class JournalWriter
{
public:
    JournalWriter() = default;
    ~JournalWriter(); // writes out the done records; the batch stays unfinished
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Writes the head whole and syncs it before anything is renamed: into a temporary,
    // fsync, renamed into place, fsync of the folder. False with errorText() on failure.
    bool start(const RenameBatch &batch);
    // Reopens the journal at `path` to go on with its batch; false when another process
    // holds it.
    bool resume(const QString &path);
    bool isOpen() const { return m_fd >= 0; }
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

    // Records pair `index` as renamed. Buffered: written every few records (a killed
    // process loses at most those) and synced every few seconds.
    void markDone(std::size_t index);
    // Ends the journal with `state` and prunes the oldest journals.
    void finish(BatchState state = BatchState::Complete);

private:
    void flush(bool sync);

    int m_fd = -1;
    QString m_path;
    QString m_error;
    QByteArray m_pending;
    int m_pendingCount = 0;
    QElapsedTimer m_sinceSync;
};

struct StoredJournal
{
    QString path;
    JournalRecord record;
    bool inUse = false; // locked by a batch running in some process
};

struct JournalSummary
{
    QString path;
    RenameBatch batch; // kind and folders; no pairs
    BatchState state = BatchState::Running;
};

// Every journal whose start reads back, newest first, from its start and end only.
std::vector<JournalSummary> journalSummaries();
// The same, one at a time, until `visit` returns false.
void forEachJournalSummary(const std::function<bool(const JournalSummary &)> &visit);

// One journal whole; false when it is damaged.
bool readJournal(const QString &path, StoredJournal &journal);

// Appends a state mark to a journal, synced.
bool markJournal(const QString &path, BatchState state);
