// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

// The colour and font dialogs and the message box of the wallpaper window. Tests replace
// it to give the answers. Window thread only.
class WallpaperDialogs
{
public:
    virtual ~WallpaperDialogs() = default;

    // Opens on `start`; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QColor &start);
    // `withEffects` offers underline, strike-out and colour.
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &start, bool withEffects);
    virtual void showMessage(QWidget *parent, const QString &text);
};
