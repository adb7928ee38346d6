// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's copies in order: the sheet's order handed out, the originals untouched.

#include "app/formorvalis.h"

#include "app/commands/exportorder.h"
#include "app/dialogs/userdialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

// Copies the sheet's pictures into another folder in the order the sheet shows them, leaving the
// originals where they are. It first returns to the sheet's own folder and asks for a destination,
// starting from the last export folder or else the last move folder. The pictures' own folder is
// refused by comparing canonical paths, and the user then chooses between ordered names and
// original names. exportInOrder receives the selected positions; the progress bar counts those, or
// the whole sheet when none are selected. Its cancel callback pumps events so that Esc can raise
// CancelFlag between files, and Exists and Failed outcomes are counted as failures in the summary.
void FormOrvalis::ExporterDansLOrdre1Click()
{
    if (m_folder.BusyFlag)
        return;
    if (m_folder.Sheet.count() == 0) {
        showMessage(tr("Aucune image à copier"));
        return;
    }
    if (!returnToSheetFolder())
        return;
    const QString start = m_exportFolder.isEmpty() ? m_moveFolder : m_exportFolder;
    const QString destination = m_dialogs->chooseFolder(this, tr("Exporter dans l'ordre…"), start);
    if (destination.isEmpty() || !folderReady(destination))
        return;
    if (QFileInfo(destination).canonicalFilePath() == QFileInfo(m_folder.CurrentFolder).canonicalFilePath()) {
        showMessage(tr("Les copies doivent aller dans un autre dossier que celui des images"));
        return;
    }
    const int naming = m_dialogs->choose(this, tr("Comment nommer les copies ?"),
                                         {tr("Noms dans l'ordre (A0, A1…)"), tr("Garder les noms d'origine")});
    if (naming < 0)
        return;
    m_exportFolder = destination;
    const std::vector<int> selected = selectedPositions();
    m_folder.BeginBusy();
    m_folder.CancelFlag = false;
    m_progress->setMaximum(selected.empty() ? m_folder.Sheet.count() : int(selected.size()));
    m_progress->setValue(0);
    // The copies run here; Esc ("Arreter affichage") is heard between two files.
    const auto outcomes = exportInOrder(m_folder.CurrentFolder, m_folder.sheetNames(), selected, destination,
                                        naming == 1 ? ExportNames::Original : ExportNames::Ordered,
                                        QDateTime::currentSecsSinceEpoch(), progressReport(), [this] {
                                            QCoreApplication::processEvents();
                                            return m_folder.CancelFlag;
                                        });
    m_folder.CancelFlag = false;
    m_progress->setValue(0);
    m_folder.EndBusy();
    int copied = 0, failed = 0;
    for (const ExportOutcome &outcome : outcomes) {
        copied += outcome.copied();
        failed += outcome.status == ExportOutcome::Status::Exists || outcome.status == ExportOutcome::Status::Failed;
    }
    commandDone(exportedSummary(copied, destination, failed));
}
