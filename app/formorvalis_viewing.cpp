// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's slideshow, timestamp, desktop shortcut and other-window handlers.

#include "app/formorvalis.h"

#include "app/dialogs/userdialogs.h"
#include "app/panels/controlpanel.h"
#include "app/panels/sidepages.h"
#include "app/viewing/slideshow.h"
#include "core/slide.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QSlider>

namespace {

void showWindow(QWidget *w)
{
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void FormOrvalis::connectSlideshow()
{
    m_slideshow = new Slideshow(m_folder, *m_loader, *m_sheet, *m_pages->fileList(), this);
    m_slideshow->setDelay(SlideDelay(m_controls->speedSlider()->value(), m_controls->speedSlider()->maximum()));
    connect(m_controls->stretchCheck(), &QCheckBox::toggled, m_slideshow, &Slideshow::setStretch);
    connect(m_controls->speedSlider(), &QSlider::valueChanged, this, &FormOrvalis::TrackBar1Change);
    connect(m_pages->fileList(), &QListWidget::itemDoubleClicked, this, &FormOrvalis::showListedPictureAlone);
    connect(m_slideshow, &Slideshow::statusText, m_fileStatus, &QLabel::setText);
    connect(m_slideshow, &Slideshow::slideFailed, this, &FormOrvalis::reportCannotShow);
}

bool FormOrvalis::giveUpPendingMoves()
{
    // Showing a picture from the list empties the sheet: an order not yet committed would
    // be lost without a word.
    if (m_folder.PendingMoves
        && !m_dialogs->confirm(this, abandonMovesQuestion(MovesGivenUpBy::Other)))
        return false;
    m_folder.PendingMoves = false;
    return true;
}

void FormOrvalis::BitBtnDiapoClick()
{
    if (!m_slideshow->isRunning()) {
        if (!giveUpPendingMoves())
            return;
        m_pages->showList();
    }
    m_slideshow->startOrStop();
}

void FormOrvalis::showListedPictureAlone()
{
    if (!m_slideshow->isRunning() && !giveUpPendingMoves())
        return;
    m_slideshow->FileListBox1Click();
}

void FormOrvalis::TrackBar1Change()
{
    m_slideshow->setDelay(SlideDelay(m_controls->speedSlider()->value(), m_controls->speedSlider()->maximum()));
    m_pages->showList();
    m_pages->fileList()->setFocus();
}

void FormOrvalis::StartProgram(Accessory accessory)
{
    // Nothing is said when no such program is installed.
    m_launcher->startAccessory(accessory);
}

void FormOrvalis::Label3Click()
{
    m_launcher->activateScreenSaver();
}

void FormOrvalis::Contenu1Click()
{
    if (auto *aide = qobject_cast<QDialog *>(m_windows.aide))
        aide->exec();
}

void FormOrvalis::BitBtnAideClick()
{
    if (!m_folder.BusyFlag)
        Contenu1Click();
}

void FormOrvalis::BitBtnFindClick()
{
    showWindow(m_windows.searchImg);
}

void FormOrvalis::Preferences1Click()
{
    showWindow(m_windows.preferences);
}

void FormOrvalis::WallpaperLabelClick()
{
    showWindow(m_windows.wallpaper);
}
