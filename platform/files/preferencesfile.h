// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/files/settingsfile.h"
#include "platform/pictures/pictureoptions.h"

#include <QString>

// The user's preferences, apart from the three-line settings file: a small INI file of
// our own, one switch a line, written by the "Préferences" window.
//   [Images]
//   upright=true
//   embeddedThumbnails=true
//   sharedCache=true
//   extraFormats=true
//   companions=true

// $XDG_CONFIG_HOME/orvalis/preferences.ini (default ~/.config/orvalis/preferences.ini).
QString preferencesPath();

// The switches the file holds. Never fails: a switch that is missing, unknown or not
// "true"/"false" (or 1/0) keeps its default; a file that is missing, unreadable, not a
// regular file or over 64 KiB gives the defaults all through.
PictureOptions readPreferences(const QString &path);

// Creates the folder when needed and writes the file whole or not at all.
SettingsWriteResult writePreferences(const QString &path, const PictureOptions &options);
