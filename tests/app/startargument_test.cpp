// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "app/startargument.h"
#include "app/viewing/previewpane.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The command line's folder or picture: how it is read, and what the window does with it.
class StartArgumentTest : public QObject
{
    Q_OBJECT

private:
    // A fresh temporary start directory for each test, made in init and dropped in cleanup.
    // Relative arguments are resolved against it, and each window is built on its path.
    std::unique_ptr<QTemporaryDir> m_start;
    // The dialogs object the window reports to, kept here so the test can read the messages the
    // window would have shown.
    std::shared_ptr<RecordingDialogs> m_dialogs;

    // Builds a window on the start directory and waits until it is exposed before handing over the
    // arguments. If it is never exposed, qFatal stops the whole run rather than failing one test.
    std::unique_ptr<FormOrvalis> startWith(const QStringList &arguments)
    {
        // A new recorder for each window, so messages from an earlier window never show up in this
        // one's list.
        m_dialogs = std::make_shared<RecordingDialogs>();
        auto w = std::make_unique<FormOrvalis>(m_start->path(), m_dialogs);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("the window was not shown");
        // refusedArgumentsLeaveTheWindowAsWithoutOne reads the messages straight after this call,
        // without waiting on the build.
        w->openStartArgument(arguments);
        return w;
    }

private slots:
    // The tree has two pictures directly in photos, one more in a subfolder whose name has a
    // space, a text file, and a link. The link is a picture name whose target does not exist.
    void init()
    {
        m_start = std::make_unique<QTemporaryDir>();
        QVERIFY(m_start->isValid());
        QDir(m_start->path()).mkpath(QStringLiteral("photos/sous dossier"));
        QVERIFY(makePicture(m_start->filePath(QStringLiteral("photos/b.JPG")), 8, 6));
        QVERIFY(makePicture(m_start->filePath(QStringLiteral("photos/c.png")), 8, 6));
        QVERIFY(makePicture(m_start->filePath(QStringLiteral("photos/sous dossier/d.png")), 8, 6));
        QVERIFY(writeBytes(m_start->filePath(QStringLiteral("photos/notes.txt")), "texte"));
        // The link is named lien.jpg and points at parti.jpg, which is never created, so it
        // dangles.
        QVERIFY(QFile::link(m_start->filePath(QStringLiteral("photos/parti.jpg")),
                            m_start->filePath(QStringLiteral("photos/lien.jpg"))));
    }
    // Resetting the QTemporaryDir removes the whole tree before the next test.
    void cleanup() { m_start.reset(); }

    // Expected results per row: the folder relative to the start directory (empty means none), the
    // picture names within that folder, and the full error text (empty means no message).
    void readsTheArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder"); // relative to the start directory
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QString>("error");
        // The heading put before the list of left-out arguments. Each left-out argument follows on
        // its own line, spelled as it was given.
        const QString leftOut = u"Orvalis ouvre un seul dossier, ou des images d'un même dossier ; "
                                "ceux-ci sont laissés de côté :\n"_s;
        QTest::newRow("none") << QStringList() << QString() << QStringList() << QString();
        QTest::newRow("folder") << QStringList{"photos"} << "photos" << QStringList() << QString();
        // The leading "./" and the trailing slash are dropped, so the folder compares equal to
        // start/photos/sous dossier.
        QTest::newRow("folder with a trailing slash and a dot")
            << QStringList{"./photos/sous dossier/"} << "photos/sous dossier" << QStringList() << QString();
        QTest::newRow("picture, extension in capitals")
            << QStringList{"photos/b.JPG"} << "photos" << QStringList{"b.JPG"} << QString();
        // readsTheArgument replaces '@' with the start path, which makes this argument absolute.
        QTest::newRow("picture by its absolute path")
            << QStringList{"@/photos/b.JPG"} << "photos" << QStringList{"b.JPG"} << QString();
        // The third argument names c.png again by way of "..". It is kept only once, and the given
        // order c.png, b.JPG is not sorted.
        QTest::newRow("pictures of one folder, in the order given")
            << QStringList{"photos/c.png", "@/photos/b.JPG", "photos/../photos/c.png"} << "photos"
            << QStringList{"c.png", "b.JPG"} << QString();
        // The first argument decides the folder. The two pictures from photos are left out, and
        // they are listed as typed.
        QTest::newRow("pictures of two folders: the first one's folder")
            << QStringList{"photos/sous dossier/d.png", "photos/b.JPG", "photos/c.png"} << "photos/sous dossier"
            << QStringList{"d.png"} << leftOut + "photos/b.JPG\nphotos/c.png";
        // Whichever comes first, folder or picture, wins. The other argument is left out, whatever
        // its kind.
        QTest::newRow("folder, then a picture") << QStringList{"photos", "photos/b.JPG"} << "photos" << QStringList()
                                                << leftOut + "photos/b.JPG";
        QTest::newRow("picture, then a folder") << QStringList{"photos/b.JPG", "photos/sous dossier"} << "photos"
                                                << QStringList{"b.JPG"} << leftOut + "photos/sous dossier";
        QTest::newRow("missing path") << QStringList{"photos/absent.jpg"} << QString() << QStringList()
                                      << "Le dossier ou l'image « photos/absent.jpg » n'existe pas.";
        // An empty argument is reported as missing, with nothing between the quotes.
        QTest::newRow("empty argument") << QStringList{""} << QString() << QStringList()
                                        << "Le dossier ou l'image «  » n'existe pas.";
        // A link whose target is gone counts as missing, not as a picture.
        QTest::newRow("link to nothing") << QStringList{"photos/lien.jpg"} << QString() << QStringList()
                                         << "Le dossier ou l'image « photos/lien.jpg » n'existe pas.";
        QTest::newRow("file that is no picture") << QStringList{"photos/notes.txt"} << QString() << QStringList()
                                                 << "« photos/notes.txt » n'est ni un dossier ni une image.";
        // Refused arguments come first, in argument order, and the left-out list comes last.
        // absent.jpg comes first but is refused, so c.png, the first argument accepted, sets the
        // folder to photos and leaves d.png out.
        QTest::newRow("every kind of refusal in one message")
            << QStringList{"photos/absent.jpg", "photos/c.png", "photos/notes.txt", "photos/sous dossier/d.png"}
            << "photos" << QStringList{"c.png"}
            << "Le dossier ou l'image « photos/absent.jpg » n'existe pas.\n"
               "« photos/notes.txt » n'est ni un dossier ni une image.\n"
                   + leftOut + "photos/sous dossier/d.png";
    }
    // Calls readStartArgument without a window. The picture test is a default FolderFileList's
    // matchesMask, which is what refuses notes.txt as no picture.
    void readsTheArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QStringList, pictures);
        QFETCH(QString, error);
        for (QString &a : arguments)
            a.replace(QLatin1Char('@'), m_start->path());
        FolderFileList listing;
        const StartArgument r = readStartArgument(arguments, m_start->path(), [&](const QString &n) { return listing.matchesMask(n); });
        // An empty expected folder means a null QString, not the start directory itself.
        QCOMPARE(r.folder, folder.isEmpty() ? QString() : m_start->filePath(folder));
        QCOMPARE(r.pictures, pictures);
        QCOMPARE(r.error, error);
    }

    // A folder argument sets both the current folder and the file list's directory. The sheet then
    // holds only b.JPG and c.png: it leaves out the subfolder's picture, the text file and the
    // dangling link.
    void aFolderIsOpenedAsFromTheTree()
    {
        auto w = startWith({QStringLiteral("photos")});
        const QString photos = m_start->filePath(QStringLiteral("photos"));
        QCOMPARE(w->folder().CurrentFolder, photos);
        QCOMPARE(w->folder().FileList.directory(), photos);
        // Waits up to 20 s for the sheet's build to end before reading its names.
        QTRY_VERIFY_WITH_TIMEOUT(!w->isBuilding(), 20000);
        QCOMPARE(sheetNames(*w), QStringList({"b.JPG", "c.png"}));
        QVERIFY(w->sheetView()->surface()->isVisible());
        // The sheet has items but none is selected.
        QVERIFY(selectedItems(*w).isEmpty()); // opened, not pressed
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // The argument names the 118th of 120 pictures. The window opens that picture's folder, then
    // selects, previews and scrolls to that picture.
    void aPictureIsPressedOnceItsFolderIsShown()
    {
        // Far enough down that the sheet has to scroll to it.
        QTemporaryDir many;
        for (int i = 0; i < 120; ++i)
            QVERIFY(makePicture(many.filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), 8, 6));
        auto w = startWith({many.filePath(QStringLiteral("p117.png"))});
        QTRY_VERIFY_WITH_TIMEOUT(!w->isBuilding(), 20000);
        QCOMPARE(w->folder().CurrentFolder, many.path());
        // QTRY because the preview is only set after the folder has been shown.
        QTRY_COMPARE(w->preview()->CurrentPicture(), QStringLiteral("p117.png"));
        QCOMPARE(selectedItems(*w), QList<int>{117});
        QCOMPARE(control<QLabel>(*w, "fileStatus")->text(), QStringLiteral("p117.png"));
        // Opening by argument leaves no drag under way and no pending moves on the sheet.
        QVERIFY(!w->sheetView()->isDragging());
        QVERIFY(!w->folder().PendingMoves);
        SheetView *sheet = w->sheetView();
        QVERIFY(sheet->verticalScrollBar()->value() > 0);
        // The visible part of the sheet: it starts at the scroll value and is as tall as the
        // viewport. The cell's centre must fall inside it.
        const QRect shown(QPoint(0, sheet->verticalScrollBar()->value()), sheet->viewport()->size());
        QVERIFY(shown.contains(sheet->cellRect(117).center()));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // Three absolute paths given out of sheet order (100, 4, 50) all come out selected.
    void picturesOfOneFolderOpenAsOneSelection()
    {
        QTemporaryDir many;
        for (int i = 0; i < 120; ++i)
            QVERIFY(makePicture(many.filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), 8, 6));
        // As a file manager's "Open with" passes them: absolute paths, in its own order.
        auto w = startWith({many.filePath(u"p100.png"_s), many.filePath(u"p004.png"_s), many.filePath(u"p050.png"_s)});
        QTRY_VERIFY_WITH_TIMEOUT(!w->isBuilding(), 20000);
        QCOMPARE(w->folder().CurrentFolder, many.path());
        // The selection comes back as ascending sheet indices, whatever order the arguments had.
        QTRY_COMPARE(selectedItems(*w), QList<int>({4, 50, 100}));
        // The first one named is the one shown, and the sheet is scrolled to it.
        QTRY_COMPARE(w->preview()->CurrentPicture(), u"p100.png"_s);
        QCOMPARE(control<QLabel>(*w, "fileStatus")->text(), u"p100.png"_s);
        SheetView *sheet = w->sheetView();
        const QRect shown(QPoint(0, sheet->verticalScrollBar()->value()), sheet->viewport()->size());
        QVERIFY(shown.contains(sheet->cellRect(100).center()));
        QVERIFY(!w->sheetView()->isDragging());
        QVERIFY(!w->folder().PendingMoves);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void picturesOfOtherFoldersAreToldInOneMessage()
    {
        // absent.jpg is resolved against the start directory, not photos. c.png comes first and
        // sets the folder, so b.JPG joins it and d.png is left out.
        auto w = startWith({u"photos/c.png"_s, u"photos/sous dossier/d.png"_s, u"photos/b.JPG"_s, u"absent.jpg"_s});
        QTRY_VERIFY_WITH_TIMEOUT(!w->isBuilding(), 20000);
        // One message covers both refusals: the missing file first, then the left-out list.
        QCOMPARE(m_dialogs->messages,
                 QStringList{u"Le dossier ou l'image « absent.jpg » n'existe pas.\n"
                             "Orvalis ouvre un seul dossier, ou des images d'un même dossier ; ceux-ci sont laissés de "
                             "côté :\nphotos/sous dossier/d.png"_s});
        QCOMPARE(w->folder().CurrentFolder, m_start->filePath(u"photos"_s));
        QCOMPARE(sheetNames(*w), QStringList({"b.JPG", "c.png"}));
        // Indices 0 and 1 are b.JPG and c.png in name order. The preview shows c.png because it
        // was named first.
        QTRY_COMPARE(selectedItems(*w), QList<int>({0, 1}));
        QTRY_COMPARE(w->preview()->CurrentPicture(), u"c.png"_s);
    }

    // With every argument refused, the window is left as at a start without one: no current
    // folder, a hidden and empty sheet, and the file list still on the start directory.
    void refusedArgumentsLeaveTheWindowAsWithoutOne()
    {
        auto w = startWith({QStringLiteral("photos/absent.jpg"), QStringLiteral("photos/notes.txt")});
        QCOMPARE(m_dialogs->messages, QStringList{"Le dossier ou l'image « photos/absent.jpg » n'existe pas.\n"
                                                  "« photos/notes.txt » n'est ni un dossier ni une image."});
        QVERIFY(w->folder().CurrentFolder.isEmpty());
        QCOMPARE(w->folder().FileList.directory(), m_start->path());
        QVERIFY(w->sheetView()->surface()->isHidden());
        QCOMPARE(w->folder().Sheet.count(), 0);
    }
};

QTEST_MAIN(StartArgumentTest)
#include "startargument_test.moc"
