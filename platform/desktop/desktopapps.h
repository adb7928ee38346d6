// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The desktop's applications as its MIME database declares them: the .desktop files under
// $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/*/applications, with the user's and the
// system's mimeapps.list (defaults, added and removed associations), read in the order the
// freedesktop standards give. Any thread; every call reads the files again.

struct DesktopApp
{
    QString id; // "org.gnome.Loupe.desktop"
    QString name; // in the user's language when the file has it
    QString exec; // the Exec line, field codes and all
    QString icon;
    QString file; // the .desktop file read
};

// The applications that declare `mimeType` (or a type it derives from), the user's default
// first, then in the order of the associations; none twice, none hidden or removed.
QList<DesktopApp> applicationsFor(const QString &mimeType);
// The default application for `mimeType`: the first of applicationsFor().
std::optional<DesktopApp> defaultApplicationFor(const QString &mimeType);
// The applications whose Categories hold `category` ("Calculator"), by name.
QList<DesktopApp> applicationsIn(const QString &category);

// The command lines that start `app` with `files` (absolute paths): the Exec line split as a
// desktop entry's is, its field codes expanded to whole arguments (%f %u: one file, so one
// command per file; %F %U: every file; %i %c %k). Never through a shell. Empty when the
// Exec line cannot be read.
QList<QStringList> commandsFor(const DesktopApp &app, const QStringList &files);
