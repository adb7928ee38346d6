// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <vector>

class LatestDecode;
class QTimer;

// One picture at a time over the whole screen, upright and fitted on black. The arrows,
// Page Up/Down, Home/End and the wheel step through the names it was given (the sheet's
// order); F5 runs or stops a slideshow through them (Shift+F5 in a shuffled order); Esc and
// F11 leave. Pictures are decoded off the window thread at the screen's device pixels.
// Window thread only.
class FullScreenView : public QWidget
{
    Q_OBJECT
public:
    explicit FullScreenView(QWidget *parent = nullptr);

    // Shows `names` of `folder` from `index`, full screen.
    void showPictures(const QString &folder, const QStringList &names, int index);
    // Steps to picture `index` of the names (clamped).
    void showIndex(int index);
    int currentIndex() const { return m_index; }
    QString currentName() const;
    // The picture drawn now, in device pixels, and where it lies in the widget.
    const QImage &picture() const { return m_image; }
    QRect pictureRect() const;

    // The wait between two pictures of the slideshow; a running one starts its wait again.
    void setDelay(int milliseconds);
    void startSlideshow(bool shuffled);
    void stopSlideshow();
    bool isSlideshowRunning() const;
    // The order the running (or last) slideshow goes through, as indexes of the names.
    const std::vector<int> &slideOrder() const { return m_order; }

signals:
    void slideshowRunning(bool running);
    // A picture that could not be shown; the view keeps the one before.
    void pictureFailed(const QString &name, const QString &reason);
    void left();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static bool handles(int key);
    void decodeCurrent();
    void nextSlide();
    void leave();

    QString m_folder;
    QStringList m_names;
    int m_index = -1;
    QImage m_image;
    LatestDecode *m_decode;
    QTimer *m_timer;
    std::vector<int> m_order;
    size_t m_orderPos = 0;
    int m_wheelDelta = 0;
};
