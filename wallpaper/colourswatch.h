// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar.h"

#include <QWidget>

// A small coloured rectangle with a grey shadow; any mouse button pressed on it asks for a
// new colour. Holds a colour number, which may be the system's window colour.
class ColourSwatch : public QWidget
{
    Q_OBJECT
public:
    explicit ColourSwatch(ColourRef colour, QWidget *parent = nullptr);

    ColourRef colour() const { return m_colour; }
    void setColour(ColourRef colour);

    QSize sizeHint() const override;

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ColourRef m_colour;
};

// A header panel whose caption shows in the font it holds; a press asks for a new font.
class FontPanel : public QWidget
{
    Q_OBJECT
public:
    FontPanel(const QString &caption, const QFont &font, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    QColor captionColour() const { return m_captionColour; }
    void setCaptionColour(const QColor &colour);

    QSize sizeHint() const override;

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    QColor m_captionColour = Qt::black;
};
