// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/formrenall.h"
#include "app/commands/filecommands.h"
#include "app/commands/formrenone.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The rename dialogs only collect values: what they show, what they give back, and how they
// close.
class CommandDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // The status bar's sentences: French singular for one, "Aucune" for none.
    void commandSummaries_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("expected");
        // The arguments read as (renamed, failed): zero renamed gives "Aucune" with the singular
        // noun, and the failure clause appears only when failures are non-zero. The three rows
        // cover 0, 1 and 3000, and 3000 is printed with no thousands separator.
        QTest::newRow("renamed, none") << renamedSummary(0, 0) << u"Aucune image renommée"_s;
        QTest::newRow("renamed, one failed") << renamedSummary(1, 1) << u"1 image renommée, 1 échec"_s;
        QTest::newRow("renamed, many") << renamedSummary(3000, 12) << u"3000 images renommées, 12 échecs"_s;
        // The arguments read as (trashed, deleted for good, failed). Each clause is dropped when
        // its count is zero, but the trashed clause turns into "Aucune…" when trashed and deleted
        // are both zero. So (0, 1, 0) gives only the deletion clause, while (0, 0, 2) gives
        // "Aucune" plus the failures.
        QTest::newRow("trashed") << trashedSummary(2, 0, 0) << u"2 images mises à la corbeille"_s;
        QTest::newRow("deleted for good only") << trashedSummary(0, 1, 0) << u"1 image supprimée définitivement"_s;
        QTest::newRow("trashed and deleted") << trashedSummary(1, 3, 1)
                                             << u"1 image mise à la corbeille, 3 images supprimées définitivement, 1 échec"_s;
        QTest::newRow("nothing trashed") << trashedSummary(0, 0, 2) << u"Aucune image mise à la corbeille, 2 échecs"_s;
        // The folder carries a literal "%1", which must reach the sentence unchanged. The folder
        // text must therefore not go through a second placeholder substitution.
        QTest::newRow("moved, one") << movedSummary(1, u"/photos/%1"_s, 0) << u"1 image déplacée vers /photos/%1"_s;
        QTest::newRow("moved, many") << movedSummary(3, u"/tri"_s, 0) << u"3 images déplacées vers /tri"_s;
        QTest::newRow("moved, none") << movedSummary(0, u"/tri"_s, 1) << u"Aucune image déplacée, 1 échec"_s;
        // The flag chooses the noun: false gives the rename wording, true gives the move wording.
        // A failure count of zero drops the failure clause.
        QTest::newRow("undo of renames") << undoneSummary(false, 0) << u"Renommage annulé"_s;
        QTest::newRow("undo of a move") << undoneSummary(true, 2) << u"Déplacement annulé, 2 échecs"_s;
    }
    // Each sentence is already built in the _data rows, so this slot only compares the two
    // strings.
    void commandSummaries()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, expected);
        QCOMPARE(sentence, expected);
    }

    // The header counts every message, but the list shows at most 20 of them, and the rest are
    // only counted in a closing line. For 2999 messages, 20 are listed and the tail reads 2999 −
    // 20 = 2979; for 21, the tail uses the singular "1 autre".
    void laterFailures_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("head");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("tail");
        QTest::newRow("one") << 1 << u"Une autre erreur :"_s << 1 << QString();
        QTest::newRow("twenty") << 20 << u"20 autres erreurs :"_s << 20 << QString();
        QTest::newRow("twenty-one") << 21 << u"21 autres erreurs :"_s << 20 << u"… et 1 autre."_s;
        QTest::newRow("thousands") << 2999 << u"2999 autres erreurs :"_s << 20 << u"… et 2979 autres."_s;
    }
    void laterFailures()
    {
        QFETCH(int, count);
        QFETCH(QString, head);
        QFETCH(int, listed);
        QFETCH(QString, tail);
        QStringList messages;
        for (int i = 0; i < count; ++i)
            messages << u"Erreur en renommant a%1.jpg en b%1.jpg"_s.arg(i);
        // The expected text is the header, then the first `listed` messages, then the tail only
        // when one exists, all joined with newlines.
        QStringList expected = QStringList{head} + messages.first(listed);
        if (!tail.isEmpty())
            expected << tail;
        QCOMPARE(laterFailuresText(messages), expected.join(u'\n'));
    }

    void renameOneOffersTheLastName()
    {
        FormRenOne dialog;
        dialog.setNames(u"photo.jpg"_s, u"plage.jpg"_s);
        auto *newName = dialog.findChild<QLineEdit *>(u"m_newNameEdit"_s);
        auto *other = dialog.findChild<QLineEdit *>(u"m_otherNameEdit"_s);
        auto *button = dialog.findChild<QToolButton *>(u"m_useOtherButton"_s);
        QVERIFY(newName && other && button);
        QCOMPARE(newName->accessibleName(), u"Nouveau nom"_s);
        QCOMPARE(other->accessibleName(), u"Autre nom proposé"_s);
        QVERIFY(!button->accessibleName().isEmpty());
        // Before any click, the new-name field holds the first name passed to setNames.
        QCOMPARE(dialog.newName(), u"photo.jpg"_s);
        QCOMPARE(other->text(), u"plage.jpg"_s);

        // The button copies the other proposed name into the new-name field and leaves the other
        // field as it was.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialog.newName(), u"plage.jpg"_s);
        QCOMPARE(other->text(), u"plage.jpg"_s);

        // Filled anew before each use.
        dialog.setNames(u"kiwi.jpg"_s, QString());
        // A second setNames replaces both fields, so an empty other name clears what the previous
        // call left there.
        QCOMPARE(dialog.newName(), u"kiwi.jpg"_s);
        QVERIFY(other->text().isEmpty());
    }

    void closes_data()
    {
        QTest::addColumn<bool>("renameOne");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("rename one, Enter") << true << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("rename one, Esc") << true << int(Qt::Key_Escape) << int(QDialog::Rejected);
        QTest::newRow("rename all, Enter") << false << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("rename all, Esc") << false << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }
    // Enter is OK and Esc is Cancel, from the name field; the typed text stays either way.
    void closes()
    {
        QFETCH(bool, renameOne);
        QFETCH(int, key);
        QFETCH(int, result);
        FormRenOne one;
        FormRenAll all;
        // The cast gives both branches the type QDialog&, because FormRenOne and FormRenAll have
        // no common type of their own for the conditional operator.
        QDialog &dialog = renameOne ? static_cast<QDialog &>(one) : all;
        auto *field = dialog.findChild<QLineEdit *>(renameOne ? u"m_newNameEdit"_s : u"m_baseNameEdit"_s);
        QVERIFY(field);
        // open() shows the dialog without blocking, unlike exec(), so the key click below can
        // still be sent from this function.
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        field->setFocus();
        field->setText(u"Mer"_s);
        QTest::keyClick(field, Qt::Key(key));
        // The close is polled with QTRY rather than checked once, because the key press may be
        // handled through the event loop.
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        // Esc rejects the dialog but keeps the typed text, so the caller can still read it after a
        // Cancel.
        QCOMPARE(renameOne ? one.newName() : all.baseName(), u"Mer"_s);
    }

    void renameAllKeepsItsText()
    {
        FormRenAll dialog;
        QCOMPARE(dialog.baseName(), u"Edit1"_s); // until a first proposal
        dialog.setBaseName(u"Montagne"_s);
        QCOMPARE(dialog.baseName(), u"Montagne"_s);
        auto *field = dialog.findChild<QLineEdit *>(u"m_baseNameEdit"_s);
        QVERIFY(field);
        // The field is reached by its object name, and its accessible name is checked separately
        // from that.
        QCOMPARE(field->accessibleName(), u"Nom de base"_s);
    }
};

QTEST_MAIN(CommandDialogsTest)
#include "commanddialogs_test.moc"
