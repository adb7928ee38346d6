// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktoplauncher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>

QStringList accessoryPrograms(Accessory accessory)
{
    switch (accessory) {
    case Accessory::Notepad:
        return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad")};
    case Accessory::Calculatrice:
        return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
                QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    case Accessory::Paintbrush:
        return {QStringLiteral("kolourpaint"), QStringLiteral("pinta"), QStringLiteral("drawing"),
                QStringLiteral("mtpaint"), QStringLiteral("gimp")};
    case Accessory::CdPlayer:
        return {QStringLiteral("rhythmbox"), QStringLiteral("elisa"), QStringLiteral("audacious"),
                QStringLiteral("clementine"), QStringLiteral("strawberry"), QStringLiteral("vlc")};
    }
    return {};
}

std::unique_ptr<DesktopLauncher> DesktopLauncher::system()
{
    return std::make_unique<DesktopLauncher>();
}

bool DesktopLauncher::startAccessory(Accessory accessory)
{
    for (const QString &name : accessoryPrograms(accessory)) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty() && QProcess::startDetached(program, {}))
            return true;
    }
    return false;
}

bool DesktopLauncher::activateScreenSaver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // A plain call without introspection, so that a missing service answers at once.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("SetActive"));
        call << true;
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        // Some desktops answer false: they own the name but do not blank on request.
        if (reply.type() == QDBusMessage::ReplyMessage
            && (reply.arguments().isEmpty() || reply.arguments().constFirst().toBool()))
            return true;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"));
    return !program.isEmpty() && QProcess::startDetached(program, {QStringLiteral("activate")});
}
