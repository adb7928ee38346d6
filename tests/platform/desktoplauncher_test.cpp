// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktopapps.h"
#include "platform/desktop/desktoplauncher.h"
#include "tests/testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The desktop's applications read from a MIME database of our own (.desktop files and
// mimeapps.list in temporary XDG folders), and the launcher starting them: small scripts
// stand for the programs and write down how they were started, one argument a line.
class DesktopLauncherTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // The PATH from before the tests, restored by cleanupTestCase because init replaces it for
    // each test.
    QByteArray m_path;

    // The root folder changes with each init, so paths from an earlier test are not reused.
    QString root(const QString &sub) const { return m_root->filePath(sub); }
    // An executable `name` in bin/ that writes its arguments into `name`.log.
    QString installProgram(const QString &name)
    {
        // The script prints each argument on its own line and appends to "$0.log", the script's
        // own path plus .log. Runs therefore add up rather than overwrite each other.
        const QString script = root(QStringLiteral("bin/") + name);
        QDir().mkpath(root(QStringLiteral("bin")));
        writeBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.log\"\n");
        // Only the owner gets the execute bit, which is enough for the test process to run the
        // script.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
    // The log is empty until the program has run. Since start calls may return first, callers poll
    // with QTRY_COMPARE.
    QString logOf(const QString &name) const { return QString::fromUtf8(readBytes(root(QStringLiteral("bin/") + name + ".log"))); }
    // A desktop entry at `relative` (under the root) with `lines` after its group.
    void desktopFile(const QString &relative, const QString &lines)
    {
        QDir().mkpath(QFileInfo(root(relative)).path());
        // The group header and Type come first, then `lines` exactly as given.
        QVERIFY(writeBytes(root(relative), ("[Desktop Entry]\nType=Application\n" + lines).toUtf8()));
    }
    void writeFile(const QString &relative, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(root(relative)).path());
        QVERIFY(writeBytes(root(relative), text));
    }
    // Keeps the order of `apps`, so comparisons also check the sorting.
    static QStringList idsOf(const QList<DesktopApp> &apps)
    {
        QStringList out;
        for (const DesktopApp &a : apps)
            out << a.id;
        return out;
    }

private slots:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        // No session bus: the screen saver goes through xdg-screensaver.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvalis-test-bus");
    }
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        // PATH holds only this test's bin folder, so only programs installed with installProgram
        // can be found.
        qputenv("PATH", root(QStringLiteral("bin")).toUtf8());
        qputenv("XDG_DATA_HOME", root(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", root(QStringLiteral("system")).toUtf8());
        qputenv("XDG_CONFIG_HOME", root(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", root(QStringLiteral("etc")).toUtf8());
        // The "Test" part of this value is why config/test-mimeapps.list below is read.
        qputenv("XDG_CURRENT_DESKTOP", "Test:Other");
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

    void applicationsOfAType()
    {
        // The user's viewer.desktop has the same id as the system one and shadows it; the last
        // check confirms its Exec line wins.
        desktopFile("home/applications/viewer.desktop", "Name=Viewer\nName[fr]=Visionneuse\nExec=viewer %F\nMimeType=image/jpeg;image/png;\n");
        desktopFile("system/applications/viewer.desktop", "Name=Shadowed\nExec=old %F\nMimeType=image/jpeg;\n");
        desktopFile("system/applications/editor.desktop", "Name=Editor\nExec=editor %f\nMimeType=image/jpeg;\n");
        desktopFile("system/applications/hidden.desktop", "Name=Hidden\nHidden=true\nExec=h %f\nMimeType=image/jpeg;\n");
        desktopFile("system/applications/removed.desktop", "Name=Removed\nExec=r %f\nMimeType=image/jpeg;\n");
        // TryExec names a program that is not on PATH, so this entry counts as not installed.
        desktopFile("system/applications/absent.desktop", "Name=Absent\nTryExec=no-such-program\nExec=a %f\nMimeType=image/jpeg;\n");
        desktopFile("system/applications/other.desktop", "Name=Another\nExec=o %f\nMimeType=image/jpeg;\n");
        // An entry in a subfolder gets the folder joined with a dash as its id: kde-paint.desktop.
        desktopFile("system/applications/kde/paint.desktop", "Name=Paint\nExec=paint %U\nMimeType=image/png;\n");
        desktopFile("system/applications/text.desktop", "Name=Text\nExec=t %F\nMimeType=text/plain;\n");
        // For image/jpeg the first default, missing.desktop, is not installed, so editor.desktop
        // becomes the default. removed.desktop is taken out, and kde-paint is added even though
        // its own MimeType lists only PNG.
        writeFile("config/mimeapps.list", "[Default Applications]\nimage/jpeg=missing.desktop;editor.desktop;\n"
                                          "image/png=viewer.desktop\n"
                                          "[Removed Associations]\nimage/jpeg=removed.desktop;\n"
                                          "[Added Associations]\nimage/jpeg=kde-paint.desktop;\n");
        // The running desktop's own list comes before the general one.
        writeFile("config/test-mimeapps.list", "[Default Applications]\nimage/png=kde-paint.desktop\n");

        // The default (the first installed one), the added ones, then the others by name;
        // hidden, removed and not installed ones left out, the user's file before the system's.
        QCOMPARE(idsOf(applicationsFor(QStringLiteral("image/jpeg"))),
                 (QStringList{"editor.desktop", "kde-paint.desktop", "other.desktop", "viewer.desktop"}));
        // The desktop-specific default for PNG (kde-paint) comes before viewer, the general file's
        // default.
        QCOMPARE(idsOf(applicationsFor(QStringLiteral("image/png"))), (QStringList{"kde-paint.desktop", "viewer.desktop"}));
        QCOMPARE(defaultApplicationFor(QStringLiteral("image/png"))->name, QStringLiteral("Paint"));
        // No entry declares audio/mpeg, so there is no default.
        QVERIFY(!defaultApplicationFor(QStringLiteral("audio/mpeg")));
        // Viewer sorts last (Another, then Viewer); its Exec comes from the user's file, not "old
        // %F".
        QCOMPARE(applicationsFor(QStringLiteral("image/jpeg")).last().exec, QStringLiteral("viewer %F"));
    }

    void execLines_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("files");
        // For each exec line and file list, the expected commands: one argument list per program
        // run.
        QTest::addColumn<QList<QStringList>>("commands");
        // The second name holds shell syntax and must pass through as one literal argument.
        const QStringList two{"/p/a b.jpg", "/p/$(touch x);.jpg"};
        QTest::newRow("all files") << "prog %F" << two << QList<QStringList>{{"prog", "/p/a b.jpg", "/p/$(touch x);.jpg"}};
        QTest::newRow("one file: one run each") << "prog --open %f" << two
                                                << QList<QStringList>{{"prog", "--open", "/p/a b.jpg"},
                                                                      {"prog", "--open", "/p/$(touch x);.jpg"}};
        // %U turns paths into file URIs with the space encoded as %20 and the other characters
        // kept, as the row shows.
        QTest::newRow("uris") << "prog %U" << two
                              << QList<QStringList>{{"prog", "file:///p/a%20b.jpg", "file:///p/$(touch%20x);.jpg"}};
        // Double quotes group a word with spaces, and a backslash escapes a quote inside them.
        QTest::newRow("quoted words") << "\"/opt/my prog\" --title=\"a \\\"b\\\"\" %f" << QStringList{"/p/c.png"}
                                      << QList<QStringList>{{"/opt/my prog", "--title=a \"b\"", "/p/c.png"}};
        // %i becomes two arguments, --icon and the app's icon ("pic"). %c becomes the name, and %%
        // a single %.
        QTest::newRow("icon, name, percent") << "prog %i %c 100%%" << QStringList{}
                                             << QList<QStringList>{{"prog", "--icon", "pic", "Name", "100%"}};
        // A file code with no files drops out, and the program still runs once.
        QTest::newRow("no file for a file code") << "prog %f" << QStringList{} << QList<QStringList>{{"prog"}};
        // The deprecated %d and %m expand to nothing.
        QTest::newRow("old codes removed") << "prog %d %m %F" << QStringList{"/p/c.png"}
                                           << QList<QStringList>{{"prog", "/p/c.png"}};
        // An unclosed quote makes the exec line unusable, so no command is produced.
        QTest::newRow("unclosed quote") << "prog \"open %F" << two << QList<QStringList>{};
    }
    void execLines()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, files);
        QFETCH(QList<QStringList>, commands);
        // The fields are, in order, id, name, exec and icon, with the last one left empty.
        const DesktopApp app{QStringLiteral("x.desktop"), QStringLiteral("Name"), exec, QStringLiteral("pic"), {}};
        QCOMPARE(commandsFor(app, files), commands);
    }

    void startsAnApplicationWithThePictures()
    {
        const QString program = installProgram(QStringLiteral("viewer"));
        // If a shell read the second name, it would create "gone"; the check below looks for it.
        const QStringList files{root(QStringLiteral("a b.jpg")), root(QStringLiteral("$(touch gone);.jpg"))};
        const DesktopApp app{QStringLiteral("v.desktop"), QStringLiteral("V"), QStringLiteral("viewer --x %F"), {}, {}};
        QVERIFY(DesktopLauncher::system()->startApplication(app, files));
        // Each name one argument, as it is: no shell read it.
        QTRY_COMPARE(logOf(QStringLiteral("viewer")), "--x\n" + files.join(u'\n') + u'\n');
        QVERIFY(!QFile::exists(root(QStringLiteral("gone"))));
        const DesktopApp missing{QStringLiteral("m.desktop"), QStringLiteral("M"), QStringLiteral("not-installed %F"), {}, {}};
        // A program that is not on PATH cannot start, so the call reports false.
        QVERIFY(!DesktopLauncher::system()->startApplication(missing, files));
    }

    void systemEntriesStartTheDefaultApplication_data()
    {
        // The accessory is stored as an int so the data column needs no registered type.
        QTest::addColumn<int>("accessory");
        QTest::addColumn<QString>("entry");
        QTest::newRow("notepad") << int(Accessory::Notepad) << "MimeType=text/plain;\n";
        // The calculator is found through its Categories line, not through a MIME type.
        QTest::newRow("calculator") << int(Accessory::Calculatrice) << "Categories=Utility;Calculator;\n";
        QTest::newRow("paint") << int(Accessory::Paintbrush) << "MimeType=image/png;\n";
        QTest::newRow("music") << int(Accessory::CdPlayer) << "MimeType=audio/mpeg;\n";
    }
    void systemEntriesStartTheDefaultApplication()
    {
        QFETCH(int, accessory);
        QFETCH(QString, entry);
        // Nothing declared: false, and nothing from a fixed list is tried.
        for (const char *name : {"gedit", "gnome-calculator", "gimp", "vlc"})
            installProgram(QString::fromLatin1(name));
        // Scripts with well-known program names are installed, but with no desktop entry declaring
        // the accessory nothing is started; the final loop checks that none of them left a log.
        QVERIFY(!DesktopLauncher::system()->startAccessory(Accessory(accessory)));

        installProgram(QStringLiteral("chosen"));
        // Started with no files, the %U code expands to nothing, leaving only `--new`.
        desktopFile("home/applications/chosen.desktop", "Name=Chosen\nExec=chosen --new %U\n" + entry);
        QVERIFY(DesktopLauncher::system()->startAccessory(Accessory(accessory)));
        QTRY_COMPARE(logOf(QStringLiteral("chosen")), QStringLiteral("--new\n"));
        for (const char *name : {"gedit", "gnome-calculator", "gimp", "vlc"})
            QVERIFY(!QFile::exists(root(QStringLiteral("bin/%1.log").arg(QLatin1String(name)))));
    }

    void screenSaverFallsBackToXdgScreensaver()
    {
        // With no session bus and no xdg-screensaver on PATH, activation fails.
        QVERIFY(!DesktopLauncher::system()->activateScreenSaver());
        installProgram(QStringLiteral("xdg-screensaver"));
        QVERIFY(DesktopLauncher::system()->activateScreenSaver());
        // The fallback runs `xdg-screensaver activate`.
        QTRY_COMPARE(logOf(QStringLiteral("xdg-screensaver")), QStringLiteral("activate\n"));
    }
};

QTEST_GUILESS_MAIN(DesktopLauncherTest)
#include "desktoplauncher_test.moc"
