// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's file commands: rename all, prefix removal, rename one, trash and move.
// The work is done by app/commands; these handlers ask, show and bring the sheet in line.

#include "app/formorvalis.h"

#include "app/commands/batchjournal.h"
#include "app/commands/filegroups.h"
#include "app/commands/dropfiles.h"
#include "app/commands/formrenall.h"
#include "app/commands/formrenone.h"
#include "app/commands/turnpictures.h"
#include "app/dialogs/userdialogs.h"
#include "app/panels/controlpanel.h"
#include "app/panels/foldertree.h"
#include "app/sheet/sheetview.h"
#include "app/viewing/previewpane.h"
#include "core/naming.h"
#include "core/renamejournal.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

// Runs the main window's file commands (rename all, prefix removal, rename one, trash, move, undo,
// interrupted-batch recovery and dropped files) through the command functions, then brings the
// sheet, file list, preview and status panel in line. Most commands return at once while BusyFlag
// is set, go back to the sheet's folder with returnToSheetFolder, and wrap their work in BeginBusy
// and EndBusy. Each hands progressReport's callbacks to the command, so progress and failures show
// while it runs. Most end in commandDone, which follows a renamed preview, writes the summary and
// shows the failures held back. Rename all, sort-independent undo and drops act on the listing's
// order, so commands that give up uncommitted sheet moves ask first when PendingMoves is set.
bool FormOrvalis::returnToSheetFolder()
{
    // The sheet's own folder, as it is now: after a refused folder change the tree and the
    // listing show another folder, whose files must not be touched; and a file removed
    // outside is reported by name.
    if (!canEnterFolder(m_folder.CurrentFolder)) {
        showMessage(tr("Impossible d'ouvrir le dossier %1").arg(m_folder.CurrentFolder));
        return false;
    }
    // Pointing the listing and the tree back at the sheet's folder makes later FileList calls
    // describe the same files the sheet shows.
    m_folder.FileList.setDirectory(m_folder.CurrentFolder);
    m_folderTree->showFolder(m_folder.CurrentFolder);
    return true;
}

// Positions come out in ascending sheet order, so a command's k-th outcome can be mapped back to
// positions[k], as the trash and move handlers do.
std::vector<int> FormOrvalis::selectedPositions() const
{
    std::vector<int> positions;
    for (int i = 0; i < m_folder.Sheet.count(); ++i)
        if (m_folder.Sheet.IsSelected(i))
            positions.push_back(i);
    return positions;
}

// Names are produced in the same order as the positions, which keeps the k-th name, the k-th
// outcome and positions[k] together.
QStringList FormOrvalis::namesAt(const std::vector<int> &positions) const
{
    QStringList names;
    for (const int p : positions)
        names << m_folder.nameAt(p);
    return names;
}

FileCommandReport FormOrvalis::progressReport()
{
    // Each call starts a fresh failure state: no failure shown yet and none held back.
    m_firstFailureShown = false;
    m_laterFailures.clear();
    // The first failure at once; a folder of taken names must not bring thousands of boxes,
    // so the others wait for one box at the end (commandDone).
    return {[this](const QString &message) {
                // Example: three failures in one command give one box at once for the first and,
                // at commandDone, one box holding the other two.
                if (m_firstFailureShown) {
                    m_laterFailures << message;
                    return;
                }
                m_firstFailureShown = true;
                showMessage(message);
            },
            [this](int index) { m_progress->setValue(index); }};
}

// Ends a command: the preview follows a rename of the picture it shows, the sentence goes to the
// status panel and any held-back failures are shown.
void FormOrvalis::commandDone(const QString &sentence, const std::vector<RenameOutcome> &renames)
{
    // Looked up once: a batch may give one file's old name to another.
    const QString shown = m_preview->CurrentPicture();
    // Example: with A0 shown and the outcomes A0→A1 then A1→A2, find_if stops at A0→A1, so the
    // preview moves to A1 and does not follow on to A2.
    const auto renamed = std::find_if(renames.begin(), renames.end(), [&shown](const RenameOutcome &outcome) {
        return outcome.renamed() && outcome.oldName == shown;
    });
    if (renamed != renames.end())
        m_preview->pictureRenamed(renamed->oldName, renamed->newName);
    m_preview->dropIfGone();
    m_fileStatus->setText(sentence);
    showLaterFailures();
    // A folder read again clears the panel when it ends; the sentence outlasts it.
    if (m_loader->isBuilding())
        connect(
            m_loader, &FolderLoader::finished, m_fileStatus, [this, sentence] { m_fileStatus->setText(sentence); },
            Qt::SingleShotConnection);
}

// All held-back failures go into a single box; the reset lets the next command show its first
// failure at once again.
void FormOrvalis::showLaterFailures()
{
    if (!m_laterFailures.isEmpty())
        showMessage(laterFailuresText(m_laterFailures));
    m_laterFailures.clear();
    m_firstFailureShown = false;
}

// Renamed outcomes count as renamed, Refused and ExtensionChanged outcomes count as failed, and
// any other status counts in neither; e.g. renamed, Refused, renamed gives 2 renamed and 1 failed.
QString FormOrvalis::renamedSummaryOf(const std::vector<RenameOutcome> &outcomes)
{
    int renamed = 0, failed = 0;
    for (const RenameOutcome &outcome : outcomes) {
        renamed += outcome.renamed();
        failed += outcome.status == RenameOutcome::Status::Refused
                  || outcome.status == RenameOutcome::Status::ExtensionChanged;
    }
    return renamedSummary(renamed, failed);
}

void FormOrvalis::afterFolderRenames(const std::vector<RenameOutcome> &outcomes, bool movesGivenUp)
{
    // The renames follow the file list's order; the sheet shows it only while it has no
    // moves of its own and the same entries. Otherwise it is read again as the folder now is.
    const bool inStep = !movesGivenUp && m_folder.Sheet.count() == int(outcomes.size());
    // Example: a sheet of 40 with 40 outcomes and no given-up moves is renamed in place and keeps
    // its thumbnails; 39 outcomes for 40 entries reloads the folder instead.
    if (inStep)
        applyRenames(m_folder.Sheet.thumbList, outcomes);
    // The listing is read again before refreshFileList, so the list box shows the new names.
    m_folder.FileList.update();
    refreshFileList();
    m_progress->setValue(0);
    m_folder.EndBusy();
    refreshUndo();
    // An in-place rename changes what the cells show only when names are drawn in them, so the
    // surface is repainted only in that case.
    if (!inStep)
        LoadFolder(m_folder.CurrentFolder);
    else if (m_controls->nameCheck()->isChecked())
        m_sheet->surface()->update();
    commandDone(renamedSummaryOf(outcomes), outcomes);
}

// Renames every file of the listing from the dialog's base name. movesGivenUp is read before
// PendingMoves is cleared, so afterFolderRenames still knows that the sheet order differed from
// the listing.
void FormOrvalis::Renommertout1Click()
{
    if (m_folder.BusyFlag || !m_windows.renAll)
        return;
    const bool movesGivenUp = m_folder.PendingMoves;
    if (movesGivenUp && !m_dialogs->confirm(this, abandonMovesQuestion(MovesGivenUpBy::RenameAll)))
        return;
    if (m_windows.renAll->exec() != QDialog::Accepted || !returnToSheetFolder())
        return;
    // The names come from the listing, not from the sheet, so the renames follow the listing's
    // order.
    const QStringList names = m_folder.FileList.names();
    m_folder.BeginBusy();
    m_progress->setMaximum(int(names.size()));
    m_progress->setValue(0);
    const auto outcomes = renameAll(m_folder.CurrentFolder, names, m_windows.renAll->baseName(),
                                    progressReport(), companionsToCarry(m_folder.FileList, m_folder.CurrentFolder));
    // Cleared either way, because the renames follow the listing's order; afterFolderRenames
    // reloads the sheet when moves were given up.
    m_folder.PendingMoves = false;
    afterFolderRenames(outcomes, movesGivenUp);
}

// Removes name prefixes across the listing. Unlike Renommertout1Click it does not ask before
// giving up pending moves, but it passes movesGivenUp so that a reordered sheet is reloaded.
void FormOrvalis::Axx1Click()
{
    if (m_folder.BusyFlag || !returnToSheetFolder())
        return;
    const QStringList names = m_folder.FileList.names();
    const bool movesGivenUp = m_folder.PendingMoves;
    m_folder.BeginBusy();
    m_progress->setMaximum(int(names.size()));
    m_progress->setValue(0);
    const auto outcomes = removePrefixes(m_folder.CurrentFolder, names,
                                         progressReport(), companionsToCarry(m_folder.FileList, m_folder.CurrentFolder));
    m_folder.PendingMoves = false;
    afterFolderRenames(outcomes, movesGivenUp);
}

// Renames the single selected picture, then moves its sheet entry to the position of the new name
// in the listing and reselects it. MoveSource and MoveTarget hold the two positions during the
// work and are set back to -1 at the end.
void FormOrvalis::Fichier1Click()
{
    if (m_folder.BusyFlag || !m_windows.renOne)
        return;
    ThumbSheet &sheet = m_folder.Sheet;
    if (sheet.SelectedCount() == 0)
        return;
    // With several pictures selected, the user is told why nothing is renamed.
    if (sheet.SelectedCount() > 1) {
        showMessage(renameOneSelectionText());
        return;
    }
    int &source = m_folder.MoveSource;
    int &target = m_folder.MoveTarget;
    // With exactly one picture selected, this loop leaves source at its position.
    for (int i = 0; i < sheet.count(); ++i)
        if (sheet.IsSelected(i))
            source = i;
    const QString old = m_folder.nameAt(source);
    // The dialog opens with the old name and the last new name typed, which is kept from one call
    // to the next.
    m_windows.renOne->setNames(old, m_lastNewName);
    if (m_windows.renOne->exec() == QDialog::Accepted) {
        m_lastNewName = m_windows.renOne->newName();
        const RenameOutcome outcome = renameOne(m_folder.CurrentFolder, old, m_lastNewName,
                                                  companionsToCarry(m_folder.FileList, m_folder.CurrentFolder));
        if (const QString message = renameOneMessage(outcome); !message.isEmpty())
            showMessage(message);
        commandDone(renamedSummaryOf({outcome}), {outcome});
        if (outcome.renamed()) {
            // The sheet entry takes the new name in place, so its thumbnail is kept.
            sheet.thumbList[std::size_t(source)].name = outcome.newName.toStdU16String();
            // The listing is read again only when it already shows the sheet's folder.
            if (m_folder.FileList.directory() == m_folder.CurrentFolder)
                m_folder.FileList.update();
            refreshFileList();
            target = indexOfName(m_folder.FileList.names(), outcome.newName);
            m_folder.BeginBusy();
            // The entry moves to its place by name, where the folder's order puts it.
            if (target >= 0 && target != source && target < sheet.count()) {
                // Example: source 2 and target 7 shift entries 3 to 7 by one place, so every cell
                // from 2 to 7 is repainted without highlight.
                sheet.MoveItem(source, target);
                for (int k = std::min(source, target); k <= std::max(source, target); ++k)
                    m_sheet->PaintCell(k, false);
            }
            m_folder.EndBusy();
        }
        refreshUndo();
    }
    // The old position is always repainted; the new place is selected and highlighted only when
    // the new name was found in the listing.
    m_sheet->PaintCell(source, true);
    if (target >= 0) {
        sheet.SetSelected(target, true);
        m_sheet->PaintCell(target, true);
    }
    // Both positions are reset, so a later drag or rename starts with no move under way.
    source = target = -1;
}

// An existing directory passes; an existing file of another kind is refused with a message; a
// missing path is created, parents included, once the user agrees.
bool FormOrvalis::folderReady(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists()) {
        showMessage(tr("%1 n'est pas un dossier").arg(folder));
        return false;
    }
    if (!m_dialogs->confirm(this, tr("Le dossier %1 n'existe pas.\nVoulez-vous le créer ?").arg(folder)))
        return false;
    if (!QDir().mkpath(folder)) {
        showMessage(tr("Impossible de créer le dossier %1").arg(folder));
        return false;
    }
    return true;
}

// Shared start of trash and move. An empty result means there is nothing to do: either a command
// is running (no message) or nothing is selected (with a message).
std::vector<int> FormOrvalis::selectionToAct()
{
    if (m_folder.BusyFlag)
        return {};
    m_folder.MoveSource = m_folder.MoveTarget = -1;
    const std::vector<int> selected = selectedPositions();
    if (selected.empty())
        showMessage(noSelectionText());
    return selected;
}

// Takes the positions that left the folder off the sheet. gone is in ascending order because it is
// filtered from selectedPositions. EndBusy here closes the caller's BeginBusy.
void FormOrvalis::dropFromSheet(const std::vector<int> &gone)
{
    // The files that went are taken off the listing: a folder of 100 000 is not read again.
    if (m_folder.FileList.directory() == m_folder.CurrentFolder)
        m_folder.FileList.forget(namesAt(gone));
    removeSheetEntries(m_folder.Sheet, gone);
    m_folder.EndBusy();
    refreshFileList();
    m_sheet->LayoutSheet();
    m_progress->setValue(0);
}

// Trashes the selected files. trashFiles can ask the user questions through the confirm callback,
// and its k-th outcome belongs to selected[k].
void FormOrvalis::Supprimer1Click()
{
    const std::vector<int> selected = selectionToAct();
    if (selected.empty())
        return;
    const QStringList names = namesAt(selected);
    m_folder.BeginBusy();
    m_progress->setMaximum(int(names.size()));
    m_progress->setValue(0);
    const auto outcomes = trashFiles(m_folder.CurrentFolder, names,
                                     progressReport(),
                                     [this](const QString &question) { return m_dialogs->confirm(this, question); },
                                     companionsToCarry(m_folder.FileList, m_folder.CurrentFolder));
    // Only the files that left the folder leave the sheet; the others stay, selected.
    std::vector<int> gone;
    int trashed = 0, deleted = 0, failed = 0;
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        if (outcomes[k].leavesSheet())
            gone.push_back(selected[k]);
        // Example: Trashed, Trashed, DeletedForGood, Failed, Failed gives 2 trashed, 1 deleted and
        // 2 failed; any other status is counted in none of the three.
        trashed += outcomes[k].status == TrashOutcome::Status::Trashed;
        deleted += outcomes[k].status == TrashOutcome::Status::DeletedForGood;
        failed += outcomes[k].status == TrashOutcome::Status::Failed;
    }
    dropFromSheet(gone);
    commandDone(trashedSummary(trashed, deleted, failed));
}

// Moves the selected files to a chosen folder. The folder is remembered as the next starting point
// only after it exists or has been created.
void FormOrvalis::Dplacer1Click()
{
    const std::vector<int> selected = selectionToAct();
    if (selected.empty())
        return;
    const QStringList names = namesAt(selected);
    const QString destination = m_dialogs->chooseFolder(this, tr("Déplacer"), m_moveFolder);
    if (destination.isEmpty() || !folderReady(destination))
        return;
    m_moveFolder = destination;
    m_folder.BeginBusy();
    m_progress->setMaximum(int(names.size()));
    m_progress->setValue(0);
    const auto outcomes = moveFiles(m_folder.CurrentFolder, names, destination,
                                    progressReport(), companionsToCarry(m_folder.FileList, m_folder.CurrentFolder));
    std::vector<int> gone;
    for (std::size_t k = 0; k < outcomes.size(); ++k)
        if (outcomes[k].moved())
            gone.push_back(selected[k]);
    dropFromSheet(gone);
    refreshUndo();
    // Failures are the outcomes that did not move; e.g. 10 asked and 7 moved reports 3.
    commandDone(movedSummary(int(gone.size()), destination, int(outcomes.size() - gone.size())));
}

// Undoes the last undoable batch of the sheet's folder from its stored journal. The folder is then
// read again and rebuilt, because any number of names may have changed.
void FormOrvalis::Annuler1Click()
{
    if (m_folder.BusyFlag)
        return;
    if (m_folder.PendingMoves && !m_dialogs->confirm(this, abandonMovesQuestion(MovesGivenUpBy::Other)))
        return;
    if (!returnToSheetFolder())
        return;
    const std::optional<StoredJournal> batch = undoableBatch(m_folder.CurrentFolder);
    // When there is no batch, refreshUndo brings the undo action in line with what the journal
    // holds.
    if (!batch) {
        showMessage(nothingToUndoText());
        refreshUndo();
        return;
    }
    m_folder.BeginBusy();
    m_progress->setMaximum(int(batch->record.batch.pairs.size()));
    m_progress->setValue(0);
    const int restored = undoBatch(*batch, progressReport());
    m_progress->setValue(0);
    m_folder.EndBusy();
    m_folder.FileList.update();
    refreshFileList();
    refreshUndo();
    LoadFolder(m_folder.CurrentFolder);
    // failed is the undo batch's pair count minus the files restored; e.g. 12 pairs with 10
    // restored gives 2.
    const int failed = int(UndoBatch(batch->record).pairs.size()) - restored;
    commandDone(batch->record.batch.kind == BatchKind::Turn ? turnUndoneSummary(failed)
                                                            : undoneSummary(batch->record.batch.kind == BatchKind::Move, failed));
}

// The action is enabled only while the sheet's folder has a batch that can be undone.
void FormOrvalis::refreshUndo()
{
    m_undoAction->setEnabled(hasUndoableBatch(m_folder.CurrentFolder));
}

void FormOrvalis::recoverInterruptedBatches()
{
    const std::vector<StoredJournal> batches = interruptedBatches();
    if (batches.empty())
        return;
    // One question for all of them. A closed box decides nothing: they are offered again at
    // the next start.
    const int answer = m_dialogs->choose(this, interruptedQuestion(batches), interruptedChoices());
    if (answer < 0)
        return;
    // Answer 0 finishes the batches, answer 1 takes them back, and any other non-negative answer
    // leaves them.
    const Recovery choice = answer == 0 ? Recovery::Finish : answer == 1 ? Recovery::TakeBack : Recovery::Leave;
    for (const StoredJournal &journal : batches)
        recoverBatch(journal, choice, {progressReport().failed, {}});
    showLaterFailures();
}

// A folder can be entered when it is a directory with execute permission.
bool FormOrvalis::canEnterFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isExecutable();
}

// ---------------------------------------------------------------------------------------
// Files dropped from other programs

void FormOrvalis::dropFiles(const QStringList &paths, int at, bool move)
{
    // A single dropped folder is opened instead of copied.
    if (paths.size() == 1 && QFileInfo(paths.first()).isDir()) {
        openFolder(paths.first());
        return;
    }
    // A drop is ignored while a command runs, when no folder is shown, or when the sheet's folder
    // cannot be entered.
    if (m_folder.BusyFlag || m_folder.CurrentFolder.isEmpty() || !returnToSheetFolder())
        return;
    // Only what the sheet can show comes in: no folders, no other kinds of files.
    QStringList files;
    for (const QString &path : paths)
        if (!QFileInfo(path).isDir() && m_folder.FileList.matchesMask(QFileInfo(path).fileName()))
            files << path;
    const DroppedFiles dropped = bringFiles(files, m_folder.CurrentFolder, move);
    if (!dropped.failures.isEmpty())
        showMessage(dropped.failures.mid(0, 20).join(u'\n'));
    const QStringList &shown = dropped.arrived;
    if (shown.isEmpty())
        return;
    // The folder is read again and built; then the sheet takes its order back with the new
    // pictures where they were dropped, as moves not yet committed.
    QStringList order = m_folder.sheetNames();
    // A dropped name already on the sheet, such as a replaced file, is taken out first, so it
    // appears only once, at the drop place.
    for (const QString &name : shown)
        order.removeAll(name);
    // at is clamped to the shortened list; e.g. with A,B,C,D and X,Y dropped at 2 the order is
    // A,B,X,Y,C,D, and at 9 puts them at the end.
    at = std::clamp(at, 0, int(order.size()));
    for (qsizetype k = 0; k < shown.size(); ++k)
        order.insert(at + k, shown[k]);
    // The folder is captured so that a load of another folder, started in the meantime, is not
    // rearranged.
    const QString folder = m_folder.CurrentFolder;
    connect(
        m_loader, &FolderLoader::finished, this,
        [this, folder, order, shown](FolderLoader::BuildKind kind) {
            // Only a Load build of the same folder arranges the sheet; any other build kind also
            // emits finished and is skipped.
            if (kind == FolderLoader::BuildKind::Load && m_folder.CurrentFolder == folder)
                arrangeSheet(order, shown);
        },
        Qt::SingleShotConnection);
    // The connection is made before LoadFolder, so the build's finished signal cannot pass
    // unheard.
    m_folder.FileList.update();
    refreshFileList();
    LoadFolder(folder);
}

// Puts the sheet in the given order by moving each name it finds into the next slot k; names that
// are gone are skipped, and sheet entries not named in order end up after the arranged ones. The
// dropped names end selected, and PendingMoves records whether the result differs from the
// listing.
void FormOrvalis::arrangeSheet(const QStringList &order, const QStringList &marked)
{
    ThumbSheet &sheet = m_folder.Sheet;
    int k = 0;
    for (const QString &name : order) {
        // Names are read again each turn because MoveItem changed them. Searching from k skips the
        // slots already placed; e.g. with order B,A on sheet A,B, B moves to slot 0, then A is
        // already at slot 1.
        QStringList names = m_folder.sheetNames();
        const qsizetype from = names.indexOf(name, k);
        if (from < 0)
            continue; // gone meanwhile
        if (from != k)
            sheet.MoveItem(int(from), k);
        ++k;
    }
    m_sheet->ClearSelection();
    for (int i = 0; i < sheet.count(); ++i)
        sheet.SetSelected(i, marked.contains(m_folder.nameAt(i)));
    // When the arranged order equals the listing there is nothing to commit, so PendingMoves stays
    // false.
    m_folder.PendingMoves = m_folder.sheetNames() != m_folder.FileList.names();
    m_sheet->surface()->update();
}
