#include "commands/formrenall.h"
#include "formorvalis.h"
#include "recordingdialogs.h"
#include "sheetwidget.h"
#include "testfiles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>


// Each test starts the window in a fresh start directory, as the program does.
class FormOrvalisTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CurrentTempDir> m_start;
    std::shared_ptr<RecordingDialogs> m_dialogs;

    std::unique_ptr<FormOrvalis> startWindow()
    {
        m_dialogs = std::make_shared<RecordingDialogs>();
        return std::make_unique<FormOrvalis>(m_dialogs);
    }
    QString ini() const { return m_start->filePath(QStringLiteral("Orvalis.ini")); }
    bool closeWindow(FormOrvalis &w)
    {
        QCloseEvent event;
        QApplication::sendEvent(&w, &event);
        return event.isAccepted();
    }

private slots:
    void init()
    {
        m_start = std::make_unique<CurrentTempDir>();
        QVERIFY(m_start->isValid());
    }
    void cleanup()
    {
        m_start.reset();
    }

    void windowHasItsControls()
    {
        auto w = startWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvalis   Version 1.32"));
        QStringList menus;
        for (QAction *a : w->menuBar()->actions())
            menus << a->text().remove(QLatin1Char('&'));
        QCOMPARE(menus, QStringList({"Fichier", "Affichage", "Edition", "Outils", "Système", "Aide"}));

        QStringList hints;
        for (QAction *a : w->PanelIcons->actions())
            hints << a->toolTip();
        QCOMPARE(hints, QStringList({"Afficher les images du répertoire courant",
                                     "Recherche de toutes les images  dans l'arborescence", "Retouche image",
                                     "Diaporama", "Supprimer fichiers selectionnés", "Capture image écran",
                                     "Voir image en plein écran", "Renommer fichier  selectionné", "Tout Renommer ",
                                     "Valider pour tout renommer", "Déplacer", "Aide"}));

        QCOMPARE(w->ComboBox1->count(), 3);
        QCOMPARE(w->ComboBox1->itemText(0), QStringLiteral("  64x64"));
        QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("  80x80"));
        QVERIFY(w->CheckBox1->isChecked());
        QCOMPARE(w->CheckBox1->text(), QStringLiteral("Strech"));
        QVERIFY(!w->checknom->isChecked());
        QVERIFY(w->PaintBox1->isHidden());
        QCOMPARE(w->DriveComboBox1->itemText(0), QStringLiteral("/"));
        QStringList tabs;
        for (int i = 0; i < w->PageControl1->count(); ++i)
            tabs << w->PageControl1->tabText(i);
        QCOMPARE(tabs, QStringList({"Vue", "Info", "Notes", "Liste"}));
        QCOMPARE(w->PBarBuiltThumbs->toolTip(), QStringLiteral("Chargement des images en cours / Esc pour annuler"));
        QStringList popup;
        for (QAction *a : w->PopupMenu2->actions())
            popup << a->text();
        QCOMPARE(popup, QStringList({"Arreter affichage", "Quitter l'Application"}));
        QCOMPARE(w->Sheet.geometry.CellWidth, 80);
        QCOMPARE(w->Sheet.geometry.ThumbSize, 72);
        QCOMPARE(w->StartDir, m_start->path());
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
            const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QComboBox *>(c)
                || qobject_cast<QAbstractItemView *>(c) || qobject_cast<QSlider *>(c)
                || qobject_cast<QProgressBar *>(c) || qobject_cast<QLineEdit *>(c);
            if (!control || !c->isVisibleTo(w.get()) || c->parentWidget()->inherits("QComboBox")
                || c->inherits("QComboBoxListView") || c->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
            QVERIFY(iface);
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("%1 (%2)").arg(c->objectName(), c->metaObject()->className())));
            ++checked;
        }
        QVERIFY(checked >= 12 + 6);
    }

    void closeWritesTheSettingsFile()
    {
        QTemporaryDir photos;
        QVERIFY(makePicture(photos.filePath(QStringLiteral("a.jpg")), 8, 6));
        {
            auto w = startWindow();
            QVERIFY(w->openFolder(photos.path()));
            QTRY_VERIFY(!w->BusyFlag); // closing is refused while the folder loads
            QVERIFY(closeWindow(*w));
        }
        QCOMPARE(readBytes(ini()), QByteArray("[Orvalis]\r\n" + photos.path().toUtf8() + "\r\n\r\n"));

        // The next start, from the same directory, reads both folders back.
        QVERIFY(QDir::setCurrent(m_start->path()));
        auto w = startWindow();
        QCOMPARE(w->CurrentFolder, photos.path());
        QCOMPARE(w->MoveFolder, QString());
        QVERIFY(m_dialogs->messages.isEmpty());
    }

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
        QVERIFY(writeBytes(ini(), content));
        auto w = startWindow();
        if (incorrect) {
            QCOMPARE(m_dialogs->messages, QStringList({"Fichier Orvalis.ini incorrect"}));
            // Both folders fall back to the current directory.
            current = move = m_start->path();
        } else {
            QVERIFY(m_dialogs->messages.isEmpty());
        }
        QCOMPARE(w->CurrentFolder, current);
        QCOMPARE(w->MoveFolder, move);

        // Closing writes the three lines and nothing more.
        QVERIFY(closeWindow(*w));
        QCOMPARE(readBytes(ini()), QByteArray("[Orvalis]\r\n" + current.toUtf8() + "\r\n" + move.toUtf8() + "\r\n"));
    }

    void closeIsRefusedWhileBusyAndAsksWithPendingMoves()
    {
        auto w = startWindow();
        w->BusyFlag = true;
        QVERIFY(!closeWindow(*w));
        QVERIFY(m_dialogs->questions.isEmpty());
        QVERIFY(!QFile::exists(ini()));

        w->BusyFlag = false;
        w->PendingMoves = true;
        m_dialogs->answers << false;
        QVERIFY(!closeWindow(*w));
        QCOMPARE(m_dialogs->questions, QStringList({"Voulez-vous abandonner vos déplacements ?"}));
        QVERIFY(w->PendingMoves);
        QVERIFY(!QFile::exists(ini()));

        m_dialogs->answers << true;
        QVERIFY(closeWindow(*w));
        QCOMPARE(m_dialogs->questions.size(), 2);
        QVERIFY(QFile::exists(ini()));
    }

    void unwritableSettingsFileStillCloses()
    {
        auto w = startWindow();
        // A folder in the file's place: the write fails, whoever runs the test.
        QVERIFY(QDir(m_start->path()).mkdir(QStringLiteral("Orvalis.ini")));
        QVERIFY(closeWindow(*w));
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(m_dialogs->messages.first().contains(ini()));
    }

    void openingAFolderListsItsPictures()
    {
        QTemporaryDir photos;
        for (const char *name : {"b.jpg", "A.JPG", "Montagne_2020.png", "c.txt", "d.gif"})
            QVERIFY(writeBytes(photos.filePath(QString::fromUtf8(name)), "x"));
        QVERIFY(QDir(photos.path()).mkdir(QStringLiteral("dossier.jpg")));
        auto w = startWindow();
        FormRenAll renAll;
        w->setSecondaryWindows({&renAll});
        QVERIFY(w->openFolder(photos.path()));
        QTRY_VERIFY(!w->BusyFlag);

        QCOMPARE(QDir::currentPath(), photos.path());
        QCOMPARE(w->CurrentFolder, photos.path());
        QCOMPARE(w->CBDossier->currentText(), photos.path());
        QCOMPARE(w->StatusPanel1->text(), photos.path());
        QCOMPARE(w->PageControl1->currentIndex(), 3);
        QVERIFY(!w->PaintBox1->isHidden());
        QStringList listed;
        for (int i = 0; i < w->FileListBox1->count(); ++i)
            listed << w->FileListBox1->item(i)->text();
        const QStringList expected({"A.JPG", "b.jpg", "d.gif", "Montagne_2020.png"});
        QCOMPARE(listed, expected);
        QCOMPARE(w->Sheet.count(), 4);
        QCOMPARE(QString::fromStdU16String(w->Sheet.thumbList[3].name), expected[3]);
        QCOMPARE(renAll.Edit1->text(), QStringLiteral("Montagne"));

        // An empty folder keeps the last proposal and empties the sheet.
        QTemporaryDir empty;
        QVERIFY(w->openFolder(empty.path()));
        QCOMPARE(w->Sheet.count(), 0);
        QCOMPARE(renAll.Edit1->text(), QStringLiteral("Montagne"));
    }

    void pendingMovesSurviveARefusedFolderChange()
    {
        QTemporaryDir first, second;
        QVERIFY(writeBytes(first.filePath(QStringLiteral("a.jpg")), "x"));
        QVERIFY(writeBytes(second.filePath(QStringLiteral("z.jpg")), "x"));
        auto w = startWindow();
        QVERIFY(w->openFolder(first.path()));
        w->PendingMoves = true;
        m_dialogs->answers << false;
        QVERIFY(w->openFolder(second.path()));
        QCOMPARE(m_dialogs->questions,
                 QStringList({"Les déplacements n'ont pas été validés. Voulez-vous les abandonner ?"}));
        QVERIFY(w->PendingMoves);
        QCOMPARE(w->CurrentFolder, first.path());
        QCOMPARE(QString::fromStdU16String(w->Sheet.thumbList[0].name), QStringLiteral("a.jpg"));
        // The listing already shows the new folder.
        QCOMPARE(w->FileListBox1->item(0)->text(), QStringLiteral("z.jpg"));
    }

    void activationKeepsTheSheet()
    {
        QTemporaryDir photos;
        QVERIFY(writeBytes(photos.filePath(QStringLiteral("a.jpg")), "x"));
        auto w = startWindow();
        QVERIFY(w->openFolder(photos.path()));
        w->PendingMoves = true;
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
        QCOMPARE(w->Sheet.count(), 1);
        QVERIFY(w->PendingMoves);
    }

    void busyStateShowsTheWaitCursor()
    {
        auto w = startWindow();
        w->BeginBusy();
        QVERIFY(w->BusyFlag);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        w->EndBusy();
        QVERIFY(!w->BusyFlag);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(FormOrvalisTest)
#include "formorvalis_test.moc"
