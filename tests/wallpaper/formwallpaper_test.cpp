#include "calendartext.h"
#include "colourswatch.h"
#include "formwallpaper.h"
#include "testfiles.h"
#include "wallpaperdialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QQueue>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

// Answers the dialogs from queues (cancel when empty) and records what they were opened on.
class ScriptedDialogs : public WallpaperDialogs
{
public:
    QQueue<std::optional<QColor>> colours;
    QQueue<std::optional<QFont>> fonts;
    QList<QColor> colourStarts;
    QList<bool> fontEffects;
    QStringList messages;

    std::optional<QColor> chooseColour(QWidget *, const QColor &start) override
    {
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

class FormWallpaperTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FormWallpaper> m_form;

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
        return child<QGroupBox>(group)->findChildren<QRadioButton *>().at(index);
    }
    QAbstractButton *placementButton(const char *grid, int tag)
    {
        for (QToolButton *b : child<QFrame>(grid)->findChildren<QToolButton *>())
            if (b->property("Tag").toInt() == tag)
                return b;
        qFatal("no button %d", tag);
    }
    void typeInto(QSpinBox *spin, const QString &text)
    {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

private slots:
    void init()
    {
        m_dialogs = std::make_shared<ScriptedDialogs>();
        m_form = std::make_unique<FormWallpaper>(m_dialogs);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void defaultsMatchTheOptionRecord()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("WallPaper"));
        const CalendarOptions o = m_form->options();
        const CalendarOptions expected;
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
        QTest::mouseClick(placementButton("ImagePositionCalendrier", 7), Qt::LeftButton);
        QCOMPARE(m_form->options().CalendarPlacement, 7);
        QCOMPARE(m_form->options().PicturePlacement, 0);
        QTest::mouseClick(placementButton("ImagePosition", 5), Qt::LeftButton);
        QCOMPARE(m_form->options().PicturePlacement, 5);
        QCOMPARE(placementButton("ImagePositionCalendrier", 3)->toolTip(), QStringLiteral("Coin Droit haut"));
        QVERIFY(placementButton("ImagePosition", 3)->toolTip().isEmpty());
        m_form->MMPos1Click(1, 9); // out of range: nothing
        m_form->MMPos1Click(3, 2); // other group: nothing
        QCOMPARE(m_form->options().CalendarPlacement, 7);
    }

    void weekStartGivesTheRendererCode()
    {
        QCOMPARE(m_form->options().WeekStartCode, 7);
        radio("Debutsemaine", 0)->click();
        QCOMPARE(m_form->options().WeekStart, 0);
        QCOMPARE(m_form->options().WeekStartCode, 1);
    }

    void weekNumbersOnlyWithOneWeekPerLine()
    {
        QCheckBox *weekNumbers = child<QCheckBox>("AfficheSemaine");
        radio("semaine", 0)->click();
        QVERIFY(weekNumbers->isEnabled());
        weekNumbers->setChecked(true);
        QVERIFY(m_form->options().ShowWeekNumbers);

        radio("semaine", 1)->click();
        QVERIFY(!weekNumbers->isEnabled());
        QVERIFY(!weekNumbers->isChecked());
        QCOMPARE(m_form->options().WeeksPerLine, 2);
        radio("Sens", 1)->click(); // nothing to clear
        QVERIFY(!weekNumbers->isChecked());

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

        // A margin never leaves 0 to 30; an emptied one reads as its lower limit.
        typeInto(child<QSpinBox>("MMGauche"), QStringLiteral("45"));
        QVERIFY(m_form->options().MarginLeft <= 30);
        typeInto(child<QSpinBox>("SpinEdit1"), QString());
        QTest::keyClick(child<QSpinBox>("SpinEdit1"), Qt::Key_Backspace);
        QCOMPARE(m_form->options().ColumnGap, -3);
    }

    void frameStyleFromTypedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FrameStyle>("expected");
        QTest::newRow("item") << QStringLiteral("Epais") << FrameStyle::Thick;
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
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_form->options().style(Element::Today).frame, expected);
        QCOMPARE(list->count(), 4); // typed text never becomes an item
    }

    void colourDialog()
    {
        const CalendarOptions before = m_form->options();
        ColourSwatch *dayBackground = child<ColourSwatch>("ShapeJourFond");
        QTest::mouseClick(dayBackground, Qt::LeftButton); // cancelled
        QVERIFY(m_form->options() == before);

        m_dialogs->colours << QColor(10, 20, 30) << QColor(200, 100, 50) << QColor(1, 2, 3);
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
        m_dialogs->fonts << chosen << chosen;
        QTest::mouseClick(child<FontPanel>("Panel3"), Qt::LeftButton);
        QCOMPARE(m_form->options().DayFont, (FontSpec{u"Liberation Sans", 17, false, true}));
        QCOMPARE(child<FontPanel>("Panel3")->font().pixelSize(), 17);
        QTest::mouseClick(child<FontPanel>("Panel1"), Qt::LeftButton);
        QCOMPARE(m_form->options().DayNameFont.pixelSize, 17);
        QTest::mouseClick(child<FontPanel>("Panel2"), Qt::LeftButton); // cancelled
        QVERIFY(m_form->options().TitleFont == before.TitleFont);
        QCOMPARE(m_dialogs->fontEffects, (QList<bool>{true, true, false, true}));
    }

    void backgroundPictureFromTheSheet()
    {
        QTemporaryDir dir;
        QString current;
        m_form->setCurrentPictureSource([&current] { return current; });

        m_form->SpeedButton6Click(); // nothing pressed yet
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY(m_form->backgroundPicture().isNull());

        current = dir.filePath(QStringLiteral("fond.png"));
        QVERIFY(makePicture(current, 40, 30, Qt::red));
        QTest::mouseClick(child<QAbstractButton>("SpeedButton6"), Qt::LeftButton);
        QCOMPARE(m_form->backgroundPicture().size(), QSize(40, 30));
        QVERIFY(!child<QLabel>("Image1")->pixmap().isNull());

        // A picture that cannot be read is reported and the former one stays.
        current = dir.filePath(QStringLiteral("abime.jpg"));
        QVERIFY(writeBytes(current, "not a picture"));
        m_form->SpeedButton6Click();
        QCOMPARE(m_dialogs->messages.size(), 2);
        QVERIFY(m_dialogs->messages.last().contains(QStringLiteral("abime.jpg")));
        QCOMPARE(m_form->backgroundPicture().size(), QSize(40, 30));
    }
};

QTEST_MAIN(FormWallpaperTest)
#include "formwallpaper_test.moc"
