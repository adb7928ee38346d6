// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Keeps the calendar wallpaper current without the window: a systemd user timer
// (orvalis-calendar.timer, daily and catching up after the machine was off) that runs
// `orvalis --apply-calendar`, or, where no systemd user manager runs, an XDG autostart
// entry that runs it at each session start. Window thread only; runs systemctl and waits.

// The unit and entry texts for the program at the absolute path `program`.
QString calendarServiceText(const QString &program);
QString calendarTimerText();
QString calendarAutostartText(const QString &program);

class CalendarUpdater
{
public:
    // Runs `systemctl --user` with the arguments; its exit code, or -1 when it cannot be
    // started. Tests put their own.
    using Systemctl = std::function<int(const QStringList &arguments)>;
    explicit CalendarUpdater(QString program, Systemctl systemctl = {});

    enum class Way { Timer, Autostart };
    // Installs the timer, or the autostart entry where no user manager runs. False with
    // a French `error`.
    bool install(Way &way, QString &error);
    // Removes whichever is installed; false with a French `error`.
    bool remove(QString &error);
    // Whether either is installed.
    bool isInstalled() const;

    static QString unitFolder(); // $XDG_CONFIG_HOME/systemd/user
    static QString autostartPath(); // $XDG_CONFIG_HOME/autostart/orvalis-calendar.desktop

private:
    QString m_program;
    Systemctl m_systemctl;
};
