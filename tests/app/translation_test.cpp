// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/formrenall.h"
#include "app/formorvalis.h"
#include "app/translations.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/testfiles.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

// The interface language: English only for an English first language; the window's texts,
// its messages and Qt's own buttons follow.
class TranslationTest : public QObject
{
    Q_OBJECT

    static QStringList menuTitles(const FormOrvalis &w)
    {
        QStringList titles;
        for (QAction *a : w.menuBar()->actions())
            titles << a->text();
        return titles;
    }

private slots:
    void choosesEnglishOnlyForAnEnglishFirstLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<bool>("english");
        QTest::newRow("en-US") << QStringList{"en-US", "en"} << true;
        QTest::newRow("en") << QStringList{"en"} << true;
        QTest::newRow("en_GB") << QStringList{"en_GB"} << true;
        QTest::newRow("fr-FR") << QStringList{"fr-FR", "fr"} << false;
        QTest::newRow("C") << QStringList{"C"} << false;
        QTest::newRow("de before en") << QStringList{"de-DE", "en-US"} << false;
        QTest::newRow("eu is not en") << QStringList{"eu"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }
    void choosesEnglishOnlyForAnEnglishFirstLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(bool, english);
        QCOMPARE(wantsEnglish(languages), english);
    }

    // Runs first: installed translators stay for the process.
    void cLocaleKeepsFrench()
    {
        QVERIFY(!installTranslations(QLocale::c()));
        QTemporaryDir start;
        FormOrvalis w(start.path(), std::make_shared<RecordingDialogs>());
        QCOMPARE(menuTitles(w).first(), QStringLiteral("&Fichier"));
        QVERIFY(windowAction(w, "Valider"));
    }

    void englishLocaleTranslatesTheWindow()
    {
        QTemporaryDir dir;
        QVERIFY(installTranslations(QLocale(QLocale::English, QLocale::UnitedKingdom)));
        auto dialogs = std::make_shared<RecordingDialogs>();
        FormOrvalis w(dir.path(), dialogs);
        QCOMPARE(menuTitles(w), QStringList({"&File", "&View", "&Edit", "&Tools", "&System", "&Help"}));
        QAction *commit = windowAction(w, "Commit");
        QCOMPARE(commit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(control<QWidget>(w, "sheetView")->accessibleName(), QStringLiteral("Thumbnail sheet"));
        // A message with a placeholder, and a name taken from a table.
        commit->trigger();
        QCOMPARE(dialogs->messages, QStringList({"No file has been moved"}));
        QCOMPARE(control<QWidget>(w, "Screensaver")->property("text").toString(), QStringLiteral("Screensaver"));
        QCOMPARE(control<QWidget>(w, "Sonnerie")->property("text").toString(), QStringLiteral("Ringtone"));
        // The count in the title takes the singular for one picture.
        makePicture(dir.filePath("a.jpg"), 40, 30);
        w.openFolder(dir.path());
        QTRY_COMPARE(w.windowTitle(), QStringLiteral("1 picture found"));
        // The size under a picture in English units and with the English decimal point,
        // whatever the regional settings say.
        QTRY_VERIFY(w.folder().Sheet.IsValidItem(0));
        QVERIFY2(QRegularExpression(QStringLiteral("^  \\d+\\.\\d\\d KB,  \\(40 x 30\\)$"))
                     .match(w.folder().infoText(0))
                     .hasMatch(),
                 qPrintable(w.folder().infoText(0)));

        // A dialog of its own, and Qt's standard buttons in English too.
        FormRenAll renAll;
        QCOMPARE(renAll.windowTitle(), QStringLiteral("Rename All"));
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
