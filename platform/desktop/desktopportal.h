// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The XDG desktop portal on the session bus (org.freedesktop.portal.Desktop), for what a
// Wayland session or a sandbox keeps from a program: reading a screen pixel and setting
// the wallpaper. Each request answers through its Request object's Response signal, which
// is listened to before the call, as the portal's documentation asks. Window thread only.
namespace desktopportal {

// Whether the portal offers `interface` ("org.freedesktop.portal.Screenshot") at
// `minVersion` or later: its "version" property reads.
bool offers(const QString &interface, uint minVersion = 1);

// Lets the user pick a colour on the screen (Screenshot.PickColor, version 2); `done` runs
// on `context`'s thread with the colour, or nothing when the pick was cancelled or failed.
void pickColor(QObject *context, std::function<void(std::optional<QColor>)> done);

// Sets `path` as the wallpaper of the background (Wallpaper.SetWallpaperFile) and waits for
// the portal's answer, `timeoutMs` at most. `error` is French, for the user.
bool setWallpaperFile(const QString &path, QString &error, int timeoutMs = 30000);

} // namespace desktopportal
