// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs/formaide.h"
#include "app/formorvalis.h"
#include "platform/files/settingsfile.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Records what would have been started; nothing is installed.
class RecordingLauncher : public DesktopLauncher
{
public:
    // Points at ShortcutsTest's m_started list. The launcher is moved into the window, but each
    // start it records still lands in the fixture, where the tests read it.
    QList<Accessory> *accessories;
    int *screenSavers;

    RecordingLauncher(QList<Accessory> *a, int *s)
        : accessories(a)
        , screenSavers(s)
    {
    }
    // Appends the accessory and returns false, so the window treats every start as failed.
    // systemMenuStartsItsPrograms relies on this to get one message per menu entry.
    bool startAccessory(Accessory accessory) override
    {
        *accessories << accessory;
        return false;
    }
    // Counts the call and returns false. Even so, the screensaver test expects no message from the
    // window.
    bool activateScreenSaver() override
    {
        ++*screenSavers;
        return false;
    }
};

// Sends a button-less mouse move straight to w, at a point in w's own coordinates with the
// matching global position. sendEvent delivers it at once, so the hover effect can be checked
// right after the call.
void moveOver(QWidget *w, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The colour the label draws its text in. The hover test compares it with the window palette's
// Link and Highlight roles.
QColor textColour(const QWidget *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// The "Système" menu, the bottom panel's labels, the help window and the quick exits.
class ShortcutsTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    // Built in start() after the main window exists. It is reset before the main window goes, both
    // in cleanup and in the quit test.
    std::unique_ptr<FormAide> m_aide;
    QList<Accessory> m_started;
    int m_screenSavers = 0;

    // startWindow creates m_w, so the help window, the secondary-window list and the recording
    // launcher can only be attached after it.
    FormOrvalis &start()
    {
        startWindow();
        m_aide = std::make_unique<FormAide>(m_w.get());
        m_w->setSecondaryWindows({m_renAll.get(), m_aide.get(), m_renOne.get()});
        m_w->setDesktopLauncher(std::make_unique<RecordingLauncher>(&m_started, &m_screenSavers));
        return *m_w;
    }
    // Runs `action` and closes the modal window it opens, if any; its class name or empty.
    QString modalOf(const char *action)
    {
        // The zero-delay timer is queued before the trigger. If the action opens a modal window
        // with its own event loop, the timer fires inside that loop, records the class name and
        // closes the window, so trigger returns. qWait(0) lets the timer run when nothing modal
        // opened, so it cannot fire later against the dead local.
        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        windowAction(*m_w, QString::fromUtf8(action))->trigger();
        QTest::qWait(0);
        return shown;
    }

private slots:
    // Runs before each test. The records are zeroed because the launcher of the previous test
    // wrote into these same members.
    void init()
    {
        QVERIFY(makeFolder());
        m_started.clear();
        m_screenSavers = 0;
    }
    void cleanup()
    {
        m_aide.reset();
        tearDown();
    }

    void systemMenuStartsItsPrograms()
    {
        FormOrvalis &w = start();
        // Each trigger fails in the recording launcher, so each entry should add one message. The
        // first, for Notepad, names text/plain.
        for (const char *entry : {"Notepad", "Calculatrice", "Paintbrush", "CdPlayer"})
            windowAction(w, QString::fromUtf8(entry))->trigger();
        QCOMPARE(m_started, (QList<Accessory>{Accessory::Notepad, Accessory::Calculatrice, Accessory::Paintbrush,
                                              Accessory::CdPlayer}));
        // None would start: each says so, naming its kind of file.
        QCOMPARE(m_dialogs->messages.size(), 4);
        QVERIFY(m_dialogs->messages.first().endsWith(QStringLiteral("pour text/plain.")));
        m_dialogs->messages.clear();

        // The screensaver is started by clicking a bottom-panel label rather than through a menu
        // action.
        QTest::mouseClick(control<QLabel>(w, "Screensaver"), Qt::LeftButton);
        QCOMPARE(m_screenSavers, 1);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void wallpaperLabelHover()
    {
        FormOrvalis &w = start();
        auto *wallpaper = control<QLabel>(w, "Wallpaper");
        auto *panel = control<QWidget>(w, "bottomPanel");
        const QColor link = w.palette().color(QPalette::Link);
        QCOMPARE(textColour(wallpaper), link);
        moveOver(wallpaper, QPoint(2, 2));
        const QColor hover = w.palette().color(QPalette::Highlight);
        QCOMPARE(textColour(wallpaper), hover);
        // Another label keeps the colour; only the bare panel gives the link colour back.
        moveOver(control<QLabel>(w, "Sonnerie"), QPoint(2, 2));
        QCOMPARE(textColour(wallpaper), hover);
        QCOMPARE(textColour(control<QLabel>(w, "Sonnerie")), link);
        // The point near the panel's bottom middle must hit no child label, so the next move lands
        // on the bare panel itself.
        QVERIFY(!panel->childAt(panel->width() / 2, panel->height() - 2));
        moveOver(panel, QPoint(panel->width() / 2, panel->height() - 2));
        QCOMPARE(textColour(wallpaper), link);
    }

    void helpFromTheToolbarOnlyWhenIdle()
    {
        for (const char *name : {"a.png", "b.png", "c.png"})
            QVERIFY(makePicture(m_dir->filePath(QString::fromLatin1(name)), 40, 30));
        FormOrvalis &w = start();
        QCOMPARE(modalOf("Aide"), QStringLiteral("FormAide"));
        QVERIFY(w.openFolder(m_dir->path()));
        // Right after openFolder the load is still running. Here "Aide" opens nothing, while
        // "Contenu" still opens the help window.
        QVERIFY(w.folder().BusyFlag); // the load runs
        QCOMPARE(modalOf("Aide"), QString());
        QCOMPARE(modalOf("Contenu"), QStringLiteral("FormAide"));
    }

    // "Aide › Contenu" tells what this program does: the prefix it writes, the drag, its
    // sizes and its formats.
    void helpTellsTheTruth()
    {
        // The lines are joined with '\n' because one expected phrase, "64x64, 80x80 et \n96x96.",
        // spans a line break.
        const QString help = FormAide::helpLines().join(u'\n');
        for (const char *said : {"un préfixe A0,", "A00, A01", "A000", "la faire glisser",
                                 "et la relâcher sur l'emplacement destination", "64x64, 80x80 et \n96x96.",
                                 ".JPG, .JPEG, .BMP, .GIF, .PNG", ".HEIC, .HEIF, .AVIF, .WEBP, .TIF, .TIFF",
                                 "préfixes Axx", "double-cliquant"})
            QVERIFY2(help.contains(QString::fromUtf8(said)), said);
        // None of these words may appear anywhere in the help text.
        for (const char *wrong : {"R01", "Rnn", "Rxx", "128", "second clic", "premier clic"})
            QVERIFY2(!help.contains(QString::fromUtf8(wrong)), wrong);
        // The window shows those lines.
        FormAide aide;
        // The window's text must be exactly the joined lines, the same string built above.
        QCOMPARE(aide.Memo1->toPlainText(), help);
    }

    // Every key the window answers to is in the help, written as the help writes keys.
    void helpNamesEveryShortcut()
    {
        FormOrvalis &w = start();
        // Joined with spaces here, so a key written at a line end still matches.
        const QString help = FormAide::helpLines().join(u' ');
        QStringList keys;
        for (QAction *a : w.findChildren<QAction *>()) {
            // PortableText gives fixed English names such as "Ctrl+Shift+F5", whatever the
            // platform.
            for (const QKeySequence &sequence : a->shortcuts())
                keys << sequence.toString(QKeySequence::PortableText);
        }
        // The full-screen view's own keys.
        keys << u"F5"_s << u"Shift+F5"_s;
        // Guards against an empty key list, which would make the loop below pass trivially.
        QVERIFY(keys.contains(u"F11"_s));
        for (const QString &key : std::as_const(keys)) {
            // Each part is rewritten the way the help spells keys. For example, "Shift+F5" becomes
            // "<Maj>+F5" and "Ctrl+L" becomes "<Ctrl>+L".
            QStringList parts = key.split(u'+');
            for (QString &part : parts) {
                if (part == u"Ctrl")
                    part = u"<Ctrl>"_s;
                else if (part == u"Shift")
                    part = u"<Maj>"_s;
                else if (part == u"Esc")
                    part = u"<Échap>"_s;
            }
            const QString written = parts.join(u'+');
            QVERIFY2(help.contains(written), qPrintable(key + u" as "_s + written));
        }
    }

    void aboutTellsNameVersionLicenceAndLibraries()
    {
        FormOrvalis &w = start();
        QStringList entries;
        QMenu *aide = nullptr;
        // Menu titles carry '&' mnemonics, which are stripped before comparing with "Aide".
        for (QAction *menu : w.menuBar()->actions())
            if (menu->text().remove(u'&') == u"Aide")
                aide = menu->menu();
        QVERIFY(aide);
        for (QAction *a : aide->actions())
            entries << a->text() + (a->isEnabled() ? QString() : u" (grisé)"_s);
        QCOMPARE(entries, QStringList({"Contenu", "À propos d'Orvalis"}));
        windowAction(w, u"À propos d'Orvalis"_s)->trigger();
        QCOMPARE(m_dialogs->abouts.size(), 1);
        const QString about = m_dialogs->abouts.first();
        QVERIFY2(about.startsWith(u"À propos d'Orvalis: Orvalis\nVersion 1.32\n"_s), qPrintable(about));
        for (const QString &part : {u"GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)"_s,
                                    u"Qt "_s + QString::fromLatin1(qVersion()), u"libjpeg-turbo "_s, u"libheif "_s})
            QVERIFY2(about.contains(part), qPrintable(about));
        // Real version numbers, not placeholders.
        QVERIFY2(QRegularExpression(u"libjpeg-turbo \\d+\\.\\d+\\.\\d+, libheif \\d+\\.\\d+"_s).match(about).hasMatch(),
                 qPrintable(about));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // Each key reaches one command: no two of the window's actions share a shortcut.
    void noTwoActionsShareAKey()
    {
        FormOrvalis &w = start();
        QMap<QString, QString> owners;
        for (QAction *a : w.findChildren<QAction *>())
            for (const QKeySequence &key : a->shortcuts()) {
                // The default toString is the native text. owners maps each key text to the first
                // action that used it, so a repeat fails and names both actions.
                const QString text = key.toString();
                QVERIFY2(!owners.contains(text), qPrintable(text + u": "_s + owners.value(text) + u", "_s + a->text()));
                owners.insert(text, a->text());
            }
        QCOMPARE(owners.value(u"Ctrl+L"_s), u"Tourner à gauche"_s);
        QCOMPARE(owners.value(u"Ctrl+R"_s), u"Tourner à droite"_s);
        QCOMPARE(owners.value(u"Ctrl+S"_s), u"Valider"_s);
    }

    void quitEndsWithoutQuestionOrSettings()
    {
        for (const char *name : {"a.png", "b.png"})
            QVERIFY(makePicture(m_dir->filePath(QString::fromLatin1(name)), 40, 30));
        FormOrvalis &w = start();
        QVERIFY(w.openFolder(m_dir->path()));
        // The load has to finish before dragItem can reorder the sheet and leave a move pending.
        QTRY_VERIFY(!w.isBuilding());
        dragItem(w, 0, 1);
        QVERIFY(w.folder().PendingMoves);
        for (const char *action : {"Quitter", "Quitter l'Application"})
            windowAction(w, QString::fromUtf8(action))->trigger();
        // Destroying the help window and then the main window runs any save-on-destruction code.
        // The test then checks that no question was asked and that neither settings file exists.
        m_aide.reset();
        m_w.reset();
        QVERIFY(m_dialogs->questions.isEmpty());
        QVERIFY(!QFile::exists(settingsPath()));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Orvalis.ini"))));
    }
};

QTEST_MAIN(ShortcutsTest)
#include "shortcuts_test.moc"
