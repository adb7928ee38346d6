// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's slideshow, timestamp, desktop shortcut and other-window handlers.

#include "app/formorvalis.h"

#include "app/dialogs/userdialogs.h"
#include "app/panels/controlpanel.h"
#include "app/panels/namelist.h"
#include "app/panels/openwithmenu.h"
#include "app/panels/sidepages.h"
#include "app/viewing/fullscreenview.h"
#include "app/viewing/previewpane.h"
#include "app/sheet/sheetview.h"
#include "app/viewing/slideshow.h"
#include "core/slide.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QSlider>

namespace {

// Null windows are ignored; a window already open but hidden behind others is brought to the front
// and given keyboard focus.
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
    // The slideshow works on the same folder, loader, sheet and file list as the window. The
    // slider's value and maximum feed SlideDelay here, in TrackBar1Change, in BitBtn2Click and in
    // the full-screen lambda, so both players follow one speed.
    m_slideshow = new Slideshow(m_folder, *m_loader, *m_sheet, *m_pages->fileList(), this);
    m_slideshow->setDelay(SlideDelay(m_controls->speedSlider()->value(), m_controls->speedSlider()->maximum()));
    connect(m_controls->stretchCheck(), &QCheckBox::toggled, m_slideshow, &Slideshow::setStretch);
    // Speed changes go through TrackBar1Change, which also brings the list page forward and
    // focuses it.
    connect(m_controls->speedSlider(), &QSlider::valueChanged, this, &FormOrvalis::TrackBar1Change);
    connect(m_pages->fileList(), &QListView::doubleClicked, this, &FormOrvalis::showListedPictureAlone);
    connect(m_slideshow, &Slideshow::statusText, m_fileStatus, &QLabel::setText);
    connect(m_slideshow, &Slideshow::slideFailed, this, &FormOrvalis::reportCannotShow);
    connect(m_slideshow, &Slideshow::runningChanged, this, &FormOrvalis::slideshowRunning);

    m_fullScreen = new FullScreenView(this);
    connect(m_fullScreen, &FullScreenView::slideshowRunning, this, &FormOrvalis::slideshowRunning);
    connect(m_fullScreen, &FullScreenView::pictureFailed, this, &FormOrvalis::reportCannotShow);
    // The full-screen view gets its own delay on every slider move; with m_fullScreen as the
    // context object, the connection ends with that view.
    connect(m_controls->speedSlider(), &QSlider::valueChanged, m_fullScreen, [this] {
        m_fullScreen->setDelay(SlideDelay(m_controls->speedSlider()->value(), m_controls->speedSlider()->maximum()));
    });
}

void FormOrvalis::slideshowRunning(bool running)
{
    // Both players report here. The screen saver is held while either one runs and released only
    // when neither does, so stopping one while the other still plays keeps the hold.
    if (running)
        m_launcher->holdOffScreenSaver(tr("Diaporama"));
    else if (!m_slideshow->isRunning() && !m_fullScreen->isSlideshowRunning())
        m_launcher->releaseScreenSaver();
}

void FormOrvalis::BitBtn2Click()
{
    // The sheet's order; once a slideshow has emptied the sheet, the list's.
    QStringList names = m_folder.sheetNames();
    // Names and folder are taken as a pair: when the list supplies the names, the folder comes
    // from the list's directory, which may differ from CurrentFolder.
    QString folder = m_folder.CurrentFolder;
    if (names.isEmpty()) {
        names = m_folder.FileList.names();
        folder = m_folder.FileList.directory();
    }
    if (names.isEmpty())
        return;
    // The picture last pressed, else the sheet's current or first selected cell.
    int index = int(names.indexOf(m_preview->CurrentPicture()));
    if (index < 0)
        index = m_sheet->currentIndex();
    // The loop stops as soon as index is set, so the first selected cell wins.
    for (int i = 0; index < 0 && i < m_folder.Sheet.count(); ++i)
        if (m_folder.Sheet.IsSelected(i))
            index = i;
    // The delay is set again just before showing, so the view always starts at the slider's
    // current speed.
    m_fullScreen->setDelay(SlideDelay(m_controls->speedSlider()->value(), m_controls->speedSlider()->maximum()));
    // std::max turns a -1 into 0: with nothing pressed, current or selected, the show starts at
    // the first picture.
    m_fullScreen->showPictures(folder, names, std::max(index, 0));
}

bool FormOrvalis::giveUpPendingMoves()
{
    // Showing a picture from the list empties the sheet: an order not yet committed would
    // be lost without a word.
    if (m_folder.PendingMoves
        && !m_dialogs->confirm(this, abandonMovesQuestion(MovesGivenUpBy::Other)))
        return false;
    // Cleared after consent, or when nothing was pending, so the next call does not ask again.
    m_folder.PendingMoves = false;
    return true;
}

void FormOrvalis::BitBtnDiapoClick()
{
    // Confirmation is asked only when starting; stopping a running slideshow touches neither the
    // sheet nor its moves.
    if (!m_slideshow->isRunning()) {
        if (!giveUpPendingMoves())
            return;
        m_pages->showList();
    }
    m_slideshow->startOrStop();
}

void FormOrvalis::showListedPictureAlone()
{
    // While a slideshow runs, a double-click goes straight to it without asking.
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
    if (!m_launcher->startAccessory(accessory))
        showMessage(tr("Aucune application par défaut n'est déclarée sur ce bureau pour %1.").arg(accessoryKind(accessory)));
}

QMenu *FormOrvalis::openWithMenu(const QString &name)
{
    // The menu is handed a function, not a list, so the pictures are gathered whenever the menu
    // needs them.
    auto *menu = new OpenWithMenu([this] { return picturesToOpen(); }, this);
    menu->setObjectName(name);
    connect(menu, &OpenWithMenu::chosen, this, &FormOrvalis::openWith);
    return menu;
}

QStringList FormOrvalis::picturesToOpen() const
{
    // Selected cells come in sheet order. With no selection, the preview's picture is used; with
    // neither, the list stays empty.
    QStringList paths;
    for (int i = 0; i < m_folder.Sheet.count(); ++i)
        if (m_folder.Sheet.IsSelected(i))
            paths << m_folder.pathOf(m_folder.nameAt(i));
    if (paths.isEmpty() && !m_preview->CurrentPicture().isEmpty())
        paths << m_folder.pathOf(m_preview->CurrentPicture());
    return paths;
}

void FormOrvalis::openWith(const DesktopApp &app, const QStringList &pictures)
{
    if (!m_launcher->startApplication(app, pictures))
        showMessage(tr("Impossible de démarrer %1").arg(app.name));
}

void FormOrvalis::Label3Click()
{
    m_launcher->activateScreenSaver();
}

void FormOrvalis::Contenu1Click()
{
    // The help window opens modally only if it is a QDialog; otherwise nothing happens.
    if (auto *aide = qobject_cast<QDialog *>(m_windows.aide))
        aide->exec();
}

void FormOrvalis::BitBtnAideClick()
{
    // Help is ignored while the folder is busy.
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
