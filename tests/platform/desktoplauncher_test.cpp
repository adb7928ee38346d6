// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktoplauncher.h"
#include "tests/testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The launcher on a PATH of our own: small scripts stand for the desktop's programs and
// write down how they were started.
class DesktopLauncherTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_bin;
    QByteArray m_path;

    // An executable `name` on the PATH that writes its arguments into `name`.log.
    void installProgram(const QString &name)
    {
        const QString script = m_bin->filePath(name);
        QVERIFY(writeBytes(script, "#!/bin/sh\necho \"$@\" > \"$0.log\"\n"));
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QString logOf(const QString &name) const { return QString::fromUtf8(readBytes(m_bin->filePath(name) + ".log")); }

private slots:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        // No session bus: the screen saver goes through xdg-screensaver.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvalis-test-bus");
    }
    void init()
    {
        m_bin = std::make_unique<QTemporaryDir>();
        qputenv("PATH", m_bin->path().toUtf8());
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

    void startsTheFirstInstalledProgram_data()
    {
        QTest::addColumn<int>("accessory");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        QTest::newRow("notepad, later candidate") << int(Accessory::Notepad) << QStringList{"leafpad"} << "leafpad";
        QTest::newRow("calculator, first wins") << int(Accessory::Calculatrice)
                                                << QStringList{"xcalc", "gnome-calculator"} << "gnome-calculator";
        QTest::newRow("paint") << int(Accessory::Paintbrush) << QStringList{"gimp", "pinta"} << "pinta";
        QTest::newRow("music player") << int(Accessory::CdPlayer) << QStringList{"vlc"} << "vlc";
    }
    void startsTheFirstInstalledProgram()
    {
        QFETCH(int, accessory);
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        for (const QString &name : installed)
            installProgram(name);
        QVERIFY(DesktopLauncher::system()->startAccessory(Accessory(accessory)));
        // Started detached with no argument; the others are left alone.
        QTRY_VERIFY(QFile::exists(m_bin->filePath(started) + ".log"));
        QTRY_COMPARE(logOf(started), QStringLiteral("\n"));
        for (const QString &name : installed)
            if (name != started)
                QVERIFY(!QFile::exists(m_bin->filePath(name) + ".log"));
    }

    void nothingInstalledIsNoError()
    {
        installProgram(QStringLiteral("Notepad.exe")); // not a Linux name: not looked for
        for (Accessory a : {Accessory::Notepad, Accessory::Calculatrice, Accessory::Paintbrush, Accessory::CdPlayer})
            QVERIFY(!DesktopLauncher::system()->startAccessory(a));
        QVERIFY(!DesktopLauncher::system()->activateScreenSaver());
    }

    void screenSaverFallsBackToXdgScreensaver()
    {
        installProgram(QStringLiteral("xdg-screensaver"));
        QVERIFY(DesktopLauncher::system()->activateScreenSaver());
        QTRY_COMPARE(logOf(QStringLiteral("xdg-screensaver")), QStringLiteral("activate\n"));
    }
};

QTEST_GUILESS_MAIN(DesktopLauncherTest)
#include "desktoplauncher_test.moc"
