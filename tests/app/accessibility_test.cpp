// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formorvalis.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/app/windowfixture.h"
#include "tests/testfiles.h"

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Notice
{
    QAccessible::Event type;
    int child;
    bool operator==(const Notice &o) const { return type == o.type && child == o.child; }
};

QList<Notice> s_notices;
QObject *s_sheet = nullptr;
QObject *s_status = nullptr;
int s_statusChanges = 0;

void recordNotice(QAccessibleEvent *event)
{
    if (event->object() == s_sheet)
        s_notices << Notice{event->type(), event->child()};
    if (event->object() == s_status && event->type() == QAccessible::NameChanged)
        ++s_statusChanges;
}

} // namespace

// What the sheet tells assistive technologies, read in-process through Qt's interfaces.
class AccessibilityTest : public QObject, WindowFixture
{
    Q_OBJECT

private:
    QWidget *sheet() const { return m_w->sheetView()->surface(); }
    QAccessibleInterface *list() const { return QAccessible::queryAccessibleInterface(sheet()); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(sheet(), k, m); }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < list()->childCount(); ++i)
            out << list()->child(i)->text(QAccessible::Name);
        return out;
    }
    QList<int> selectedChildren() const
    {
        QList<int> out;
        for (int i = 0; i < list()->childCount(); ++i)
            if (list()->child(i)->state().selected)
                out << i;
        return out;
    }
    bool has(QAccessible::Event type, int child) const { return s_notices.contains(Notice{type, child}); }

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordNotice);
    }

    void init()
    {
        QVERIFY(makeFolder());
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            QVERIFY(makePicture(m_dir->filePath(QString::fromLatin1(name)), 640, 480));
        QVERIFY(writeBytes(m_dir->filePath("e.bmp"), "BM")); // shows nothing
        startWindow();
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        QVERIFY(showFolder());
        s_sheet = sheet();
        s_notices.clear();
    }
    void cleanup()
    {
        s_sheet = nullptr;
        tearDown();
    }

    void cellsAreListItems()
    {
        QAccessibleInterface *l = list();
        QVERIFY(l);
        QCOMPARE(l->role(), QAccessible::List);
        QCOMPARE(l->text(QAccessible::Name), QStringLiteral("Vignettes"));
        QCOMPARE(names(), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.bmp"}));
        QAccessibleInterface *cell = l->child(1);
        QCOMPARE(cell->role(), QAccessible::ListItem);
        QCOMPARE(cell->parent(), l);
        QCOMPARE(l->indexOfChild(cell), 1);
        QCOMPARE(l->child(1), cell); // the same interface each time
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+%1\\d\\d Ko, \\(640 x 480\\)$")
                                       .arg(QRegularExpression::escape(QLocale().decimalPoint())))
                    .match(cell->text(QAccessible::Description))
                    .hasMatch());
        QVERIFY(cell->state().selectable);
        QVERIFY(l->child(4)->state().disabled); // the picture that failed
        QCOMPARE(l->child(4)->text(QAccessible::Description), QString());
        QVERIFY(!l->child(5));
        // Where the cell is on screen, and back.
        const QRect r = cell->rect();
        QCOMPARE(r.size(), m_w->sheetView()->cellRect(1).size());
        QCOMPARE(l->childAt(r.center().x(), r.center().y()), cell);
    }

    void marksAndTheCurrentCellAreShown()
    {
        sheet()->setFocus(Qt::TabFocusReason);
        QCOMPARE(list()->focusChild(), list()->child(0));
        QVERIFY(list()->child(0)->state().focused);
        clickItem(*m_w, 1, Qt::ControlModifier);
        QCOMPARE(selectedChildren(), QList<int>({1}));
        QCOMPARE(list()->focusChild(), list()->child(1));
        key(Qt::Key_Right);
        QVERIFY(list()->child(2)->state().focused);
        QVERIFY(!list()->child(1)->state().focused);
        key(Qt::Key_Space);
        QCOMPARE(selectedChildren(), QList<int>({1, 2}));
        // After a move each cell reads the picture that now stands there.
        key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(names(), QStringList({"c.jpg", "a.jpg", "b.jpg", "d.jpg", "e.bmp"}));
        QCOMPARE(selectedChildren(), QList<int>({0}));
        QCOMPARE(list()->focusChild(), list()->child(0));
    }

    // Events reach an update handler only where a platform bridge makes accessibility active
    // (a desktop session, or Xvfb with a session bus); offscreen there is none.
    // The status bar's panels read as what they show, and tell when it changes: the size
    // line of a picture, the slideshow's file and the folder.
    void statusPanelsReadAsTheyShow()
    {
        auto *file = control<QLabel>(*m_w, "fileStatus");
        auto *folder = control<QLabel>(*m_w, "folderStatus");
        QAccessibleInterface *fileText = QAccessible::queryAccessibleInterface(file);
        QAccessibleInterface *folderText = QAccessible::queryAccessibleInterface(folder);
        QCOMPARE(fileText->text(QAccessible::Description), QStringLiteral("Fichier"));
        QCOMPARE(folderText->text(QAccessible::Description), QStringLiteral("Dossier"));
        QCOMPARE(folderText->text(QAccessible::Name), m_dir->path());

        s_status = file;
        s_statusChanges = 0;
        pressOn(*m_w, cellCentre(*m_w, 1), Qt::RightButton); // the size line of b.jpg
        releaseOn(*m_w, cellCentre(*m_w, 1), Qt::RightButton);
        QTRY_VERIFY(file->text().startsWith(QStringLiteral("b.jpg - ")));
        QCOMPARE(fileText->text(QAccessible::Name), file->text());
        QVERIFY(s_statusChanges > 0 || !QAccessible::isActive()); // told where a bridge listens

        s_statusChanges = 0;
        windowAction(*m_w, "Diaporama")->trigger();
        QTRY_VERIFY(file->text().contains(QStringLiteral("( 640 x 480 )")));
        QCOMPARE(fileText->text(QAccessible::Name), file->text());
        QVERIFY(s_statusChanges > 0 || !QAccessible::isActive()); // told where a bridge listens
        windowAction(*m_w, "Diaporama")->trigger(); // stops it
        s_status = nullptr;
    }

    void marksMovesAndTheCurrentCellAreTold()
    {
        // The bridge turns active once it has reached the accessibility bus.
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000)) {
            // Under with_a11y_bus.sh the bridge must come up.
            QVERIFY(qEnvironmentVariableIsEmpty("ORVALIS_A11Y_BUS"));
            QSKIP("accessibility is not active on this platform");
        }
        sheet()->setFocus(Qt::TabFocusReason);
        QVERIFY(has(QAccessible::Focus, 0));
        clickItem(*m_w, 1, Qt::ControlModifier);
        QVERIFY(has(QAccessible::SelectionAdd, 1));
        key(Qt::Key_Right);
        QVERIFY(has(QAccessible::Focus, 2));
        key(Qt::Key_Space);
        QVERIFY(has(QAccessible::SelectionAdd, 2));
        key(Qt::Key_Space);
        QVERIFY(has(QAccessible::SelectionRemove, 2));

        s_notices.clear();
        key(Qt::Key_Home, Qt::ControlModifier); // C to the front: the range 0..2 changes
        for (int k = 0; k <= 2; ++k)
            QVERIFY(has(QAccessible::NameChanged, k));
        QVERIFY(!has(QAccessible::NameChanged, 3));
        QVERIFY(has(QAccessible::SelectionRemove, 2)); // b.jpg's mark, cleared by the drop
        QVERIFY(has(QAccessible::SelectionAdd, 0));
        QVERIFY(has(QAccessible::Focus, 0));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
