// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktoplauncher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

QString accessoryKind(Accessory accessory)
{
    switch (accessory) {
    case Accessory::Notepad:
        return QStringLiteral("text/plain");
    case Accessory::Calculatrice:
        return QStringLiteral("Calculator");
    case Accessory::Paintbrush:
        return QStringLiteral("image/png");
    case Accessory::CdPlayer:
        return QStringLiteral("audio/mpeg");
    }
    // Reached only for a value outside the four enumerators; the empty kind then goes down the
    // category branch.
    return {};
}

std::unique_ptr<DesktopLauncher> DesktopLauncher::system()
{
    return std::make_unique<DesktopLauncher>();
}

bool DesktopLauncher::startAccessory(Accessory accessory)
{
    const QString kind = accessoryKind(accessory);
    std::optional<DesktopApp> app;
    // A kind with a slash is a MIME type and goes to the default application for that type; one
    // without, such as "Calculator", is a desktop category, and the first application listed in it
    // is taken.
    if (kind.contains(u'/')) {
        app = defaultApplicationFor(kind);
    } else if (const QList<DesktopApp> apps = applicationsIn(kind); !apps.isEmpty()) {
        app = apps.first();
    }
    // startApplication is not called when no application was found, so the result is then false.
    return app && startApplication(*app, {});
}

bool DesktopLauncher::startApplication(const DesktopApp &app, const QStringList &files)
{
    const QList<QStringList> commands = commandsFor(app, files);
    // An empty command list yields false. Otherwise this starts as true and is only ever turned
    // false.
    bool started = !commands.isEmpty();
    for (const QStringList &command : commands) {
        const QString program = QStandardPaths::findExecutable(command.first());
        // The start is written before `&& started`, so every command is still tried after an
        // earlier one fails. The result is true only when all of them started. A program not found
        // on PATH counts as a failure.
        started = !program.isEmpty() && QProcess::startDetached(program, command.mid(1)) && started;
    }
    return started;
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
        // Blocks the window thread for up to 3000 ms.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        // Some desktops answer false: they own the name but do not blank on request.
        if (reply.type() == QDBusMessage::ReplyMessage
            && (reply.arguments().isEmpty() || reply.arguments().constFirst().toBool()))
            return true;
    }
    // Used when the bus is not connected, the call returned an error, or the answer was false.
    // Because it is detached, true means only that the program launched.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"));
    return !program.isEmpty() && QProcess::startDetached(program, {QStringLiteral("activate")});
}

namespace {

// Errors come back as an error-type reply, not as a failure, so each caller checks reply.type()
// and the arguments itself.
QDBusMessage callSession(const QString &service, const QString &path, const QString &interface,
                         const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // A plain call without introspection, so that a missing service answers at once.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
}

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");

} // namespace

DesktopLauncher::~DesktopLauncher()
{
    // Without this, a cookie or portal request still held would outlive the launcher.
    releaseScreenSaver();
}

bool DesktopLauncher::holdOffScreenSaver(const QString &reason)
{
    // Either kind of hold counts. Returning here keeps a second hold from taking a second cookie
    // that nothing would release.
    if (m_inhibitCookie != 0 || !m_inhibitRequest.isEmpty())
        return true;
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    const QString application =
        QGuiApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Orvalis") : QGuiApplication::applicationDisplayName();
    const QDBusMessage reply = callSession(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"), {application, reason});
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        m_inhibitCookie = reply.arguments().constFirst().toUInt();
        // A zero cookie is treated as no hold, so the portal is tried next.
        if (m_inhibitCookie != 0)
            return true;
    }
    // Sandboxed or on a desktop without the old service: the portal, idle only (flag 8).
    const QDBusMessage portal =
        callSession(PortalService, QStringLiteral("/org/freedesktop/portal/desktop"),
                    QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"),
                    {QString(), 8u, QVariantMap{{QStringLiteral("reason"), reason}}});
    if (portal.type() != QDBusMessage::ReplyMessage || portal.arguments().isEmpty())
        return false;
    // The hold lasts until Close is called on this request object, which releaseScreenSaver does.
    m_inhibitRequest = portal.arguments().constFirst().value<QDBusObjectPath>().path();
    return !m_inhibitRequest.isEmpty();
}

void DesktopLauncher::releaseScreenSaver()
{
    // Both holds are let go when set. The replies are ignored, since the state is cleared either
    // way.
    if (m_inhibitCookie != 0)
        callSession(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                    QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"), {m_inhibitCookie});
    if (!m_inhibitRequest.isEmpty())
        callSession(PortalService, m_inhibitRequest, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Close"), {});
    // Cleared so that the next holdOffScreenSaver makes a fresh call and a later destructor sends
    // nothing twice.
    m_inhibitCookie = 0;
    m_inhibitRequest.clear();
}
