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
        Later answer;
        answer.what = [&] {
            if (m_w->folder().Sheet.count() > 0)
                return;
            ++answered;
            emptyWhileListed = emptyWhileListed && control<NameList>(*m_w, "fileList")->count() == 0;
            busyWhileListed = busyWhileListed && m_w->folder().BusyFlag && m_w->isBuilding()
                && control<QProgressBar>(*m_w, "progress")->maximum() == 0;
            // A command while the folder is listed is refused without a word.
            windowAction(*m_w, QStringLiteral("Valider"))->trigger();
            answer.post();
        };
        answer.post();
        QVERIFY(m_w->openFolder(m_dir->path()));
        QTRY_VERIFY_WITH_TIMEOUT(m_w->folder().Sheet.count() > 0, 60000);
        QVERIFY(answered >= 1);
        QVERIFY(emptyWhileListed);
        QVERIFY(busyWhileListed);
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(m_w->folder().Sheet.count(), 20000);
        QCOMPARE(itemName(*m_w, 19999), QStringLiteral("big19999.jpg"));
        windowAction(*m_w, QStringLiteral("Arreter affichage"))->trigger();
        QVERIFY(loadEnded());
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
