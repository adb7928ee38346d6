// The main window's slideshow, timestamp and desktop shortcut handlers.

#include "formorvalis.h"

#include "dateformat.h"
#include "slide.h"
#include "slideshow.h"
#include "userdialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QTabWidget>

namespace {

constexpr int ListPage = 3;

} // namespace

bool FormOrvalis::giveUpPendingMoves()
{
    // Showing a picture from the list empties the sheet: an order not yet committed would
    // be lost without a word.
    if (m_folder.PendingMoves
        && !m_dialogs->confirm(this, QStringLiteral("Les déplacements n'ont pas été validés. Voulez-vous les abandonner ?")))
        return false;
    m_folder.PendingMoves = false;
    return true;
}

void FormOrvalis::BitBtnDiapoClick()
{
    if (!m_slideshow->isRunning()) {
        if (!giveUpPendingMoves())
            return;
        m_pages->setCurrentIndex(ListPage);
    }
    m_slideshow->BitBtnDiapoClick();
}

void FormOrvalis::FileListBox1DblClick()
{
    if (!m_slideshow->isRunning() && !giveUpPendingMoves())
        return;
    m_slideshow->FileListBox1Click();
}

void FormOrvalis::TrackBar1Change()
{
    m_slideshow->setDelay(SlideDelay(m_speedSlider->value(), m_speedSlider->maximum()));
    m_pages->setCurrentIndex(ListPage);
    m_fileList->setFocus();
}

void FormOrvalis::BtHorodatageClick()
{
    m_timestampLabel->setAutoFillBackground(false);
    m_timestampLabel->setText(DateFormat::formatDateTime(QDateTime::currentDateTime()));
    m_timestampLabel->adjustSize();
    m_timestampLabel->raise();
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

void FormOrvalis::bottomPanelMouseMove(QObject *watched, QEvent *event)
{
    // Over the "Wallpaper" label it takes the desktop's accent colour; only over the bare
    // panel does it turn blue again, not over the other labels.
    QColor colour;
    if (watched == m_wallpaperLabel)
        colour = palette().color(QPalette::Highlight);
    else if (watched == m_bottomPanel
             && !m_bottomPanel->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
        colour = Qt::blue;
    if (!colour.isValid())
        return;
    QPalette p = m_wallpaperLabel->palette();
    p.setColor(QPalette::WindowText, colour);
    m_wallpaperLabel->setPalette(p);
}
