// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktopportal.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
// Both the portal object and the prefix of every request handle built in request().
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");

using Answer = std::function<void(uint code, const QVariantMap &results)>;

} // namespace

// Waits for one Response of one request object, then goes.
class PortalResponse : public QObject
{
    Q_OBJECT
public:
    // `context` is tracked weakly, so an answer arriving after it is destroyed is dropped.
    PortalResponse(QObject *context, Answer answer)
        : m_context(context)
        , m_answer(std::move(answer))
    {
    }

public slots:
    // The parameters match the Response signal's (uint, a{sv}) shape, which the SLOT string in
    // request() names. Each object serves one answer, then schedules its own deletion.
    void response(uint code, const QVariantMap &results)
    {
        // When the context is gone, the answer is skipped but the object is still deleted.
        if (m_context)
            m_answer(code, results);
        deleteLater();
    }

private:
    QPointer<QObject> m_context;
    Answer m_answer;
};

namespace {

// Calls `method` with `arguments` and an options map holding our handle token; the answer
// comes to `answer` through the request's Response. False when the call itself failed.
bool request(const QString &interface, const QString &method, QVariantList arguments, QVariantMap options,
             QObject *context, Answer answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Each call gets a new token, so concurrent requests get distinct handles.
    static uint counter = 0;
    const QString token = QStringLiteral("orvalis%1").arg(++counter);
    // The handle follows the portal's rule. For example, base service ":1.42" with the third
    // request gives "/org/freedesktop/portal/desktop/request/1_42/orvalis3".
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString handle = Path + QStringLiteral("/request/") + sender + u'/' + token;
    auto *response = new PortalResponse(context, std::move(answer));
    // Listening starts before the call so that a quick Response is not missed.
    if (!bus.connect(Service, handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                     response, SLOT(response(uint, QVariantMap)))) {
        delete response;
        return false;
    }
    // Tells the portal to create its request object at `handle`.
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    // Undoes the connection and frees the listener, so that no answer comes later for a failed
    // call.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        bus.disconnect(Service, handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                       response, SLOT(response(uint, QVariantMap)));
        delete response;
        return false;
    }
    // True means only that the portal accepted the call. The answer arrives later through
    // PortalResponse.
    return true;
}

} // namespace

bool desktopportal::offers(const QString &interface, uint minVersion)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << interface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    // A missing portal or interface comes back as an error reply and reads as not offered.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // The property arrives wrapped in a variant. A value that is not a number reads as 0 and fails
    // any minVersion of 1 or more.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt() >= minVersion;
}

void desktopportal::pickColor(QObject *context, std::function<void(std::optional<QColor>)> done)
{
    auto answer = [done](uint code, const QVariantMap &results) {
        // A nonzero code means the user cancelled or the portal failed.
        if (code != 0 || !results.contains(QStringLiteral("color"))) {
            done(std::nullopt);
            return;
        }
        double r = 0, g = 0, b = 0;
        // The colour is a structure of three doubles, each from 0 to 1, as fromRgbF expects.
        const QDBusArgument colour = results.value(QStringLiteral("color")).value<QDBusArgument>();
        colour.beginStructure();
        colour >> r >> g >> b;
        colour.endStructure();
        done(QColor::fromRgbF(float(r), float(g), float(b)));
    };
    if (!request(QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("PickColor"), {QString()}, {},
                 context, answer))
        done(std::nullopt);
}

bool desktopportal::setWallpaperFile(const QString &path, QString &error, int timeoutMs)
{
    // The file is sent as an open descriptor, so the portal does not need to reach `path` itself.
    // The file stays open through the blocking call.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QEventLoop wait;
    std::optional<uint> code;
    const QVariantMap options{{QStringLiteral("show-preview"), false}, {QStringLiteral("set-on"), QStringLiteral("background")}};
    // With `&wait` as the context, a Response arriving after this function returns finds the
    // context gone and does not touch `code` or `wait`.
    if (!request(QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperFile"),
                 {QString(), QVariant::fromValue(QDBusUnixFileDescriptor(file.handle()))}, options, &wait,
                 [&](uint c, const QVariantMap &) {
                     code = c;
                     wait.quit();
                 })) {
        error = QCoreApplication::translate("DesktopBackend", "Le portail du bureau n'a pas répondu.");
        return false;
    }
    // Parented to `wait`, so the timer dies with the loop.
    QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
    // Skips the loop when the answer has already come, since the earlier quit() would not stop a
    // later exec().
    if (!code)
        wait.exec();
    // False when `code` is empty as well as when it is nonzero.
    if (code == 0u)
        return true;
    // A code means the portal refused. No code means the time ran out.
    error = code ? QCoreApplication::translate("DesktopBackend", "Le portail du bureau a refusé le fond d'écran.")
                 : QCoreApplication::translate("DesktopBackend", "Le portail du bureau n'a pas répondu.");
    return false;
}

#include "desktopportal.moc"
