// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/batchjournal.h"
#include "app/dialogs/userdialogs.h"
#include "app/formorvalis.h"
#include "app/viewing/pictureview.h"
#include "app/viewing/previewpane.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/hostilestate.h"
#include "tests/testfiles.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList namesOnDisk(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Answers the next modal dialog as a user would, once it is open.
void whenDialogOpens(const std::function<void(QDialog *)> &answer)
{
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no dialog open");
        answer(dialog);
    });
}

} // namespace

// The file commands from the window's actions, on real folders.
class WindowCommandsTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_state;

    FormOrvalis &open(const QStringList &names)
    {
        for (const QString &name : names)
            makePicture(path(name), 40, 30);
        startWindow();
        if (!showFolder())
            qFatal("the folder did not load");
        return *m_w;
    }
    void run(const char *action) { windowAction(*m_w, QString::fromUtf8(action))->trigger(); }
    void waitIdle() { QVERIFY(QTest::qWaitFor([this] { return !m_w->isBuilding(); }, 20000)); }

private slots:
    void init()
    {
        QVERIFY(makeFolder());
        m_state = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_state->path()));
    }
    void cleanup()
    {
        tearDown();
        m_state.reset();
    }

    void renameAllNumbersInTheSheetsOrder()
    {
        FormOrvalis &w = open({"c.jpg", "a.png", "b.JPG"});
        // Pending moves: No to the question keeps everything.
        dragItem(w, 0, 2);
        m_dialogs->answers << false;
        run("Renommer tout");
        QCOMPARE(m_dialogs->questions, QStringList({"Vous n'avez pas validé vos déplacements.\rVoulez-vous les abandonner ?"}));
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.png", "b.JPG", "c.jpg"}));

        // Yes: the files take the base name in the folder's order, each its own extension,
        // and the sheet shows the folder as it now is.
        whenDialogOpens([](QDialog *d) {
            static_cast<FormRenAll *>(d)->setBaseName(QStringLiteral("Mer"));
            d->accept();
        });
        run("Renommer tout");
        waitIdle();
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"Mer1.png", "Mer2.JPG", "Mer3.jpg"}));
        QCOMPARE(sheetNames(w), QStringList({"Mer1.png", "Mer2.JPG", "Mer3.jpg"}));
        QVERIFY(!w.folder().PendingMoves);
        QVERIFY(m_dialogs->messages.isEmpty());

        // A base name that would leave the folder is refused, file by file.
        whenDialogOpens([](QDialog *d) {
            static_cast<FormRenAll *>(d)->setBaseName(QStringLiteral("../x"));
            d->accept();
        });
        run("Renommer tout");
        QCOMPARE(m_dialogs->messages,
                 QStringList({"Erreur en renommant Mer1.png en ../x1.png",
                              "2 autres erreurs :\nErreur en renommant Mer2.JPG en ../x2.JPG\n"
                              "Erreur en renommant Mer3.jpg en ../x3.jpg"}));
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"Mer1.png", "Mer2.JPG", "Mer3.jpg"}));
        QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath("../x1.png")));

        // "Annuler" takes back the renaming that happened, not the refused one.
        m_dialogs->messages.clear();
        run("Annuler");
        waitIdle();
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.png", "b.JPG", "c.jpg"}));
        QCOMPARE(sheetNames(w), QStringList({"a.png", "b.JPG", "c.jpg"}));
    }

    // Rename all asks in its own words; the commands that have none of their own share one
    // question, the folder change's. No keeps the moves and does nothing.
    void pendingMovesQuestionOfEachCommand_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("question");
        const QString general = QStringLiteral("Les déplacements n'ont pas été validés. Voulez-vous les abandonner ?");
        QTest::newRow("rename all") << "Renommer tout"
                                    << "Vous n'avez pas validé vos déplacements.\rVoulez-vous les abandonner ?";
        QTest::newRow("undo") << "Annuler" << general;
        QTest::newRow("slideshow") << "Diaporama" << general;
    }
    void pendingMovesQuestionOfEachCommand()
    {
        QFETCH(QString, action);
        QFETCH(QString, question);
        FormOrvalis &w = open({"a.jpg", "b.jpg", "c.jpg"});
        dragItem(w, 0, 2);
        run("Valider"); // something to undo
        dragItem(w, 0, 2);
        const QStringList order = sheetNames(w);
        QVERIFY(windowAction(w, action)->isEnabled());
        m_dialogs->answers << false;
        windowAction(w, action)->trigger();
        QCOMPARE(m_dialogs->questions, QStringList({question}));
        QVERIFY(w.folder().PendingMoves);
        QCOMPARE(sheetNames(w), order);
    }

    void reloadAfterRenameAllMakesRoomForTheNames()
    {
        FormOrvalis &w = open({"c.jpg", "a.jpg", "b.jpg"});
        QCOMPARE(w.folder().Sheet.geometry.CellHeight, 80);
        control<QCheckBox>(w, "nameCheck")->setChecked(true);
        dragItem(w, 0, 2); // pending moves: the rename reloads the folder
        m_dialogs->answers << true;
        whenDialogOpens([](QDialog *d) {
            static_cast<FormRenAll *>(d)->setBaseName(QStringLiteral("Mer"));
            d->accept();
        });
        run("Renommer tout");
        waitIdle();
        QCOMPARE(sheetNames(w), QStringList({"Mer1.jpg", "Mer2.jpg", "Mer3.jpg"}));
        QCOMPARE(w.folder().Sheet.geometry.CellHeight, 80 + 24);
        QCOMPARE(w.sheetView()->cellRect(0), QRect(0, 0, 80, 104));
    }

    void prefixRemovalRefusesConflicts()
    {
        FormOrvalis &w = open({"A00x.jpg", "A01x.jpg", "A7 nuit.jpg", "a01photo.jpg"});
        run("Axx");
        QCOMPARE(m_dialogs->messages, QStringList({"Erreur en renommant A01x.jpg en x.jpg"}));
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({" nuit.jpg", "a01photo.jpg", "A01x.jpg", "x.jpg"}));
        // The sheet keeps its order; its entries take the new names.
        QCOMPARE(sheetNames(w), QStringList({"x.jpg", "A01x.jpg", "a01photo.jpg", " nuit.jpg"}));
    }

    void renameOneKeepsItSelectedAtItsPlace()
    {
        FormOrvalis &w = open({"a.jpg", "b.jpg", "c.jpg"});
        clickItem(w, 0, Qt::ControlModifier);
        clickItem(w, 1, Qt::ControlModifier);
        run("Renommer");
        QCOMPARE(m_dialogs->messages, QStringList({"Pour renommer, une seule vignette doit être sélectionnée"}));

        clickItem(w, 1, Qt::ControlModifier);
        whenDialogOpens([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("m_newNameEdit"))->setText(QStringLiteral("z.JPG"));
            d->accept();
        });
        run("Renommer");
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"b.jpg", "c.jpg", "z.JPG"}));
        QCOMPARE(sheetNames(w), QStringList({"b.jpg", "c.jpg", "z.JPG"}));
        QCOMPARE(selectedItems(w), QList<int>({2}));

        // Another extension is refused, and offered again next time.
        whenDialogOpens([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("m_newNameEdit"))->setText(QStringLiteral("z.png"));
            d->accept();
        });
        run("Renommer");
        QCOMPARE(m_dialogs->messages.last(), QStringLiteral("Erreur : modification de l'extension interdite"));
        QCOMPARE(m_renOne->findChild<QLineEdit *>(QStringLiteral("m_otherNameEdit"))->text(), QStringLiteral("z.JPG"));
        whenDialogOpens([](QDialog *d) { d->reject(); });
        run("Renommer");
        QCOMPARE(m_renOne->findChild<QLineEdit *>(QStringLiteral("m_otherNameEdit"))->text(), QStringLiteral("z.png"));
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"b.jpg", "c.jpg", "z.JPG"}));
    }

    void trashAndMoveTakeOnlyWhatLeft()
    {
        QTemporaryDir home, elsewhere;
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        FormOrvalis &w = open({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
        run("Supprimer");
        QCOMPARE(m_dialogs->messages, QStringList({"Aucun fichier n'est sélectionné"}));

        clickItem(w, 1, Qt::ControlModifier);
        run("Supprimer");
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.jpg", "c.jpg", "d.jpg"}));
        QCOMPARE(sheetNames(w), QStringList({"a.jpg", "c.jpg", "d.jpg"}));
        QVERIFY(QFile::exists(home.filePath("data/Trash/files/b.jpg")));

        // Move: a taken destination keeps its file and the entry; the other one moves.
        QVERIFY(writeBytes(elsewhere.filePath("c.jpg"), "taken"));
        clickItem(w, 0, Qt::ControlModifier);
        clickItem(w, 1, Qt::ControlModifier);
        m_dialogs->folderAnswer = elsewhere.path();
        run("Déplacer");
        QCOMPARE(m_dialogs->messages.last(), QStringLiteral("Déplacement impossible. Le fichier %1 existe déjà")
                                                 .arg(elsewhere.filePath("c.jpg")));
        QCOMPARE(sheetNames(w), QStringList({"c.jpg", "d.jpg"}));
        QCOMPARE(selectedItems(w), QList<int>({0}));
        QCOMPARE(namesOnDisk(elsewhere.path()), QStringList({"a.jpg", "c.jpg"}));
        QCOMPARE(readBytes(elsewhere.filePath("c.jpg")), QByteArray("taken"));
        QCOMPARE(w.moveFolder(), elsewhere.path());
        qunsetenv("XDG_DATA_HOME");
    }

    // A destination typed in the folder dialog that does not exist yet is made after a
    // question, and the pictures go into it.
    void moveIntoATypedNewFolder()
    {
        QTemporaryDir elsewhere;
        const QString fresh = elsewhere.filePath("nouveau/dossier");
        const QString question = QStringLiteral("Le dossier %1 n'existe pas.\nVoulez-vous le créer ?").arg(fresh);
        FormOrvalis &w = open({"a.jpg", "b.jpg", "c.jpg"});
        clickItem(w, 0, Qt::ControlModifier);
        clickItem(w, 2, Qt::ControlModifier);
        m_dialogs->folderAnswer = fresh;

        m_dialogs->answers << false; // No: nothing is made or moved
        run("Déplacer");
        QCOMPARE(m_dialogs->questions, QStringList({question}));
        QVERIFY(!QFileInfo::exists(fresh));
        QCOMPARE(sheetNames(w), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
        QVERIFY(!w.folder().BusyFlag);

        run("Déplacer"); // Yes
        QCOMPARE(m_dialogs->questions, QStringList({question, question}));
        QVERIFY(QFileInfo(fresh).isDir());
        QCOMPARE(namesOnDisk(fresh), QStringList({"a.jpg", "c.jpg"}));
        QCOMPARE(sheetNames(w), QStringList({"b.jpg"}));
        QCOMPARE(w.moveFolder(), fresh);
        QVERIFY(m_dialogs->messages.isEmpty());

        // A file in the way, or a folder that cannot be made: a message, nothing moves.
        clickItem(w, 0, Qt::ControlModifier);
        m_dialogs->folderAnswer = path("c.jpg");
        QVERIFY(writeBytes(path("c.jpg"), "x"));
        run("Déplacer");
        QCOMPARE(m_dialogs->messages, QStringList({QStringLiteral("%1 n'est pas un dossier").arg(path("c.jpg"))}));
        m_dialogs->folderAnswer = path("c.jpg/dessous");
        run("Déplacer");
        QCOMPARE(m_dialogs->messages.last(), QStringLiteral("Impossible de créer le dossier %1").arg(path("c.jpg/dessous")));
        QCOMPARE(sheetNames(w), QStringList({"b.jpg"}));
        QCOMPARE(w.moveFolder(), fresh);
    }

    // The folder dialog itself lets a typed new folder through ("Choisir" stays on).
    void folderDialogReturnsATypedNewFolder()
    {
        QTemporaryDir start;
        bool acceptEnabled = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                qFatal("no folder dialog open");
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            if (!edit || !buttons)
                qFatal("not Qt's folder dialog");
            edit->setText(QStringLiteral("Vacances 2026"));
            QPushButton *accept = buttons->button(QDialogButtonBox::Open);
            acceptEnabled = accept->isEnabled();
            accept->click();
            if (dialog->isVisible()) // refused: close it rather than wait
                dialog->reject();
        });
        UserDialogs dialogs;
        QCOMPARE(dialogs.chooseFolder(nullptr, QStringLiteral("Déplacer"), start.path()),
                 QDir(start.path()).filePath(QStringLiteral("Vacances 2026")));
        QVERIFY(acceptEnabled);
        QVERIFY(!QFileInfo::exists(QDir(start.path()).filePath(QStringLiteral("Vacances 2026"))));
    }

    // The process stays where it was started, whatever the window does in the folder it
    // shows: a shown folder on a removable disk must stay unmountable.
    void theWorkingDirectoryNeverChanges()
    {
        const auto workingDir = [] { return QFileInfo(QStringLiteral("/proc/self/cwd")).symLinkTarget(); };
        const QString before = workingDir();
        QVERIFY(!before.isEmpty());
        QVERIFY(before != m_dir->path());
        QTemporaryDir home, elsewhere;
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        const auto stays = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });

        FormOrvalis &w = open({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
        QCOMPARE(workingDir(), before);
        dragItem(w, 0, 1);
        run("Valider");
        QCOMPARE(namesOnDisk(m_dir->path()).first(), QStringLiteral("A0b.jpg"));
        QCOMPARE(workingDir(), before);
        run("Annuler");
        waitIdle();
        QCOMPARE(workingDir(), before);
        run("Axx");
        QCOMPARE(workingDir(), before);
        whenDialogOpens([](QDialog *d) {
            static_cast<FormRenAll *>(d)->setBaseName(QStringLiteral("Mer"));
            d->accept();
        });
        run("Renommer tout");
        waitIdle();
        QCOMPARE(sheetNames(w).first(), QStringLiteral("Mer1.jpg"));
        QCOMPARE(workingDir(), before);
        clickItem(w, 0, Qt::ControlModifier);
        whenDialogOpens([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("m_newNameEdit"))->setText(QStringLiteral("z.jpg"));
            d->accept();
        });
        run("Renommer");
        QCOMPARE(workingDir(), before);
        run("Supprimer");
        QCOMPARE(w.folder().Sheet.count(), 4);
        QCOMPARE(workingDir(), before);
        clickItem(w, 0, Qt::ControlModifier);
        m_dialogs->folderAnswer = elsewhere.path();
        run("Déplacer");
        QCOMPARE(namesOnDisk(elsewhere.path()).size(), 1);
        QCOMPARE(workingDir(), before);
        w.openFolder(elsewhere.path());
        waitIdle();
        QCOMPARE(w.folder().CurrentFolder, elsewhere.path());
        QCOMPARE(workingDir(), before);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // "Valider" of 12 then "Annuler": every file has its name back, the sheet shows the
    // folder as it was, and the entry is off until the next batch; a second undo does
    // nothing.
    void undoTakesBackACommit()
    {
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("photo%1.jpg").arg(QChar(u'a' + i));
        FormOrvalis &w = open(names);
        QAction *undo = windowAction(w, "Annuler");
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        dragItem(w, 0, 11);
        run("Valider");
        QCOMPARE(namesOnDisk(m_dir->path()).first(), QStringLiteral("A00photob.jpg"));
        QVERIFY(undo->isEnabled());

        QTest::keySequence(&w, QKeySequence::Undo);
        waitIdle();
        QCOMPARE(namesOnDisk(m_dir->path()), names);
        QCOMPARE(sheetNames(w), names);
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(!undo->isEnabled());
        undo->setEnabled(true); // as if reached another way: still nothing to take back
        run("Annuler");
        QCOMPARE(m_dialogs->messages, QStringList({"Il n'y a rien à annuler dans ce dossier"}));
        QCOMPARE(namesOnDisk(m_dir->path()), names);
    }

    // Prefix removal and rename one are taken back; a file renamed outside meanwhile and a
    // file whose old name is taken are reported by name and stay as they are.
    void undoLeavesWhatChangedOutside()
    {
        FormOrvalis &w = open({"A0a.jpg", "A1b.jpg", "A2c.jpg", "A3d.jpg"});
        run("Axx");
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
        QVERIFY(QFile::rename(path("b.jpg"), path("ailleurs.jpg")));
        QVERIFY(writeBytes(path("A2c.jpg"), "autre"));
        run("Annuler");
        waitIdle();
        QCOMPARE(m_dialogs->messages,
                 QStringList({"Le fichier " + path("c.jpg") + " garde son nom : le nom " + path("A2c.jpg") + " est déjà pris",
                              "Une autre erreur :\nLe fichier " + path("b.jpg")
                                  + " a été renommé, déplacé ou supprimé depuis : il reste tel quel"}));
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"A0a.jpg", "A2c.jpg", "A3d.jpg", "ailleurs.jpg", "c.jpg"}));
        QCOMPARE(readBytes(path("A2c.jpg")), QByteArray("autre"));
        QCOMPARE(w.folder().Sheet.count(), 5);

        clickItem(w, 0, Qt::ControlModifier);
        whenDialogOpens([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("m_newNameEdit"))->setText(QStringLiteral("z.jpg"));
            d->accept();
        });
        run("Renommer");
        QCOMPARE(namesOnDisk(m_dir->path()).last(), QStringLiteral("z.jpg"));
        run("Annuler");
        waitIdle();
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"A0a.jpg", "A2c.jpg", "A3d.jpg", "ailleurs.jpg", "c.jpg"}));
    }

    // A batch cut short is offered when the window starts; "Terminer" ends it, and it is
    // then the folder's undo.
    void startOffersABatchCutShort()
    {
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            QVERIFY(writeBytes(path(name), name));
        {
            RenameBatch batch = newBatch(BatchKind::RenameAll, m_dir->path(), m_dir->path());
            batch.pairs = {{u"a.jpg", u"Mer1.jpg"}, {u"b.jpg", u"Mer2.jpg"}, {u"c.jpg", u"Mer3.jpg"}};
            JournalWriter journal;
            QVERIFY(journal.start(batch));
            QVERIFY(QFile::rename(path("a.jpg"), path("Mer1.jpg")));
            journal.markDone(0);
            QVERIFY(QFile::rename(path("b.jpg"), path("Mer2.jpg"))); // done, not yet recorded
        }
        m_dialogs = std::make_shared<RecordingDialogs>();
        m_dialogs->choices << 0;
        m_w = std::make_unique<FormOrvalis>(m_dir->path(), m_dialogs);
        QCOMPARE(m_dialogs->choiceQuestions.size(), 1);
        QVERIFY(m_dialogs->choiceQuestions[0].startsWith(
                QStringLiteral("Une opération sur des fichiers a été interrompue :\n"
                               "Renommage de tous les fichiers du dossier %1 (2 fichiers sur 3 traités).\n")
                        .arg(m_dir->path())));
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"Mer1.jpg", "Mer2.jpg", "Mer3.jpg"}));
        QCOMPARE(readBytes(path("Mer3.jpg")), QByteArray("c.jpg"));
        m_w->openFolder(m_dir->path());
        waitIdle();
        QVERIFY(windowAction(*m_w, "Annuler")->isEnabled());
        run("Annuler");
        waitIdle();
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));

        // Offered once: the next start asks nothing.
        m_w = std::make_unique<FormOrvalis>(m_dir->path(), m_dialogs);
        QCOMPARE(m_dialogs->choiceQuestions.size(), 1);
    }

    // 3 000 taken names: the first refusal in its box, the others gathered in one box at the
    // end, which names the first 20 and counts the rest.
    void manyFailuresMakeTwoBoxes()
    {
        constexpr int Count = 3000;
        QVERIFY(makePicture(path("modele.jpg"), 8, 6));
        QStringList names;
        for (int i = 1; i <= Count; ++i) {
            const QString name = u"p%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0'));
            QVERIFY(QFile::copy(path("modele.jpg"), path(name)));
            // Taken by a folder, which the sheet does not list.
            QVERIFY(QDir(m_dir->path()).mkdir(u"Mer%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0'))));
            names << name;
        }
        QVERIFY(QFile::remove(path("modele.jpg")));
        startWindow();
        QVERIFY(showFolder());
        QCOMPARE(m_w->folder().Sheet.count(), Count);
        whenDialogOpens([](QDialog *d) {
            static_cast<FormRenAll *>(d)->setBaseName(QStringLiteral("Mer"));
            d->accept();
        });
        run("Renommer tout");
        waitIdle();
        QCOMPARE(m_dialogs->messages.size(), 2);
        QCOMPARE(m_dialogs->messages[0], u"Erreur en renommant p0001.jpg en Mer0001.jpg"_s);
        QStringList listed;
        for (int i = 2; i <= 21; ++i)
            listed << u"Erreur en renommant p%1.jpg en Mer%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0'));
        QCOMPARE(m_dialogs->messages[1], u"2999 autres erreurs :\n"_s + listed.join(u'\n') + u"\n… et 2979 autres."_s);
        QCOMPARE(control<QLabel>(*m_w, "fileStatus")->text(), u"Aucune image renommée, 3000 échecs"_s);
        QCOMPARE(namesOnDisk(m_dir->path()), names);

        // The next command starts afresh: its first failure has its own box.
        m_dialogs->messages.clear();
        whenDialogOpens([](QDialog *d) {
            static_cast<FormRenAll *>(d)->setBaseName(QStringLiteral("Mer"));
            d->accept();
        });
        run("Renommer tout");
        waitIdle();
        QCOMPARE(m_dialogs->messages.size(), 2);
        QCOMPARE(m_dialogs->messages[0], u"Erreur en renommant p0001.jpg en Mer0001.jpg"_s);
        QVERIFY(m_dialogs->messages[1].startsWith(u"2999 autres erreurs :\n"_s));
    }

    // A name that is not UTF-8 and a link to another picture of the folder are left out of
    // the sheet, told once in the status bar when the folder is shown, and left as they are.
    void leftOutFilesAreTold()
    {
        QVERIFY(makePicture(path("a.jpg"), 40, 30));
        QVERIFY(makePicture(path("b.jpg"), 40, 30));
        const QByteArray raw = QFile::encodeName(m_dir->path()) + "/x\377.jpg";
        // QTemporaryDir cannot remove a name it cannot decode: it goes by its bytes.
        const auto removeRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });
        QVERIFY(::link(QFile::encodeName(path("a.jpg")).constData(), raw.constData()) == 0);
        QVERIFY(QFile::link(u"a.jpg"_s, path("lien.jpg")));
        FormOrvalis &w = (startWindow(), *m_w);
        QVERIFY(showFolder());
        QCOMPARE(sheetNames(w), QStringList({"a.jpg", "b.jpg"}));
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(),
                 u"1 image laissée de côté : son nom n'est pas en UTF-8 ; "
                 "1 lien laissé de côté : il mène à une image du dossier"_s);
        QVERIFY(m_dialogs->messages.isEmpty());

        dragItem(w, 0, 1);
        run("Valider");
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(), u"2 images renommées"_s);
        QCOMPARE(sheetNames(w), QStringList({"A0b.jpg", "A1a.jpg"}));
        QVERIFY(::access(raw.constData(), F_OK) == 0);
        QCOMPARE(QFileInfo(path("lien.jpg")).symLinkTarget(), path("a.jpg"));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // After every command that changes files, the file panel says what was done in one
    // sentence, and neither it nor the "Vue" page names a file no longer in the folder.
    void eachCommandSaysWhatItDid()
    {
        QTemporaryDir home, elsewhere;
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });
        FormOrvalis &w = open({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
        auto *status = control<QLabel>(w, "fileStatus");
        const auto shown = [&w] { return w.preview()->CurrentPicture(); };
        const auto pageEmpty = [&w] { return w.preview()->page()->picture().isNull(); };

        // "Valider": the pressed picture is shown under its new name.
        dragItem(w, 0, 4);
        QTRY_COMPARE(shown(), u"a.jpg"_s);
        run("Valider");
        QCOMPARE(status->text(), u"5 images renommées"_s);
        QCOMPARE(shown(), u"A4a.jpg"_s);
        QVERIFY(!pageEmpty());

        // "Annuler": the shown name has left the folder, the page lets it go.
        run("Annuler");
        waitIdle();
        QCOMPARE(status->text(), u"Renommage annulé"_s);
        QCOMPARE(shown(), QString());
        QVERIFY(pageEmpty());

        // "Supprimer" of the pressed picture.
        clickItem(w, 2, Qt::ControlModifier);
        QTRY_COMPARE(shown(), u"c.jpg"_s);
        QVERIFY(!pageEmpty());
        run("Supprimer");
        QCOMPARE(status->text(), u"1 image mise à la corbeille"_s);
        QCOMPARE(shown(), QString());
        QVERIFY(pageEmpty());

        // "Déplacer" of two, one of which cannot go.
        QVERIFY(writeBytes(elsewhere.filePath("b.jpg"), "pris"));
        clickItem(w, 0, Qt::ControlModifier);
        clickItem(w, 1, Qt::ControlModifier);
        clickItem(w, 2, Qt::ControlModifier);
        QTRY_COMPARE(shown(), u"d.jpg"_s);
        m_dialogs->folderAnswer = elsewhere.path();
        run("Déplacer");
        QCOMPARE(status->text(), u"2 images déplacées vers %1, 1 échec"_s.arg(elsewhere.path()));
        QCOMPARE(shown(), QString());
        QCOMPARE(sheetNames(w), QStringList({"b.jpg", "e.jpg"}));

        // The undo of a move brings the files back.
        run("Annuler");
        waitIdle();
        QCOMPARE(status->text(), u"Déplacement annulé"_s);
        QCOMPARE(sheetNames(w), QStringList({"a.jpg", "b.jpg", "d.jpg", "e.jpg"}));

        // "Renommer": the page follows the file.
        clickItem(w, 3);
        QTRY_COMPARE(shown(), u"e.jpg"_s);
        whenDialogOpens([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("m_newNameEdit"))->setText(QStringLiteral("f.jpg"));
            d->accept();
        });
        run("Renommer");
        QCOMPARE(status->text(), u"1 image renommée"_s);
        QCOMPARE(shown(), u"f.jpg"_s);

        // "Renommer tout", and "Axx" with no prefix to take off.
        whenDialogOpens([](QDialog *d) {
            static_cast<FormRenAll *>(d)->setBaseName(QStringLiteral("Mer"));
            d->accept();
        });
        run("Renommer tout");
        waitIdle();
        QCOMPARE(status->text(), u"4 images renommées"_s);
        QCOMPARE(shown(), u"Mer4.jpg"_s);
        run("Axx");
        QCOMPARE(status->text(), u"Aucune image renommée"_s);

        // Refusals are counted.
        whenDialogOpens([](QDialog *d) {
            static_cast<FormRenAll *>(d)->setBaseName(QStringLiteral("../x"));
            d->accept();
        });
        run("Renommer tout");
        waitIdle();
        QCOMPARE(status->text(), u"Aucune image renommée, 4 échecs"_s);
        QCOMPARE(shown(), u"Mer4.jpg"_s);
        QVERIFY(!pageEmpty());
    }

    // A move to another file system is undone by moving the files back.
    void undoTakesBackAMove()
    {
        QTemporaryDir shm(QStringLiteral("/dev/shm/orvalis-undo-XXXXXX"));
        QVERIFY(shm.isValid());
        FormOrvalis &w = open({"a.jpg", "b.jpg", "c.jpg"});
        const QByteArray bytes = readBytes(path("b.jpg"));
        clickItem(w, 1, Qt::ControlModifier);
        clickItem(w, 2, Qt::ControlModifier);
        m_dialogs->folderAnswer = shm.path();
        run("Déplacer");
        QCOMPARE(namesOnDisk(shm.path()), QStringList({"b.jpg", "c.jpg"}));
        run("Annuler");
        waitIdle();
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(namesOnDisk(shm.path()).isEmpty());
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
        QCOMPARE(readBytes(path("b.jpg")), bytes);
        QCOMPARE(sheetNames(w), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    }
    // Batches cut short are put in one question at start, each named with what it was, its
    // folders and the files the disk shows done (the record lags behind); the answer goes
    // for all of them, and they are not asked about again.
    void interruptedBatchesAreAskedOnce()
    {
        QTemporaryDir elsewhere;
        for (const char *name : {"A0a.jpg", "A1b.jpg", "c.jpg"})
            QVERIFY(writeBytes(path(QString::fromLatin1(name)), name));
        QVERIFY(writeBytes(elsewhere.filePath("d.jpg"), "d"));
        const QString journals = QDir(m_state->path()).filePath("orvalis");
        QVERIFY(QDir().mkpath(journals));
        const QByteArray commit = hostilestate::journalHead(
                "commit", m_dir->path(), m_dir->path(),
                {{"a.jpg", "A0a.jpg"}, {"b.jpg", "A1b.jpg"}, {"c.jpg", "A2c.jpg"}});
        QVERIFY(writeBytes(QDir(journals).filePath("s1.journal"), commit));
        QVERIFY(writeBytes(QDir(journals).filePath("s2.journal"),
                           hostilestate::journalHead("move", m_dir->path(), elsewhere.path(), {{"d.jpg", "d.jpg"}})));

        startWindow();
        QCOMPARE(m_dialogs->choiceQuestions,
                 QStringList{QStringLiteral("2 opérations sur des fichiers ont été interrompues :\n"
                                            "Déplacement de fichiers du dossier %1 vers le dossier %2 (1 fichiers sur 1 traités).\n"
                                            "Validation de l'ordre du dossier %1 (2 fichiers sur 3 traités).\n"
                                            "Terminer : mener chaque opération à son terme.\n"
                                            "Annuler : rendre aux fichiers leurs noms et leurs dossiers d'avant.\n"
                                            "Laisser : laisser les fichiers tels qu'ils sont.")
                                 .arg(m_dir->path(), elsewhere.path())});
        QCOMPARE(namesOnDisk(m_dir->path()), QStringList({"A0a.jpg", "A1b.jpg", "c.jpg"}));
        tearDown();
        QVERIFY(makeFolder());
        startWindow();
        QVERIFY(m_dialogs->choiceQuestions.isEmpty());
    }
};

QTEST_MAIN(WindowCommandsTest)
#include "windowcommands_test.moc"
