// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A session bus of the test's own (dbus-daemon), with tests/fakedesktop.py answering on it
// as the desktop's services would and writing down every call. start() must come before
// anything in the process opens the session bus, which Qt then keeps.

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#ifndef ORVALIS_FAKE_DESKTOP
#error "ORVALIS_FAKE_DESKTOP names tests/fakedesktop.py"
#endif

class PrivateBus
{
public:
    ~PrivateBus()
    {
        stopServices();
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // Starts the bus and points DBUS_SESSION_BUS_ADDRESS at it; false when it would not start.
    bool start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted() || !waitForLine(m_daemon))
            return false;
        const QByteArray address = m_daemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return !address.isEmpty();
    }

    // (Re)starts the fake services: `services` as fakedesktop.py takes them ("screensaver",
    // "portal"), `options` its key=value answers. The record starts empty.
    bool startServices(const QString &services, const QStringList &options = {})
    {
        stopServices();
        QFile::remove(logPath());
        m_fake.start(QStringLiteral("/usr/bin/python3"),
                     QStringList{QStringLiteral(ORVALIS_FAKE_DESKTOP), logPath(), services} + options);
        return m_fake.waitForStarted() && waitForLine(m_fake) && m_fake.readLine().trimmed() == "ready";
    }

    void stopServices()
    {
        if (m_fake.state() == QProcess::NotRunning)
            return;
        m_fake.kill();
        m_fake.waitForFinished();
    }

    // The calls the services received, each [method, arguments...].
    QList<QJsonArray> calls() const
    {
        QList<QJsonArray> out;
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return out;
        while (!log.atEnd())
            out << QJsonDocument::fromJson(log.readLine()).array();
        return out;
    }

    QStringList methods() const
    {
        QStringList out;
        for (const QJsonArray &call : calls())
            out << call.at(0).toString();
        return out;
    }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("calls.log")); }
    static bool waitForLine(QProcess &p)
    {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(10000))
                return false;
        return true;
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_fake;
};
