// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar.h"

#include <QImage>
#include <QPalette>
#include <QString>

// Draws the calendar wallpaper: the desktop colour, the background picture, then every
// box of the layout tinted, framed and lettered. No widgets; any thread that may use
// fonts (the window thread).

struct CompositionRequest
{
    CalendarOptions options;
    QImage background; // null when none
    CalendarDate today;
    LocaleNames names;
    int screenWidth = 0;
    int screenHeight = 0;
    QString timestampText; // drawn when options.ShowTimestamp
    QPalette palette; // resolves the system's window colour
};

struct Composition
{
    QImage picture; // Format_BGR888, the screen's size
    CalendarLayout layout;
};

// Lays out the calendar with the fonts' real metrics.
CalendarLayout layoutFor(const CompositionRequest &request);
Composition composeWallpaper(const CompositionRequest &request);

// The 200 x 150 (or other) 3 x 3-mean reduction of a composition, as a QImage.
QImage reduceComposition(const QImage &picture, int width, int height);
