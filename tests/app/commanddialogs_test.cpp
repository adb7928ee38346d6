#include "app/commands/formrenall.h"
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
        QCOMPARE(dialog.newName(), u"photo.jpg"_s);
        QCOMPARE(other->text(), u"plage.jpg"_s);

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialog.newName(), u"plage.jpg"_s);
        QCOMPARE(other->text(), u"plage.jpg"_s);

        // Filled anew before each use.
        dialog.setNames(u"kiwi.jpg"_s, QString());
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
        QDialog &dialog = renameOne ? static_cast<QDialog &>(one) : all;
        auto *field = dialog.findChild<QLineEdit *>(renameOne ? u"m_newNameEdit"_s : u"m_baseNameEdit"_s);
        QVERIFY(field);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        field->setFocus();
        field->setText(u"Mer"_s);
        QTest::keyClick(field, Qt::Key(key));
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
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
        QCOMPARE(field->accessibleName(), u"Nom de base"_s);
    }
};

QTEST_MAIN(CommandDialogsTest)
#include "commanddialogs_test.moc"
