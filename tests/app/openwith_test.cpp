// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QMenu>

namespace {

// Writes down what would have been started.
class RecordingLauncher : public DesktopLauncher
{
public:
    // The test's own list; each start appends one entry to it.
    QStringList *started;
    // What startApplication reports; the test sets it to false to make a start fail.
    bool answer = true;
    explicit RecordingLauncher(QStringList *s)
        : started(s)
    {
    }
    // One entry per call: the desktop id, a space, then the files joined by spaces.
    bool startApplication(const DesktopApp &app, const QStringList &files) override
    {
        *started << app.id + u' ' + files.join(u' ');
        return answer;
    }
    bool startAccessory(Accessory accessory) override
    {
        *started << accessoryKind(accessory);
        // Every accessory start fails here, which makes the window say that no default is
        // declared.
        return false;
    }
};

QStringList entries(QMenu *menu)
{
    // aboutToShow is emitted by hand so that a menu built on demand is filled before its actions
    // are read. A disabled action gets " (grisé)" appended.
    emit menu->aboutToShow();
    QStringList out;
    for (QAction *a : menu->actions())
        out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (grisé)"));
    return out;
}

} // namespace

// "Ouvrir avec" in "Fichier" and in the pop-up menu, on a MIME database of the test's own.
class OpenWithTest : public QObject, WindowFixture
{
    Q_OBJECT

    QTemporaryDir m_xdg;
    QStringList m_started;
    RecordingLauncher *m_launcher = nullptr;

    void desktopFile(const QString &name, const QByteArray &lines)
    {
        QDir().mkpath(m_xdg.filePath(QStringLiteral("data/applications")));
        QVERIFY(writeBytes(m_xdg.filePath(QStringLiteral("data/applications/") + name),
                           "[Desktop Entry]\nType=Application\n" + lines));
    }
    FormOrvalis &open()
    {
        startWindow();
        // The window takes ownership of the launcher, so m_launcher stays usable only while that
        // window lives.
        auto launcher = std::make_unique<RecordingLauncher>(&m_started);
        m_launcher = launcher.get();
        m_w->setDesktopLauncher(std::move(launcher));
        if (!showFolder())
            qFatal("the folder did not load");
        return *m_w;
    }

private slots:
    void initTestCase()
    {
        // Applications come only from the test's own data folder.
        qputenv("XDG_DATA_HOME", m_xdg.filePath(QStringLiteral("data")).toUtf8());
        // The system's MIME types, but none of its applications.
        QDir().mkpath(m_xdg.filePath(QStringLiteral("system")));
        // The system MIME database is linked into a folder that is the only XDG_DATA_DIRS entry,
        // so types resolve but no system .desktop file is found.
        QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), m_xdg.filePath(QStringLiteral("system/mime"))));
        qputenv("XDG_DATA_DIRS", m_xdg.filePath(QStringLiteral("system")).toUtf8());
        // A config folder that is never created, so no system mimeapps.list applies.
        qputenv("XDG_CONFIG_DIRS", m_xdg.filePath(QStringLiteral("none")).toUtf8());
        desktopFile("viewer.desktop", "Name=Viewer\nExec=viewer %F\nMimeType=image/png;image/jpeg;\n");
        desktopFile("paint.desktop", "Name=Paint\nExec=paint %f\nMimeType=image/png;\n");
        desktopFile("jpegonly.desktop", "Name=Jpeg Tool\nExec=j %f\nMimeType=image/jpeg;\n");
        // Written into the XDG_CONFIG_HOME already set in the environment, making viewer.desktop
        // the default for PNG.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QDir().mkpath(config);
        QVERIFY(writeBytes(config + QStringLiteral("/mimeapps.list"), "[Default Applications]\nimage/png=viewer.desktop\n"));
    }
    void init()
    {
        QVERIFY(makeFolder());
        // Each test starts with an empty record and three fresh PNGs.
        m_started.clear();
        for (const char *name : {"a.png", "b.png", "c.png"})
            QVERIFY(makePicture(path(QString::fromLatin1(name)), 40, 30));
    }
    void cleanup() { tearDown(); }

    void listsTheTypesApplicationsAndStartsTheChosenOne()
    {
        FormOrvalis &w = open();
        for (const char *name : {"openWithMenu", "popupOpenWithMenu"}) {
            auto *menu = control<QMenu>(w, name);
            QCOMPARE(menu->title(), QStringLiteral("Ouvrir avec"));
            QCOMPARE(entries(menu), QStringList{"Aucune image sélectionnée (grisé)"});
        }
        clickItem(w, 2);
        // Clicked in the order c then a, yet Paint gets a then c: the files follow the sheet's
        // order.
        clickItem(w, 0, Qt::ControlModifier);
        auto *menu = control<QMenu>(w, "openWithMenu");
        // The default first; the JPEG tool does not declare PNG.
        QCOMPARE(entries(menu).join(u'|'), QStringLiteral("Viewer|Paint"));
        // Index 1 is Paint, which comes after the default.
        menu->actions().at(1)->trigger();
        QCOMPARE(m_started, QStringList{"paint.desktop " + path("a.png") + u' ' + path("c.png")});

        auto *popup = control<QMenu>(w, "popupOpenWithMenu");
        QCOMPARE(entries(popup).join(u'|'), QStringLiteral("Viewer|Paint"));
        // The failure message names the application.
        m_launcher->answer = false;
        popup->actions().at(0)->trigger();
        QCOMPARE(m_dialogs->messages, QStringList{"Impossible de démarrer Viewer"});
    }

    void systemEntriesSayWhenThereIsNoDefault()
    {
        FormOrvalis &w = open();
        windowAction(w, QStringLiteral("Notepad"))->trigger();
        // The accessory call is recorded by its MIME type.
        QCOMPARE(m_started, QStringList{"text/plain"});
        QCOMPARE(m_dialogs->messages,
                 QStringList{"Aucune application par défaut n'est déclarée sur ce bureau pour text/plain."});
    }
};

QTEST_MAIN(OpenWithTest)
#include "openwith_test.moc"
