// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktopbackend.h"
#include "platform/desktop/desktoplauncher.h"
#include "platform/desktop/desktopportal.h"
#include "tests/testfiles.h"
#include "tests/privatebus.h"

#include <QTest>

// What Orvalis asks of the desktop's session services, against a fake of them on a private
// session bus that writes down every call.
class DesktopBusTest : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;

private slots:
    // Starts one private dbus-daemon for the whole test case. A skip here skips every test in it.
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("dbus-daemon would not start");
    }
    // Stops the fake services the test started, so the next test begins with only the services it
    // asks for.
    void cleanup() { m_bus.stopServices(); }

    void screenSaverHeldOffThenReleased_data()
    {
        // `services` is a comma-separated list of fakes to start. `expected` holds, in order, the
        // calls as Interface.Method.
        QTest::addColumn<QString>("services");
        QTest::addColumn<QStringList>("expected");
        // When both services run, only the screen saver service is asked and the portal gets no
        // call.
        QTest::newRow("screen saver service") << "screensaver,portal"
                                              << QStringList{"ScreenSaver.Inhibit", "ScreenSaver.UnInhibit"};
        // With the portal alone, holding calls Inhibit and releasing closes the request object
        // Inhibit returned.
        QTest::newRow("portal alone") << "portal" << QStringList{"Inhibit.Inhibit", "Request.Close"};
    }
    void screenSaverHeldOffThenReleased()
    {
        QFETCH(QString, services);
        QFETCH(QStringList, expected);
        QVERIFY(m_bus.startServices(services));
        {
            DesktopLauncher launcher;
            QVERIFY(launcher.holdOffScreenSaver(QStringLiteral("Diaporama")));
            // Held once, however often it is asked.
            QVERIFY(launcher.holdOffScreenSaver(QStringLiteral("Diaporama")));
            // Two holds in a row give only the first call.
            QCOMPARE(m_bus.methods(), expected.mid(0, 1));
            launcher.releaseScreenSaver();
            QCOMPARE(m_bus.methods(), expected);
            // A second release adds no call; the count of 2 below proves it.
            launcher.releaseScreenSaver(); // nothing more to let go of
        }
        const QList<QJsonArray> calls = m_bus.calls();
        QCOMPARE(calls.size(), 2);
        if (expected.first() == QLatin1String("ScreenSaver.Inhibit")) {
            QCOMPARE(calls[0].at(2).toString(), QStringLiteral("Diaporama"));
            // UnInhibit must hand back the cookie the fake gave to Inhibit.
            QCOMPARE(calls[1].at(1).toInt(), 4711); // the cookie handed out
        } else {
            // In the portal's Inhibit flags, 8 is the idle bit.
            QCOMPARE(calls[0].at(2).toInt(), 8); // idle
            QCOMPARE(calls[0].at(3).toObject().value(QStringLiteral("reason")).toString(), QStringLiteral("Diaporama"));
            // Close is sent to the request handle, which lies under the portal's request path
            // prefix.
            QVERIFY(calls[1].at(1).toString().startsWith(QStringLiteral("/org/freedesktop/portal/desktop/request/")));
        }
    }

    // Destroying a launcher that still holds the screen saver off releases it.
    void aLauncherGoneLetsGo()
    {
        QVERIFY(m_bus.startServices(QStringLiteral("screensaver")));
        {
            DesktopLauncher launcher;
            QVERIFY(launcher.holdOffScreenSaver(QStringLiteral("Diaporama")));
        }
        QCOMPARE(m_bus.methods(), (QStringList{"ScreenSaver.Inhibit", "ScreenSaver.UnInhibit"}));
    }

    void wallpaperThroughThePortalFirst_data()
    {
        QTest::addColumn<QString>("services");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("applied");
        // `options` are passed to the fakes. `applied` is what setWallpaper should return.
        QTest::newRow("portal sets it") << "portal" << QStringList{} << true;
        // Refused by the portal, then no tool of a bare window manager: said, with the file.
        QTest::newRow("portal refuses") << "portal" << QStringList{"wallpaper=2"} << false;
        // No portal runs here, only the screen saver fake, so no portal call is checked.
        QTest::newRow("no portal") << "screensaver" << QStringList{} << false;
    }
    void wallpaperThroughThePortalFirst()
    {
        QFETCH(QString, services);
        QFETCH(QStringList, options);
        QFETCH(bool, applied);
        QTemporaryDir home;
        // The configuration goes to a fresh folder and no desktop is named, so nothing known from
        // a real session applies.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "");
        const QByteArray path = qgetenv("PATH");
        // PATH is an empty folder, so no external wallpaper program can be found or started.
        qputenv("PATH", home.path().toUtf8()); // neither feh nor xwallpaper
        const QString picture = home.filePath(QStringLiteral("MonPapierPeint.bmp"));
        // The file only has to exist, so it holds just the two signature bytes.
        QVERIFY(writeBytes(picture, "BM"));
        QVERIFY(m_bus.startServices(services, options));

        QString error;
        const bool ok = DesktopBackend::forSession()->setWallpaper(picture, error);
        // PATH is restored before any check, because a failing QCOMPARE returns from the function
        // at once.
        qputenv("PATH", path);
        QCOMPARE(ok, applied);
        if (services == QLatin1String("portal")) {
            const QList<QJsonArray> calls = m_bus.calls();
            // Both portal rows make exactly one portal call, whether the portal sets the wallpaper
            // or refuses.
            QCOMPARE(m_bus.methods(), QStringList{"Wallpaper.SetWallpaperFile"});
            QCOMPARE(calls[0].at(2).toString(), picture); // the file itself was handed over
            // The default of true makes a missing key fail the check: show-preview must be present
            // and false.
            QCOMPARE(calls[0].at(3).toObject().value(QStringLiteral("show-preview")).toBool(true), false);
        }
        if (!applied)
            QVERIFY2(error.contains(picture), qPrintable(error));
    }

    void colourPickedThroughThePortal_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QColor>("expected");
        // The portal answers with fractions from 0 to 1: 0.2 × 255 = 51, 0.4 × 255 = 102, 0.6 ×
        // 255 = 153.
        QTest::newRow("picked") << QStringList{"color=0.2,0.4,0.6"} << QColor(51, 102, 153);
        // Cancelling gives the callback nullopt, which the lambda turns into an invalid QColor.
        QTest::newRow("cancelled") << QStringList{"pick=1"} << QColor();
    }
    void colourPickedThroughThePortal()
    {
        QFETCH(QStringList, options);
        QFETCH(QColor, expected);
        // Before the portal starts, the interface is not offered. Once it runs, a minimum version
        // of 2 is met but 3 is not.
        QVERIFY(!desktopportal::offers(QStringLiteral("org.freedesktop.portal.Screenshot")));
        QVERIFY(m_bus.startServices(QStringLiteral("portal"), options));
        QVERIFY(desktopportal::offers(QStringLiteral("org.freedesktop.portal.Screenshot"), 2));
        QVERIFY(!desktopportal::offers(QStringLiteral("org.freedesktop.portal.Screenshot"), 3));
        bool answered = false;
        QColor picked;
        // The answer arrives through the event loop. QTRY_VERIFY keeps the loop running until the
        // callback sets `answered` or the timeout passes.
        desktopportal::pickColor(this, [&](std::optional<QColor> c) {
            answered = true;
            picked = c.value_or(QColor());
        });
        QTRY_VERIFY(answered);
        QCOMPARE(picked, expected);
        QCOMPARE(m_bus.methods(), QStringList{"Screenshot.PickColor"});
    }

    // No fake runs here, since cleanup stopped them. The hold fails, and a release with nothing
    // held must not crash.
    void noServiceIsFalse()
    {
        DesktopLauncher launcher;
        QVERIFY(!launcher.holdOffScreenSaver(QStringLiteral("Diaporama")));
        launcher.releaseScreenSaver();
    }
};

QTEST_GUILESS_MAIN(DesktopBusTest)
#include "desktopbus_test.moc"
