// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands/formrenall.h"
#include "app/dialogs/formpreferences.h"
#include "app/formorvalis.h"
#include "app/panels/namelist.h"
#include "platform/files/preferencesfile.h"
#include "platform/pictures/qtthumbnail.h"
#include "search/fsearchimg.h"
#include "tests/app/recordingdialogs.h"
#include "tests/app/windowdriver.h"
#include "tests/heiffixture.h"
#include "tests/testfiles.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The box texts in the order the form lists them. Index i matches field i of switchStates, and
// index 3 is the formats box that the tests reach by position.
const QStringList Labels = {
    u"Redresser les photos d'après leur orientation"_s,
    u"Utiliser les vignettes enregistrées dans les photos"_s,
    u"Partager les vignettes avec les autres applications"_s,
    u"Afficher aussi les images HEIC, AVIF, WebP, TIFF et RAW, et les vidéos"_s,
    u"Renommer et déplacer aussi les fichiers associés (RAW, XMP, vidéo)"_s,
};

// The tests index this list in the Labels order.
QList<QCheckBox *> switchesOf(const FormPreferences &form)
{
    return form.findChildren<QCheckBox *>();
}

// The five flags in the Labels order, so that one QCOMPARE checks them all.
QList<bool> switchStates(const PictureOptions &o)
{
    return {o.upright, o.embeddedThumbnails, o.sharedCache, o.extraFormats, o.companionsFollow};
}

// One picture of each kind the formats switch is about, and a JPEG.
const QStringList FolderNames = {u"a.jpg"_s, u"b.heic"_s, u"c.avif"_s, u"d.webp"_s, u"e.tif"_s};

} // namespace

class PreferencesTest : public QObject
{
    Q_OBJECT

private:
    // Each test picks its own subfolder in it, so no test reads a file written by another.
    QTemporaryDir m_config;

    // A configuration folder of the test's own, never the user's.
    QString useConfig(const QString &name)
    {
        const QString folder = m_config.filePath(name);
        // With this set, preferencesPath resolves to <folder>/orvalis/preferences.ini, which the
        // first test checks.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        return folder;
    }

private slots:
    // Options are process-wide, so they are set back to the defaults to keep one test's switches
    // out of the next.
    void cleanup() { setPictureOptions(PictureOptions {}); }

    void switchesAreAppliedAndKept_data();
    void switchesAreAppliedAndKept();
    void damagedFileGivesDefaults_data();
    void damagedFileGivesDefaults();
    void unwritableFileIsReported();
    void formatsSwitchReloadsTheShownFolder();
};

void PreferencesTest::switchesAreAppliedAndKept_data()
{
    QTest::addColumn<int>("which");
    for (int i = 0; i < Labels.size(); ++i)
        QTest::newRow(qPrintable(Labels[i])) << i;
}

// Each box switched off alone: at once for the next picture, in the file, and in a window
// built at the next start; only the formats box tells the main window.
void PreferencesTest::switchesAreAppliedAndKept()
{
    QFETCH(int, which);
    // A folder per row, so each row starts with no file.
    const QString config = useConfig(u"config-%1"_s.arg(which));
    FormPreferences::loadPreferences(); // none yet: the defaults
    // Recording dialogs capture any error instead of showing it.
    FormPreferences form(std::make_shared<RecordingDialogs>());
    const QList<QCheckBox *> boxes = switchesOf(form);
    QCOMPARE(boxes.size(), Labels.size());
    for (int i = 0; i < boxes.size(); ++i) {
        QCOMPARE(boxes[i]->text(), Labels[i]);
        QCOMPARE(boxes[i]->accessibleName(), Labels[i]);
        QVERIFY(boxes[i]->isChecked());
    }
    QSignalSpy formats(&form, &FormPreferences::extraFormatsChanged);

    boxes[which]->click();
    QList<bool> expected(Labels.size(), true);
    expected[which] = false;
    QCOMPARE(switchStates(pictureOptions()), expected);
    QCOMPARE(preferencesPath(), config + u"/orvalis/preferences.ini"_s);
    QCOMPARE(switchStates(readPreferences(preferencesPath())), expected);
    // Only the box at index 3 emits extraFormatsChanged.
    QCOMPARE(formats.size(), which == 3 ? 1 : 0);

    // The in-memory options are reset and read back from the file, as at a new start; the expected
    // states must then come back from the file alone.
    setPictureOptions(PictureOptions {});
    FormPreferences::loadPreferences();
    QCOMPARE(switchStates(pictureOptions()), expected);
    FormPreferences next;
    for (int i = 0; i < Labels.size(); ++i)
        QCOMPARE(switchesOf(next)[i]->isChecked(), expected[i]);
}

void PreferencesTest::damagedFileGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("content"); // "<folder>" puts a folder in the file's place
    QTest::addColumn<bool>("upright");
    QTest::newRow("missing") << QByteArray() << true;
    // The length is given because the bytes include a zero.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[Images\n==\x01upright", 22) << true;
    QTest::newRow("good line among damaged ones")
        << QByteArray("[Images]\nupright = FALSE\nsharedCache=maybe\nextraFormats\n=false\n\xff\xfe") << false;
    // The valid first line is ignored because of the size, so upright stays at its default.
    QTest::newRow("over 64 KiB") << QByteArray("upright=false\n") + QByteArray(70000, ' ') << true;
    QTest::newRow("a folder in its place") << QByteArray("<folder>") << true;
}

// Switches are set off first, so that each one given its default shows.
void PreferencesTest::damagedFileGivesDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, upright);
    // The folder is named after the data tag, so each row has its own.
    useConfig(u"damaged-"_s + QString::fromLatin1(QTest::currentDataTag()));
    const QString path = preferencesPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (content == "<folder>")
        QVERIFY(QDir().mkpath(path));
    else if (!content.isEmpty())
        QVERIFY(writeBytes(path, content));

    // All off first, so any switch that falls back to its default, true, shows the change.
    setPictureOptions(PictureOptions {false, false, false, false, false});
    FormPreferences::loadPreferences();
    QCOMPARE(switchStates(pictureOptions()), QList<bool>({upright, true, true, true, true}));
    FormPreferences form;
    QCOMPARE(switchesOf(form)[0]->isChecked(), upright);
}

// A file that cannot be written is said in French; the switch holds for the session.
void PreferencesTest::unwritableFileIsReported()
{
    const QString config = useConfig(u"blocked"_s);
    QVERIFY(QDir().mkpath(config));
    // A plain file named orvalis sits where the preferences folder must go, so the preferences
    // file cannot be created.
    QVERIFY(writeBytes(config + u"/orvalis"_s, "a file where the folder should be"));
    auto dialogs = std::make_shared<RecordingDialogs>();
    FormPreferences form(dialogs);
    switchesOf(form)[1]->click();
    QCOMPARE(dialogs->messages.size(), 1);
    // The message must start with the French text, the full path and " : "; on failure the whole
    // message is printed.
    QVERIFY2(dialogs->messages[0].startsWith(u"Impossible d'enregistrer le fichier "_s + preferencesPath() + u" : "_s),
             qPrintable(dialogs->messages[0]));
    // The save failed, but the switch clicked off stays off for the session.
    QVERIFY(!pictureOptions().embeddedThumbnails);
}

// With the switch on, every kind is listed and drawn on the sheet, found by the search
// window, and "Valider" orders it with the rest; off, the folder is listed as before.
void PreferencesTest::formatsSwitchReloadsTheShownFolder()
{
    useConfig(u"formats"_s);
    // The HEIC and AVIF files are written through libheif, so the test cannot run without both
    // encoders.
    if (!heiffixture::canEncode(false) || !heiffixture::canEncode(true))
        QSKIP("this libheif cannot write HEIC and AVIF");
    QTemporaryDir dir;
    for (const QString &name : FolderNames) {
        const QImage picture = [] {
            QImage image(320, 240, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            return image;
        }();
        // The last argument picks AVIF over HEIC; the other kinds are saved by QImage, which picks
        // the format from the suffix.
        if (name.endsWith(u".heic"_s) || name.endsWith(u".avif"_s))
            QVERIFY(heiffixture::write(dir.filePath(name), picture, name.endsWith(u".avif"_s)));
        else
            QVERIFY(picture.save(dir.filePath(name)));
    }

    auto dialogs = std::make_shared<RecordingDialogs>();
    FormOrvalis w(dir.path(), dialogs);
    FormRenAll renAll;
    FormPreferences preferences(dialogs);
    FSearchImg search;
    w.setSecondaryWindows({&renAll, nullptr, nullptr, nullptr, &preferences, &search});
    // This connection is what makes a click on the formats box reload the shown folder.
    connect(&preferences, &FormPreferences::extraFormatsChanged, &w, &FormOrvalis::pictureFormatsChanged);
    w.resize(1127, 657);
    w.show();
    QVERIFY(w.openFolder(dir.path()));
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 30000);
    const auto fileList = [&w] {
        return w.findChild<NameList *>()->names();
    };
    // Runs a search of the folder and returns the count carried by searchFinished, or -1 if it
    // does not come within 30 seconds.
    const auto searchCount = [&search, &dir] {
        QSignalSpy finished(&search, &FSearchImg::searchFinished);
        search.searchFolder(dir.path());
        return finished.wait(30000) ? finished.at(0).at(0).toInt() : -1;
    };

    QCOMPARE(sheetNames(w), FolderNames);
    QCOMPARE(fileList(), FolderNames);
    for (int i = 0; i < FolderNames.size(); ++i) {
        const QImage *thumb = thumbImage(w.folder().Sheet.thumbList[std::size_t(i)].thumbnail);
        QVERIFY2(thumb && !thumb->isNull(), qPrintable(FolderNames[i]));
        const InfoLine &info = w.folder().Sheet.thumbInfo[std::size_t(i)];
        QCOMPARE(QSize(info.width, info.height), QSize(320, 240)); // not the placeholder's
    }
    QCOMPARE(searchCount(), FolderNames.size());

    QCheckBox *formats = switchesOf(preferences)[3];
    // Off: only the JPEG is left on the sheet, in the list and in the search.
    formats->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 30000);
    QCOMPARE(sheetNames(w), QStringList {u"a.jpg"_s});
    QCOMPARE(fileList(), QStringList {u"a.jpg"_s});
    QCOMPARE(searchCount(), 1);

    formats->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 30000);
    QCOMPARE(sheetNames(w), FolderNames);
    // Item 0 onto 1 gives b, a, ...; then 1 onto 0 puts a first again. The order is back where it
    // started, but PendingMoves is set.
    dragItem(w, 0, 1);
    dragItem(w, 1, 0);
    QVERIFY(w.folder().PendingMoves);
    windowAction(w, u"Valider"_s)->trigger();
    QStringList committed;
    // Each file is renamed to "A", its index and its old name, so c.avif at index 2 becomes
    // A2c.avif; entryList sorts by name to match.
    for (int i = 0; i < FolderNames.size(); ++i)
        committed << u"A%1"_s.arg(i) + FolderNames[i];
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), committed);
    QCOMPARE(dialogs->messages, QStringList());
}

QTEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
