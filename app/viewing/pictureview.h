// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

// Shows one picture and keeps it across repaints; a click on it emits clicked(). Either at a
// given place (the enlarged view over the sheet) or fitted into the widget, proportions kept
// (the preview pane).
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    // Draws `image` into `target`, in the widget's coordinates.
    void setPicture(const QImage &image, const QRect &target);
    // Draws `image` fitted into the whole widget, centred.
    void setFittedPicture(const QImage &image);
    const QImage &picture() const { return m_image; }
    QRect target() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QRect m_target;
    bool m_fitted = false;
};
