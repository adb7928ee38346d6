// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pictures/pictureregistry.h"

#include <QObject>
#include <QSize>
#include <QString>

struct FolderSheet;
class FolderLoader;
class LatestDecode;
class NameList;
class QTimer;
class SheetView;

// The slideshow: walks the "Liste" page's names one per tick and draws each picture over
// the visible sheet, centred on silver. Every picture shown empties the thumbnail sheet
// first (stopping any build of it). Pictures are decoded off the window thread at the size
// they will be drawn, and the next one while the current one is on screen, so that a tick
// finds it ready. Whether it runs is whether its timer runs. Window thread only.
class Slideshow : public QObject
{
    Q_OBJECT
public:
    Slideshow(FolderSheet &folder, FolderLoader &loader, SheetView &sheet, NameList &list,
              QObject *parent = nullptr);

    bool isRunning() const;
    int SlideIndex() const { return m_slideIndex; }
    // A picture asked for is still being decoded: ticks meanwhile are lost.
    bool SlideLoading() const { return m_slideLoading; }

    // The wait between two pictures; while running, the wait starts again with it.
    void setDelay(int milliseconds);
    // "Strech": shrink a picture larger than the sheet to fit it.
    void setStretch(bool on) { m_stretch = on; }

    // Starts when stopped, stops when running.
    void startOrStop();
    // Stops and shows the current picture again; nothing when stopped.
    void StopSlideshow();
    // Empties the sheet and shows the list's current picture.
    void FileListBox1Click();
    void DisplayListedPicture(int index);

signals:
    // A picture is on the sheet: "  <folder>/<name>   ( <w> x <h> )".
    void statusText(const QString &text);
    void slideShown(int index, const QString &name);
    void runningChanged(bool running);
    // A picture that could not be opened (not merely not a picture, which is skipped).
    void slideFailed(const QString &name, const QString &reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slide
    {
        QString path;
        QSize box;
        DecodedPicture picture;
        bool ready = false;
        bool matches(const QString &p, QSize b) const { return path == p && box == b; }
    };

    void Timer1Timer();
    QString pathAt(int index) const;
    QSize decodeBox() const;
    void setLoading(bool on);
    void land(int index, const QString &name, const Slide &slide);
    void decodeAhead();
    void DrawSlide(const DecodedPicture &picture);

    FolderSheet &m_folder;
    FolderLoader &m_loader;
    SheetView &m_sheet;
    NameList &m_list;
    QTimer *m_timer;
    LatestDecode *m_decode; // the picture asked for now
    LatestDecode *m_aheadDecode; // the one after it
    int m_slideIndex = 0;
    bool m_slideLoading = false;
    bool m_stretch = true;
    int m_delay = 2100;
    Slide m_last; // the picture on the sheet, shown again at the stop
    Slide m_ahead;
    int m_waitingIndex = -1; // index waiting for m_ahead to land, else -1
};
