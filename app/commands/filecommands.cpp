// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/filecommands.h"

#include "app/commands/batchjournal.h"
#include "app/commands/filegroups.h"
#include "core/naming.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <QCoreApplication>

#include <functional>

#include <algorithm>

QString abandonMovesQuestion(MovesGivenUpBy by)
{
    // Close and RenameAll have their own wording. FolderChange and Other fall through to the
    // generic question after the switch. There is no default, so every enumerator is named.
    switch (by) {
    case MovesGivenUpBy::Close:
        return QCoreApplication::translate("FileCommands", "Voulez-vous abandonner vos déplacements ?");
    case MovesGivenUpBy::RenameAll:
        return QCoreApplication::translate("FileCommands",
                                           "Vous n'avez pas validé vos déplacements.\rVoulez-vous les abandonner ?");
    case MovesGivenUpBy::FolderChange:
    case MovesGivenUpBy::Other:
        break;
    }
    return QCoreApplication::translate("FileCommands",
                                       "Les déplacements n'ont pas été validés. Voulez-vous les abandonner ?");
}

QString noSelectionText() { return QCoreApplication::translate("FileCommands", "Aucun fichier n'est sélectionné"); }

QString renameOneSelectionText()
{
    return QCoreApplication::translate("FileCommands", "Pour renommer, une seule vignette doit être sélectionnée");
}

QString extensionChangeText()
{
    return QCoreApplication::translate("FileCommands", "Erreur : modification de l'extension interdite");
}

QString renameErrorText(const QString &oldName, const QString &newName)
{
    return QCoreApplication::translate("FileCommands", "Erreur en renommant %1 en %2").arg(oldName, newName);
}

QString moveExistsText(const QString &destination)
{
    return QCoreApplication::translate("FileCommands", "Déplacement impossible. Le fichier %1 existe déjà").arg(destination);
}

QString moveReadOnlyText(const QString &source)
{
    return QCoreApplication::translate("FileCommands", "Déplacement du fichier %1 impossible (lecture seule)").arg(source);
}

QString moveFailedText(const QString &source)
{
    return QCoreApplication::translate("FileCommands", "Le déplacement du fichier %1 a échoué").arg(source);
}

QString trashFailedText(const QString &path)
{
    return QCoreApplication::translate("FileCommands", "Le fichier %1 n'a pas pu être mis à la corbeille").arg(path);
}

QString deleteForGoodQuestion(const QString &path)
{
    return QCoreApplication::translate("FileCommands", "Le fichier %1 ne peut pas être mis à la corbeille.\n"
                                                       "Voulez-vous le supprimer définitivement ?")
        .arg(path);
}

QString deleteFailedText(const QString &path)
{
    return QCoreApplication::translate("FileCommands", "Le fichier %1 n'a pas pu être supprimé").arg(path);
}

namespace {

QString translated(const char *text)
{
    // The strings passed in are marked with QT_TRANSLATE_NOOP at the call sites under the same
    // "FileCommands" context, which is what lets them be found here.
    return QCoreApplication::translate("FileCommands", text);
}

// French counts 0 and 1 as singular; "Aucune" reads better than 0.
QString counted(int n, const char *none, const char *one, const char *many)
{
    // Only the `many` text has a placeholder, filled with n. For example, counted(3, …, "%1 images
    // renommées") gives "3 images renommées".
    return n == 0 ? translated(none) : n == 1 ? translated(one) : translated(many).arg(n);
}

QString withFailures(QString sentence, int failed)
{
    // `none` is empty because this branch runs only when failed is above zero. For example,
    // renamedSummary(5, 1) gives "5 images renommées, 1 échec".
    if (failed > 0)
        sentence += counted(failed, "", QT_TRANSLATE_NOOP("FileCommands", ", 1 échec"),
                            QT_TRANSLATE_NOOP("FileCommands", ", %1 échecs"));
    return sentence;
}

} // namespace

QString renamedSummary(int renamed, int failed)
{
    return withFailures(counted(renamed, QT_TRANSLATE_NOOP("FileCommands", "Aucune image renommée"),
                                QT_TRANSLATE_NOOP("FileCommands", "1 image renommée"),
                                QT_TRANSLATE_NOOP("FileCommands", "%1 images renommées")),
                        failed);
}

QString trashedSummary(int trashed, int deletedForGood, int failed)
{
    QString sentence;
    // The trash part shows when something was trashed, or when nothing was deleted for good, so a
    // run that did nothing still says "Aucune image mise à la corbeille". For example, (3, 1, 0)
    // gives "3 images mises à la corbeille, 1 image supprimée définitivement", and (0, 2, 0) gives
    // "2 images supprimées définitivement" alone.
    if (trashed > 0 || deletedForGood == 0)
        sentence = counted(trashed, QT_TRANSLATE_NOOP("FileCommands", "Aucune image mise à la corbeille"),
                           QT_TRANSLATE_NOOP("FileCommands", "1 image mise à la corbeille"),
                           QT_TRANSLATE_NOOP("FileCommands", "%1 images mises à la corbeille"));
    if (deletedForGood > 0) {
        // `none` is empty because deletedForGood is above zero here.
        const QString deleted = counted(deletedForGood, "", QT_TRANSLATE_NOOP("FileCommands", "1 image supprimée définitivement"),
                                        QT_TRANSLATE_NOOP("FileCommands", "%1 images supprimées définitivement"));
        sentence = sentence.isEmpty() ? deleted : sentence + QStringLiteral(", ") + deleted;
    }
    return withFailures(sentence, failed);
}

QString movedSummary(int moved, const QString &destination, int failed)
{
    // The destination is named only when at least one image moved.
    const QString sentence = moved == 0 ? translated(QT_TRANSLATE_NOOP("FileCommands", "Aucune image déplacée"))
                             : moved == 1
                                 ? translated(QT_TRANSLATE_NOOP("FileCommands", "1 image déplacée vers %1")).arg(destination)
                                 : translated(QT_TRANSLATE_NOOP("FileCommands", "%1 images déplacées vers %2"))
                                       .arg(QString::number(moved), destination);
    return withFailures(sentence, failed);
}

QString undoneSummary(bool move, int failed)
{
    return withFailures(move ? translated(QT_TRANSLATE_NOOP("FileCommands", "Déplacement annulé"))
                             : translated(QT_TRANSLATE_NOOP("FileCommands", "Renommage annulé")),
                        failed);
}

QString laterFailuresText(const QStringList &messages)
{
    // At most 20 messages are listed and the rest are only counted. For example, 23 messages give
    // "23 autres erreurs :", the first 20 lines, then "… et 3 autres."
    constexpr qsizetype Listed = 20;
    const qsizetype n = messages.size();
    QString text = n == 1 ? translated(QT_TRANSLATE_NOOP("FileCommands", "Une autre erreur :"))
                          : translated(QT_TRANSLATE_NOOP("FileCommands", "%1 autres erreurs :")).arg(n);
    text += u'\n' + messages.first(std::min(n, Listed)).join(u'\n');
    if (n > Listed)
        text += u'\n'
                + (n - Listed == 1 ? translated(QT_TRANSLATE_NOOP("FileCommands", "… et 1 autre."))
                                   : translated(QT_TRANSLATE_NOOP("FileCommands", "… et %1 autres.")).arg(n - Listed));
    return text;
}

namespace {

// The batch of the renames planned for `names`: each name that changes to a plain name,
// with its companions; a name left as it is or refused unasked gets no pair.
GroupedBatch plannedBatch(BatchKind kind, const QString &folder, const QStringList &names,
                          const std::vector<QString> &planned, const CompanionMap *companions)
{
    GroupedBatch plan;
    plan.batch = newBatch(kind, folder, folder);
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const QString &old = names[qsizetype(i)];
        // `names` and `planned` are read at the same index, so they must have the same length. An
        // unchanged name or one that is not plain gets no pair.
        if (planned[i] == old || !IsPlainFileName(planned[i].toStdU16String()))
            skipEntry(plan, i);
        else
            addGroup(plan, i, old, planned[i], companionsOf(companions, old));
    }
    return plan;
}

// Runs the planned renames in order under their journal.
std::vector<RenameOutcome> runPlanned(BatchKind kind, const QString &folder, const QStringList &names,
                                      const std::vector<QString> &planned, const FileCommandReport &report,
                                      const CompanionMap *companions)
{
    // The whole plan exists before the journal is opened, so all its pairs are written before any
    // rename.
    const GroupedBatch plan = plannedBatch(kind, folder, names, planned, companions);
    JournaledBatch journal(plan.batch, report.failed);
    std::vector<RenameOutcome> outcomes;
    outcomes.reserve(planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const QString &old = names[qsizetype(i)];
        // An unchanged name gets a successful outcome without touching the disk.
        if (planned[i] == old) {
            RenameOutcome unchanged;
            unchanged.oldName = unchanged.newName = old;
            unchanged.result.ok = true;
            outcomes.push_back(unchanged);
        } else {
            // Entries skipped in the plan still go through renameEntry. Only a Refused outcome is
            // reported here.
            outcomes.push_back(renameEntry(plan, i, old, planned[i], journal, report));
            if (outcomes.back().status == RenameOutcome::Status::Refused)
                report.fail(renameOutcomeError(outcomes.back()));
        }
        // Progress is given for every index, unchanged ones included.
        report.progress(int(i));
    }
    return outcomes;
}

} // namespace

std::vector<RenameOutcome> renameAll(const QString &folder, const QStringList &names,
                                     const QString &baseName, const FileCommandReport &report,
                                     const CompanionMap *companions)
{
    const int n = int(names.size());
    const int digits = PositionDigits(n);
    const std::u16string base = baseName.toStdU16String();
    std::vector<QString> planned;
    planned.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        planned.push_back(QString::fromStdU16String(RenameAllName(base, i, digits, names[i].toStdU16String())));
    return runPlanned(BatchKind::RenameAll, folder, names, planned, report, companions);
}

std::vector<RenameOutcome> removePrefixes(const QString &folder, const QStringList &names,
                                          const FileCommandReport &report, const CompanionMap *companions)
{
    // A name without a prefix is planned as itself: left alone, not journaled.
    std::vector<QString> planned;
    planned.reserve(std::size_t(names.size()));
    for (const QString &old : names) {
        std::u16string stripped;
        // StripOrderPrefix writes into `stripped` only as its return value allows. When it returns
        // false, the old name is kept, and runPlanned then treats the entry as unchanged.
        planned.push_back(StripOrderPrefix(old.toStdU16String(), stripped) ? QString::fromStdU16String(stripped) : old);
    }
    return runPlanned(BatchKind::RemovePrefixes, folder, names, planned, report, companions);
}

RenameOutcome renameOne(const QString &folder, const QString &oldName, const QString &newName,
                        const CompanionMap *companions)
{
    // A changed extension is refused before any journal is opened or the disk is touched.
    if (!SameExtension(oldName.toStdU16String(), newName.toStdU16String())) {
        RenameOutcome refused;
        refused.oldName = oldName;
        refused.newName = newName;
        refused.status = RenameOutcome::Status::ExtensionChanged;
        return refused;
    }
    // The report is empty, so nothing is announced from inside; the caller gets the text from
    // renameOneMessage. front() is safe because one name always yields one outcome.
    return runPlanned(BatchKind::RenameOne, folder, {oldName}, {newName}, {}, companions).front();
}

QString renameOneMessage(const RenameOutcome &outcome)
{
    // Renamed and Unchanged give an empty message.
    switch (outcome.status) {
    case RenameOutcome::Status::ExtensionChanged: return extensionChangeText();
    case RenameOutcome::Status::Refused: return renameOutcomeError(outcome);
    case RenameOutcome::Status::Renamed:
    case RenameOutcome::Status::Unchanged: break;
    }
    return {};
}

void applyRenames(ThumbList &list, const std::vector<RenameOutcome> &outcomes)
{
    // Only the common length is walked, so extra entries on either side are ignored. Outcomes line
    // up with the list index by index, and only renamed entries change.
    const std::size_t n = std::min(list.size(), outcomes.size());
    for (std::size_t i = 0; i < n; ++i)
        if (outcomes[i].renamed())
            list[i].name = outcomes[i].newName.toStdU16String();
}

namespace {

// A picture's companions go where it went: to the trash, or for good when it was deleted
// for good.
void discardCompanions(const QDir &dir, const QStringList &companions, bool forGood, const FileCommandReport &report)
{
    for (const QString &companion : companions) {
        const QString path = dir.filePath(companion);
        if (forGood) {
            // A companion that cannot be removed is reported and the loop goes on.
            if (!removeFile(path))
                report.fail(deleteFailedText(path));
            continue;
        }
        const TrashResult trashed = moveToTrash(path);
        // A Vanished companion needs nothing. NoTrash is only reported for a companion; the user
        // is never asked about deleting it for good.
        if (trashed.status == TrashResult::Status::Failed || trashed.status == TrashResult::Status::NoTrash)
            report.fail(trashFailedText(path));
    }
}

} // namespace

std::vector<TrashOutcome> trashFiles(const QString &folder, const QStringList &names,
                                     const FileCommandReport &report,
                                     const std::function<bool(const QString &question)> &confirm,
                                     const CompanionMap *companions)
{
    const QDir dir(folder);
    std::vector<TrashOutcome> outcomes;
    outcomes.reserve(std::size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        TrashOutcome outcome;
        outcome.name = names[i];
        const QString path = dir.filePath(names[i]);
        outcome.trash = moveToTrash(path);
        switch (outcome.trash.status) {
        case TrashResult::Status::Trashed: outcome.status = TrashOutcome::Status::Trashed; break;
        case TrashResult::Status::Vanished: outcome.status = TrashOutcome::Status::Vanished; break;
        case TrashResult::Status::Failed:
            outcome.status = TrashOutcome::Status::Failed;
            report.fail(trashFailedText(path));
            break;
        case TrashResult::Status::NoTrash:
            // Without a confirm callback the file is kept, so nothing is deleted for good unasked.
            if (!confirm || !confirm(deleteForGoodQuestion(path))) {
                outcome.status = TrashOutcome::Status::KeptByUser;
            } else if ((outcome.removal = removeFile(path))) {
                outcome.status = TrashOutcome::Status::DeletedForGood;
            } else {
                outcome.status = TrashOutcome::Status::Failed;
                report.fail(deleteFailedText(path));
            }
            break;
        }
        // Companions follow only when leavesSheet() says the picture has left the sheet. They are
        // removed for good only when the picture was.
        if (outcome.leavesSheet())
            discardCompanions(dir, companionsOf(companions, names[i]),
                              outcome.status == TrashOutcome::Status::DeletedForGood, report);
        outcomes.push_back(outcome);
        report.progress(i);
    }
    return outcomes;
}

MoveOutcome MoveOneFile(const QString &source, const QString &destination)
{
    MoveOutcome outcome;
    outcome.source = source;
    outcome.destination = destination;
    if (isReadOnlyFile(source)) {
        // Refused before anything is tried. A taken destination still comes first in what
        // the user is told; looking at it decides only the message.
        const QFileInfo target(destination);
        // exists() follows symbolic links and is false for a dangling one, so isSymLink also
        // counts a dangling link as taken.
        const bool taken = target.exists() || target.isSymLink();
        outcome.status = taken ? MoveOutcome::Status::Exists : MoveOutcome::Status::ReadOnly;
        // The error is set as if a move had been tried: EEXIST on the destination, or EPERM on the
        // source.
        outcome.result.error = taken ? EEXIST : EPERM;
        outcome.result.failedPath = taken ? destination : source;
        return outcome;
    }
    outcome.result = moveFileNoReplace(source, destination);
    if (outcome.result)
        outcome.status = MoveOutcome::Status::Moved;
    else if (outcome.result.error == EEXIST && outcome.result.failedPath == destination)
        outcome.status = MoveOutcome::Status::Exists;
    else
        outcome.status = MoveOutcome::Status::Failed;
    return outcome;
}

QString moveMessage(const MoveOutcome &outcome)
{
    switch (outcome.status) {
    case MoveOutcome::Status::Moved: break;
    case MoveOutcome::Status::Exists: return moveExistsText(outcome.destination);
    case MoveOutcome::Status::ReadOnly: return moveReadOnlyText(outcome.source);
    case MoveOutcome::Status::Failed: return moveFailedText(outcome.source);
    }
    return {};
}

std::vector<MoveOutcome> moveFiles(const QString &folder, const QStringList &names,
                                   const QString &destinationFolder,
                                   const FileCommandReport &report, const CompanionMap *companions)
{
    const QDir from(folder);
    const QDir to(destinationFolder);
    GroupedBatch plan;
    plan.batch = newBatch(BatchKind::Move, folder, destinationFolder);
    for (int i = 0; i < names.size(); ++i) {
        // Only plain names join the journal, keeping their own name; the batch's target folder is
        // what changes. Other names are moved directly, without the journal.
        if (IsPlainFileName(names[i].toStdU16String()))
            addGroup(plan, std::size_t(i), names[i], names[i], companionsOf(companions, names[i]));
        else
            skipEntry(plan, std::size_t(i));
    }
    JournaledBatch journal(plan.batch, report.failed);
    std::vector<MoveOutcome> outcomes;
    outcomes.reserve(std::size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        if (plan.firstPair[std::size_t(i)] < 0) {
            outcomes.push_back(MoveOneFile(from.filePath(names[i]), to.filePath(names[i])));
        } else {
            // The outcome is the picture's, or that of the member that refused the group.
            const RenamePair *picturePair = &plan.batch.pairs[std::size_t(plan.firstPair[std::size_t(i)])];
            MoveOutcome picture, last;
            // A negative result means no member refused. The picture's outcome is then kept;
            // otherwise `last`, the outcome of the last member tried, is kept.
            const int refused = carryGroup(plan, std::size_t(i), journal, [&](const RenamePair &pair) {
                const QString name = QString::fromStdU16String(pair.oldName);
                last = MoveOneFile(from.filePath(name), to.filePath(name));
                if (&pair == picturePair)
                    picture = last;
                // carryGroup decides from this result whether the group goes on.
                return last.result;
            }, report);
            outcomes.push_back(refused < 0 ? picture : last);
        }
        // Every entry that did not move is reported, journaled or not.
        if (!outcomes.back().moved())
            report.fail(moveMessage(outcomes.back()));
        report.progress(i);
    }
    return outcomes;
}

void removeSheetEntries(ThumbSheet &sheet, std::vector<int> positions)
{
    // One pass over each list, however many entries go: linear in the sheet.
    std::vector<bool> gone(std::size_t(sheet.count()), false);
    // Out-of-range positions are ignored, and duplicates only set the same flag again.
    for (const int p : positions)
        if (p >= 0 && p < sheet.count())
            gone[std::size_t(p)] = true;
    // This is a stable in-place compaction that keeps order. With five entries and positions {1,
    // 3}, entries 0, 2 and 4 move to 0, 1 and 2, and the tail is erased.
    const auto compact = [&gone](auto &list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (gone[i])
                continue;
            if (kept != i)
                list[kept] = std::move(list[i]);
            ++kept;
        }
        list.erase(list.begin() + std::ptrdiff_t(kept), list.end());
    };
    compact(sheet.thumbList);
    compact(sheet.thumbInfo); // never longer than the names
}

int indexOfName(const QStringList &names, const QString &name)
{
    // The exact match wins over an earlier case-insensitive one. Searching {"a.jpg", "A.jpg"} for
    // "A.jpg" gives 1, not 0. When nothing matches, the result is -1.
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0)
        return int(exact);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
