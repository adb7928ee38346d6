// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/colourswatch.h"

#include "platform/desktop/calendartext.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Pixels the grey shadow is shifted right and down from the swatch. sizeHint adds it to both
// dimensions, so the shadow fits inside the widget.
constexpr int ShadowOffset = 3;

} // namespace

ColourSwatch::ColourSwatch(ColourRef colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    setCursor(Qt::PointingHandCursor);
    // The widget is fixed at sizeHint, 55 by 25 with the shadow, so layouts never stretch or
    // squeeze the swatch.
    setFixedSize(sizeHint());
}

void ColourSwatch::setColour(ColourRef colour)
{
    m_colour = colour;
    // This only schedules a repaint. The colour number is turned into a QColor at paint time,
    // against the palette current then.
    update();
}

QSize ColourSwatch::sizeHint() const
{
    return {52 + ShadowOffset, 22 + ShadowOffset};
}

void ColourSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect swatch(0, 0, 52, 22);
    painter.fillRect(swatch.translated(ShadowOffset, ShadowOffset), Qt::gray);
    // The swatch is filled after the shadow, so it covers the overlap and leaves a 3-pixel grey
    // band on the right and bottom.
    painter.fillRect(swatch, toQColor(m_colour, palette()));
    painter.setPen(Qt::black);
    // The rectangle is shrunk by one pixel because an outlined QRect reaches one pixel past its
    // width and height. This keeps the black border inside the 52 by 22 area.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void ColourSwatch::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}

FontPanel::FontPanel(const QString &caption, const QFont &font, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
{
    setFont(font);
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FontPanel::setCaptionColour(const QColor &colour)
{
    m_captionColour = colour;
    update();
}

QSize FontPanel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Adding 12 to the caption width leaves the 6-pixel inset that paintEvent uses on each side.
    // Adding 8 to the height pads the text vertically.
    return {metrics.horizontalAdvance(m_caption) + 12, metrics.height() + 8};
}

void FontPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(m_captionColour);
    painter.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_caption);
}

void FontPanel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed();
}
