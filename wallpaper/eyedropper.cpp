// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/eyedropper.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// An eyedropper lying along the x axis, tip at (0, 0), `length` long.
void drawDropper(QPainter &painter, qreal length, const QColor &ink)
{
    // Thickness scales with length. For the 30-pixel cursor, w is 5, so the collar is 7.5 pixels
    // tall and the rounded bulb 10.
    const qreal w = length / 6;
    QPainterPath body;
    // The body is a white taper from the tip to 45% of the length. After it come an ink collar to
    // 60% and an ink bulb ending at 98%, so the bulb stays within length.
    body.moveTo(0, 0);
    body.lineTo(length * 0.45, -w / 2);
    body.lineTo(length * 0.45, w / 2);
    body.closeSubpath();
    painter.setPen(QPen(ink, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(body);
    painter.setBrush(ink);
    painter.drawRect(QRectF(length * 0.45, -w * 0.75, length * 0.15, w * 1.5));
    painter.drawRoundedRect(QRectF(length * 0.6, -w, length * 0.38, w * 2), w / 2, w / 2);
}

} // namespace

Eyedropper::Eyedropper(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void Eyedropper::setPressedLook(bool pressed)
{
    m_pressed = pressed;
    update();
}

QCursor Eyedropper::pickCursor()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tip goes on the left edge at mid-height; the half-pixel offset puts it on a pixel centre
    // for the antialiased outline. Rotating by -20 degrees tilts the body up towards the right.
    painter.translate(0.5, 16);
    painter.rotate(-20);
    drawDropper(painter, 30, Qt::black);
    painter.end();
    // The hot spot (0, 16) matches the translated tip, so the pixel picked is the one under the
    // dropper's point.
    return QCursor(picture, 0, 16);
}

void Eyedropper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    // Dark lines on the top and left, light ones on the bottom and right, give a sunken bevel.
    if (m_pressed)
        painter.fillRect(r, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setRenderHint(QPainter::Antialiasing);
    // The tip sits near the bottom-left corner and turns 45 degrees upwards. A 20-pixel dropper
    // from (3, 18) then ends near (17, 4), inside the 22-pixel button.
    painter.translate(3, r.height() - 4);
    painter.rotate(-45);
    drawDropper(painter, 20, palette().color(QPalette::WindowText));
}

void Eyedropper::mousePressEvent(QMouseEvent *event)
{
    // Each mouse event is accepted and only re-emitted as a signal; the window decides what a
    // press, move or release means.
    event->accept();
    emit pressed();
}

void Eyedropper::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit moved();
}

void Eyedropper::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit released();
}
