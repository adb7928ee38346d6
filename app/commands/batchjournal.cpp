// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/batchjournal.h"

#include "app/commands/filecommands.h"
#include "app/commands/turnpictures.h"
#include "platform/files/fileops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace {

QString qs(const std::u16string &text)
{
    // Converts the journal's UTF-16 names and folders to QString.
    return QString::fromStdU16String(text);
}

bool presentAt(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link alone says false; isSymLink makes a name held by
    // a broken link count as taken.
    return info.exists() || info.isSymLink();
}

// Whether `copy` holds `original` whole: the same file under a second link, or, for a
// batch that crosses folders, a regular file of the same size and bytes (a move killed
// between its copy and the removal of its source).
bool wholeCopy(const RenameBatch &batch, const QString &original, const QString &copy)
{
    // lstat does not follow links and both must be regular files, so a link is never taken for a
    // copy.
    struct stat a, b;
    if (::lstat(QFile::encodeName(original).constData(), &a) != 0 || ::lstat(QFile::encodeName(copy).constData(), &b) != 0
        || !S_ISREG(a.st_mode) || !S_ISREG(b.st_mode))
        return false;
    // The same device and inode: one file under two names.
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return true;
    // Inside one folder a pair is a rename, so distinct inodes there are two distinct files; a
    // size mismatch settles it without reading.
    if (batch.folder == batch.target || a.st_size != b.st_size)
        return false;
    QFile first(original);
    QFile second(copy);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    // Compared 256 KiB at a time; an empty read before the end counts as a mismatch, and at the
    // end the second file must be at its end too.
    constexpr qint64 Block = 256 * 1024;
    while (!first.atEnd()) {
        const QByteArray block = first.read(Block);
        if (block.isEmpty() || block != second.read(Block))
            return false;
    }
    return second.atEnd();
}

QString originalRemovedText(const QString &original, const QString &copy)
{
    return QCoreApplication::translate("BatchJournal", "Le fichier %1 était déjà copié en entier dans %2 : l'original a été supprimé")
        .arg(original, copy);
}

QString copyRemovedText(const QString &original, const QString &copy)
{
    return QCoreApplication::translate("BatchJournal", "Le fichier %1 était déjà copié en entier dans %2 : la copie a été supprimée")
        .arg(original, copy);
}

QString bothStayText(const QString &original, const QString &copy)
{
    return QCoreApplication::translate("BatchJournal", "Le fichier %1 est aussi copié en entier dans %2 : les deux restent")
        .arg(original, copy);
}

// One pair's operation: a rename inside one folder, a move between two.
FileOpResult carry(const RenameBatch &batch, const QString &from, const QString &to)
{
    // The folder strings are compared as newBatch normalised them.
    return batch.folder == batch.target ? renameNoReplace(from, to) : moveFileNoReplace(from, to);
}

} // namespace

RenameBatch newBatch(BatchKind kind, const QString &folder, const QString &target)
{
    RenameBatch batch;
    batch.kind = kind;
    // Absolute and cleaned, so the same folder spelt "a/./b/" or "a/b" compares equal here, in
    // undoableSummary and in carry's folder test.
    batch.folder = QDir::cleanPath(QDir(folder).absolutePath()).toStdU16String();
    batch.target = QDir::cleanPath(QDir(target).absolutePath()).toStdU16String();
    return batch;
}

JournaledBatch::JournaledBatch(const RenameBatch &batch, const std::function<void(const QString &)> &failed)
{
    // An empty batch writes no journal; when the journal cannot be started the caller hears why
    // through failed, if given, and the batch goes on unjournaled.
    if (!batch.pairs.empty() && !m_writer.start(batch) && failed)
        failed(journalFailedText(m_writer.errorText()));
}

QString journalFailedText(const QString &reason)
{
    return QCoreApplication::translate("BatchJournal", "Le journal des renommages n'a pas pu être écrit (%1) : "
                                                       "cette opération ne pourra pas être annulée.")
        .arg(reason);
}

QString nothingToUndoText()
{
    return QCoreApplication::translate("BatchJournal", "Il n'y a rien à annuler dans ce dossier");
}

QString undoGoneText(const QString &name)
{
    return QCoreApplication::translate("BatchJournal", "Le fichier %1 a été renommé, déplacé ou supprimé depuis : il reste tel quel")
        .arg(name);
}

QString undoTakenText(const QString &name, const QString &oldName)
{
    return QCoreApplication::translate("BatchJournal", "Le fichier %1 garde son nom : le nom %2 est déjà pris").arg(name, oldName);
}

namespace {

std::optional<JournalSummary> undoableSummary(const QString &folder)
{
    // Normalised as newBatch does, so it matches the stored folder string.
    const std::u16string wanted = QDir::cleanPath(QDir(folder).absolutePath()).toStdU16String();
    // The folder's newest batch alone counts: the older journals are not read.
    std::optional<JournalSummary> undoable;
    // The callback returns true to keep scanning and false to stop; it stops at the first summary
    // of this folder whatever its state, so an undo, an unfinished or an undone batch there hides
    // every older one.
    forEachJournalSummary([&](const JournalSummary &summary) {
        if (summary.batch.folder != wanted)
            return true;
        if (summary.state == BatchState::Complete && summary.batch.kind != BatchKind::Undo)
            undoable = summary;
        return false;
    });
    return undoable;
}

} // namespace

bool hasUndoableBatch(const QString &folder)
{
    // An empty folder has nothing to undo and no journal is scanned.
    return !folder.isEmpty() && undoableSummary(folder).has_value();
}

std::optional<StoredJournal> undoableBatch(const QString &folder)
{
    const auto summary = undoableSummary(folder);
    StoredJournal journal;
    // The whole journal is read and its state checked again from the full record; a journal that
    // cannot be read gives nothing to undo.
    if (summary && readJournal(summary->path, journal) && journal.record.state == BatchState::Complete)
        return journal;
    return std::nullopt;
}

int undoBatch(const StoredJournal &journal, const FileCommandReport &report)
{
    // A turn is undone by writing back the kept bytes, not by renaming.
    if (journal.record.batch.kind == BatchKind::Turn) {
        // Marked after: a crash in the middle leaves the batch to undo again, which only
        // writes back the files still turned.
        const int restored = restoreTurnedFiles(journal, report);
        markJournal(journal.path, BatchState::Undone);
        return restored;
    }
    // The undo is a batch of its own with its own journal, so it can be recovered like any other.
    const RenameBatch undo = UndoBatch(journal.record);
    JournaledBatch log(undo, report.failed);
    // Marked first: a crash in the middle leaves the undo's own journal to finish, and
    // this batch is not offered for undo again.
    markJournal(journal.path, BatchState::Undone);
    const QDir from(qs(undo.folder));
    const QDir to(qs(undo.target));
    auto paths = [&](std::size_t i) {
        return std::pair(from.filePath(qs(undo.pairs[i].oldName)), to.filePath(qs(undo.pairs[i].newName)));
    };
    int restored = 0;
    // GroupEnd gives the end of a group of linked pairs, which moves whole or not at all.
    for (std::size_t first = 0, end = 0; first < undo.pairs.size(); first = end) {
        end = GroupEnd(undo.pairs, first);
        // An old name taken for one member keeps the whole group where it is.
        std::size_t taken = first;
        // Looks for the first member whose old name is present again.
        while (taken < end && !presentAt(paths(taken).second))
            ++taken;
        if (taken < end) {
            const auto [name, back] = paths(taken);
            report.fail(undoTakenText(name, back));
            // Progress jumps to the group's last pair, so a skipped group still counts as handled.
            report.progress(int(end - 1));
            continue;
        }
        for (std::size_t i = first; i < end; ++i) {
            const auto [name, back] = paths(i);
            const FileOpResult result = carry(undo, name, back);
            if (result) {
                // Each success goes into the undo's journal, so a crash leaves it knowing which
                // pairs are back.
                log.done(i);
                ++restored;
            } else if (result.error == EEXIST) {
                report.fail(undoTakenText(name, back));
            } else if (result.error == ENOENT && result.failedPath == name) {
                report.fail(undoGoneText(name));
            } else {
                report.fail(renameErrorText(name, back));
            }
            report.progress(int(i));
        }
    }
    return restored;
}

std::vector<StoredJournal> interruptedBatches()
{
    std::vector<StoredJournal> out;
    for (const JournalSummary &summary : journalSummaries()) {
        StoredJournal journal;
        // A running summary is read in full and kept only when its record still says running and
        // it is not marked in use.
        if (summary.state == BatchState::Running && readJournal(summary.path, journal)
            && journal.record.state == BatchState::Running && !journal.inUse)
            out.push_back(std::move(journal));
    }
    return out;
}

namespace {

// What a batch was, with its folders.
QString batchText(const RenameBatch &batch)
{
    const QString folder = qs(batch.folder);
    const QString target = qs(batch.target);
    switch (batch.kind) {
    case BatchKind::Commit:
        return QCoreApplication::translate("BatchJournal", "Validation de l'ordre du dossier %1").arg(folder);
    case BatchKind::RenameAll:
        return QCoreApplication::translate("BatchJournal", "Renommage de tous les fichiers du dossier %1").arg(folder);
    case BatchKind::RemovePrefixes:
        return QCoreApplication::translate("BatchJournal", "Suppression des préfixes du dossier %1").arg(folder);
    case BatchKind::RenameOne:
        return QCoreApplication::translate("BatchJournal", "Renommage d'un fichier du dossier %1").arg(folder);
    case BatchKind::Move:
        return QCoreApplication::translate("BatchJournal", "Déplacement de fichiers du dossier %1 vers le dossier %2")
            .arg(folder, target);
    case BatchKind::Turn:
        return QCoreApplication::translate("BatchJournal", "Rotation d'images du dossier %1").arg(folder);
    case BatchKind::Undo:
        if (folder == target)
            return QCoreApplication::translate("BatchJournal", "Annulation de renommages dans le dossier %1").arg(folder);
        return QCoreApplication::translate("BatchJournal", "Annulation d'un déplacement : retour des fichiers du dossier %1 "
                                                           "vers le dossier %2")
            .arg(folder, target);
    }
    // Reached only for a kind outside the listed cases.
    return folder;
}

// Pairs whose file the disk shows under its new name alone: what the record says lags
// behind, as "done" records are written a few at a time.
std::size_t doneOnDisk(const RenameBatch &batch)
{
    // A pair counts when its old name is absent and its new one present; both present, as with a
    // copy not yet removed, counts as not done.
    const QDir from(qs(batch.folder));
    const QDir to(qs(batch.target));
    std::size_t done = 0;
    for (const RenamePair &pair : batch.pairs)
        if (!presentAt(from.filePath(qs(pair.oldName))) && presentAt(to.filePath(qs(pair.newName))))
            ++done;
    return done;
}

// Beyond this many, the question names the count of the others only.
constexpr std::size_t ListedBatches = 10;

} // namespace

QString interruptedQuestion(const std::vector<StoredJournal> &journals)
{
    QString text = journals.size() == 1
            ? QCoreApplication::translate("BatchJournal", "Une opération sur des fichiers a été interrompue :")
            : QCoreApplication::translate("BatchJournal", "%1 opérations sur des fichiers ont été interrompues :")
                  .arg(journals.size());
    // At most ListedBatches lines: 13 interrupted batches give 10 lines and "Et 3 autres.".
    for (std::size_t i = 0; i < journals.size() && i < ListedBatches; ++i) {
        const RenameBatch &batch = journals[i].record.batch;
        text += u'\n'
                + QCoreApplication::translate("BatchJournal", "%1 (%2 fichiers sur %3 traités).")
                      .arg(batchText(batch),
                           QString::number(batch.kind == BatchKind::Turn ? turnedOnDisk(journals[i]) : doneOnDisk(batch)),
                           QString::number(batch.pairs.size()));
    }
    if (journals.size() > ListedBatches)
        text += u'\n' + QCoreApplication::translate("BatchJournal", "Et %1 autres.").arg(journals.size() - ListedBatches);
    return text + u'\n'
            + QCoreApplication::translate("BatchJournal", "Terminer : mener chaque opération à son terme.\n"
                                                          "Annuler : rendre aux fichiers leurs noms et leurs dossiers d'avant.\n"
                                                          "Laisser : laisser les fichiers tels qu'ils sont.");
}

QStringList interruptedChoices()
{
    // Same order as the three explanation lines ending interruptedQuestion.
    return {QCoreApplication::translate("BatchJournal", "Terminer"), QCoreApplication::translate("BatchJournal", "Annuler"), QCoreApplication::translate("BatchJournal", "Laisser")};
}

bool recoverBatch(const StoredJournal &journal, Recovery choice, const FileCommandReport &report)
{
    JournalWriter writer;
    // A journal that cannot be resumed is left untouched and nothing on disk moves.
    if (!writer.resume(journal.path))
        return false;
    const RenameBatch &batch = journal.record.batch;
    const std::vector<bool> &done = journal.record.done;
    const QDir from(qs(batch.folder));
    const QDir to(qs(batch.target));
    auto paths = [&](std::size_t i) {
        return std::pair(from.filePath(qs(batch.pairs[i].oldName)), to.filePath(qs(batch.pairs[i].newName)));
    };
    auto onDisk = [&](const QString &oldPath, const QString &newPath) {
        PairOnDisk disk{presentAt(oldPath), presentAt(newPath)};
        // Compared only when both names are present; that is the only case a pair can be
        // duplicated.
        disk.sameFile = disk.oldPresent && disk.newPresent && wholeCopy(batch, oldPath, newPath);
        return disk;
    };
    const std::size_t n = batch.pairs.size();
    auto finishPair = [&](std::size_t i, PairStep step) {
        const auto [oldPath, newPath] = paths(i);
        switch (step) {
        // A pair that has not moved yet is moved and recorded done.
        case PairStep::Rename:
            if (carry(batch, oldPath, newPath))
                writer.markDone(i);
            else
                report.fail(renameErrorText(oldPath, newPath));
            break;
        case PairStep::Nothing:
            // The file is already under its new name: the journal had not caught up.
            if (!done[i] && presentAt(newPath))
                writer.markDone(i); // done before the crash, not yet recorded
            break;
        case PairStep::Duplicate:
            // The copy is whole, so the original is removed and the pair recorded done; the
            // removal is reported to the user through fail.
            if (removeFile(oldPath)) {
                writer.markDone(i);
                report.fail(originalRemovedText(oldPath, newPath));
            } else {
                report.fail(renameErrorText(oldPath, newPath));
            }
            break;
        case PairStep::Gone: report.fail(undoGoneText(oldPath)); break;
        case PairStep::Taken: report.fail(renameErrorText(oldPath, newPath)); break;
        }
    };
    auto takeBackPair = [&](std::size_t i, PairStep step) {
        const auto [oldPath, newPath] = paths(i);
        switch (step) {
        case PairStep::Rename:
            // Back from the new name to the old; nothing is recorded since the batch ends as
            // undone.
            if (!carry(batch, newPath, oldPath))
                report.fail(renameErrorText(newPath, oldPath));
            break;
        case PairStep::Nothing: break;
        case PairStep::Duplicate:
            // The original is kept and the whole copy removed.
            if (removeFile(newPath))
                report.fail(copyRemovedText(oldPath, newPath));
            else
                report.fail(renameErrorText(newPath, oldPath));
            break;
        case PairStep::Gone: report.fail(undoGoneText(newPath)); break;
        case PairStep::Taken: report.fail(undoTakenText(newPath, oldPath)); break;
        }
    };
    // Each group's steps one way; false when a name taken refuses one of its members.
    auto steps = [&](std::size_t first, std::size_t end, bool finishing, std::vector<PairStep> &out) {
        out.clear();
        for (std::size_t i = first; i < end; ++i) {
            const auto [oldPath, newPath] = paths(i);
            const PairOnDisk disk = onDisk(oldPath, newPath);
            // FinishStep and TakeBackStep choose each member's step from its done flag and what
            // the disk shows.
            out.push_back(finishing ? FinishStep(done[i], disk) : TakeBackStep(done[i], disk));
        }
        return std::find(out.begin(), out.end(), PairStep::Taken) == out.end();
    };
    auto apply = [&](std::size_t first, std::size_t end, bool finishing, const std::vector<PairStep> &chosen) {
        // Finishing runs the members in order; taking back runs them in reverse, the last member
        // done being the first undone.
        if (finishing)
            for (std::size_t i = first; i < end; ++i)
                finishPair(i, chosen[i - first]);
        else
            for (std::size_t i = end; i-- > first;)
                takeBackPair(i, chosen[i - first]);
    };
    // A group goes the chosen way whole; refused for one member, it goes the other way
    // whole rather than apart, and the member refused is reported.
    auto recoverGroup = [&](std::size_t first, std::size_t end, bool finishing) {
        std::vector<PairStep> wanted, other;
        // Only when the other way has no member refused; if both ways are refused the chosen way
        // is applied, and its Taken members are reported as they come.
        if (!steps(first, end, finishing, wanted) && steps(first, end, !finishing, other)) {
            // The first refused member of the chosen way.
            const std::size_t refused = first + std::size_t(std::find(wanted.begin(), wanted.end(), PairStep::Taken) - wanted.begin());
            if (finishing)
                finishPair(refused, PairStep::Taken);
            else
                takeBackPair(refused, PairStep::Taken);
            apply(first, end, !finishing, other);
        } else {
            apply(first, end, finishing, wanted);
        }
    };
    // Turn batches have no pairs to carry: what changes is the recorded state.
    if (batch.kind == BatchKind::Turn) {
        // Each file holds its old bytes or its new ones whole: finishing keeps what was
        // turned (undoable as usual), taking back writes the kept bytes back.
        removeStaleMoveTemporaries(qs(batch.folder));
        if (choice == Recovery::TakeBack)
            restoreTurnedFiles(journal, report);
        // Finish keeps the turned files as a complete, undoable batch; Leave ends the batch as
        // left.
        writer.finish(choice == Recovery::Finish ? BatchState::Complete
                      : choice == Recovery::TakeBack ? BatchState::Undone
                                                      : BatchState::Left);
        return true;
    }
    switch (choice) {
    case Recovery::Leave:
        // Nothing moves; pairs not done with a whole copy under both names are reported so the
        // duplicate is known.
        for (std::size_t i = 0; i < n; ++i) {
            const auto [oldPath, newPath] = paths(i);
            if (!done[i] && onDisk(oldPath, newPath).sameFile)
                report.fail(bothStayText(oldPath, newPath));
        }
        writer.finish(BatchState::Left);
        return true;
    case Recovery::Finish:
        // Groups are finished in order, progress reaching each group's last pair.
        for (std::size_t first = 0, end = 0; first < n; first = end) {
            end = GroupEnd(batch.pairs, first);
            recoverGroup(first, end, true);
            report.progress(int(end - 1));
        }
        writer.finish(BatchState::Complete);
        return true;
    case Recovery::TakeBack:
        // Groups are taken back from the end: the group's first pair is found by stepping back
        // while pairs are linked to the previous one, so with pairs 3 and 4 linked in five, the
        // first group is pairs 2 to 4 and progress reads 5 - 2 - 1 = 2.
        for (std::size_t end = n; end > 0;) {
            std::size_t first = end - 1;
            while (first > 0 && batch.pairs[first].withPrevious)
                --first;
            recoverGroup(first, end, false);
            report.progress(int(n - first - 1));
            end = first;
        }
        writer.finish(BatchState::Undone);
        return true;
    }
    // Reached only for a choice outside the listed values.
    return true;
}
