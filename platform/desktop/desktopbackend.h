// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The desktop's wallpaper and colour settings, through the running desktop's own tools.
// Every call runs a program with an argument list and waits for it (a few seconds at
// most). Window thread only.
class DesktopBackend
{
public:
    virtual ~DesktopBackend() = default;

    // The backend for the session named by XDG_CURRENT_DESKTOP: GNOME, Cinnamon and MATE
    // through gsettings, KDE Plasma through its scripting call, Xfce through xfconf-query;
    // elsewhere our own record, applied with feh or xwallpaper when one is installed.
    static std::unique_ptr<DesktopBackend> forSession();
    // Only our own record in $XDG_CONFIG_HOME/orvalis/desktop.ini; applies nothing.
    static std::unique_ptr<DesktopBackend> recordOnly();
    // The gsettings backend of the GNOME desktop, whatever the session.
    static std::unique_ptr<DesktopBackend> gnome();

    virtual QString name() const = 0;

    // Records `path` as the wallpaper and asks the desktop to show it. The error text is
    // French, for the user.
    virtual bool setWallpaper(const QString &path, QString &error) = 0;
    // The wallpaper file of the desktop's setting: empty when the setting is empty, nothing
    // when the setting cannot be read at all.
    virtual std::optional<QString> wallpaper() const = 0;

    virtual bool setDesktopColour(const QColor &colour, QString &error) = 0;
    // Nothing when the desktop has no colour setting that can be read.
    virtual std::optional<QColor> desktopColour() const = 0;
};

// Where the wallpaper bitmap goes: $XDG_DATA_HOME/orvalis/MonPapierPeint.bmp.
QString wallpaperFilePath();
