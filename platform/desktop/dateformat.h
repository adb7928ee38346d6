// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The program-wide date format. Dates follow the user's regional format until the calendar
// first produces its weekday labels; from then on, for the rest of the run, every date
// reads day-month-year with hyphens ("14-12-2024"). Window thread only.
namespace DateFormat {

// The user's locale; French when the system has none (C or POSIX).
QLocale regionalLocale();

// Switches to day-month-year with hyphens for the rest of the run.
void useDayMonthYear();
bool isDayMonthYear();
// Back to the regional format; for tests.
void resetToRegional();

// The short date pattern in force, in QDateTime's notation.
QString shortDatePattern();
// The regional long time pattern, without a time zone.
QString longTimePattern();
// Short date, a blank, long time.
QString formatDateTime(const QDateTime &moment);

} // namespace DateFormat
