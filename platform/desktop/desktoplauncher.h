// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop/desktopapps.h"

#include <QString>
#include <QStringList>

#include <memory>

// The small desktop programs of the "Système" menu and the screen saver. Programs start
// detached, with an argument list, and are not watched afterwards. Window thread only.

enum class Accessory { Notepad, Calculatrice, Paintbrush, CdPlayer };

// The kind of file whose default application stands for `accessory` ("text/plain"), or
// for the calculator, which opens no file, the desktop category "Calculator".
QString accessoryKind(Accessory accessory);

class DesktopLauncher
{
public:
    DesktopLauncher() = default;
    // Lets go of a screen saver still held off.
    virtual ~DesktopLauncher();

    // The launcher of the running session.
    static std::unique_ptr<DesktopLauncher> system();

    // Starts the desktop's default application for accessoryKind(accessory), with no file;
    // false when the desktop declares none or it would not start.
    virtual bool startAccessory(Accessory accessory);
    // Starts `app` with `files`, detached, as its Exec line asks (commandsFor); false when
    // it would not start.
    virtual bool startApplication(const DesktopApp &app, const QStringList &files);
    // Starts the screen saver: org.freedesktop.ScreenSaver over the session bus, else
    // `xdg-screensaver activate`. False when neither answered.
    virtual bool activateScreenSaver();
    // Keeps the screen saver from starting, saying `reason`, until releaseScreenSaver():
    // org.freedesktop.ScreenSaver.Inhibit over the session bus, else the desktop portal's
    // Inhibit. False when neither answered. A second hold while one is held does nothing.
    virtual bool holdOffScreenSaver(const QString &reason);
    virtual void releaseScreenSaver();

private:
    uint m_inhibitCookie = 0; // from org.freedesktop.ScreenSaver, 0 when none
    QString m_inhibitRequest; // the portal's request object, empty when none
};
