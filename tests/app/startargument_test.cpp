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

// The command line's folder or picture: how it is read, and what the window does with it.
class StartArgumentTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_start;
    std::shared_ptr<RecordingDialogs> m_dialogs;

    std::unique_ptr<FormOrvalis> startWith(const QStringList &arguments)
    {
        m_dialogs = std::make_shared<RecordingDialogs>();
        auto w = std::make_unique<FormOrvalis>(m_start->path(), m_dialogs);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("the window was not shown");
        w->openStartArgument(arguments);
        return w;
    }

private slots:
    void init()
    {
        m_start = std::make_unique<QTemporaryDir>();
        QVERIFY(m_start->isValid());
        QDir(m_start->path()).mkpath(QStringLiteral("photos/sous dossier"));
        QVERIFY(makePicture(m_start->filePath(QStringLiteral("photos/b.JPG")), 8, 6));
        QVERIFY(writeBytes(m_start->filePath(QStringLiteral("photos/notes.txt")), "texte"));
        QVERIFY(QFile::link(m_start->filePath(QStringLiteral("photos/parti.jpg")),
                            m_start->filePath(QStringLiteral("photos/lien.jpg"))));
    }
    void cleanup() { m_start.reset(); }

    void readsTheArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder"); // relative to the start directory
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << QStringList() << QString() << QString() << QString();
        QTest::newRow("folder") << QStringList{"photos"} << "photos" << QString() << QString();
        QTest::newRow("folder with a trailing slash and a dot")
            << QStringList{"./photos/sous dossier/"} << "photos/sous dossier" << QString() << QString();
        QTest::newRow("picture, extension in capitals")
            << QStringList{"photos/b.JPG"} << "photos" << "b.JPG" << QString();
        QTest::newRow("picture by its absolute path")
            << QStringList{"@/photos/b.JPG"} << "photos" << "b.JPG" << QString();
        QTest::newRow("two arguments") << QStringList{"photos", "photos/b.JPG"} << QString() << QString()
                                       << "Orvalis n'ouvre qu'un dossier ou une image au démarrage ; "
                                          "les 2 arguments donnés sont ignorés.";
        QTest::newRow("missing path") << QStringList{"photos/absent.jpg"} << QString() << QString()
                                      << "Le dossier ou l'image « photos/absent.jpg » n'existe pas.";
        QTest::newRow("empty argument") << QStringList{""} << QString() << QString()
                                        << "Le dossier ou l'image «  » n'existe pas.";
        QTest::newRow("link to nothing") << QStringList{"photos/lien.jpg"} << QString() << QString()
                                         << "Le dossier ou l'image « photos/lien.jpg » n'existe pas.";
        QTest::newRow("file that is no picture") << QStringList{"photos/notes.txt"} << QString() << QString()
                                                 << "« photos/notes.txt » n'est ni un dossier ni une image.";
        QTest::newRow("option") << QStringList{"--aide"} << QString() << QString()
                                << "Le dossier ou l'image « --aide » n'existe pas.";
    }
    void readsTheArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, picture);
        QFETCH(QString, error);
        for (QString &a : arguments)
            a.replace(QLatin1Char('@'), m_start->path());
        FolderFileList pictures;
        const StartArgument r = readStartArgument(arguments, m_start->path(), [&](const QString &n) { return pictures.matchesMask(n); });
        QCOMPARE(r.folder, folder.isEmpty() ? QString() : m_start->filePath(folder));
        QCOMPARE(r.picture, picture);
        QCOMPARE(r.error, error);
    }

    void aFolderIsOpenedAsFromTheTree()
    {
        auto w = startWith({QStringLiteral("photos")});
        const QString photos = m_start->filePath(QStringLiteral("photos"));
        QCOMPARE(w->folder().CurrentFolder, photos);
        QCOMPARE(w->folder().FileList.directory(), photos);
        QTRY_VERIFY_WITH_TIMEOUT(!w->isBuilding(), 20000);
        QCOMPARE(sheetNames(*w), QStringList{"b.JPG"});
        QVERIFY(w->sheetView()->surface()->isVisible());
        QVERIFY(selectedItems(*w).isEmpty()); // opened, not pressed
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void aPictureIsPressedOnceItsFolderIsShown()
    {
        // Far enough down that the sheet has to scroll to it.
        QTemporaryDir many;
        for (int i = 0; i < 120; ++i)
            QVERIFY(makePicture(many.filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), 8, 6));
        auto w = startWith({many.filePath(QStringLiteral("p117.png"))});
        QTRY_VERIFY_WITH_TIMEOUT(!w->isBuilding(), 20000);
        QCOMPARE(w->folder().CurrentFolder, many.path());
        QTRY_COMPARE(w->preview()->CurrentPicture(), QStringLiteral("p117.png"));
        QCOMPARE(selectedItems(*w), QList<int>{117});
        QCOMPARE(control<QLabel>(*w, "fileStatus")->text(), QStringLiteral("p117.png"));
        QVERIFY(!w->sheetView()->isDragging());
        QVERIFY(!w->folder().PendingMoves);
        SheetView *sheet = w->sheetView();
        QVERIFY(sheet->verticalScrollBar()->value() > 0);
        const QRect shown(QPoint(0, sheet->verticalScrollBar()->value()), sheet->viewport()->size());
        QVERIFY(shown.contains(sheet->cellRect(117).center()));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void refusedArgumentsLeaveTheWindowAsWithoutOne()
    {
        auto w = startWith({QStringLiteral("photos"), QStringLiteral("photos/b.JPG")});
        QCOMPARE(m_dialogs->messages,
                 QStringList{"Orvalis n'ouvre qu'un dossier ou une image au démarrage ; les 2 arguments donnés sont ignorés."});
        QVERIFY(w->folder().CurrentFolder.isEmpty());
        QCOMPARE(w->folder().FileList.directory(), m_start->path());
        QVERIFY(w->sheetView()->surface()->isHidden());
        QCOMPARE(w->folder().Sheet.count(), 0);
    }
};

QTEST_MAIN(StartArgumentTest)
#include "startargument_test.moc"
