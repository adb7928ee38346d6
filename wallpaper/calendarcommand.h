// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar.h"
#include "wallpaper/wallpapercomposer.h"

#include <QImage>
#include <QPalette>
#include <QSize>
#include <QStringList>

class DesktopBackend;

// Composing the calendar of today and installing it as the wallpaper, for the window's
// "Appliquer" and for `orvalis --apply-calendar`. Window thread (or the command's only
// thread): fonts are used.

struct CalendarInstall
{
    bool installed = false; // the bitmap written and the wallpaper set
    QStringList errors; // French, for the user; the desktop colour's failure does not stop it
    Composition composition;
};

CalendarInstall composeAndInstallCalendar(const CalendarOptions &options, const QImage &background, QSize screen,
                                          const QPalette &palette, DesktopBackend &desktop);

// `orvalis --apply-calendar`: the calendar of today from the saved options, installed
// through the session's desktop. 0 when done; otherwise 1 after its reasons on standard
// error.
int runApplyCalendar();
