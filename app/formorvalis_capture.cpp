// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's capture-time order and the cameras' clocks.
#include "app/capture/captureinfo.h"
#include "app/capture/capturesort.h"
#include "app/capture/formappareils.h"
#include "app/dialogs/userdialogs.h"
#include "app/formorvalis.h"
#include "app/panels/sidepages.h"
#include "app/sheet/sheetview.h"

#include <QAction>
#include <QMenu>

void FormOrvalis::buildCaptureActions(QMenu *menu)
{
    m_sortByCaptureAction = new QAction(tr("Trier par date de prise de vue"), this);
    m_sortByCaptureAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_sortByNameAction = new QAction(tr("Trier par nom"), this);
    m_camerasAction = new QAction(tr("Appareils"), this);
    connect(m_sortByCaptureAction, &QAction::triggered, this, &FormOrvalis::TrierParDate1Click);
    connect(m_sortByNameAction, &QAction::triggered, this, &FormOrvalis::TrierParNom1Click);
    connect(m_camerasAction, &QAction::triggered, this, &FormOrvalis::Appareils1Click);
    menu->addSeparator();
    menu->addActions({m_sortByCaptureAction, m_sortByNameAction, m_camerasAction});

    // Every new order shows at once; the cells are painted from the lists.
    connect(m_captureSort, &CaptureSort::arranged, this, [this] { m_sheet->surface()->update(); });
}

void FormOrvalis::TrierParDate1Click()
{
    // Times come with the thumbnails: a sort asked for during the load runs when it ends,
    // so that every picture read takes its place.
    if (isBuilding()) {
        const QString folder = m_folder.CurrentFolder;
        connect(
            m_loader, &FolderLoader::finished, this,
            [this, folder] {
                if (m_folder.CurrentFolder == folder && !m_folder.BusyFlag)
                    m_captureSort->sortByCapture();
            },
            Qt::SingleShotConnection);
        return;
    }
    if (m_folder.BusyFlag)
        return;
    // Drags made since the last date sort are work of the user's: asked as for a folder change.
    if (m_folder.PendingMoves && !m_captureSort->isCurrent()
        && !m_dialogs->confirm(this, abandonMovesQuestion(MovesGivenUpBy::Other)))
        return;
    m_captureSort->sortByCapture();
}

void FormOrvalis::TrierParNom1Click()
{
    if (m_folder.BusyFlag)
        return;
    if (m_folder.PendingMoves && !m_dialogs->confirm(this, abandonMovesQuestion(MovesGivenUpBy::Other)))
        return;
    m_captureSort->sortByName();
}

void FormOrvalis::Appareils1Click()
{
    if (!m_camerasWindow) {
        m_camerasWindow = new FormAppareils(m_folder, *m_captureSort, this);
        connect(m_loader, &FolderLoader::finished, m_camerasWindow, &FormAppareils::refresh);
    }
    m_camerasWindow->refresh();
    m_camerasWindow->show();
    m_camerasWindow->raise();
}

void FormOrvalis::showCaptureInfo(int index)
{
    if (index < 0 || index >= int(m_folder.Sheet.thumbInfo.size()))
        return;
    const QString name = m_folder.nameAt(index);
    m_pages->setPictureInfo(CaptureInfo::pageText(name, m_folder.Sheet.thumbInfo[std::size_t(index)].capture),
                            m_folder.FileList.companionsOf(name));
}
