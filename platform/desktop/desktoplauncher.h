// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The small desktop programs of the "Système" menu and the screen saver. Programs start
// detached, with an argument list, and are not watched afterwards. Window thread only.

enum class Accessory { Notepad, Calculatrice, Paintbrush, CdPlayer };

// The programs that stand for `accessory` on Linux desktops, in the order they are tried.
QStringList accessoryPrograms(Accessory accessory);

class DesktopLauncher
{
public:
    virtual ~DesktopLauncher() = default;

    // The launcher of the running session.
    static std::unique_ptr<DesktopLauncher> system();

    // Starts the first installed program of accessoryPrograms(accessory); false when none
    // is installed or none would start.
    virtual bool startAccessory(Accessory accessory);
    // Starts the screen saver: org.freedesktop.ScreenSaver over the session bus, else
    // `xdg-screensaver activate`. False when neither answered.
    virtual bool activateScreenSaver();
};
