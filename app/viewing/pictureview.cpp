// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewing/pictureview.h"

#include "core/geometry.h"

#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void PictureView::setPicture(const QImage &image, const QRect &target)
{
    m_image = image;
    m_target = target;
    m_fitted = false;
    update();
}

void PictureView::setFittedPicture(const QImage &image)
{
    m_image = image;
    m_fitted = true;
    update();
}

QRect PictureView::target() const
{
    if (!m_fitted)
        return m_target;
    const Rect r = FitRect(m_image.width(), m_image.height(), width(), height(), true);
    // Centre on both axes: the preview is a pane, not a thumbnail.
    return QRect((width() - r.width()) / 2, (height() - r.height()) / 2, r.width(), r.height());
}

void PictureView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    if (m_image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target(), m_image);
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // presses on the view never reach what lies below
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
