// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktopbackend.h"
#include "tests/testfiles.h"
#include "wallpaper/calendarsettings.h"
#include "wallpaper/calendarupdater.h"
#include "wallpaper/formwallpaper.h"
#include "wallpaper/wallpaperdialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Answers every colour and font dialog as cancelled and keeps each message text in the order it
// was shown, so a test can count and read what the window reported.
class RecordingDialogs : public WallpaperDialogs
{
public:
    QStringList messages;
    std::optional<QColor> chooseColour(QWidget *, const QColor &) override { return std::nullopt; }
    std::optional<QFont> chooseFont(QWidget *, const QFont &, bool) override { return std::nullopt; }
    void showMessage(QWidget *, const QString &text) override { messages << text; }
};

// Options far from the defaults, so that a value lost on the way shows.
SavedCalendar unusualCalendar()
{
    SavedCalendar saved;
    CalendarOptions &o = saved.options;
    o.WeekOrientation = 1;
    o.WeekStart = 0;
    o.WeekStartCode = 1;
    o.DayNameStyle = 2;
    o.AddYear = false;
    o.MarginLeft = 25;
    o.RowGap = -2;
    o.CalendarPlacement = 6;
    o.PictureArrangement = 1; // tiled
    o.DesktopColour = Rgb(12, 34, 56);
    o.ShowTimestamp = true;
    // Every field of the Today style differs from the default, so a style that is only partly
    // saved or read back makes the comparison fail.
    o.style(Element::Today) = {Rgb(1, 2, 3), ColourWindow, Rgb(200, 100, 50), FrameStyle::Double, 15};
    o.TitleFont = {u"DejaVu Sans", 30, false, true, true, false};
    saved.screen = QSize(640, 400);
    // The picture is RGB32 because the reads below convert to RGB32 before comparing. Its dark
    // magenta is also the colour the command-line test counts on the written wallpaper.
    saved.background = QImage(40, 30, QImage::Format_RGB32);
    saved.background.fill(Qt::darkMagenta);
    return saved;
}

} // namespace

// Keeping the calendar current: the saved options, the timer and `orvalis --apply-calendar`.
class CalendarUpdateTest : public QObject
{
    Q_OBJECT

private:
    // A fresh folder for each test, created in init and replaced by the next one; config() and
    // data() name its two subfolders.
    std::unique_ptr<QTemporaryDir> m_home;
    QString config() const { return m_home->filePath(u"config"_s); }
    QString data() const { return m_home->filePath(u"data"_s); }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // Pointing both XDG variables into the temporary home means the settings file, the unit
        // folder and the autostart entry resolve inside it, never in the real user's folders.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data()));
    }

    // Saves the unusual options and loads them back; any field lost or altered on either side
    // breaks the equality.
    void savedOptionsReadBackAlike()
    {
        const SavedCalendar saved = unusualCalendar();
        QString error;
        QVERIFY2(saveCalendarSettings(saved, error), qPrintable(error));
        // Pins the settings file to orvalis/calendar.ini under XDG_CONFIG_HOME; the failure tests
        // below look for that same path in their messages.
        QCOMPARE(calendarSettingsPath(), config() + u"/orvalis/calendar.ini"_s);
        const auto read = loadCalendarSettings(error);
        QVERIFY2(read, qPrintable(error));
        QVERIFY(read->options == saved.options);
        QCOMPARE(read->screen, saved.screen);
        // Converted because the loaded picture may come back in another format; only its pixels
        // and size matter.
        QCOMPARE(read->background.convertToFormat(QImage::Format_RGB32), saved.background);
    }

    // With the switch on, a window opened later starts from the saved options and picture;
    // with it off, from the defaults, whatever was saved.
    void windowStartsFromSavedOptionsWhileKeptCurrent()
    {
        SavedCalendar saved = unusualCalendar();
        // Week numbers are set together with one week per line, because the form clears and
        // disables week numbers for any other count, and the saved options would then not survive
        // the round trip.
        saved.options.WeeksPerLine = 1;
        saved.options.ShowWeekNumbers = true;
        QString error;
        QVERIFY2(saveCalendarSettings(saved, error), qPrintable(error));
        auto dialogs = std::make_shared<RecordingDialogs>();
        {
            // Scoped, so this window is destroyed before the autostart entry exists. Without that
            // entry the switch reads as off, and the saved file is ignored.
            FormWallpaper off(dialogs, std::shared_ptr<DesktopBackend>(DesktopBackend::recordOnly()));
            QVERIFY(off.options() == CalendarOptions{});
            QVERIFY(off.backgroundPicture().isNull());
        }
        // Switched on in an earlier session.
        QVERIFY(QDir().mkpath(QFileInfo(CalendarUpdater::autostartPath()).absolutePath()));
        // The autostart entry alone is what tells a new window the switch was on; its folder is
        // created first because the fresh home is empty.
        QVERIFY(writeBytes(CalendarUpdater::autostartPath(), calendarAutostartText(u"/usr/bin/orvalis"_s).toUtf8()));
        FormWallpaper on(dialogs, std::shared_ptr<DesktopBackend>(DesktopBackend::recordOnly()));
        QVERIFY(on.findChild<QCheckBox *>(u"autoUpdate"_s)->isChecked());
        const CalendarOptions shown = on.options();
        // These field-by-field checks name the first lost value before the whole comparison below;
        // the font face is converted to QString only so a failure prints it.
        QCOMPARE(shown.WeekOrientation, saved.options.WeekOrientation);
        QCOMPARE(shown.MarginLeft, saved.options.MarginLeft);
        QCOMPARE(shown.DesktopColour, saved.options.DesktopColour);
        QVERIFY(shown.style(Element::Today) == saved.options.style(Element::Today));
        QCOMPARE(QString::fromStdU16String(shown.TitleFont.face), QString::fromStdU16String(saved.options.TitleFont.face));
        QVERIFY(shown == saved.options);
        QCOMPARE(on.backgroundPicture().convertToFormat(QImage::Format_RGB32), saved.background);
        // Loading the saved state raised no dialog.
        QVERIFY(dialogs->messages.isEmpty());
    }

    void missingOrDamagedOptionsAreSaid_data()
    {
        // A row with empty text writes no file, so the load meets a missing file rather than an
        // empty one.
        QTest::addColumn<QByteArray>("text"); // empty: no file
        QTest::addColumn<QString>("said");
        QTest::newRow("missing") << QByteArray() << u"n'ont pas été enregistrées"_s;
        // The file has the right section, but a word sits where WeekStart holds an integer, so the
        // load must reject it rather than fall back to a default.
        QTest::newRow("not ours") << QByteArray("[Calendar]\nWeekStart=lundi\n") << u"est incorrect"_s;
    }
    void missingOrDamagedOptionsAreSaid()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, said);
        if (!text.isEmpty()) {
            QVERIFY(QDir().mkpath(config() + u"/orvalis"_s));
            QVERIFY(writeBytes(calendarSettingsPath(), text));
        }
        QString error;
        QVERIFY(!loadCalendarSettings(error));
        // The error must give both the reason and the full settings path, so the user can find the
        // file.
        QVERIFY2(error.contains(said) && error.contains(calendarSettingsPath()), qPrintable(error));
    }

    // The units systemd would load, checked by systemd itself.
    void timerAndServicePassSystemdVerify()
    {
        if (QStandardPaths::findExecutable(u"systemd-analyze"_s).isEmpty())
            QSKIP("systemd-analyze is missing");
        // The temporary folder's name contains spaces, so systemd-analyze is checked on unit paths
        // that contain spaces.
        QTemporaryDir units(QDir::tempPath() + u"/orvalis units XXXXXX"_s);
        const QString program = QStringLiteral(ORVALIS_BINARY);
        QVERIFY(writeBytes(units.filePath(u"orvalis-calendar.service"_s), calendarServiceText(program).toUtf8()));
        QVERIFY(writeBytes(units.filePath(u"orvalis-calendar.timer"_s), calendarTimerText().toUtf8()));
        QProcess verify;
        verify.start(u"systemd-analyze"_s, {u"verify"_s, units.filePath(u"orvalis-calendar.timer"_s),
                                            units.filePath(u"orvalis-calendar.service"_s)});
        QVERIFY(verify.waitForFinished(60000));
        const QString said = QString::fromUtf8(verify.readAllStandardError() + verify.readAllStandardOutput());
        // The exit code must be 0, and nothing in the output may name these units; complaints
        // about other units on the machine do not fail the test.
        QCOMPARE(verify.exitCode(), 0);
        QVERIFY2(!said.contains(u"orvalis-calendar"_s), qPrintable(said));
        // Persistent=true makes systemd run a daily trigger missed while the machine was off as
        // soon as it can, so the calendar catches up after a night switched off.
        QVERIFY(calendarTimerText().contains(u"Persistent=true"_s));
        QVERIFY(calendarTimerText().contains(u"OnCalendar=daily"_s));
        // The program path is quoted in ExecStart, so an install folder with spaces still starts.
        QVERIFY(calendarServiceText(program).contains(u"ExecStart=\""_s + program + u"\" --apply-calendar"_s));
    }

    void switchInstallsAndRemovesTheUpdate_data()
    {
        QTest::addColumn<bool>("userManager");
        QTest::newRow("systemd user manager") << true;
        QTest::newRow("no user manager") << false;
    }
    // The switch saves the options and installs the timer (or, without a user manager, an
    // autostart entry, and says so); switched off, both go.
    void switchInstallsAndRemovesTheUpdate()
    {
        QFETCH(bool, userManager);
        auto dialogs = std::make_shared<RecordingDialogs>();
        FormWallpaper form(dialogs, std::shared_ptr<DesktopBackend>(DesktopBackend::recordOnly()));
        QList<QStringList> calls;
        form.setCalendarUpdater(std::make_unique<CalendarUpdater>(u"/opt/orvalis/bin/orvalis"_s, [&](const QStringList &a) {
            calls << a;
            // The fake runner records every argument list. It fails only show-environment, and
            // only in the no-user-manager row, so every other call, such as enable and disable,
            // succeeds.
            return a == QStringList{u"show-environment"_s} && !userManager ? 1 : 0;
        }));
        auto *box = form.findChild<QCheckBox *>(u"autoUpdate"_s);
        QVERIFY(box);
        QCOMPARE(box->text(), u"Mettre à jour le calendrier automatiquement"_s);
        QVERIFY(!box->isChecked());
        // Unit files are looked for by path; which route the switch took is judged by which of
        // these files and the autostart entry exist.
        const QString timer = CalendarUpdater::unitFolder() + u"/orvalis-calendar.timer"_s;
        const QString service = CalendarUpdater::unitFolder() + u"/orvalis-calendar.service"_s;

        box->click();
        QVERIFY(box->isChecked());
        QString error;
        const auto saved = loadCalendarSettings(error);
        QVERIFY2(saved, qPrintable(error));
        // Switching on saves the options then shown, so a later --apply-calendar draws what the
        // window showed.
        QVERIFY(saved->options == form.options());
        if (userManager) {
            QVERIFY(dialogs->messages.isEmpty());
            QCOMPARE(QString::fromUtf8(readBytes(timer)), calendarTimerText());
            QCOMPARE(QString::fromUtf8(readBytes(service)), calendarServiceText(u"/opt/orvalis/bin/orvalis"_s));
            QVERIFY(calls.contains(QStringList{u"enable"_s, u"--now"_s, u"orvalis-calendar.timer"_s}));
            QVERIFY(!QFile::exists(CalendarUpdater::autostartPath()));
        } else {
            // Without a user manager, the fall-back to autostart is reported once, in a message
            // that names systemd.
            QCOMPARE(dialogs->messages.size(), 1);
            QVERIFY(dialogs->messages[0].contains(u"systemd"_s));
            QVERIFY(readBytes(CalendarUpdater::autostartPath()).contains("Exec=\"/opt/orvalis/bin/orvalis\" --apply-calendar\n"));
            QVERIFY(!QFile::exists(timer));
        }

        // A window opened later shows the switch on.
        FormWallpaper again(dialogs, std::shared_ptr<DesktopBackend>(DesktopBackend::recordOnly()));
        QVERIFY(again.findChild<QCheckBox *>(u"autoUpdate"_s)->isChecked());

        // Cleared so that only the calls made by switching off are checked.
        calls.clear();
        box->click();
        QVERIFY(!box->isChecked());
        QVERIFY(!QFile::exists(timer));
        QVERIFY(!QFile::exists(service));
        QVERIFY(!QFile::exists(CalendarUpdater::autostartPath()));
        // disable is expected only when the timer route was taken; the autostart route has nothing
        // to disable, yet its entry must be gone too.
        QCOMPARE(calls.contains(QStringList{u"disable"_s, u"--now"_s, u"orvalis-calendar.timer"_s}), userManager);
    }

    // A timer systemd refuses leaves the switch off, with its message, and nothing behind.
    void refusedTimerLeavesTheSwitchOff()
    {
        auto dialogs = std::make_shared<RecordingDialogs>();
        FormWallpaper form(dialogs, std::shared_ptr<DesktopBackend>(DesktopBackend::recordOnly()));
        form.setCalendarUpdater(std::make_unique<CalendarUpdater>(u"/usr/bin/orvalis"_s, [](const QStringList &a) {
            // Every call but enable succeeds, show-environment included, so the timer route is
            // chosen and fails at its last step.
            return a.first() == u"enable" ? 1 : 0;
        }));
        auto *box = form.findChild<QCheckBox *>(u"autoUpdate"_s);
        box->click();
        QVERIFY(!box->isChecked());
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY2(dialogs->messages[0].contains(u"orvalis-calendar.timer"_s), qPrintable(dialogs->messages[0]));
        // The timer file written before enable failed must be removed again.
        QVERIFY(!QFile::exists(CalendarUpdater::unitFolder() + u"/orvalis-calendar.timer"_s));
    }

    void applyCalendarFromTheCommandLine_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved options") << true;
        QTest::newRow("nothing saved") << false;
    }
    // `orvalis --apply-calendar` in a home of its own, without any display: with saved
    // options it writes the calendar at the saved screen size and records it as the
    // wallpaper and the colour through the desktop's record, and says that nothing could
    // show it; without, it fails with its reason on standard error and writes nothing.
    void applyCalendarFromTheCommandLine()
    {
        QFETCH(bool, saved);
        const SavedCalendar calendar = unusualCalendar();
        QString error;
        if (saved)
            QVERIFY2(saveCalendarSettings(calendar, error), qPrintable(error));
        // The child reads its own environment, so the display variables are removed and the
        // temporary home is passed explicitly; the child then sees no desktop and uses the same
        // record and settings as this process.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s); // a window would fail to open
        env.insert(u"HOME"_s, m_home->path());
        env.insert(u"XDG_CONFIG_HOME"_s, config());
        env.insert(u"XDG_DATA_HOME"_s, data());
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(ORVALIS_BINARY), {u"--apply-calendar"_s});
        QVERIFY(child.waitForFinished(60000));
        const QString err = QString::fromUtf8(child.readAllStandardError());
        const QString bitmap = data() + u"/orvalis/MonPapierPeint.bmp"_s;
        if (!saved) {
            // Without saved options the command exits with 1, names the missing calendar.ini on
            // standard error, and never writes the bitmap.
            QCOMPARE(child.exitCode(), 1);
            QVERIFY2(err.contains(u"calendar.ini"_s), qPrintable(err));
            QVERIFY(!QFile::exists(bitmap));
            return;
        }
        // No tool of this bare session can show it: the command says so, names the
        // written picture and fails, the picture and the record made all the same.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // Exit code 1 even though the bitmap and the record were written, because no tool could
        // show the picture.
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(err.contains(bitmap), qPrintable(err));
        const QImage picture(bitmap);
        QCOMPARE(picture.size(), calendar.screen);
        // The tiled background shows wherever the calendar leaves the screen free.
        int background = 0;
        // One sample every 10 pixels on the 640 x 400 screen gives 64 x 40 = 2560 samples. More
        // than 1280 must be dark magenta, so the tiled picture fills most of the screen.
        for (int y = 0; y < picture.height(); y += 10)
            for (int x = 0; x < picture.width(); x += 10)
                background += picture.pixelColor(x, y) == QColor(Qt::darkMagenta);
        QVERIFY2(background > 64 * 40 / 2, qPrintable(QString::number(background)));
        // recordOnly() here reads the record the child wrote, since both resolve it under the same
        // XDG_DATA_HOME; the colour is the saved DesktopColour (12, 34, 56).
        const auto desktop = DesktopBackend::recordOnly();
        QCOMPARE(desktop->wallpaper(), std::optional<QString>(bitmap));
        QCOMPARE(desktop->desktopColour(), std::optional<QColor>(QColor(12, 34, 56)));
    }
};

QTEST_MAIN(CalendarUpdateTest)
#include "calendarupdate_test.moc"
