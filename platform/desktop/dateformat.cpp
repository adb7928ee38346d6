// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/dateformat.h"

#include <QRegularExpression>

namespace {

// Chooses the program's date and time patterns. By default it uses the regional locale, which is
// French when the system locale is C. Once useDayMonthYear sets this flag, dates use a fixed
// day-month-year pattern until resetToRegional clears it. formatDateTime joins the short date
// pattern to the long time pattern stripped of its zone letters.
bool dayMonthYear = false;

} // namespace

QLocale DateFormat::regionalLocale()
{
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::French, QLocale::France) : system;
}

void DateFormat::useDayMonthYear()
{
    dayMonthYear = true;
}

bool DateFormat::isDayMonthYear()
{
    return dayMonthYear;
}

void DateFormat::resetToRegional()
{
    dayMonthYear = false;
}

QString DateFormat::shortDatePattern()
{
    return dayMonthYear ? QStringLiteral("dd-MM-yyyy") : regionalLocale().dateFormat(QLocale::ShortFormat);
}

QString DateFormat::longTimePattern()
{
    // Qt's long time names the time zone; a clock on a wallpaper does not.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString pattern = regionalLocale().timeFormat(QLocale::LongFormat);
    // For example, "HH:mm:ss t" loses " t" and becomes "HH:mm:ss"; trimmed removes any blank left
    // at either end.
    return pattern.remove(zone).trimmed();
}

QString DateFormat::formatDateTime(const QDateTime &moment)
{
    const QLocale locale = regionalLocale();
    return locale.toString(moment.date(), shortDatePattern()) + u' ' + locale.toString(moment.time(), longTimePattern());
}
