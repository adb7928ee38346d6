// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The calendar wallpaper's options as saved for the daily update: every option of the
// window, the screen's size in pixels, and the background picture (kept beside them, so
// that it may move or go meanwhile). $XDG_CONFIG_HOME/orvalis/calendar.ini. Window thread
// or the update command's only thread.

struct SavedCalendar
{
    CalendarOptions options;
    QSize screen;
    QImage background; // null when none
};

QString calendarSettingsPath();

// Written whole or not at all; false with a French `error`.
bool saveCalendarSettings(const SavedCalendar &saved, QString &error);
// Nothing, with a French `error`, when the file is missing or damaged.
std::optional<SavedCalendar> loadCalendarSettings(QString &error);
