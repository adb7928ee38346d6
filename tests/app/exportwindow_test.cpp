// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/exportorder.h"
#include "app/formorvalis.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QProgressBar>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Maps each file name to the SHA-256 of its bytes, hidden entries included and sub-folders left
// out, so one map comparison checks names and contents together.
QMap<QString, QByteArray> digests(const QString &folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(name, QCryptographicHash::hash(readBytes(dir.filePath(name)), QCryptographicHash::Sha256));
    return out;
}

} // namespace

// "Exporter dans l'ordre…" from the window: the sheet's order handed out, nothing committed.
class ExportWindowTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    // Destination of the copies: made fresh in init, and released in cleanup only after tearDown
    // has closed the window.
    std::unique_ptr<QTemporaryDir> m_out;

    // Must follow init, which makes m_out. The folder answer is set after the folder load, so the
    // export's folder question gets m_out unless a test overrides it, as sameFolderIsRefused does.
    FormOrvalis &open()
    {
        startWindow();
        if (!showFolder())
            QTest::qFail("the folder load did not end", __FILE__, __LINE__);
        m_dialogs->folderAnswer = m_out->path();
        return *m_w;
    }

private slots:
    void init()
    {
        QVERIFY(makeFolder());
        m_out = std::make_unique<QTemporaryDir>();
        // Each picture gets its own colour and width (30 + i by 20, so p3.png is 33 wide), which
        // gives the four files distinct bytes and digests.
        const QList<QColor> colours{Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow};
        for (int i = 0; i < colours.size(); ++i)
            QVERIFY(makePicture(path(u"p%1.png"_s.arg(i)), 30 + i, 20, colours[i]));
    }
    void cleanup()
    {
        tearDown();
        m_out.reset();
    }

    // naming 0 gives ordered names, the position prefixed as "A<p>"; naming 1 keeps the original
    // names. With selection set, only positions 1 and 3 are exported.
    void pendingOrderIsCopiedOriginalsUntouched_data()
    {
        QTest::addColumn<int>("naming"); // the answer to the naming question
        QTest::addColumn<bool>("selection");
        QTest::newRow("ordered names, whole sheet") << 0 << false;
        QTest::newRow("ordered names, selection") << 0 << true;
        QTest::newRow("original names") << 1 << false;
    }
    // With a move pending, the copies follow the sheet as it is shown; the folder's files,
    // names and bytes, and the pending order stay as they were.
    void pendingOrderIsCopiedOriginalsUntouched()
    {
        QFETCH(int, naming);
        QFETCH(bool, selection);
        FormOrvalis &w = open();
        const auto before = digests(m_dir->path());
        // Moving item 0 to position 3 makes a pending move. before.keys() is in name order, so the
        // check below proves that the sheet's order now differs from the folder's.
        dragItem(w, 0, 3);
        QVERIFY(w.folder().PendingMoves);
        const QStringList order = sheetNames(w);
        QVERIFY(order != before.keys());
        // The drag leaves the moved picture selected; Ctrl-clicks take it off again.
        for (const int i : selectedItems(w))
            clickItem(w, i, Qt::ControlModifier);
        QVERIFY(selectedItems(w).isEmpty());
        if (selection) {
            clickItem(w, 1);
            clickItem(w, 3, Qt::ControlModifier);
            QCOMPARE(selectedItems(w), (QList<int>{1, 3}));
        }
        m_dialogs->choices.enqueue(naming);
        windowAction(w, u"Exporter dans l'ordre…"_s)->trigger();
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(u'\n')));

        QCOMPARE(digests(m_dir->path()), before);
        QCOMPARE(sheetNames(w), order);
        QVERIFY(w.folder().PendingMoves);
        // The sheet positions whose pictures must arrive: the two selected ones, or all four.
        const QList<int> positions = selection ? QList<int>{1, 3} : QList<int>{0, 1, 2, 3};
        const auto copies = digests(m_out->path());
        QCOMPARE(copies.size(), positions.size());
        for (const int p : positions) {
            // For naming 0, if order[1] were "p2.png", the expected copy at position 1 is
            // "A1p2.png". With four pictures the prefix is a single digit.
            const QString name = naming == 0 ? u"A%1"_s.arg(p) + order[p] : order[p];
            QVERIFY2(copies.contains(name), qPrintable(name));
            // Each copy must hold the bytes that the source file had under its old name before the
            // export.
            QCOMPARE(copies[name], before[order[p]]);
        }
        // Only the "original names" row gets here, and it exports the whole sheet, so every name
        // in order has a copy to stat.
        if (naming == 1) {
            // One second apart, in the sheet's order.
            for (int k = 1; k < order.size(); ++k)
                QCOMPARE(QFileInfo(QDir(m_out->path()).filePath(order[k])).lastModified().toSecsSinceEpoch()
                             - QFileInfo(QDir(m_out->path()).filePath(order[k - 1])).lastModified().toSecsSinceEpoch(),
                         1);
        }
        QCOMPARE(control<QLabel>(w, "fileStatus")->text(),
                 u"%1 fichiers copiés dans %2"_s.arg(positions.size()).arg(m_out->path()));
    }

    // Esc during the copies stops them between two files; a taken name was said first.
    void escStopsAndTakenNamesAreSaid()
    {
        FormOrvalis &w = open();
        // The first ordered name is occupied with other bytes before the export starts. It must be
        // reported, and the file already there is kept.
        QVERIFY(writeBytes(QDir(m_out->path()).filePath(u"A0p0.png"_s), "taken"));
        auto *progress = control<QProgressBar>(w, "progress");
        // The stop fires when progress first reaches 1. The listing below shows the copies ending
        // after A1p1.png, with no A2 or A3 file made.
        connect(progress, &QProgressBar::valueChanged, this, [&w](int value) {
            if (value == 1)
                windowAction(w, u"Arreter affichage"_s)->trigger(); // Esc
        });
        m_dialogs->choices.enqueue(0);
        windowAction(w, u"Exporter dans l'ordre…"_s)->trigger();
        QCOMPARE(m_dialogs->messages, QStringList{exportExistsText(QDir(m_out->path()).filePath(u"A0p0.png"_s))});
        QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"A0p0.png"_s, u"A1p1.png"_s}));
        // Both flags are clear after the stop, so the command leaves the window free for the next
        // one.
        QVERIFY(!w.folder().BusyFlag);
        QVERIFY(!w.folder().CancelFlag);
    }

    // The sheet's own folder is no place for the copies.
    void sameFolderIsRefused()
    {
        FormOrvalis &w = open();
        // This overrides the answer that open() gave, so the export is asked to write into the
        // sheet's own folder.
        m_dialogs->folderAnswer = m_dir->path();
        const auto before = digests(m_dir->path());
        windowAction(w, u"Exporter dans l'ordre…"_s)->trigger();
        // The refusal is exactly one message, and the folder is left unchanged in names and bytes.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(digests(m_dir->path()), before);
    }
};

QTEST_MAIN(ExportWindowTest)
#include "exportwindow_test.moc"
