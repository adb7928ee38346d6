// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands/batchjournal.h"
#include "app/commands/filecommandreport.h"
#include "core/turn.h"

#include <QString>
#include <QStringList>

#include <vector>

// Turning pictures in place, without loss (platform/pictures/losslessturn), as a journaled
// batch: each file's old bytes are kept beside the journal before the turned ones are
// renamed over it, so that "Annuler" and the recovery of a batch cut short can give them
// back. The modification time stays, and the shared thumbnail cache forgets the file.
// Window thread only; they block on the disk.

struct TurnOutcome
{
    enum class Status { Turned, Trimmed, CannotTurn, Failed };
    QString name;
    Status status = Status::Failed;
    bool turned() const { return status == Status::Turned || status == Status::Trimmed; }
};

QString turnCannotText(const QString &name);
QString turnCannotText(const QString &name, const QString &reason);
QString turnFailedText(const QString &name, const QString &reason);
QString turnTrimmedText();
QString turnedSummary(int turned, int failed);
QString turnUndoneSummary(int failed); // "Annuler" took a turn back

// Turns each named file of `folder`, in the given order. Every failure is reported as it
// happens; a picture trimmed to whole blocks is said once, at the end.
std::vector<TurnOutcome> turnPictures(const QString &folder, const QStringList &names, Turn turn,
                                      const FileCommandReport &report);

// Gives every file of a turn batch its kept old bytes back where it holds others; a file
// gone meanwhile is reported. Returns how many went back.
int restoreTurnedFiles(const StoredJournal &journal, const FileCommandReport &report);
// How many files of a turn batch hold other bytes than those kept for them.
std::size_t turnedOnDisk(const StoredJournal &journal);
