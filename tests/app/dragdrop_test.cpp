// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "app/sheet/sheetview.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QWindow>

namespace {

QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << (p.contains(QLatin1String("://")) ? QUrl(p) : QUrl::fromLocalFile(p));
    data->setUrls(urls);
    return data;
}

} // namespace

// Pictures exchanged with other programs by drag and drop, through real drag events.
class DragDropTest : public QObject, WindowFixture
{
    Q_OBJECT

    QTemporaryDir m_other; // another program's folder

    QString other(const QString &name) const { return m_other.filePath(name); }
    FormOrvalis &open()
    {
        startWindow(QSize(900, 600));
        if (!showFolder())
            qFatal("the folder did not load");
        return *m_w;
    }
    // Enters, moves over and drops on the sheet at `at` as a drag from another program
    // does; whether the sheet took it.
    bool drop(const QStringList &paths, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        std::unique_ptr<QMimeData> data(filesData(paths));
        QWidget *sheet = m_w->sheetView()->surface();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, m);
        QApplication::sendEvent(sheet, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, m);
        QApplication::sendEvent(sheet, &move);
        QDropEvent dropped(QPointF(at), actions, data.get(), Qt::LeftButton, m);
        QApplication::sendEvent(sheet, &dropped);
        return dropped.isAccepted() && loadEnded();
    }

private slots:
    void init()
    {
        QVERIFY(makeFolder());
        for (const char *name : {"a.png", "b.png", "c.png"})
            QVERIFY(makePicture(path(QString::fromLatin1(name)), 40, 30, Qt::darkGreen));
        for (const char *name : {"x.png", "y.png", "b.png"})
            QVERIFY(makePicture(other(QString::fromLatin1(name)), 50, 20, Qt::red));
        QVERIFY(writeBytes(other(QStringLiteral("notes.txt")), "not a picture"));
    }
    void cleanup()
    {
        tearDown();
        for (const char *name : {"x.png", "y.png", "b.png", "notes.txt"})
            QFile::remove(other(QString::fromLatin1(name)));
    }

    void droppedFilesArriveWhereDropped_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::newRow("copied") << false;
        QTest::newRow("moved with Shift") << true;
    }
    void droppedFilesArriveWhereDropped()
    {
        QFETCH(bool, shift);
        FormOrvalis &w = open();
        const QByteArray bytes = readBytes(other(QStringLiteral("x.png")));
        QVERIFY(drop({other("x.png"), other("y.png"), other("notes.txt")}, cellCentre(w, 1),
                     shift ? Qt::ShiftModifier : Qt::NoModifier));
        // In the folder under their own names; the sources kept unless moved.
        QCOMPARE(readBytes(path("x.png")), bytes);
        QVERIFY(QFile::exists(path("y.png")));
        QVERIFY(!QFile::exists(path("notes.txt"))); // not a picture: left where it was
        QCOMPARE(QFile::exists(other("x.png")), !shift);
        // Where they were dropped, marked, as a move not yet committed.
        QTRY_COMPARE(sheetNames(w), (QStringList{"a.png", "x.png", "y.png", "b.png", "c.png"}));
        QCOMPARE(selectedItems(w), (QList<int>{1, 2}));
        QVERIFY(w.folder().PendingMoves);
        QVERIFY(m_dialogs->messages.isEmpty());
        // Committed like any other move.
        windowAction(w, QStringLiteral("Valider"))->trigger();
        QVERIFY(!w.folder().PendingMoves);
        QCOMPARE(QDir(m_dir->path()).entryList({"*.png"}, QDir::Files, QDir::Name).size(), 5);
    }

    void anExistingNameIsRefused()
    {
        FormOrvalis &w = open();
        const QByteArray mine = readBytes(path("b.png"));
        QVERIFY(drop({other("b.png"), other("x.png")}, cellCentre(w, 0)));
        QCOMPARE(m_dialogs->messages,
                 QStringList{QStringLiteral("Déplacement impossible. Le fichier %1 existe déjà").arg(path("b.png"))});
        QCOMPARE(readBytes(path("b.png")), mine);
        QVERIFY(QFile::exists(other("b.png")));
        QTRY_COMPARE(sheetNames(w), (QStringList{"x.png", "a.png", "b.png", "c.png"}));
    }

    void aDroppedFolderIsOpened()
    {
        FormOrvalis &w = open();
        QVERIFY(drop({m_other.path()}, cellCentre(w, 0)));
        QCOMPARE(w.folder().CurrentFolder, QDir::cleanPath(m_other.path()));
        QCOMPARE(sheetNames(w), (QStringList{"b.png", "x.png", "y.png"}));
    }

    void otherDragsAreRefused()
    {
        FormOrvalis &w = open();
        QVERIFY(!drop({QStringLiteral("https://example.org/p.png")}, cellCentre(w, 0)));
        QCOMPARE(sheetNames(w), (QStringList{"a.png", "b.png", "c.png"}));
    }

    void selectedPicturesDragOutAsFiles()
    {
        FormOrvalis &w = open();
        clickItem(w, 2, Qt::ControlModifier);
        QList<QUrl> urls;
        QByteArray copied;
        pressOn(w, cellCentre(w, 0));
        dragTo(w, cellCentre(w, 1));
        QVERIFY(w.sheetView()->isDragging()); // still the sheet's own move
        const auto record = [&] {
            if (QDrag *drag = w.sheetView()->surface()->findChild<QDrag *>()) {
                urls = drag->mimeData()->urls();
                copied = drag->mimeData()->data(QStringLiteral("x-special/gnome-copied-files"));
            }
        };
        // Where the drag waits for the user: read it, then Esc gives it up, as over a place
        // that takes nothing.
        QTimer::singleShot(0, this, [&] {
            record();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w.windowHandle(), &esc);
        });
        dragTo(w, QPoint(-w.width(), -w.height()));
        // Where it ends at once (offscreen), the drag object waits for the event loop to go.
        if (urls.isEmpty())
            record();
        const QList<QUrl> expected{QUrl::fromLocalFile(path("a.png")), QUrl::fromLocalFile(path("c.png"))};
        QCOMPARE(urls, expected);
        QCOMPARE(copied, "copy\n" + expected[0].toEncoded() + '\n' + expected[1].toEncoded());
        releaseOn(w, QPoint(-w.width(), -w.height()));
        // The sheet kept its order and its marks.
        QVERIFY(!w.sheetView()->isDragging());
        QCOMPARE(sheetNames(w), (QStringList{"a.png", "b.png", "c.png"}));
        QVERIFY(!w.folder().PendingMoves);
        QCOMPARE(selectedItems(w), (QList<int>{0, 2}));
    }
};

QTEST_MAIN(DragDropTest)
#include "dragdrop_test.moc"
