// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

// Widens the ASCII digits of std::to_string one by one; a negative number keeps its leading '-'.
std::u16string decimal(int n)
{
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Only a to z are changed; any other code unit, such as an accented letter, is returned as it is.
char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

std::chrono::sys_days dateOf(int year, int month, int day)
{
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)}};
}

// Half of a difference, truncated toward zero.
int half(int difference)
{
    // For example, a calendar 5 pixels wider than the screen gives -5 / 2 = -2, so it starts 2
    // pixels to the left of the screen.
    return difference / 2;
}

} // namespace

// Index 0, and any index outside 1 to 3, gives no frame.
FrameStyle FrameStyleFromIndex(int index)
{
    switch (index) {
    case 1:
        return FrameStyle::Thick;
    case 2:
        return FrameStyle::Single;
    case 3:
        return FrameStyle::Double;
    default:
        return FrameStyle::None;
    }
}

// Each element gets three colours, a Single frame and a last value of 60; Today alone gets 0 as
// its last value.
std::array<ElementStyle, ElementCount> CalendarOptions::DefaultStyles()
{
    const ColourRef blueGrey = Rgb(0, 128, 192);
    std::array<ElementStyle, ElementCount> s;
    s[std::size_t(Element::Days)] = {ColourWindow, blueGrey, ColourSilver, FrameStyle::Single, 60};
    s[std::size_t(Element::Today)] = {ColourWindow, ColourBlue, ColourWhite, FrameStyle::Single, 0};
    s[std::size_t(Element::WeekNumbers)] = {ColourAqua, blueGrey, ColourSilver, FrameStyle::Single, 60};
    s[std::size_t(Element::Weekend)] = {ColourAqua, blueGrey, ColourSilver, FrameStyle::Single, 60};
    s[std::size_t(Element::DayNames)] = {ColourYellow, ColourSilver, ColourSilver, FrameStyle::Single, 60};
    s[std::size_t(Element::MonthTitle)] = {ColourWindow, blueGrey, ColourTeal, FrameStyle::Single, 60};
    return s;
}

// The corner box is drawn with the day-name style and empty day boxes with the plain day style.
// The switch has no default: every listed kind returns, or breaks out to Days.
Element StyleOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::DayNames:
    case BoxKind::Corner:
        return Element::DayNames;
    case BoxKind::Today:
        return Element::Today;
    case BoxKind::Weekend:
        return Element::Weekend;
    case BoxKind::WeekNumbers:
        return Element::WeekNumbers;
    case BoxKind::Days:
    case BoxKind::EmptyDay:
        break;
    }
    return Element::Days;
}

// Only the first UTF-16 code unit is changed, and only if it is a to z.
std::u16string FirstUpper(const std::u16string &text)
{
    std::u16string result = text;
    if (!result.empty())
        result[0] = asciiUpper(result[0]);
    return result;
}

std::u16string AsciiUpper(const std::u16string &text)
{
    std::u16string result = text;
    std::transform(result.begin(), result.end(), result.begin(), asciiUpper);
    return result;
}

// The month number is used directly as the array index. A month outside 1 to 12, or a style other
// than 0 or 1, leaves the name empty, so the title is just " " or " 2024 ". A space always ends
// the title; for example, "décembre" with the year gives "Décembre 2024 ".
std::u16string MonthTitle(const LocaleNames &names, const CalendarDate &today, int style, bool withYear)
{
    std::u16string name;
    if (today.month >= 1 && today.month <= 12) {
        if (style == 0)
            name = names.longMonths[std::size_t(today.month)];
        else if (style == 1)
            name = names.shortMonths[std::size_t(today.month)];
    }
    std::u16string title = FirstUpper(name);
    if (withYear)
        title += u" " + decimal(today.year) + u" ";
    else
        title += u" ";
    return title;
}

// Weekdays follow Weekday() below: 1 is Sunday and 7 is Saturday. Style 2 gives the first letter
// of the long name, in upper case; any unknown style gives an empty label.
std::u16string DayLabel(const LocaleNames &names, int weekday, int style)
{
    if (weekday < 1 || weekday > 7)
        return {};
    const std::size_t d = std::size_t(weekday);
    switch (style) {
    case 0:
        return FirstUpper(names.longDays[d]);
    case 1:
        return FirstUpper(names.shortDays[d]);
    case 2:
        return names.longDays[d].empty() ? std::u16string() : std::u16string(1, asciiUpper(names.longDays[d][0]));
    default:
        return {};
    }
}

std::u16string MeasureLabel(const LocaleNames &names, int weekday, int style)
{
    // The single letter is measured with a blank before it, which gives the narrow
    // columns some air.
    const std::u16string label = DayLabel(names, weekday, style);
    return style == 2 ? u" " + label : label;
}

// year_month_day_last accounts for leap years: February 2024 gives 29, February 2023 gives 28.
int MonthLength(int year, int month)
{
    using namespace std::chrono;
    const year_month_day_last last{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::last};
    return int(unsigned(last.day()));
}

// c_encoding counts Sunday as 0, so the result runs from 1 (Sunday) to 7 (Saturday). For example,
// 1 December 2024, a Sunday, gives 1.
int Weekday(int year, int month, int day)
{
    return int(std::chrono::weekday{dateOf(year, month, day)}.c_encoding()) + 1;
}

// Worked example: 30 December 2024 is a Monday (1), so its Thursday is 2 January 2025. The days
// since 1 January 2025 number 1, and 1 / 7 + 1 gives week 1 of 2025.
int IsoWeekNumber(int year, int month, int day)
{
    using namespace std::chrono;
    const sys_days date = dateOf(year, month, day);
    // The ISO week belongs to the year of its Thursday.
    const int isoWeekday = int(std::chrono::weekday{date}.iso_encoding()); // Monday 1 .. Sunday 7
    const sys_days thursday = date + days{4 - isoWeekday};
    const std::chrono::year thursdayYear = year_month_day{thursday}.year();
    const sys_days firstDay{thursdayYear / January / 1};
    return int((thursday - firstDay).count() / 7) + 1;
}

// Empty cells before day 1. With code 0, column 0 is Sunday: a month starting on Monday (2) gives
// |0 - 2| - 1 = 1. With code 1, column 0 is Monday: a month starting on Sunday (1) gives -1, which
// becomes 6.
int LeadCells(int weekStartCode, int firstWeekday)
{
    const int lead = std::abs(weekStartCode % 7 - firstWeekday) - 1;
    return lead < 0 ? 6 : lead;
}

// Rounds up to whole lines. For example, 31 days plus 6 lead cells is 37 cells, which at 7 per
// line makes 5 full lines and a remainder of 2, so 6 lines.
int LineCount(int monthLength, int leadCells, int cellsPerLine)
{
    const int cells = monthLength + leadCells;
    return cells / cellsPerLine + (cells % cellsPerLine != 0 ? 1 : 0);
}

// Saturday (7) and Sunday (1), in the numbering of Weekday().
bool IsWeekend(int weekday)
{
    return weekday == 7 || weekday == 1;
}

// Measures the labels, works out the month grid, sizes and places the calendar, then adds boxes in
// drawing order. In rows, the order is the day names, then the corner, then each week line's days
// followed by its week number. In columns, it is the corner and week numbers first, then each
// weekday's name followed by its days.
CalendarLayout LayoutCalendar(const CalendarInputs &in)
{
    const CalendarOptions &o = in.options;
    const LocaleNames &names = in.names;
    const int W = in.screenWidth;
    const int H = in.screenHeight;
    // Orientation 1 lays the weeks out as columns and the weekdays as rows.
    const bool columns = o.WeekOrientation == 1;
    const int weeksPerLine = o.WeeksPerLine == 2 ? 2 : 1;
    // Week numbers are never laid out with two weeks per line, even when they are asked for.
    const bool weekNumbers = o.ShowWeekNumbers && weeksPerLine == 1;
    const int gapX = o.ColumnGap;
    const int gapY = o.RowGap;

    CalendarLayout out;
    out.TitleText = MonthTitle(names, in.today, o.MonthNameStyle, o.AddYear);

    // Metrics.
    int dayNameWidth = 0;
    int dayNameHeight = 0;
    for (int d = 1; d <= 7; ++d) {
        // Widths come from the labels in the chosen style, heights from the upper-cased long
        // names, so the row height does not change with the style. Eight pixels are then added to
        // each.
        dayNameWidth = std::max(dayNameWidth, in.measure(o.DayNameFont, MeasureLabel(names, d, o.DayNameStyle)).width);
        dayNameHeight = std::max(dayNameHeight, in.measure(o.DayNameFont, AsciiUpper(names.longDays[std::size_t(d)])).height);
    }
    dayNameWidth += 8;
    dayNameHeight += 8;
    const int titleWidth = in.measure(o.TitleFont, out.TitleText).width;
    // The height is measured on the long title with the year, so it does not change with the
    // chosen month style.
    const int titleHeight = in.measure(o.TitleFont, MonthTitle(names, in.today, 0, true)).height;
    // Three digits set the cell width, giving room around any two-digit day; two digits set its
    // height.
    const int dayCellWidth = in.measure(o.DayFont, u"000").width;
    const int dayCellHeight = in.measure(o.DayFont, u"00").height;
    const int labelWidth = std::max(dayNameWidth, dayCellWidth);
    const int rowHeight = columns ? std::max(dayNameHeight, dayCellHeight) : dayNameHeight;

    // Month grid.
    const int cellsPerLine = 7 * weeksPerLine;
    const int year = in.today.year;
    const int month = in.today.month;
    out.MonthLength = MonthLength(year, month);
    out.FirstWeekday = Weekday(year, month, 1);
    out.LeadCells = LeadCells(o.WeekStartCode, out.FirstWeekday);
    out.LineCount = LineCount(out.MonthLength, out.LeadCells, cellsPerLine);
    const int lines = out.LineCount;

    // Calendar size.
    int width = 0;
    int height = 0;
    if (!columns) {
        // For example, 7 cells per line, labelWidth 100 and gapX 4 with week numbers give 4 * 6 +
        // 700 + 104 = 828.
        width = gapX * (cellsPerLine - 1) + cellsPerLine * labelWidth + (weekNumbers ? labelWidth + gapX : 0);
        // There is one gap above each week line, one above the day names and two more pixels for
        // each day cell.
        height = gapY * (lines + 1) + (dayCellHeight + 2) * lines + dayNameHeight + titleHeight;
    } else {
        width = labelWidth + lines * (dayCellWidth + gapX);
        height = rowHeight * cellsPerLine + titleHeight + gapY * cellsPerLine;
        // The week-number line counts in the height whenever it is asked for; the window
        // never lets it be asked for with two weeks per line.
        if (o.ShowWeekNumbers)
            height += dayNameHeight + gapY + 2;
    }
    // The calendar is never narrower than its title.
    out.CalendarWidth = std::max(width, titleWidth);
    out.CalendarHeight = height;

    // Placement.
    const int centreX = half(W - out.CalendarWidth);
    const int centreY = half(H - out.CalendarHeight);
    const int rightX = W - out.CalendarWidth - o.MarginRight;
    const int bottomY = H - out.CalendarHeight - o.MarginBottom;
    int x0 = 0;
    int titleTop = 0;
    // Codes 1 to 8 go clockwise from top-left: top-left, top-centre, top-right, right-middle,
    // bottom-right, bottom-centre, bottom-left, left-middle. Any other code centres the calendar
    // both ways.
    switch (o.CalendarPlacement) {
    case 1: x0 = o.MarginLeft; titleTop = o.MarginTop; break;
    case 2: x0 = centreX; titleTop = o.MarginTop; break;
    case 3: x0 = rightX; titleTop = o.MarginTop; break;
    case 4: x0 = rightX; titleTop = centreY; break;
    case 5: x0 = rightX; titleTop = bottomY; break;
    case 6: x0 = centreX; titleTop = bottomY; break;
    case 7: x0 = o.MarginLeft; titleTop = bottomY; break;
    case 8: x0 = o.MarginLeft; titleTop = centreY; break;
    default: x0 = centreX; titleTop = centreY; break;
    }

    // The title spans the calendar's full width, and everything below it is placed from its bottom
    // edge.
    out.TitleBox = {x0, titleTop, x0 + out.CalendarWidth, titleTop + titleHeight};

    // The timestamp box keeps its top-left corner near the bottom-right corner of the
    // screen and grows leftwards as far as its text needs, so the text shows whole.
    {
        const TextExtent stamp = in.measure(o.TitleFont, in.timestampText);
        const int right = W - 10;
        // For example, on a 3840-wide screen with a 300-pixel stamp, right is 3830 and left is
        // min(3740, 3530) = 3530.
        const int left = std::min(W - 100, right - stamp.width);
        const int top = H - 80;
        out.TimestampBox = {left, top, right, top + std::max(stamp.height, titleHeight)};
    }

    // Column or row p shows weekday (code + p) % 7 + 1; with code 1, p = 0 gives 2, which is
    // Monday.
    const auto label = [&](int p) { return DayLabel(names, (o.WeekStartCode + p) % 7 + 1, o.DayNameStyle); };
    const auto dayBox = [&](int k, const Rect &r) {
        // Cell k holds day k - LeadCells + 1. With 6 lead cells, cells 0 to 5 are empty and cell 6
        // is day 1; cells past the month's length are empty too.
        const int e = k - out.LeadCells + 1;
        CalendarBox box;
        box.rect = r;
        if (e < 1 || e > out.MonthLength) {
            box.kind = BoxKind::EmptyDay;
        } else {
            box.day = e;
            box.text = decimal(e);
            // Today wins over weekend, so today is drawn in its own style even on a Saturday or
            // Sunday.
            if (e == in.today.day)
                box.kind = BoxKind::Today;
            else if (IsWeekend((out.FirstWeekday - 1 + e - 1) % 7 + 1))
                box.kind = BoxKind::Weekend;
            else
                box.kind = BoxKind::Days;
            // Only real days are recorded here, with their top and left.
            out.DayEntries.push_back({e, r.top, r.left});
        }
        out.Boxes.push_back(box);
    };
    // A day past the month's end is clamped to the last day, so the last week line takes the week
    // number of the month's last day.
    const auto weekOf = [&](int day) { return IsoWeekNumber(year, month, std::min(day, out.MonthLength)); };

    const int firstTop = out.TitleBox.bottom + gapY;
    if (!columns) {
        const auto columnLeft = [&](int p) { return x0 + p * (labelWidth + gapX); };
        for (int p = 0; p < cellsPerLine; ++p)
            out.Boxes.push_back({BoxKind::DayNames, {columnLeft(p), firstTop, columnLeft(p) + labelWidth, firstTop + rowHeight}, label(p), 0});
        if (weekNumbers) {
            const int left = columnLeft(cellsPerLine);
            out.Boxes.push_back({BoxKind::Corner, {left, firstTop, left + labelWidth, firstTop + rowHeight}, {}, 0});
        }
        int bottom = firstTop + rowHeight;
        for (int r = 0; r < lines; ++r) {
            const int top = bottom + gapY;
            bottom = top + dayCellHeight + 2;
            for (int p = 0; p < cellsPerLine; ++p)
                dayBox(r * cellsPerLine + p, {columnLeft(p), top, columnLeft(p) + labelWidth, bottom});
            if (weekNumbers) {
                const int left = columnLeft(cellsPerLine);
                const int lastDay = r * cellsPerLine + cellsPerLine - out.LeadCells;
                out.Boxes.push_back({BoxKind::WeekNumbers, {left, top, left + labelWidth, bottom}, decimal(weekOf(lastDay)), 0});
            }
        }
    } else {
        const auto cellLeft = [&](int c) { return x0 + labelWidth + gapX + c * (dayCellWidth + gapX); };
        int bottom = firstTop - gapY; // so that the first line starts at firstTop
        int extra = 0;
        if (weekNumbers) {
            const int top = firstTop;
            bottom = top + rowHeight;
            out.Boxes.push_back({BoxKind::Corner, {x0, top, x0 + labelWidth, bottom}, {}, 0});
            for (int c = 0; c < lines; ++c)
                out.Boxes.push_back({BoxKind::WeekNumbers, {cellLeft(c), top, cellLeft(c) + dayCellWidth, bottom},
                                     decimal(weekOf(7 * (c + 1) - out.LeadCells)), 0});
            // The two extra pixels go to the first weekday row only; they are reset in the loop
            // below and match the 2 added to the height above.
            extra = 2;
        }
        for (int p = 0; p < cellsPerLine; ++p) {
            const int top = bottom + gapY;
            bottom = top + rowHeight + extra;
            extra = 0;
            out.Boxes.push_back({BoxKind::DayNames, {x0, top, x0 + labelWidth, bottom}, label(p), 0});
            // In columns a cell's index is c * cellsPerLine + p, so each column is one week line
            // of the grid.
            for (int c = 0; c < lines; ++c)
                dayBox(c * cellsPerLine + p, {cellLeft(c), top, cellLeft(c) + dayCellWidth, bottom});
        }
    }
    return out;
}
