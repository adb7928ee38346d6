// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The strip under the sheet: the load's progress bar and the row of desktop shortcut
// labels. It says which label was clicked; what the click does belongs to the window.
class ShortcutPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutPanel(QWidget *parent = nullptr);

    QProgressBar *progress() const { return m_progress; }

signals:
    void wallpaperClicked();
    void screensaverClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLabel *addLabel(const char *caption);
    void colourWallpaperLabel(QObject *watched, QEvent *event);
    void colourLinks();

    QProgressBar *m_progress = nullptr;
    QLabel *m_wallpaperLabel = nullptr;
    QLabel *m_screensaverLabel = nullptr;
    QList<QLabel *> m_links;
    bool m_wallpaperLit = false; // the pointer last went over "Wallpaper", not the bare panel
};
