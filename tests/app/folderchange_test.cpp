// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The folder change through the window: the folder is listed off the window thread, which
// goes on answering, and only the folder asked for last reaches the sheet and the list.
#include "app/formorvalis.h"
#include "app/panels/namelist.h"
#include "app/sheet/sheetview.h"
#include "platform/pictures/qtthumbnail.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QFile>
#include <QProgressBar>
#include <QSet>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace {

// `count` empty pictures big0000.jpg…: a folder that takes a while to list, quick to make.
bool makeEmptyPictures(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile f(QStringLiteral("%1/big%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// Runs `what` when the window thread takes the event, posted after the events already
// waiting.
class Later : public QObject
{
public:
    std::function<void()> what;

    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        what();
        return true;
    }
};

// Every name the sheet painted and the "Liste" page was given, from the moment it is made.
class NamesSeen : public QObject
{
public:
    explicit NamesSeen(const FormOrvalis &w)
        : m_w(w)
    {
        w.sheetView()->surface()->installEventFilter(this);
        NameList *list = control<NameList>(w, "fileList");
        connect(list->model(), &QAbstractItemModel::modelReset, this,
                [this, list] { names.unite(QSet<QString>(list->names().cbegin(), list->names().cend())); });
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QString &name : sheetNames(m_w))
                names.insert(name);
        return false;
    }
    QSet<QString> names;

private:
    const FormOrvalis &m_w;
};

} // namespace

class FolderChangeTest : public QObject, WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(makeFolder());
        startWindow(QSize(1127, 657));
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    }
    void cleanup() { tearDown(); }

    void aFolderChangedTwiceShowsOnlyTheSecond()
    {
        QTemporaryDir first, second;
        QVERIFY(makeEmptyPictures(first.path(), 2000));
        QStringList secondNames;
        for (int k = 0; k < 12; ++k) {
            secondNames << QStringLiteral("s%1.png").arg(k + 1);
            QVERIFY(makePicture(second.filePath(secondNames.last()), 40, 30, Qt::blue));
        }
        FolderFileList::sortNames(secondNames);
        NamesSeen seen(*m_w);
        // The second folder is asked for while the first is still being listed.
        QVERIFY(m_w->openFolder(first.path()));
        QVERIFY(m_w->isBuilding());
        QVERIFY(m_w->openFolder(second.path()));
        QVERIFY(loadEnded());
        QTest::qWait(50); // the last paints

        QCOMPARE(m_w->folder().CurrentFolder, second.path());
        QCOMPARE(sheetNames(*m_w), secondNames);
        QCOMPARE(control<NameList>(*m_w, "fileList")->names(), secondNames);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("12 images trouvées"));
        QCOMPARE(seen.names, QSet<QString>(secondNames.cbegin(), secondNames.cend()));
        for (int i = 0; i < m_w->folder().Sheet.count(); ++i) {
            const QImage *thumb = thumbImage(m_w->folder().Sheet.thumbList[std::size_t(i)].thumbnail);
            QVERIFY(thumb && !thumb->isNull());
            QCOMPARE(thumb->pixelColor(thumb->width() / 2, thumb->height() / 2), QColor(Qt::blue));
        }
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void theWindowAnswersWhileAFolderIsListed()
    {
        QVERIFY(makeEmptyPictures(m_dir->path(), 20000));
        // Posted before the folder change: the window takes them after it returns, and keeps
        // taking events (each posts the next) until the listing lands on the sheet.
        int answered = 0;
        bool emptyWhileListed = true, busyWhileListed = true;
        QStringList firstScreen; // what the sheet held meanwhile: nothing, or the first names
        Later answer;
        answer.what = [&] {
            if (m_w->folder().FileList.count() > 0)
                return;
            ++answered;
            emptyWhileListed = emptyWhileListed && control<NameList>(*m_w, "fileList")->count() == 0;
            busyWhileListed = busyWhileListed && m_w->folder().BusyFlag && m_w->isBuilding()
                && control<QProgressBar>(*m_w, "progress")->maximum() == 0;
            firstScreen = sheetNames(*m_w);
            // A command while the folder is listed is refused without a word.
            windowAction(*m_w, QStringLiteral("Valider"))->trigger();
            answer.post();
        };
        answer.post();
        QVERIFY(m_w->openFolder(m_dir->path()));
        QTRY_VERIFY_WITH_TIMEOUT(m_w->folder().FileList.count() > 0, 60000);
        QVERIFY(answered >= 1);
        QVERIFY(emptyWhileListed);
        QVERIFY(busyWhileListed);
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(firstScreen.size() < 20000);
        QCOMPARE(sheetNames(*m_w).first(firstScreen.size()), firstScreen);
        QCOMPARE(m_w->folder().Sheet.count(), 20000);
        QCOMPARE(itemName(*m_w, 19999), QStringLiteral("big19999.jpg"));
        windowAction(*m_w, QStringLiteral("Arreter affichage"))->trigger();
        QVERIFY(loadEnded());
    }

    void aLargeFolderShowsItsFirstScreenFirst()
    {
        // 12 000 names, the first 300 real pictures (hard links to one), the rest empty files.
        QVERIFY(makePicture(m_dir->filePath(QStringLiteral("big00000.jpg")), 40, 30, Qt::red));
        const QByteArray picture = QFile::encodeName(m_dir->filePath(QStringLiteral("big00000.jpg")));
        for (int i = 1; i < 300; ++i)
            QCOMPARE(::link(picture.constData(),
                            QFile::encodeName(m_dir->filePath(QStringLiteral("big%1.jpg").arg(i, 5, 10, QLatin1Char('0'))))
                                .constData()),
                     0);
        for (int i = 300; i < 12000; ++i) {
            QFile f(m_dir->filePath(QStringLiteral("big%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // What the first screen shows before the listing lands, and cell 0's picture then.
        QStringList firstScreen;
        qint64 firstPicture = 0;
        Later watch;
        watch.what = [&] {
            if (m_w->folder().FileList.count() > 0)
                return;
            if (m_w->folder().Sheet.count() > 0) {
                firstScreen = sheetNames(*m_w);
                if (const QImage *image = thumbImage(m_w->folder().Sheet.thumbList[0].thumbnail))
                    firstPicture = image->cacheKey();
            }
            watch.post();
        };
        watch.post();
        QVERIFY(m_w->openFolder(m_dir->path()));
        QVERIFY(folderListed(*m_w));

        // The names of the cells in view and a row more, the listing's start exactly.
        const CellGeometry &g = m_w->folder().Sheet.geometry;
        const QSize view = m_w->sheetView()->viewport()->size();
        QVERIFY(firstScreen.size() >= (view.width() / g.CellWidth) * (view.height() / g.CellHeight));
        QVERIFY(firstScreen.size() < 300);
        QCOMPARE(m_w->folder().Sheet.count(), 12000);
        QCOMPARE(sheetNames(*m_w).first(firstScreen.size()), firstScreen);
        QCOMPARE(control<NameList>(*m_w, "fileList")->names().first(firstScreen.size()), firstScreen);
        // The first screen was built while the rest was listed, and is not built again.
        QVERIFY(firstPicture != 0);
        windowAction(*m_w, QStringLiteral("Arreter affichage"))->trigger();
        QVERIFY(loadEnded());
        const QImage *first = thumbImage(m_w->folder().Sheet.thumbList[0].thumbnail);
        QVERIFY(first && first->cacheKey() == firstPicture);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void escDuringTheFirstScreenStopsTheLoad()
    {
        QVERIFY(makeEmptyPictures(m_dir->path(), 12000));
        bool duringFirstScreen = false;
        Later esc;
        esc.what = [&] {
            if (m_w->folder().Sheet.count() == 0 && m_w->isBuilding()) {
                esc.post();
                return;
            }
            duringFirstScreen = m_w->folder().FileList.count() == 0 && m_w->isBuilding();
            windowAction(*m_w, QStringLiteral("Arreter affichage"))->trigger(); // Esc
        };
        esc.post();
        QVERIFY(m_w->openFolder(m_dir->path()));
        QVERIFY(loadEnded());
        QVERIFY(duringFirstScreen);
        // The whole folder is on the sheet; what the first screen did not build stays so.
        QCOMPARE(m_w->folder().Sheet.count(), 12000);
        QCOMPARE(itemName(*m_w, 11999), QStringLiteral("big11999.jpg"));
        for (int i = 200; i < m_w->folder().Sheet.count(); ++i)
            QVERIFY(!m_w->folder().Sheet.IsValidItem(i));
        QVERIFY(!m_w->folder().BusyFlag);
        QCOMPARE(control<QProgressBar>(*m_w, "progress")->maximum(), 12000);
        QCOMPARE(control<QProgressBar>(*m_w, "progress")->value(), 0);
    }

    void escWhileListedStopsTheLoad()
    {
        QVERIFY(makeEmptyPictures(m_dir->path(), 3000));
        // Esc reaches the window while the folder is being listed.
        bool whileListed = false;
        Later esc;
        esc.what = [&] {
            whileListed = m_w->isBuilding() && m_w->folder().Sheet.count() == 0;
            windowAction(*m_w, QStringLiteral("Arreter affichage"))->trigger(); // Esc
        };
        esc.post();
        QVERIFY(m_w->openFolder(m_dir->path()));
        QVERIFY(loadEnded());
        QVERIFY(whileListed);
        QCOMPARE(m_w->folder().Sheet.count(), 3000);
        QCOMPARE(itemName(*m_w, 0), QStringLiteral("big00000.jpg"));
        for (int i = 0; i < m_w->folder().Sheet.count(); ++i)
            QVERIFY(!m_w->folder().Sheet.IsValidItem(i));
        QVERIFY(!m_w->folder().BusyFlag);
        QCOMPARE(control<QProgressBar>(*m_w, "progress")->value(), 0);
        QCOMPARE(control<QProgressBar>(*m_w, "progress")->maximum(), 3000);
    }
};

QTEST_MAIN(FolderChangeTest)
#include "folderchange_test.moc"
