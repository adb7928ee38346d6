// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar.h"

#include <gtest/gtest.h>

namespace {

// Index 0 of every list is empty, so months count from 1 and weekdays from 1 on Sunday to 7 on
// Saturday. DayLabel(n, 2, …) therefore yields Monday's names.
LocaleNames frenchNames()
{
    LocaleNames n;
    n.longMonths = {u"", u"janvier", u"février", u"mars", u"avril", u"mai", u"juin", u"juillet", u"août", u"septembre",
                    u"octobre", u"novembre", u"décembre"};
    n.shortMonths = {u"", u"janv.", u"févr.", u"mars", u"avr.", u"mai", u"juin", u"juil.", u"août", u"sept.", u"oct.",
                     u"nov.", u"déc."};
    n.longDays = {u"", u"dimanche", u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi"};
    n.shortDays = {u"", u"dim.", u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam."};
    return n;
}

// Ten pixels a character (one below 10 pixels), the font's size high: easy to add up by hand.
TextExtent fakeMeasure(const FontSpec &font, const std::u16string &text)
{
    // The width counts UTF-16 units. At a font of 10 pixels or more, "Décembre 2024 " (14 units)
    // measures 140 wide and "Lun." measures 40; below 10 pixels each character counts 1.
    return {int(text.size()) * (font.pixelSize < 10 ? 1 : 10), font.pixelSize};
}

struct LayoutFixture : ::testing::Test
{
    CalendarInputs in;

    // Every test starts from the same 1920 x 1080 screen, French names, fake measure and Monday
    // weeks, then changes only the options it checks.
    LayoutFixture()
    {
        in.names = frenchNames();
        in.measure = fakeMeasure;
        in.screenWidth = 1920;
        in.screenHeight = 1080;
        in.today = {2024, 12, 10}; // a Tuesday; the 1st is a Sunday
        useMonday();
    }
    void useMonday()
    {
        // WeekStart and WeekStartCode are always set as a pair through WeekStartCodeFor, here and
        // in the reference test, so the layout never sees them disagree.
        in.options.WeekStart = 0;
        in.options.WeekStartCode = WeekStartCodeFor(0);
    }
    CalendarLayout layout() const { return LayoutCalendar(in); }
    // Returns the first box carrying that day number, whatever its kind (Days, Weekend or Today).
    // The throw turns a missing day into a test failure instead of a bad reference. It is called
    // only with days 1 and up, since the header boxes checked here carry 0.
    static const CalendarBox &dayBox(const CalendarLayout &l, int day)
    {
        for (const CalendarBox &b : l.Boxes)
            if (b.day == day)
                return b;
        throw std::runtime_error("no such day");
    }
    // Each matching box adds the comparison's 1.
    static int countKind(const CalendarLayout &l, BoxKind kind)
    {
        int n = 0;
        for (const CalendarBox &b : l.Boxes)
            n += b.kind == kind;
        return n;
    }
};

// One row of the generated reference table: the month's first weekday and length, lead cells and
// line counts for Monday and Sunday starts at one and two weeks a line, and the ISO week numbers
// of the 1st, the 15th and the last day.
struct ReferenceMonth
{
    int year, month, firstWeekday, length;
    int leadMonday, linesMonday, twoLinesMonday;
    int leadSunday, linesSunday, twoLinesSunday;
    int isoFirst, isoMid, isoLast;
};

// Rows come from the included table in field order; its size is checked before any use.
const ReferenceMonth referenceMonths[] = {
#include "tests/core/calendar_reference.inc"
};

} // namespace

TEST(CalendarArithmetic, AgreesWithPythonCalendarFrom1900To2100)
{
    // 201 years times 12 months gives 2412 rows. A short or over-long table fails here instead of
    // silently testing a different set of months.
    ASSERT_EQ(std::size(referenceMonths), 201u * 12u);
    for (const ReferenceMonth &m : referenceMonths) {
        SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month));
        EXPECT_EQ(Weekday(m.year, m.month, 1), m.firstWeekday);
        EXPECT_EQ(MonthLength(m.year, m.month), m.length);
        // The 1st, the 15th and the last day cover both year edges, where ISO weeks belong to the
        // neighbouring year.
        EXPECT_EQ(IsoWeekNumber(m.year, m.month, 1), m.isoFirst);
        EXPECT_EQ(IsoWeekNumber(m.year, m.month, 15), m.isoMid);
        EXPECT_EQ(IsoWeekNumber(m.year, m.month, m.length), m.isoLast);
    }
}

TEST_F(LayoutFixture, GridAgreesWithPythonCalendarForBothWeekStarts)
{
    for (const ReferenceMonth &m : referenceMonths) {
        SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month));
        // Setting today to the 1st makes the layout draw that month.
        in.today = {m.year, m.month, 1};
        for (int weekStart : {0, 1}) {
            in.options.WeekStart = weekStart;
            in.options.WeekStartCode = WeekStartCodeFor(weekStart);
            // WeekStart 0 is the Monday start and 1 the Sunday start.
            const int lead = weekStart == 0 ? m.leadMonday : m.leadSunday;
            for (int perLine : {1, 2}) {
                in.options.WeeksPerLine = perLine;
                const CalendarLayout l = layout();
                EXPECT_EQ(l.LeadCells, lead);
                EXPECT_EQ(l.LineCount, weekStart == 0 ? (perLine == 1 ? m.linesMonday : m.twoLinesMonday)
                                                      : (perLine == 1 ? m.linesSunday : m.twoLinesSunday));
                ASSERT_EQ(l.DayEntries.size(), std::size_t(m.length));
                // The 1st stands right after the lead cells, under the header line.
                const std::size_t firstCell = std::size_t(7 * perLine + lead);
                // For December 2024 with a Monday start and one week a line, 7 header boxes plus 6
                // lead cells give 13, so Boxes[13] holds day 1.
                EXPECT_EQ(l.Boxes[firstCell].day, 1);
                // The cell just before is a blank lead cell, or, with no lead, the last day-name
                // box of the header.
                EXPECT_EQ(l.Boxes[firstCell - 1].kind, lead > 0 ? BoxKind::EmptyDay : BoxKind::DayNames);
            }
        }
    }
}

// The third argument of MonthTitle picks the name form: 0 long, 1 short, 5 none. Every title ends
// with a blank, and only the first call, passing true, carries the year. FirstUpper lifts
// "décembre" to "Décembre" but leaves "été" as it is.
TEST(CalendarTexts, TitlesAndLabels)
{
    const LocaleNames n = frenchNames();
    EXPECT_EQ(MonthTitle(n, {2024, 12, 14}, 0, true), u"Décembre 2024 ");
    EXPECT_EQ(MonthTitle(n, {2024, 12, 14}, 1, false), u"Déc. ");
    EXPECT_EQ(MonthTitle(n, {2024, 12, 14}, 5, false), u" ");
    EXPECT_EQ(FirstUpper(u"été"), u"été"); // only a to z change
    // DayLabel styles: 0 long, 1 short with its dot, 2 one letter, 3 empty.
    EXPECT_EQ(DayLabel(n, 2, 0), u"Lundi");
    EXPECT_EQ(DayLabel(n, 2, 1), u"Lun.");
    EXPECT_EQ(DayLabel(n, 2, 2), u"L");
    EXPECT_EQ(DayLabel(n, 2, 3), u"");
    // A one-letter label is measured with a leading blank, so it counts two characters wide, as
    // OneLetterLabelsAreMeasuredWithABlank relies on.
    EXPECT_EQ(MeasureLabel(n, 2, 2), u" L");
    EXPECT_EQ(MeasureLabel(n, 2, 1), u"Lun.");
}

TEST(CalendarArithmetic, LeadCellsOfTheWorkedExamples)
{
    // The second argument counts weekdays from 1 on Sunday. For example, a Monday start with a
    // month beginning on Tuesday (3) leaves one blank cell.
    EXPECT_EQ(LeadCells(1, 2), 0); // Monday start, month begins on Monday
    EXPECT_EQ(LeadCells(1, 3), 1);
    EXPECT_EQ(LeadCells(1, 1), 6); // ... on Sunday
    EXPECT_EQ(LeadCells(7, 1), 0); // Sunday start, month begins on Sunday
    EXPECT_EQ(LeadCells(7, 7), 6);
}

TEST_F(LayoutFixture, WeeksAsRowsHandComputed)
{
    // Short labels 4 characters: 48 wide with the 8 of air, 21 high; day cells 30 x 11;
    // title "Décembre 2024 " 140 x 21.
    const CalendarLayout l = layout();
    EXPECT_EQ(l.TitleText, u"Décembre 2024 ");
    EXPECT_EQ(l.LeadCells, 6);
    EXPECT_EQ(l.LineCount, 6);
    EXPECT_EQ(l.CalendarWidth, 3 * 6 + 7 * 48);
    EXPECT_EQ(l.CalendarHeight, 3 * 7 + 13 * 6 + 21 + 21);
    // Top right: 1920 - 354 - 20, margin top 20.
    EXPECT_EQ(l.TitleBox, (Rect{1546, 20, 1900, 41}));
    ASSERT_EQ(l.Boxes.size(), 7u + 6u * 7u);
    // Day names sit one gap below the title (41 + 3 = 44); each is 21 high and 48 wide.
    EXPECT_EQ(l.Boxes[0], (CalendarBox{BoxKind::DayNames, {1546, 44, 1594, 65}, u"Lun.", 0}));
    EXPECT_EQ(l.Boxes[6].text, u"Dim.");
    // Columns step 48 + 3 = 51 pixels.
    EXPECT_EQ(l.Boxes[6].rect.left, 1546 + 6 * 51);
    // The 1st is a Sunday, so it takes the seventh column (left 1852) of the first day line, which
    // starts at 65 + 3. Day cells stretch to the 48-pixel column and are 13 high.
    EXPECT_EQ(dayBox(l, 1).rect, (Rect{1852, 68, 1900, 81}));
    EXPECT_EQ(dayBox(l, 2).rect, (Rect{1546, 84, 1594, 97}));
    // 6 lead cells plus 31 days fill 37 of 42 cells, leaving 5 blank ones.
    EXPECT_EQ(l.Boxes.back().kind, BoxKind::EmptyDay); // after the 31st
    ASSERT_EQ(l.DayEntries.size(), 31u);
    for (int d = 1; d <= 31; ++d)
        EXPECT_EQ(l.DayEntries[std::size_t(d - 1)], (DayEntry{d, dayBox(l, d).rect.top, dayBox(l, d).rect.left}));
}

TEST_F(LayoutFixture, WeekendIsSaturdayAndSundayInBothOrientations)
{
    in.today = {2024, 12, 14}; // a Saturday
    // Weeks as rows (0) and as columns (1) must mark the same days.
    for (int orientation : {0, 1}) {
        in.options.WeekOrientation = orientation;
        const CalendarLayout l = layout();
        EXPECT_EQ(dayBox(l, 13).kind, BoxKind::Days); // Friday
        EXPECT_EQ(dayBox(l, 14).kind, BoxKind::Today); // today wins over the weekend
        EXPECT_EQ(dayBox(l, 15).kind, BoxKind::Weekend); // Sunday
        EXPECT_EQ(dayBox(l, 21).kind, BoxKind::Weekend); // Saturday
        EXPECT_EQ(dayBox(l, 16).kind, BoxKind::Days);
        // Saturdays 7, 14, 21 and 28 and Sundays 1, 8, 15, 22 and 29 make 9 weekend days; the 14th
        // counts as Today instead, leaving 8.
        EXPECT_EQ(countKind(l, BoxKind::Weekend), 9 - 1);
    }
}

TEST_F(LayoutFixture, WeekNumbersAsRowsEndWithWeekOneOfTheNextYear)
{
    in.options.ShowWeekNumbers = true;
    const CalendarLayout l = layout();
    // Week numbers add an eighth column: 8 x 48 plus 7 gaps of 3 is 405.
    EXPECT_EQ(l.CalendarWidth, 3 * 7 + 8 * 48);
    std::vector<std::u16string> weeks;
    for (const CalendarBox &b : l.Boxes)
        if (b.kind == BoxKind::WeekNumbers)
            weeks.push_back(b.text);
    // The 1st, a Sunday, falls in ISO week 48; the 30th and 31st fall in week 1 of the next year.
    EXPECT_EQ(weeks, (std::vector<std::u16string>{u"48", u"49", u"50", u"51", u"52", u"1"}));
    // Boxes 0 to 6 are day names, so the corner heading the number column comes at index 7, in the
    // eighth column at the right.
    EXPECT_EQ(l.Boxes[7].kind, BoxKind::Corner);
    EXPECT_EQ(l.Boxes[7].rect.left, (1920 - 405 - 20) + 7 * 51);

    // Two weeks per line never lay them out.
    in.options.WeeksPerLine = 2;
    EXPECT_EQ(countKind(layout(), BoxKind::WeekNumbers), 0);
    EXPECT_EQ(countKind(layout(), BoxKind::Corner), 0);
}

TEST_F(LayoutFixture, WeeksAsColumnsWithWeekNumbers)
{
    // Orientation 1 turns the grid so weekdays become lines and weeks become columns. Placement 1
    // puts the calendar at the top-left margins, 10 and 20.
    in.options.WeekOrientation = 1;
    in.options.ShowWeekNumbers = true;
    in.options.CalendarPlacement = 1;
    const CalendarLayout l = layout();
    // Label column 48, six columns of 30 + 3; rows 21 high.
    EXPECT_EQ(l.CalendarWidth, 48 + 6 * 33);
    EXPECT_EQ(l.CalendarHeight, 21 * 7 + 21 + 3 * 7 + 21 + 3 + 2);
    EXPECT_EQ(l.TitleBox, (Rect{10, 20, 10 + 246, 41}));
    // One corner, six week numbers, then seven lines of one label and six day cells each.
    ASSERT_EQ(l.Boxes.size(), 1u + 6u + 7u * 7u);
    EXPECT_EQ(l.Boxes[0], (CalendarBox{BoxKind::Corner, {10, 44, 58, 65}, {}, 0}));
    // The first week column starts one gap after the 48-wide label column (58 + 3 = 61) and is 30
    // wide.
    EXPECT_EQ(l.Boxes[1], (CalendarBox{BoxKind::WeekNumbers, {61, 44, 91, 65}, u"48", 0}));
    EXPECT_EQ(l.Boxes[6].text, u"1"); // the column of the 31st
    // The first weekday line is 2 pixels taller, the next ones are not.
    EXPECT_EQ(l.Boxes[7], (CalendarBox{BoxKind::DayNames, {10, 68, 58, 91}, u"Lun.", 0}));
    EXPECT_EQ(l.Boxes[7 + 7].rect, (Rect{10, 94, 58, 115}));
    // Day 2 is Monday of the second column; entries run by weekday lines.
    EXPECT_EQ(dayBox(l, 2).rect, (Rect{94, 68, 124, 91}));
    EXPECT_EQ(l.DayEntries[0].day, 2);
    EXPECT_EQ(l.DayEntries[1].day, 9);
    // Monday's line holds 2, 9, 16, 23 and 30; Sunday's line, the last, ends with 29.
    EXPECT_EQ(l.DayEntries.back().day, 29);
}

TEST_F(LayoutFixture, ShortAndLongMonthsFillExactlyTheirLines)
{
    in.today = {2021, 2, 3}; // 28 days from a Monday
    // No lead cells and 28 days fill exactly four lines with no blank after, so only the header
    // adds boxes.
    EXPECT_EQ(layout().LineCount, 4);
    EXPECT_EQ(layout().Boxes.size(), 7u + 28u);
    in.options.WeeksPerLine = 2;
    EXPECT_EQ(layout().LineCount, 2);
    EXPECT_EQ(layout().Boxes.size(), 14u + 28u);

    in.today = {2024, 12, 3}; // 31 days, 6 lead cells
    // With two weeks a line carried over, 6 + 31 = 37 cells need 3 lines of 14; at one week a line
    // they need 6 lines of 7.
    EXPECT_EQ(layout().LineCount, 3);
    in.options.WeeksPerLine = 1;
    EXPECT_EQ(layout().LineCount, 6);
}

TEST_F(LayoutFixture, WideTitleWidensTheCalendarNotTheGrid)
{
    in.options.TitleFont.pixelSize = 80; // the fake measure keeps 10 a character; height grows
    in.today = {2024, 9, 3};
    in.options.AddYear = true;
    // September's name becomes 50 characters. With " 2024 " the title is 56 characters, 560
    // pixels, far wider than the grid.
    in.names.longMonths[9] = std::u16string(50, u'x');
    const CalendarLayout l = layout();
    EXPECT_EQ(l.CalendarWidth, 10 * (50 + 6));
    EXPECT_EQ(l.TitleBox.width(), l.CalendarWidth);
    EXPECT_EQ(l.Boxes[0].rect.left, l.TitleBox.left);
}

TEST_F(LayoutFixture, NegativeGapsOverlapBoxes)
{
    in.options.ColumnGap = -3;
    in.options.RowGap = -3;
    const CalendarLayout l = layout();
    // A gap of -3 starts each box 3 pixels inside its neighbour, and the width shrinks to 336 - 18
    // = 318.
    EXPECT_EQ(l.Boxes[1].rect.left, l.Boxes[0].rect.right - 3);
    EXPECT_EQ(l.Boxes[7].rect.top, l.Boxes[0].rect.bottom - 3);
    EXPECT_EQ(l.Boxes[0].rect.top, l.TitleBox.bottom - 3);
    EXPECT_EQ(l.CalendarWidth, -3 * 6 + 7 * 48);
}

TEST_F(LayoutFixture, OneLetterLabelsAreMeasuredWithABlank)
{
    // Style 2 gives one-letter names. A day font under 10 pixels makes the fake measure count 1 a
    // character, so the labels, not the day cells, set the column width.
    in.options.DayNameStyle = 2;
    in.options.DayFont.pixelSize = 5; // day cells narrower than the labels
    const CalendarLayout l = layout();
    EXPECT_EQ(l.Boxes[0].text, u"L");
    // " L" is measured at 10 a character plus the 8 of air: 28.
    EXPECT_EQ(l.Boxes[0].rect.width(), 2 * 10 + 8);
}

// A placement code, and the left and top that both the title and the first grid box must get.
struct PlacementCase
{
    int placement;
    int left;
    int top;
};

class PlacementTest : public LayoutFixture, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(PlacementTest, NinePlacementsOnATooSmallScreen)
{
    // The calendar is 354 x 141; the screen is 7 pixels smaller each way, so centring
    // halves -7 to -3.
    in.screenWidth = 347;
    in.screenHeight = 134;
    // Codes run round the screen: 0 centre, 1 top left, 2 top middle, 3 top right, 4 right middle,
    // 5 bottom right, 6 bottom middle, 7 bottom left, 8 left middle. Right gives 347 - 354 - 20 =
    // -27; bottom gives 134 - 141 - 10 = -17.
    in.options.CalendarPlacement = GetParam().placement;
    const CalendarLayout l = layout();
    EXPECT_EQ(l.TitleBox.left, GetParam().left);
    EXPECT_EQ(l.TitleBox.top, GetParam().top);
    EXPECT_EQ(l.Boxes[0].rect.left, GetParam().left);
}

// Margins: left 10, top 20, right 20, bottom 10.
INSTANTIATE_TEST_SUITE_P(Calendar, PlacementTest,
                         ::testing::Values(PlacementCase{0, -3, -3}, PlacementCase{1, 10, 20}, PlacementCase{2, -3, 20},
                                           PlacementCase{3, -27, 20}, PlacementCase{4, -27, -3},
                                           PlacementCase{5, -27, -17}, PlacementCase{6, -3, -17},
                                           PlacementCase{7, 10, -17}, PlacementCase{8, 10, -3}));

TEST_F(LayoutFixture, TimestampBoxHoldsItsTextNearTheBottomRightCorner)
{
    in.timestampText = u"14-12-2024 18:05:09";
    const CalendarLayout l = layout();
    const Rect &b = l.TimestampBox;
    // The box top sits 80 pixels above the screen's bottom edge, at 1000.
    EXPECT_EQ(b.top, 1080 - 80);
    EXPECT_LE(b.left, 1920 - 100);
    EXPECT_LE(b.right, 1920);
    // 19 characters at 10 pixels each give at least 190.
    EXPECT_GE(b.width(), 190);
    EXPECT_GE(b.height(), 21);
}
