// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The calendar wallpaper's options and the layout of the month's calendar. Pure
// computation: the clock, the locale and the fonts come in as arguments. Any thread.

// A colour number laid out 0x00BBGGRR, or ColourWindow, which the drawing resolves to the
// system's window background colour.
using ColourRef = std::uint32_t;
inline constexpr ColourRef ColourWindow = 0xFF000005;

constexpr ColourRef Rgb(int r, int g, int b)
{
    return ColourRef(r & 0xFF) | ColourRef(g & 0xFF) << 8 | ColourRef(b & 0xFF) << 16;
}
constexpr int RedOf(ColourRef c) { return int(c & 0xFF); }
constexpr int GreenOf(ColourRef c) { return int(c >> 8 & 0xFF); }
constexpr int BlueOf(ColourRef c) { return int(c >> 16 & 0xFF); }

inline constexpr ColourRef ColourBlue = Rgb(0, 0, 255);
inline constexpr ColourRef ColourAqua = Rgb(0, 255, 255);
inline constexpr ColourRef ColourYellow = Rgb(255, 255, 0);
inline constexpr ColourRef ColourSilver = Rgb(192, 192, 192);
inline constexpr ColourRef ColourTeal = Rgb(0, 128, 128);
inline constexpr ColourRef ColourWhite = Rgb(255, 255, 255);
inline constexpr ColourRef ColourBlack = Rgb(0, 0, 0);

// Index of the frame style list; the window reads an unmatched typed text as None.
enum class FrameStyle { None = 0, Thick = 1, Single = 2, Double = 3 };

// The list index as a frame style: -1 (no item matched) and unknown indices draw no frame.
FrameStyle FrameStyleFromIndex(int index);

struct ElementStyle
{
    ColourRef fontColour = ColourWindow;
    ColourRef background = Rgb(0, 128, 192);
    ColourRef frameColour = ColourSilver;
    FrameStyle frame = FrameStyle::Single;
    // Share of the picture beneath that stays visible, in percent; not bounded.
    int transparency = 60;

    bool operator==(const ElementStyle &) const = default;
};

// The six kinds of calendar elements, in the order of the window's rows.
enum class Element { Days, Today, WeekNumbers, Weekend, DayNames, MonthTitle };
inline constexpr int ElementCount = 6;

struct FontSpec
{
    std::u16string face = u"Times New Roman";
    int pixelSize = 11; // character height
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontSpec &) const = default;
};

// Weekday numbering of the layout: 1 = Sunday ... 7 = Saturday.
// The renderer's code for the first day of the week: 1 for Monday (index 0), 7 otherwise.
constexpr int WeekStartCodeFor(int weekStartIndex) { return weekStartIndex == 0 ? 1 : 7; }

struct CalendarOptions
{
    int WeekOrientation = 0; // 0 weeks are rows, 1 weeks are columns
    int WeeksPerLine = 1; // 1 or 2
    int WeekStart = 1; // 0 Monday, 1 Sunday
    int WeekStartCode = 7;
    int DayNameStyle = 1; // 0 full, 1 abbreviated, 2 one letter
    int MonthNameStyle = 0; // 0 full, 1 abbreviated
    bool AddYear = true;
    bool ShowWeekNumbers = false;
    int MarginLeft = 10;
    int MarginTop = 20;
    int MarginRight = 20;
    int MarginBottom = 10;
    int ColumnGap = 3;
    int RowGap = 3;
    int CalendarPlacement = 3; // 0 centre, then clockwise from the top-left corner
    int PicturePlacement = 0;
    int PictureArrangement = 2; // 0 aligned, 1 tiled, 2 stretched
    ColourRef DesktopColour = Rgb(58, 110, 165);
    bool ShowTimestamp = false;
    std::array<ElementStyle, ElementCount> Styles = DefaultStyles();
    FontSpec DayFont{u"Times New Roman", 11};
    FontSpec DayNameFont{u"Times New Roman", 13};
    FontSpec TitleFont{u"Times New Roman", 21, true};

    ElementStyle &style(Element e) { return Styles[std::size_t(e)]; }
    const ElementStyle &style(Element e) const { return Styles[std::size_t(e)]; }

    static std::array<ElementStyle, ElementCount> DefaultStyles();
    bool operator==(const CalendarOptions &) const = default;
};

// The locale's names; index 0 is unused. Days are 1 = Sunday ... 7 = Saturday.
struct LocaleNames
{
    std::array<std::u16string, 13> longMonths;
    std::array<std::u16string, 13> shortMonths;
    std::array<std::u16string, 8> longDays;
    std::array<std::u16string, 8> shortDays;
};

struct CalendarDate
{
    int year = 2000;
    int month = 1; // 1 .. 12
    int day = 1;
};

struct TextExtent
{
    int width = 0;
    int height = 0;
};

// Width and height in pixels of `text` drawn as one line in `font`.
using MeasureText = std::function<TextExtent(const FontSpec &font, const std::u16string &text)>;

enum class BoxKind { DayNames, Corner, Today, Weekend, Days, EmptyDay, WeekNumbers };

// The element style that draws a box of this kind.
Element StyleOf(BoxKind kind);

struct CalendarBox
{
    BoxKind kind = BoxKind::Days;
    Rect rect;
    std::u16string text; // empty for Corner and EmptyDay
    int day = 0; // the day of the month for Today, Weekend and Days; else 0

    bool operator==(const CalendarBox &) const = default;
};

struct DayEntry
{
    int day = 0;
    int top = 0;
    int left = 0;

    bool operator==(const DayEntry &) const = default;
};

struct CalendarLayout
{
    std::u16string TitleText;
    Rect TitleBox;
    Rect TimestampBox;
    std::vector<CalendarBox> Boxes; // in drawing order
    std::vector<DayEntry> DayEntries; // one per day box, in drawing order

    // The grid's numbers, kept for the window's list and for checking.
    int MonthLength = 0;
    int FirstWeekday = 1;
    int LeadCells = 0;
    int LineCount = 0;
    int CalendarWidth = 0;
    int CalendarHeight = 0;
};

struct CalendarInputs
{
    CalendarOptions options;
    CalendarDate today;
    LocaleNames names;
    MeasureText measure;
    int screenWidth = 0;
    int screenHeight = 0;
    // The timestamp as it will be written; the timestamp box is made to hold it whole.
    std::u16string timestampText;
};

// Text rules.
std::u16string FirstUpper(const std::u16string &text); // ASCII a-z only
std::u16string AsciiUpper(const std::u16string &text);
std::u16string MonthTitle(const LocaleNames &names, const CalendarDate &today, int style, bool withYear);
std::u16string DayLabel(const LocaleNames &names, int weekday, int style);
std::u16string MeasureLabel(const LocaleNames &names, int weekday, int style);

// Calendar arithmetic (proleptic Gregorian).
int MonthLength(int year, int month);
int Weekday(int year, int month, int day); // 1 = Sunday ... 7 = Saturday
int IsoWeekNumber(int year, int month, int day);
// Empty cells before the 1st of a month whose 1st falls on `firstWeekday`.
int LeadCells(int weekStartCode, int firstWeekday);
int LineCount(int monthLength, int leadCells, int cellsPerLine);
// Saturday and Sunday, whatever the orientation.
bool IsWeekend(int weekday);

CalendarLayout LayoutCalendar(const CalendarInputs &in);
