// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/formrenall.h"
#include "app/formorvalis.h"
#include "app/panels/namelist.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/testfiles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;


// Each test starts the window in a fresh start directory, as the program does.
class FormOrvalisTest : public QObject
{
    Q_OBJECT

private:
    // A fresh temporary directory for each test, given to the window as its start directory; init
    // makes it, cleanup deletes it, and closeWritesTheSettingsFile swaps it mid-test to act out a
    // start from another directory.
    std::unique_ptr<QTemporaryDir> m_start;
    // init points XDG_CONFIG_HOME here, so ini() lies inside it and each test starts with no
    // settings file at all.
    std::unique_ptr<QTemporaryDir> m_config; // $XDG_CONFIG_HOME
    // Shared with the window, which shows its messages and asks its questions through it; answers
    // must be queued before the question is asked, one bool per question.
    std::shared_ptr<RecordingDialogs> m_dialogs;

    // Makes a new RecordingDialogs before each window, so the recorded messages and questions
    // belong to the latest window only; the window reads its settings in the constructor, which is
    // why tests check CurrentFolder without showing it.
    std::unique_ptr<FormOrvalis> startWindow()
    {
        m_dialogs = std::make_shared<RecordingDialogs>();
        return std::make_unique<FormOrvalis>(m_start->path(), m_dialogs);
    }
    // Where the window writes its settings at close and looks first at start, under
    // $XDG_CONFIG_HOME.
    QString ini() const { return m_config->filePath(QStringLiteral("orvalis/Orvalis.ini")); }
    // The older place for the settings, beside the start directory; it is read only while ini()
    // does not exist, and it is never written.
    QString startDirIni() const { return m_start->filePath(QStringLiteral("Orvalis.ini")); }
    // A shown window on `folder`, its load finished.
    std::unique_ptr<FormOrvalis> openOn(const QString &folder)
    {
        // The window must be shown and exposed before openFolder; a failure calls qFatal, stopping
        // the whole run, since the helper hands back a window rather than a result.
        auto w = startWindow();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()) || !w->openFolder(folder)
            || !QTest::qWaitFor([&] { return !w->isBuilding(); }, 20000))
            qFatal("the folder did not load");
        return w;
    }
    bool closeWindow(FormOrvalis &w)
    {
        // A QCloseEvent starts accepted, so false means the window's close handler ignored it; the
        // window itself stays alive until its unique_ptr goes.
        QCloseEvent event;
        QApplication::sendEvent(&w, &event);
        return event.isAccepted();
    }

private slots:
    void init()
    {
        m_start = std::make_unique<QTemporaryDir>();
        QVERIFY(m_start->isValid());
        m_config = std::make_unique<QTemporaryDir>();
        QVERIFY(m_config->isValid());
        // Set before any window of the test is made, since the window reads its settings as it is
        // built.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    }
    void cleanup()
    {
        // Deleting the directories removes everything the test left in them, including any
        // settings file.
        m_start.reset();
        m_config.reset();
    }

    void windowHasItsControls()
    {
        auto w = startWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvalis   Version 1.32"));
        QStringList menus;
        for (QAction *a : w->menuBar()->actions())
            menus << a->text().remove(QLatin1Char('&'));
        // The '&' marking each menu's shortcut letter is removed before comparing.
        QCOMPARE(menus, QStringList({"Fichier", "Affichage", "Edition", "Outils", "Système", "Aide"}));

        QStringList hints;
        for (QAction *a : control<QToolBar>(*w, "toolbar")->actions())
            hints << a->toolTip();
        QCOMPARE(hints, QStringList({"Afficher les images du répertoire courant",
                                     "Recherche de toutes les images  dans l'arborescence", "Retouche image",
                                     "Diaporama", "Supprimer fichiers selectionnés", "Capture image écran",
                                     "Voir image en plein écran", "Renommer fichier  selectionné", "Tout Renommer ",
                                     "Valider pour tout renommer", "Déplacer", "Aide"}));

        auto *sizes = control<QComboBox>(*w, "sizeCombo");
        QCOMPARE(sizes->count(), 3);
        QCOMPARE(sizes->itemText(0), QStringLiteral("  64x64"));
        // Three sizes, the second one chosen at start; the cell width and thumbnail size checked
        // below go with this choice.
        QCOMPARE(sizes->currentText(), QStringLiteral("  80x80"));
        QVERIFY(control<QCheckBox>(*w, "stretchCheck")->isChecked());
        QCOMPARE(control<QCheckBox>(*w, "stretchCheck")->text(), QStringLiteral("Strech"));
        QVERIFY(!control<QCheckBox>(*w, "nameCheck")->isChecked());
        // The sheet's surface stays hidden until a folder is opened;
        // openingAFolderListsItsPictures checks it shows afterwards.
        QVERIFY(w->sheetView()->surface()->isHidden());
        QCOMPARE(control<QComboBox>(*w, "driveCombo")->itemText(0), QStringLiteral("/"));
        auto *pages = control<QTabWidget>(*w, "pages");
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
        QCOMPARE(tabs, QStringList({"Vue", "Info", "Notes", "Liste"}));
        QCOMPARE(control<QProgressBar>(*w, "progress")->toolTip(),
                 QStringLiteral("Chargement des images en cours / Esc pour annuler"));
        QStringList popup;
        for (QAction *a : control<QMenu>(*w, "popupMenu")->actions())
            popup << a->text();
        QCOMPARE(popup, QStringList({"Tourner à gauche", "Tourner à droite", "Miroir horizontal", "Arreter affichage",
                                     "Quitter l'Application", "Ouvrir avec"}));
        // The status bar's panels start with their design texts.
        QCOMPARE(control<QLabel>(*w, "fileStatus")->text(), QStringLiteral("Fichier"));
        QCOMPARE(control<QLabel>(*w, "folderStatus")->text(), QStringLiteral("Dossier"));
        QCOMPARE(w->folder().Sheet.geometry.CellWidth, 80);
        QCOMPARE(w->folder().Sheet.geometry.ThumbSize, 72);
        QCOMPARE(w->startDir(), m_start->path());
        QVERIFY(m_dialogs->messages.isEmpty()); // no settings file: no message
    }

    void everyControlHasAnAccessibleName()
    {
        auto w = startWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const auto widgets = w->findChildren<QWidget *>();
        int checked = 0;
        for (QWidget *c : widgets) {
            // Only widgets a user acts on are checked; labels and plain containers need no name
            // here.
            const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QComboBox *>(c)
                || qobject_cast<QAbstractItemView *>(c) || qobject_cast<QSlider *>(c)
                || qobject_cast<QProgressBar *>(c) || qobject_cast<QLineEdit *>(c);
            // Skips hidden widgets, the parts of a combo box made by Qt, and Qt's own private
            // children, whose names start with "qt_".
            if (!control || !c->isVisibleTo(w.get()) || c->parentWidget()->inherits("QComboBox")
                || c->inherits("QComboBoxListView") || c->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
            QVERIFY(iface);
            // On failure the message names the widget by object name and class, so the unnamed one
            // can be found.
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("%1 (%2)").arg(c->objectName(), c->metaObject()->className())));
            ++checked;
        }
        // A lower bound, so the loop cannot pass by finding no controls at all.
        QVERIFY(checked >= 12 + 6);
    }

    void closeWritesTheSettingsFile()
    {
        QTemporaryDir photos;
        QVERIFY(makePicture(photos.filePath(QStringLiteral("a.jpg")), 8, 6));
        {
            auto w = startWindow();
            QVERIFY(w->openFolder(photos.path()));
            // The window is never shown here; the wait lets the background load finish so the
            // close below is accepted.
            QTRY_VERIFY(!w->folder().BusyFlag); // closing is refused while the folder loads
            QVERIFY(closeWindow(*w));
        }
        // Three lines, each ended by CR LF: the header, the current folder, and an empty line
        // because no move folder was ever set.
        QCOMPARE(readBytes(ini()), QByteArray("[Orvalis]\r\n" + photos.path().toUtf8() + "\r\n\r\n"));
        // Nothing in the directory the program was started from.
        QCOMPARE(QDir(m_start->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // The next start, from another directory, reads both folders back.
        m_start.reset();
        // The config directory is kept, so the file just written is the one read at the next
        // start.
        m_start = std::make_unique<QTemporaryDir>();
        auto w = startWindow();
        QCOMPARE(w->folder().CurrentFolder, photos.path());
        // The empty third line is read back as an empty move folder, without the "incorrect"
        // message.
        QCOMPARE(w->moveFolder(), QString());
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void theStartDirectorysFileIsReadOnceAndMoved()
    {
        // Left there by an older version.
        const QByteArray old = "[Orvalis]\r\n/photos/été\r\n/tri\r\nune quatrième ligne\r\n";
        // The config directory is still empty, so the window falls back to this file.
        QVERIFY(writeBytes(startDirIni(), old));
        {
            auto w = startWindow();
            QCOMPARE(w->folder().CurrentFolder, u"/photos/été"_s);
            QCOMPARE(w->moveFolder(), u"/tri"_s);
            QVERIFY(m_dialogs->messages.isEmpty());
            // Nothing is copied at start; the new file appears only when the window closes.
            QVERIFY(!QFile::exists(ini())); // written at close only
            QVERIFY(closeWindow(*w));
        }
        // Only the header and the two folders are written back; the fourth line of the old file is
        // dropped.
        QCOMPARE(readBytes(ini()), QByteArray("[Orvalis]\r\n/photos/été\r\n/tri\r\n"));
        QCOMPARE(readBytes(startDirIni()), old); // the user's file is left as it was

        // From now on the file in its place is the one read.
        QVERIFY(writeBytes(startDirIni(), "[Orvalis]\r\n/ancien\r\n/ancien\r\n"));
        auto w = startWindow();
        QCOMPARE(w->folder().CurrentFolder, u"/photos/été"_s);
        QCOMPARE(w->moveFolder(), u"/tri"_s);

        // An incorrect one in the start directory is told as before.
        QVERIFY(QFile::remove(ini()));
        // The header is compared with its case, so "[orvalis]" is refused; with ini() removed, the
        // old place is read again and its error told.
        QVERIFY(writeBytes(startDirIni(), "[orvalis]\r\n"));
        w = startWindow();
        QCOMPARE(m_dialogs->messages, QStringList({"Fichier Orvalis.ini incorrect"}));
        // The current folder falls back to the start directory when the file is refused.
        QCOMPARE(w->folder().CurrentFolder, m_start->path());
    }

    // Rows: the header's case matters; lines past the third are ignored; LF alone works as well as
    // CR LF; a header alone or an empty file gives empty folders and no message.
    void readingTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("incorrect");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("move");
        QTest::newRow("lower-case header") << QByteArray("[orvalis]\r\n/a\r\n/b\r\n") << true << QString() << QString();
        QTest::newRow("five lines") << QByteArray("[Orvalis]\r\n/a\r\n/b\r\nx\r\ny\r\n") << false << "/a" << "/b";
        QTest::newRow("LF only") << QByteArray("[Orvalis]\n/é\n/b\n") << false << "/é" << "/b";
        QTest::newRow("one line") << QByteArray("[Orvalis]\r\n") << false << QString() << QString();
        QTest::newRow("empty") << QByteArray() << false << QString() << QString();
    }
    void readingTheSettingsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, incorrect);
        QFETCH(QString, current);
        QFETCH(QString, move);
        // The orvalis folder under the config directory is made first so the file can be written
        // in it.
        QVERIFY(QDir().mkpath(QFileInfo(ini()).path()));
        QVERIFY(writeBytes(ini(), content));
        auto w = startWindow();
        if (incorrect) {
            QCOMPARE(m_dialogs->messages, QStringList({"Fichier Orvalis.ini incorrect"}));
            // Both folders fall back to the start directory.
            current = move = m_start->path();
        } else {
            QVERIFY(m_dialogs->messages.isEmpty());
        }
        QCOMPARE(w->folder().CurrentFolder, current);
        QCOMPARE(w->moveFolder(), move);

        // Closing writes the three lines and nothing more.
        QVERIFY(closeWindow(*w));
        // The file is always written back with CR LF, even when read with LF alone; for a refused
        // file both lines hold the start directory.
        QCOMPARE(readBytes(ini()), QByteArray("[Orvalis]\r\n" + current.toUtf8() + "\r\n" + move.toUtf8() + "\r\n"));
    }

    void closeIsRefusedWhileBusyAndAsksWithPendingMoves()
    {
        QTemporaryDir photos;
        for (const char *name : {"a.jpg", "b.jpg"})
            QVERIFY(makePicture(photos.filePath(QString::fromUtf8(name)), 64, 48));
        {
            // Closing is refused while the folder loads.
            auto w = startWindow();
            QVERIFY(w->openFolder(photos.path()));
            // openFolder returns while the pictures still load in the background, so the flag is
            // still up here.
            QVERIFY(w->folder().BusyFlag);
            // Refused without asking anything and without writing the settings.
            QVERIFY(!closeWindow(*w));
            QVERIFY(m_dialogs->questions.isEmpty());
            QVERIFY(!QFile::exists(ini()));
        }

        auto w = openOn(photos.path());
        // Dragging the first item onto the second changes the sheet's order, which leaves moves
        // pending.
        dragItem(*w, 0, 1);
        QVERIFY(w->folder().PendingMoves);
        // Answers "no" to giving up the moves: the close is refused and the moves stay.
        m_dialogs->answers << false;
        QVERIFY(!closeWindow(*w));
        QCOMPARE(m_dialogs->questions, QStringList({"Voulez-vous abandonner vos déplacements ?"}));
        QVERIFY(w->folder().PendingMoves);
        QVERIFY(!QFile::exists(ini()));

        m_dialogs->answers << true;
        QVERIFY(closeWindow(*w));
        // The question is asked again on the second try, and this time the settings are written.
        QCOMPARE(m_dialogs->questions.size(), 2);
        QVERIFY(QFile::exists(ini()));
    }

    void unwritableSettingsFileStillCloses()
    {
        auto w = startWindow();
        // A folder in the file's place: the write fails, whoever runs the test.
        QVERIFY(QDir().mkpath(ini()));
        QVERIFY(closeWindow(*w));
        QCOMPARE(m_dialogs->messages.size(), 1);
        // The close still goes through; the one message names the file that could not be written.
        QVERIFY(m_dialogs->messages.first().contains(ini()));
    }

    void openingAFolderListsItsPictures()
    {
        QTemporaryDir photos;
        // c.txt is not a picture and dossier.jpg is a folder, so neither is listed; A.JPG comes
        // before b.jpg, so the order ignores case.
        for (const char *name : {"b.jpg", "A.JPG", "Montagne_2020.png", "c.txt", "d.gif"})
            QVERIFY(writeBytes(photos.filePath(QString::fromUtf8(name)), "x"));
        QVERIFY(QDir(photos.path()).mkdir(QStringLiteral("dossier.jpg")));
        auto w = startWindow();
        FormRenAll renAll;
        // The renaming window is registered so it receives the proposed base name checked below.
        w->setSecondaryWindows({&renAll});
        QVERIFY(w->openFolder(photos.path()));
        QTRY_VERIFY(!w->folder().BusyFlag);

        QCOMPARE(w->folder().FileList.directory(), photos.path());
        QCOMPARE(w->folder().CurrentFolder, photos.path());
        QCOMPARE(control<QComboBox>(*w, "folderCombo")->currentText(), photos.path());
        QCOMPARE(control<QLabel>(*w, "folderStatus")->text(), photos.path());
        // Index 3 is the "Liste" page, the fourth in the tab list checked in windowHasItsControls.
        QCOMPARE(control<QTabWidget>(*w, "pages")->currentIndex(), 3);
        QVERIFY(!w->sheetView()->surface()->isHidden());
        const QStringList listed = control<NameList>(*w, "fileList")->names();
        const QStringList expected({"A.JPG", "b.jpg", "d.gif", "Montagne_2020.png"});
        QCOMPARE(listed, expected);
        QCOMPARE(sheetNames(*w), expected);
        QCOMPARE(renAll.baseName(), QStringLiteral("Montagne"));

        // An empty folder keeps the last proposal and empties the sheet.
        QTemporaryDir empty;
        // No wait is needed: an empty folder leaves nothing to load, and the sheet is already
        // empty.
        QVERIFY(w->openFolder(empty.path()));
        QCOMPARE(w->folder().Sheet.count(), 0);
        QCOMPARE(renAll.baseName(), QStringLiteral("Montagne"));
    }

    // Refusing to give up the moves keeps the first folder's sheet and moves, while the name list
    // has already moved on to the second folder.
    void pendingMovesSurviveARefusedFolderChange()
    {
        QTemporaryDir first, second;
        for (const char *name : {"a.jpg", "b.jpg"})
            QVERIFY(makePicture(first.filePath(QString::fromUtf8(name)), 64, 48));
        QVERIFY(writeBytes(second.filePath(QStringLiteral("z.jpg")), "x"));
        auto w = openOn(first.path());
        dragItem(*w, 0, 1);
        m_dialogs->answers << false;
        QVERIFY(w->openFolder(second.path()));
        QCOMPARE(m_dialogs->questions,
                 QStringList({"Les déplacements n'ont pas été validés. Voulez-vous les abandonner ?"}));
        QVERIFY(w->folder().PendingMoves);
        QCOMPARE(w->folder().CurrentFolder, first.path());
        // The dragged order: a.jpg was dropped after b.jpg.
        QCOMPARE(sheetNames(*w), QStringList({"b.jpg", "a.jpg"}));
        // The listing already shows the new folder.
        QCOMPARE(control<NameList>(*w, "fileList")->nameAt(0), QStringLiteral("z.jpg"));
    }

    void activationKeepsTheSheet()
    {
        QTemporaryDir photos;
        for (const char *name : {"a.jpg", "b.jpg"})
            QVERIFY(makePicture(photos.filePath(QString::fromUtf8(name)), 64, 48));
        auto w = openOn(photos.path());
        dragItem(*w, 0, 1);
        // Sent straight to the window, as when the user comes back to it; the sheet and its
        // pending moves must not be rebuilt.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
        QCOMPARE(w->folder().Sheet.count(), 2);
        QVERIFY(w->folder().PendingMoves);
    }

    void busyStateShowsTheWaitCursor()
    {
        FolderSheet folder;
        folder.BeginBusy();
        // Two BeginBusy calls push the wait cursor once, so a single EndBusy leaves no override
        // cursor.
        folder.BeginBusy(); // one flag, not a counter
        QVERIFY(folder.BusyFlag);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        folder.EndBusy();
        QVERIFY(!folder.BusyFlag);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(FormOrvalisTest)
#include "formorvalis_test.moc"
