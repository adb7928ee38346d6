// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktopbackend.h"
#include "tests/privatebus.h"
#include "wallpaper/colourswatch.h"
#include "wallpaper/eyedropper.h"
#include "wallpaper/formwallpaper.h"
#include "wallpaper/wallpaperdialogs.h"

#include <QApplication>
#include <QTest>

namespace {

class RecordedDialogs : public WallpaperDialogs
{
public:
    QStringList messages;
    std::optional<QColor> chooseColour(QWidget *, const QColor &) override { return std::nullopt; }
    std::optional<QFont> chooseFont(QWidget *, const QFont &, bool) override { return std::nullopt; }
    void showMessage(QWidget *, const QString &text) override { messages << text; }
};

} // namespace

// The wallpaper window's eyedropper where the desktop portal offers to pick a colour: the
// desktop picks, the swatch takes its answer, and the screen is never read by us.
class WallpaperPortalTest : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;

private slots:
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("dbus-daemon would not start");
    }

    void eyedropperAsksThePortal()
    {
        // A fresh temporary home for each run, so the window's saved settings and data start empty
        // and nothing from the real configuration is read or changed.
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        // The portal service is started with a fixed answer of 0.2, 0.4 and 0.6 for red, green and
        // blue.
        QVERIFY(m_bus.startServices(QStringLiteral("portal"), {QStringLiteral("color=0.2,0.4,0.6")}));
        // Shared with the window, so the messages it records can still be checked after the click.
        auto dialogs = std::make_shared<RecordedDialogs>();
        FormWallpaper form(dialogs, std::shared_ptr<DesktopBackend>(DesktopBackend::recordOnly()));
        form.show();
        // The eyedropper is looked up by its object name, so renaming that widget in the form
        // breaks this lookup.
        auto *titleFont = form.findChild<Eyedropper *>(QStringLiteral("Image5"));
        QVERIFY(titleFont);
        QTest::mousePress(titleFont, Qt::LeftButton);
        QTest::mouseRelease(titleFont, Qt::LeftButton);
        // QTRY_COMPARE polls until the asynchronous portal reply arrives: 0.2, 0.4 and 0.6 of 255
        // give 51, 102 and 153.
        QTRY_COMPARE(form.findChild<FontPanel *>(QStringLiteral("Panel2"))->captionColour(), QColor(51, 102, 153));
        // The portal's PickColor is the one method expected on the bus; any screenshot call would
        // add to this list.
        QCOMPARE(m_bus.methods(), QStringList{"Screenshot.PickColor"});
        // After the answer the window must have left picking mode and restored the cursor, with no
        // message shown to the user.
        QVERIFY(!form.isPicking());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(dialogs->messages.isEmpty());
    }
};

QTEST_MAIN(WallpaperPortalTest)
#include "portal_test.moc"
