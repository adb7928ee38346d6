// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/calendartext.h"
#include "platform/desktop/dateformat.h"
#include "platform/desktop/desktopbackend.h"
#include "tests/testfiles.h"
#include "wallpaper/colourswatch.h"
#include "wallpaper/eyedropper.h"
#include "wallpaper/formwallpaper.h"
#include "wallpaper/wallpaperdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QQueue>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// Answers the dialogs from queues (cancel when empty) and records what they were opened on.
class ScriptedDialogs : public WallpaperDialogs
{
public:
    // Colours returned by successive colour dialogs, in order; once the queue is empty, each
    // dialog is cancelled.
    QQueue<std::optional<QColor>> colours;
    QQueue<std::optional<QFont>> fonts;
    // The start colour of each colour dialog opened, cancelled ones included, so a test can check
    // what a dialog was opened on.
    QList<QColor> colourStarts;
    // The withEffects flag of each font dialog opened, one entry per opening, cancelled ones
    // included.
    QList<bool> fontEffects;
    QStringList messages;

    std::optional<QColor> chooseColour(QWidget *, const QColor &start) override
    {
        // Recorded before answering, so a cancelled opening is still counted and keeps the indices
        // of later openings aligned.
        colourStarts << start;
        return colours.isEmpty() ? std::nullopt : colours.dequeue();
    }
    std::optional<QFont> chooseFont(QWidget *, const QFont &, bool withEffects) override
    {
        fontEffects << withEffects;
        return fonts.isEmpty() ? std::nullopt : fonts.dequeue();
    }
    void showMessage(QWidget *, const QString &text) override { messages << text; }
};

// Drives FormWallpaper only through child widgets found by object name, and reads the result back
// through options() and the desktop record.
class FormWallpaperTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    // Rebuilt in init and destroyed in cleanup, so no widget state carries from one test to the
    // next.
    std::unique_ptr<FormWallpaper> m_form;
    std::unique_ptr<QTemporaryDir> m_home;

    template<typename T>
    T *child(const char *name)
    {
        T *widget = m_form->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    QRadioButton *radio(const char *group, int index)
    {
        // The index follows the order in which findChildren returns the group's radio buttons.
        return child<QGroupBox>(group)->findChildren<QRadioButton *>().at(index);
    }
    QAbstractButton *placementButton(const char *grid, int tag)
    {
        // Buttons are matched on their "Tag" property, not on their place in the grid; qFatal when
        // no button carries the tag.
        for (QToolButton *b : child<QFrame>(grid)->findChildren<QToolButton *>())
            if (b->property("Tag").toInt() == tag)
                return b;
        qFatal("no button %d", tag);
    }
    static void sendMove(QWidget *widget, Qt::MouseButtons buttons)
    {
        // The move is sent straight to the widget with the given buttons reported as held, so the
        // eyedropper sees a drag without a real press. Its own button is NoButton, as a move
        // triggers none.
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), widget->mapToGlobal(QPointF(300, 200)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    void typeInto(QSpinBox *spin, const QString &text)
    {
        // Focus and a full selection make the typed text replace the field's current value instead
        // of being appended to it.
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

private slots:
    void init()
    {
        // The wallpaper and our desktop record go to a home of the test's own.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", (m_home->path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (m_home->path() + QStringLiteral("/data")).toUtf8());
        // Applying switches the date format to day-month-year, so it is reset here; otherwise one
        // test's apply would leak into the next.
        DateFormat::resetToRegional();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        m_form = std::make_unique<FormWallpaper>(m_dialogs, std::shared_ptr<DesktopBackend>(DesktopBackend::recordOnly()));
        m_form->show();
        // Waiting until the window is exposed lets later clicks, focus changes and show events
        // reach real widgets.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void defaultsMatchTheOptionRecord()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("WallPaper"));
        const CalendarOptions o = m_form->options();
        const CalendarOptions expected;
        // The groups are compared one by one first, so a failure names the part that differs
        // before the whole comparison.
        QVERIFY(o.Styles == expected.Styles);
        QVERIFY(o.DayFont == expected.DayFont);
        QVERIFY(o.DayNameFont == expected.DayNameFont);
        QVERIFY(o.TitleFont == expected.TitleFont);
        QVERIFY(o == expected);
        // The buttons shown down agree with the placements.
        QVERIFY(placementButton("ImagePositionCalendrier", 3)->isChecked());
        QVERIFY(placementButton("ImagePosition", 0)->isChecked());
        QVERIFY(!child<QCheckBox>("AfficheSemaine")->isEnabled());
    }

    void placementButtonsSetTheirGroupOnly()
    {
        // Clicking tag 7 in the calendar grid changes only CalendarPlacement; PicturePlacement
        // keeps its default of 0.
        QTest::mouseClick(placementButton("ImagePositionCalendrier", 7), Qt::LeftButton);
        QCOMPARE(m_form->options().CalendarPlacement, 7);
        QCOMPARE(m_form->options().PicturePlacement, 0);
        QTest::mouseClick(placementButton("ImagePosition", 5), Qt::LeftButton);
        QCOMPARE(m_form->options().PicturePlacement, 5);
        // Only the calendar grid carries tooltips; the picture grid's buttons have none.
        QCOMPARE(placementButton("ImagePositionCalendrier", 3)->toolTip(), QStringLiteral("Coin Droit haut"));
        QVERIFY(placementButton("ImagePosition", 3)->toolTip().isEmpty());
        m_form->MMPos1Click(1, 9); // out of range: nothing
        m_form->MMPos1Click(3, 2); // other group: nothing
        QCOMPARE(m_form->options().CalendarPlacement, 7);
    }

    void weekStartGivesTheRendererCode()
    {
        // The default code is 7. Choosing the first radio sets WeekStart to 0 and the renderer
        // code to 1.
        QCOMPARE(m_form->options().WeekStartCode, 7);
        radio("Debutsemaine", 0)->click();
        QCOMPARE(m_form->options().WeekStart, 0);
        QCOMPARE(m_form->options().WeekStartCode, 1);
    }

    void weekNumbersOnlyWithOneWeekPerLine()
    {
        QCheckBox *weekNumbers = child<QCheckBox>("AfficheSemaine");
        // The first radio means one week per line, and only then can week numbers be checked.
        radio("semaine", 0)->click();
        QVERIFY(weekNumbers->isEnabled());
        weekNumbers->setChecked(true);
        QVERIFY(m_form->options().ShowWeekNumbers);

        // The second radio means two weeks per line: the box is disabled and unchecked, and
        // ShowWeekNumbers goes false with it.
        radio("semaine", 1)->click();
        QVERIFY(!weekNumbers->isEnabled());
        QVERIFY(!weekNumbers->isChecked());
        QCOMPARE(m_form->options().WeeksPerLine, 2);
        radio("Sens", 1)->click(); // nothing to clear
        QVERIFY(!weekNumbers->isChecked());

        // Coming back to one week per line re-enables the box but leaves it unchecked.
        radio("semaine", 0)->click();
        QVERIFY(weekNumbers->isEnabled());
        QVERIFY(!weekNumbers->isChecked());
    }

    void typedValues()
    {
        // Transparencies take any integer as typed.
        typeInto(child<QSpinBox>("Trans_Jour"), QStringLiteral("150"));
        typeInto(child<QSpinBox>("Trans_Mois"), QStringLiteral("-20"));
        child<QSpinBox>("MMGauche")->setFocus(); // leaving the fields keeps them
        QCOMPARE(m_form->options().style(Element::Days).transparency, 150);
        QCOMPARE(m_form->options().style(Element::MonthTitle).transparency, -20);

        // An emptied field reads as its lower limit.
        typeInto(child<QSpinBox>("SpinEdit1"), QString());
        // The field is selected and then emptied with Backspace; the empty text reads as -3, the
        // same lower limit to which -5 is brought back in the data rows below.
        QTest::keyClick(child<QSpinBox>("SpinEdit1"), Qt::Key_Backspace);
        QCOMPARE(m_form->options().ColumnGap, -3);
    }

    // A margin or an interval keeps the typed text while the field has the focus and is read
    // as typed; leaving the field brings it back to the nearest limit.
    void outOfRangeValuesUntilTheFieldIsLeft_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        // kept is the value after focus leaves: 45 falls to 30, -7 rises to 0, -5 rises to -3, 99
        // falls to 30, and 25, already in range, stays.
        QTest::newRow("Gauche 45") << "MMGauche" << "45" << 30;
        QTest::newRow("Haut -7") << "MMHaut" << "-7" << 0;
        QTest::newRow("Colonnes -5") << "SpinEdit1" << "-5" << -3;
        QTest::newRow("Lignes 99") << "SpinEdit2" << "99" << 30;
        QTest::newRow("Droite 25 in range") << "MMDroite" << "25" << 25;
    }
    void outOfRangeValuesUntilTheFieldIsLeft()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, kept);
        auto *spin = child<QSpinBox>(field.toUtf8().constData());
        auto read = [&] {
            const CalendarOptions o = m_form->options();
            return field == "MMGauche" ? o.MarginLeft
                : field == "MMHaut"    ? o.MarginTop
                : field == "MMDroite"  ? o.MarginRight
                : field == "SpinEdit1" ? o.ColumnGap
                                       : o.RowGap;
        };
        m_form->activateWindow();
        // Focus changes only take effect in the active window, so the window is activated and
        // awaited before typing.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        typeInto(spin, typed);
        QVERIFY(spin->hasFocus());
        QCOMPARE(spin->text(), typed);
        // While the field has focus, the out-of-range value is already what options() returns.
        QCOMPARE(read(), typed.toInt());

        // Moving focus away is what brings the text, the value and the options to the nearest
        // limit.
        child<QSpinBox>("Trans_Jour")->setFocus(); // leaves the field
        QVERIFY(!spin->hasFocus());
        QCOMPARE(spin->text(), QString::number(kept));
        QCOMPARE(spin->value(), kept);
        QCOMPARE(read(), kept);
    }

    void frameStyleFromTypedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FrameStyle>("expected");
        QTest::newRow("item") << QStringLiteral("Epais") << FrameStyle::Thick;
        // Typed text matches the items regardless of letter case; text matching no item gives
        // FrameStyle::None.
        QTest::newRow("letter case ignored") << QStringLiteral("double cadre") << FrameStyle::Double;
        QTest::newRow("no match") << QStringLiteral("Triple") << FrameStyle::None;
        QTest::newRow("Aucun") << QStringLiteral("Aucun") << FrameStyle::None;
    }
    void frameStyleFromTypedText()
    {
        QFETCH(QString, text);
        QFETCH(FrameStyle, expected);
        QComboBox *list = child<QComboBox>("EncadreJourEnCours");
        list->setFocus();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), text);
        // Return commits the text typed into the editable list.
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_form->options().style(Element::Today).frame, expected);
        QCOMPARE(list->count(), 4); // typed text never becomes an item
    }

    void colourDialog()
    {
        const CalendarOptions before = m_form->options();
        ColourSwatch *dayBackground = child<ColourSwatch>("ShapeJourFond");
        // The colour queue is empty, so the dialog is cancelled and the options are left
        // unchanged.
        QTest::mouseClick(dayBackground, Qt::LeftButton); // cancelled
        QVERIFY(m_form->options() == before);

        m_dialogs->colours << QColor(10, 20, 30) << QColor(200, 100, 50) << QColor(1, 2, 3);
        // A right click opens the dialog too.
        QTest::mouseClick(dayBackground, Qt::RightButton);
        QCOMPARE(m_form->options().style(Element::Days).background, Rgb(10, 20, 30));

        // The title's font colour recolours its panel's caption; the labels' does not.
        QTest::mouseClick(child<ColourSwatch>("ShapeFonteMois"), Qt::LeftButton);
        QCOMPARE(m_form->options().style(Element::MonthTitle).fontColour, Rgb(200, 100, 50));
        QCOMPARE(child<FontPanel>("Panel2")->captionColour(), QColor(200, 100, 50));
        QTest::mouseClick(child<ColourSwatch>("ShapeCouleurPolice"), Qt::LeftButton);
        QCOMPARE(m_form->options().style(Element::DayNames).fontColour, Rgb(1, 2, 3));
        QCOMPARE(child<FontPanel>("Panel1")->captionColour(), QColor(Qt::black));

        // The one dialog opens on the colour last chosen in it, not on the swatch's.
        QCOMPARE(m_dialogs->colourStarts.at(2), QColor(10, 20, 30));
        QCOMPARE(m_dialogs->colourStarts.at(3), QColor(200, 100, 50));

        m_dialogs->colours << QColor(0, 0, 0);
        QTest::mouseClick(child<ColourSwatch>("ShapeFondImage"), Qt::LeftButton);
        // The fourth answer, black, sets the desktop colour behind the picture.
        QCOMPARE(m_form->options().DesktopColour, ColourBlack);
    }

    void fontDialogs()
    {
        const CalendarOptions before = m_form->options();
        QTest::mouseClick(child<FontPanel>("Panel3"), Qt::LeftButton); // cancelled
        QVERIFY(m_form->options() == before);

        QFont chosen(QStringLiteral("Liberation Sans"));
        chosen.setPixelSize(17);
        chosen.setItalic(true);
        // Two answers queued: Panel3 takes the first and Panel1 the second, so Panel2's opening
        // finds the queue empty and is cancelled.
        m_dialogs->fonts << chosen << chosen;
        QTest::mouseClick(child<FontPanel>("Panel3"), Qt::LeftButton);
        // The chosen font becomes face, pixel size 17, not bold, italic.
        QCOMPARE(m_form->options().DayFont, (FontSpec{u"Liberation Sans", 17, false, true}));
        QCOMPARE(child<FontPanel>("Panel3")->font().pixelSize(), 17);
        QTest::mouseClick(child<FontPanel>("Panel1"), Qt::LeftButton);
        QCOMPARE(m_form->options().DayNameFont.pixelSize, 17);
        QTest::mouseClick(child<FontPanel>("Panel2"), Qt::LeftButton); // cancelled
        QVERIFY(m_form->options().TitleFont == before.TitleFont);
        // One flag per opening in the order of the clicks: Panel3 twice, Panel1, Panel2. Only
        // Panel1's dialog opens without effects.
        QCOMPARE(m_dialogs->fontEffects, (QList<bool>{true, true, false, true}));
    }

    void backgroundPictureFromTheSheet()
    {
        QTemporaryDir dir;
        QString current;
        // The source returns whatever path current holds at the moment of the call, so each step
        // below changes it before pressing the button.
        m_form->setCurrentPictureSource([&current] { return current; });

        // With the path still empty, pressing gives one message and no picture.
        m_form->SpeedButton6Click(); // nothing pressed yet
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(m_form->backgroundPicture().isNull());

        current = dir.filePath(QStringLiteral("fond.png"));
        QVERIFY(makePicture(current, 40, 30, Qt::red));
        // A mouse click on the button must reach the same slot that is called directly above.
        QTest::mouseClick(child<QAbstractButton>("SpeedButton6"), Qt::LeftButton);
        QCOMPARE(m_form->backgroundPicture().size(), QSize(40, 30));
        QVERIFY(!child<QLabel>("Image1")->pixmap().isNull());

        // A picture that cannot be read is reported and the former one stays.
        current = dir.filePath(QStringLiteral("abime.jpg"));
        // A file with a picture's extension but text inside; the message names it and the 40 x 30
        // picture stays.
        QVERIFY(writeBytes(current, "not a picture"));
        m_form->SpeedButton6Click();
        QCOMPARE(m_dialogs->messages.size(), 2);
        QVERIFY(m_dialogs->messages.last().contains(QStringLiteral("abime.jpg")));
        QCOMPARE(m_form->backgroundPicture().size(), QSize(40, 30));
    }

    void eyedropperPicksWhileHeld()
    {
        QList<QPoint> asked;
        QQueue<QColor> screen;
        // Each move made while the button is held takes the next colour. Two moves on the title
        // give 1 and then 2, one move on the day font gives 3, and the fourth colour is never
        // taken.
        screen << QColor(1, 1, 1) << QColor(2, 2, 2) << QColor(3, 3, 3) << QColor(4, 4, 4);
        m_form->setScreenPixelSource([&](const QPoint &p) -> std::optional<QColor> {
            asked << p;
            return screen.dequeue();
        });
        Eyedropper *titleFont = child<Eyedropper>("Image5");
        Eyedropper *dayFont = child<Eyedropper>("ImagePipetteJour");
        const ColourRef dayFontBefore = m_form->options().style(Element::Days).fontColour;

        // A move with no button held takes no sample.
        sendMove(dayFont, Qt::NoButton); // the button is up: nothing
        QVERIFY(asked.isEmpty());

        QTest::mousePress(titleFont, Qt::LeftButton);
        QVERIFY(m_form->isPicking());
        QVERIFY(titleFont->pressedLook());
        // While picking, an override cursor is set, with its hot spot at (0, 16).
        QCOMPARE(QApplication::overrideCursor()->hotSpot(), QPoint(0, 16));
        sendMove(titleFont, Qt::LeftButton);
        sendMove(titleFont, Qt::LeftButton);
        QCOMPARE(asked.size(), 2);
        // The sample is taken at the global pointer position, not at the point carried by the
        // event.
        QCOMPARE(asked.last(), QCursor::pos()); // the pointer on the screen, not on the button
        // The release is far outside the button yet still ends the picking and removes the
        // override cursor.
        QTest::mouseRelease(titleFont, Qt::LeftButton, {}, QPoint(-500, -500)); // released anywhere
        QVERIFY(!m_form->isPicking());
        QVERIFY(!titleFont->pressedLook());
        QVERIFY(!QApplication::overrideCursor());
        // The last sample stays, on the swatch and on the title panel's caption.
        QCOMPARE(m_form->options().style(Element::MonthTitle).fontColour, Rgb(2, 2, 2));
        QCOMPARE(child<FontPanel>("Panel2")->captionColour(), QColor(2, 2, 2));

        // A release without a move changes nothing; the day font one recolours only its swatch.
        QTest::mousePress(dayFont, Qt::LeftButton);
        QTest::mouseRelease(dayFont, Qt::LeftButton);
        QCOMPARE(m_form->options().style(Element::Days).fontColour, dayFontBefore);
        QTest::mousePress(dayFont, Qt::LeftButton);
        sendMove(dayFont, Qt::LeftButton);
        QTest::mouseRelease(dayFont, Qt::LeftButton);
        QCOMPARE(m_form->options().style(Element::Days).fontColour, Rgb(3, 3, 3));
        QCOMPARE(child<FontPanel>("Panel3")->captionColour(), QColor(Qt::black));
        // Once released, a move takes no sample, so the count stays at 3.
        sendMove(dayFont, Qt::NoButton);
        QCOMPARE(asked.size(), 3);
    }

    void applyComposesSavesAndInstalls()
    {
        // init reset the date format, so it starts as not day-month-year.
        QVERIFY(!DateFormat::isDayMonthYear());
        QTest::mouseClick(child<QAbstractButton>("SpeedButton1"), Qt::LeftButton);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(u'\n')));

        // One row per day of this month, in drawing order.
        const QTreeWidget *days = child<QTreeWidget>("ListView1");
        // One row per day of the current month, starting at day 1.
        QCOMPARE(days->topLevelItemCount(), QDate::currentDate().daysInMonth());
        QCOMPARE(days->topLevelItem(0)->text(0), QStringLiteral("1"));

        // The bitmap of the screen's size is the desktop's wallpaper now.
        const QString file = wallpaperFilePath();
        QCOMPARE(m_form->currentWallpaperPath(), file);
        // The bitmap is written at the primary screen's size and recorded as the wallpaper; the
        // desktop colour recorded is the default (58, 110, 165).
        QCOMPARE(QImage(file).size(), QGuiApplication::primaryScreen()->size());
        QCOMPARE(DesktopBackend::recordOnly()->wallpaper(), std::optional<QString>(file));
        QCOMPARE(DesktopBackend::recordOnly()->desktopColour(), std::optional<QColor>(QColor(58, 110, 165)));
        // The preview ends on the reduction, and the weekday labels switched the date format.
        QCOMPARE(child<QLabel>("Image2")->pixmap().size(), QSize(200, 150));
        QVERIFY(DateFormat::isDayMonthYear());

        // Applying again rewrites the rows rather than adding to them.
        m_form->SpeedButton1Click();
        QCOMPARE(days->topLevelItemCount(), QDate::currentDate().daysInMonth());
    }

    void previewFollowsTheDesktopSetting()
    {
        QString error;
        const auto desktop = DesktopBackend::recordOnly();
        const QString picture = m_home->filePath(QStringLiteral("fond.png"));
        QVERIFY(makePicture(picture, 30, 20));
        QVERIFY(desktop->setWallpaper(picture, error));
        // Rereading the desktop setting loads the named file into the preview at its own size, 30
        // x 20.
        m_form->WMWinIniChange();
        QCOMPARE(child<QLabel>("Image2")->pixmap().size(), QSize(30, 20));

        // A setting naming a vanished file leaves the preview.
        QVERIFY(desktop->setWallpaper(m_home->filePath(QStringLiteral("parti.png")), error));
        m_form->WMWinIniChange();
        QCOMPARE(child<QLabel>("Image2")->pixmap().size(), QSize(30, 20));

        // An empty setting empties it.
        QVERIFY(desktop->setWallpaper(QString(), error));
        m_form->WMWinIniChange();
        QVERIFY(child<QLabel>("Image2")->pixmap().isNull());
    }

    // A change made outside the program while the window was hidden shows when it is shown.
    void previewReadsTheSettingWhenShown()
    {
        QString error;
        const auto desktop = DesktopBackend::recordOnly();
        QVERIFY(child<QLabel>("Image2")->pixmap().isNull());
        m_form->hide();
        const QString picture = m_home->filePath(QStringLiteral("dehors.png"));
        QVERIFY(makePicture(picture, 24, 16));
        QVERIFY(desktop->setWallpaper(picture, error));
        // Showing the window rereads the desktop setting, so the picture set while it was hidden
        // appears at once and becomes the current wallpaper path.
        m_form->show();
        QCOMPARE(child<QLabel>("Image2")->pixmap().size(), QSize(24, 16));
        QCOMPARE(m_form->currentWallpaperPath(), picture);

        m_form->hide();
        QVERIFY(desktop->setWallpaper(QString(), error));
        m_form->show();
        QVERIFY(child<QLabel>("Image2")->pixmap().isNull());
    }

    void unwritableWallpaperStopsTheApplication()
    {
        // A data folder under /proc, where no file can be created, so writing the bitmap fails.
        qputenv("XDG_DATA_HOME", "/proc/orvalis");
        m_form->SpeedButton1Click();
        QCOMPARE(m_dialogs->messages.size(), 1);
        // The message names the bitmap that could not be written.
        QVERIFY(m_dialogs->messages.first().contains(QStringLiteral("MonPapierPeint.bmp")));
        // Nothing installed, no preview; the desktop colour was already set.
        QCOMPARE(DesktopBackend::recordOnly()->wallpaper(), std::optional<QString>(QString()));
        QVERIFY(child<QLabel>("Image2")->pixmap().isNull());
    }
};

QTEST_MAIN(FormWallpaperTest)
#include "formwallpaper_test.moc"
