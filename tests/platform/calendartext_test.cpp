// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/calendartext.h"
#include "platform/desktop/dateformat.h"

#include <QTest>

// Each slot checks one piece of the desktop text helpers: the regional month and day names, the
// switch between the regional date format and the fixed day-month-year one, text measuring with a
// font, and the conversions between colour numbers and QColor.
class CalendarTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so the day-month-year format switched on in
    // dateFormatSwitchesOnceForTheRun does not carry over into the functions that follow it.
    void cleanup() { DateFormat::resetToRegional(); }

    // The tests run in the C locale, which gives the French names.
    void frenchNamesOnACLocale()
    {
        // The name tables are indexed from 1: months 1 to 12, and days 1 to 7 running from Sunday
        // to Saturday.
        const LocaleNames n = regionalLocaleNames();
        QCOMPARE(QString::fromStdU16String(n.longMonths[1]), QStringLiteral("janvier"));
        QCOMPARE(QString::fromStdU16String(n.longMonths[12]), QStringLiteral("décembre"));
        QCOMPARE(QString::fromStdU16String(n.shortMonths[1]), QStringLiteral("janv."));
        QCOMPARE(QString::fromStdU16String(n.shortMonths[12]), QStringLiteral("déc."));
        QCOMPARE(QString::fromStdU16String(n.longDays[1]), QStringLiteral("dimanche"));
        QCOMPARE(QString::fromStdU16String(n.longDays[7]), QStringLiteral("samedi"));
        QCOMPARE(QString::fromStdU16String(n.shortDays[1]), QStringLiteral("dim."));
        QCOMPARE(QString::fromStdU16String(n.shortDays[7]), QStringLiteral("sam."));
        // For 14 December 2024, the title is the long month name with a capital first letter, then
        // the year, then a trailing space.
        QCOMPARE(QString::fromStdU16String(MonthTitle(n, {2024, 12, 14}, 0, true)), QStringLiteral("Décembre 2024 "));
    }

    // Starts from the regional format, which gives the regional short date followed by the 24-hour
    // time. It then switches to day-month-year and calls the switch a second time, checking that
    // the pattern stays dd-MM-yyyy.
    void dateFormatSwitchesOnceForTheRun()
    {
        const QDateTime moment(QDate(2024, 12, 4), QTime(18, 5, 9));
        QVERIFY(!DateFormat::isDayMonthYear());
        const QString regional = DateFormat::formatDateTime(moment);
        QCOMPARE(regional, DateFormat::regionalLocale().toString(moment.date(), QLocale::ShortFormat) + QStringLiteral(" 18:05:09"));
        DateFormat::useDayMonthYear();
        QCOMPARE(DateFormat::formatDateTime(moment), QStringLiteral("04-12-2024 18:05:09"));
        DateFormat::useDayMonthYear();
        QCOMPARE(DateFormat::shortDatePattern(), QStringLiteral("dd-MM-yyyy"));
    }

    void measuresWithTheGivenFont()
    {
        const FontSpec small{u"Times New Roman", 11};
        FontSpec large = small;
        large.pixelSize = 33;
        const TextExtent one = measureText(small, u"000");
        const TextExtent two = measureText(small, u"000000");
        // A measured height is never below the font's pixel size, and six characters measure wider
        // than three.
        QVERIFY(one.width > 0 && one.height >= 11);
        QVERIFY(two.width > one.width);
        QVERIFY(measureText(large, u"000").width > one.width);
        QVERIFY(measureText(large, u"00").height > one.height);
        // A round trip through QFont keeps both the family and the pixel size.
        QCOMPARE(toFontSpec(toQFont(large)), large);
    }

    void colourNumbers()
    {
        // Red sits in the low byte: 0 + 128 × 256 + 192 × 65536 = 12615680.
        QCOMPARE(toColourRef(QColor(0, 128, 192)), ColourRef(12615680));
        QCOMPARE(toQColor(Rgb(1, 2, 3), QPalette()), QColor(1, 2, 3));
        QPalette palette;
        palette.setColor(QPalette::Base, QColor(250, 240, 230));
        // A named colour is taken from the palette that is passed in, here its Base role, rather
        // than from a fixed value.
        QCOMPARE(toQColor(ColourWindow, palette), QColor(250, 240, 230));
    }
};

QTEST_MAIN(CalendarTextTest)
#include "calendartext_test.moc"
