// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wallpaper/calendarcommand.h"

#include "platform/desktop/calendartext.h"
#include "platform/desktop/dateformat.h"
#include "platform/desktop/desktopbackend.h"
#include "platform/pictures/bitmapfile.h"
#include "wallpaper/calendarsettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>

#include <cstdio>

CalendarInstall composeAndInstallCalendar(const CalendarOptions &options, const QImage &background, QSize screen,
                                          const QPalette &palette, DesktopBackend &desktop)
{
    CalendarInstall result;
    QString error;
    // A failed desktop colour is only recorded: the wallpaper is still composed and installed, so
    // `errors` can be non-empty while `installed` ends true.
    if (!desktop.setDesktopColour(toQColor(options.DesktopColour, palette), error))
        result.errors << QCoreApplication::translate("FormWallpaper", "La couleur du bureau n'a pas pu être changée. %1").arg(error);

    CompositionRequest request;
    request.options = options;
    request.background = background;
    const QDate today = QDate::currentDate();
    // QDate split into the plain year, month and day the composer takes.
    request.today = {today.year(), today.month(), today.day()};
    request.names = regionalLocaleNames();
    request.screenWidth = screen.width();
    request.screenHeight = screen.height();
    // Taken before the weekday labels switch the date format.
    request.timestampText = DateFormat::formatDateTime(QDateTime::currentDateTime());
    request.palette = palette;
    result.composition = composeWallpaper(request);
    DateFormat::useDayMonthYear();

    const QString file = wallpaperFilePath();
    // A bitmap that cannot be written stops here with its error as given, and the desktop's
    // wallpaper is left untouched.
    if (!writeBitmapFile(result.composition.picture, file, error)) {
        result.errors << error;
        return result;
    }
    // The file is on disk but the desktop refused it; `installed` stays false.
    if (!desktop.setWallpaper(file, error)) {
        result.errors << QCoreApplication::translate("FormWallpaper", "Le fond d'écran n'a pas pu être installé. %1").arg(error);
        return result;
    }
    result.installed = true;
    return result;
}

int runApplyCalendar()
{
    QString error;
    const std::optional<SavedCalendar> saved = loadCalendarSettings(error);
    QStringList errors;
    bool installed = false;
    // Missing or damaged settings give the single error from the loader, and the desktop is never
    // contacted.
    if (!saved) {
        errors << error;
    } else {
        // The session's real desktop, unlike the window, which can be handed a recording backend.
        const auto desktop = DesktopBackend::forSession();
        const CalendarInstall done = composeAndInstallCalendar(saved->options, saved->background, saved->screen,
                                                               QGuiApplication::palette(), *desktop);
        // May hold the desktop colour's error even when the wallpaper went in, so the command can
        // print reasons and still exit with 0.
        errors = done.errors;
        installed = done.installed;
    }
    // Each reason on its own line with the program's prefix, in the local 8-bit encoding.
    for (const QString &e : errors)
        std::fprintf(stderr, "orvalis: %s\n", e.toLocal8Bit().constData());
    return installed ? 0 : 1;
}
