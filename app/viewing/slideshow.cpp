// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewing/slideshow.h"

#include "app/panels/namelist.h"
#include "app/sheet/folderloader.h"
#include "app/sheet/foldersheet.h"
#include "app/sheet/sheetview.h"
#include "app/viewing/latestdecode.h"
#include "core/slide.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

Slideshow::Slideshow(FolderSheet &folder, FolderLoader &loader, SheetView &sheet, NameList &list, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_loader(loader)
    , m_sheet(sheet)
    , m_list(list)
    , m_timer(new QTimer(this))
    , m_decode(new LatestDecode(this))
    , m_aheadDecode(new LatestDecode(this))
{
    m_timer->setObjectName(QStringLiteral("slideTimer"));
    connect(m_timer, &QTimer::timeout, this, &Slideshow::Timer1Timer);
    m_list.installEventFilter(this);
}

bool Slideshow::isRunning() const
{
    return m_timer->isActive();
}

void Slideshow::setDelay(int milliseconds)
{
    m_delay = milliseconds;
    if (m_timer->isActive())
        m_timer->setInterval(m_delay); // restarts the wait
}

bool Slideshow::eventFilter(QObject *watched, QEvent *event)
{
    // A typed character in the list stops the show; the list still gets the key.
    if (watched == &m_list && event->type() == QEvent::KeyPress
        && !static_cast<QKeyEvent *>(event)->text().isEmpty())
        StopSlideshow();
    return QObject::eventFilter(watched, event);
}

void Slideshow::startOrStop()
{
    if (isRunning()) {
        StopSlideshow();
        return;
    }
    m_timer->setInterval(m_delay);
    m_slideIndex = m_list.currentRow();
    m_list.setSelectionMode(QAbstractItemView::SingleSelection);
    if (m_slideIndex < 0 || m_slideIndex > m_list.count() - 1)
        m_slideIndex = 0;
    if (m_slideIndex < m_list.count())
        m_list.setCurrentRow(m_slideIndex);
    m_timer->start();
    emit runningChanged(true);
    // The first tick shows the picture after the current one: read it during the wait.
    decodeAhead();
}

void Slideshow::Timer1Timer()
{
    if (m_slideLoading || m_list.count() == 0)
        return;
    // While a message is open the show waits: a run of unreadable files must not pile up
    // one message box on another.
    if (QApplication::activeModalWidget())
        return;
    // A file command waiting on one of its messages holds the sheet's lists; emptying them
    // would pull them from under its loop. A thumbnail build, though, is simply stopped.
    if (m_folder.BusyFlag && !m_loader.isBuilding())
        return;
    ++m_slideIndex;
    if (m_slideIndex > m_list.count() - 1) {
        --m_slideIndex;
        StopSlideshow();
        return;
    }
    m_list.setCurrentRow(m_slideIndex);
    FileListBox1Click();
}

void Slideshow::StopSlideshow()
{
    if (!isRunning())
        return;
    m_timer->stop();
    emit runningChanged(false);
    m_list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (m_slideIndex < m_list.count())
        m_list.setCurrentRow(m_slideIndex, QItemSelectionModel::ClearAndSelect);
    FileListBox1Click();
    m_list.setFocus();
}

void Slideshow::FileListBox1Click()
{
    // No build result may land in the emptied sheet.
    m_loader.stop();
    m_folder.Sheet.ClearThumbs();
    m_folder.MoveSource = m_folder.MoveTarget = -1;
    DisplayListedPicture(m_list.currentRow());
}

QString Slideshow::pathAt(int index) const
{
    if (index < 0 || index >= m_list.count())
        return {};
    return QDir(m_folder.FileList.directory()).filePath(m_list.nameAt(index));
}

QSize Slideshow::decodeBox() const
{
    // Drawn at its own size without "Strech": read whole.
    if (!m_stretch)
        return {};
    return m_sheet.viewport()->size() * m_sheet.devicePixelRatio();
}

void Slideshow::setLoading(bool on)
{
    m_slideLoading = on;
    if (on)
        m_sheet.viewport()->setCursor(Qt::BusyCursor);
    else
        m_sheet.viewport()->unsetCursor();
}

void Slideshow::DisplayListedPicture(int index)
{
    if (index < 0 || index >= m_list.count())
        return;
    // The list shows the folder that is the current directory; the sheet now belongs to it.
    m_folder.CurrentFolder = m_folder.FileList.directory();
    const QString path = pathAt(index);
    const QString name = m_list.nameAt(index);
    const QSize box = decodeBox();
    m_waitingIndex = -1;
    if (m_last.ready && m_last.matches(path, box)) {
        land(index, name, Slide(m_last));
        return;
    }
    if (m_ahead.matches(path, box)) {
        m_decode->cancel();
        if (m_ahead.ready) {
            land(index, name, Slide(m_ahead));
        } else {
            m_waitingIndex = index;
            setLoading(true);
        }
        return;
    }
    m_aheadDecode->cancel();
    m_ahead = {};
    setLoading(true);
    m_decode->start({path, box}, [this, index, name, path, box](const DecodedPicture &picture) {
        land(index, name, Slide{path, box, picture, true});
    });
}

void Slideshow::land(int index, const QString &name, const Slide &slide)
{
    setLoading(false);
    const DecodedPicture &picture = slide.picture;
    switch (picture.status) {
    case DecodedPicture::Status::Ok:
        m_last = slide;
        DrawSlide(picture);
        emit statusText(QStringLiteral("  %1   ( %2 x %3 )")
                            .arg(QDir(m_folder.CurrentFolder).filePath(name), QString::number(picture.fullWidth),
                                 QString::number(picture.fullHeight)));
        emit slideShown(index, name);
        break;
    case DecodedPicture::Status::Unreadable:
    case DecodedPicture::Status::Cancelled:
        break; // not a picture: skipped, the sheet keeps the one before
    default:
        emit slideFailed(name, picture.errorText);
        break;
    }
    if (isRunning())
        decodeAhead();
}

void Slideshow::decodeAhead()
{
    const int next = m_slideIndex + 1;
    const QString path = pathAt(next);
    const QSize box = decodeBox();
    if (path.isEmpty() || m_ahead.matches(path, box))
        return;
    m_ahead = {path, box, {}, false};
    m_aheadDecode->start({path, box}, [this, next](const DecodedPicture &picture) {
        m_ahead.picture = picture;
        m_ahead.ready = true;
        if (m_waitingIndex == next && next < m_list.count()) {
            m_waitingIndex = -1;
            land(next, m_list.nameAt(next), Slide(m_ahead));
        }
    });
}

void Slideshow::DrawSlide(const DecodedPicture &picture)
{
    const QSize size = m_sheet.viewport()->size();
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(QColor(192, 192, 192));
    if (const auto r = SlideRect(size.width(), size.height(), picture.fullWidth, picture.fullHeight, m_stretch)) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(r->left, r->top, r->width(), r->height()), picture.image);
    }
    m_sheet.showSlide(canvas);
}
