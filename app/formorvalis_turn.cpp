// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's turning commands: the selected pictures turned in place, without loss.

#include "app/formorvalis.h"

#include "app/commands/turnpictures.h"
#include "app/sheet/sheetview.h"
#include "app/viewing/previewpane.h"

#include <QProgressBar>

void FormOrvalis::turnSelected(Turn turn)
{
    const std::vector<int> selected = selectionToAct();
    if (selected.empty() || !returnToSheetFolder())
        return;
    const QStringList names = namesAt(selected);
    m_folder.BeginBusy();
    m_progress->setMaximum(int(names.size()));
    m_progress->setValue(0);
    const auto outcomes = turnPictures(m_folder.CurrentFolder, names, turn, progressReport());
    m_progress->setValue(0);
    m_folder.EndBusy();
    std::vector<int> changed;
    for (std::size_t k = 0; k < outcomes.size(); ++k)
        if (outcomes[k].turned())
            changed.push_back(selected[k]);
    refreshUndo();
    showChangedPictures(changed);
    commandDone(turnedSummary(int(changed.size()), int(outcomes.size() - changed.size())));
}

void FormOrvalis::showChangedPictures(const std::vector<int> &positions)
{
    if (positions.empty())
        return;
    // The sheet's order and pending moves stay: only those cells are built again.
    m_progress->setMaximum(m_folder.Sheet.count());
    m_loader->startRebuild(positions);
    const QString shown = m_preview->CurrentPicture();
    for (const int p : positions)
        if (m_folder.nameAt(p) == shown)
            m_preview->ShowInPreview(p);
}
