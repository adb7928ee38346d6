// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/calendartext.h"

#include "platform/desktop/dateformat.h"

#include <QFontMetrics>

#include <algorithm>

// Connects the platform-free calendar layout to Qt. It fills LocaleNames from the regional locale,
// converts FontSpec to and from QFont, measures strings with QFontMetrics, and maps ColourRef to
// and from QColor. The name arrays are indexed from 1, so slot 0 of each stays default.
LocaleNames regionalLocaleNames()
{
    const QLocale locale = DateFormat::regionalLocale();
    LocaleNames names;
    for (int m = 1; m <= 12; ++m) {
        names.longMonths[std::size_t(m)] = locale.monthName(m, QLocale::LongFormat).toStdU16String();
        names.shortMonths[std::size_t(m)] = locale.monthName(m, QLocale::ShortFormat).toStdU16String();
    }
    for (int d = 1; d <= 7; ++d) {
        // The layout counts from Sunday, Qt from Monday.
        const int qtDay = d == 1 ? 7 : d - 1;
        // For example, d = 1 (Sunday in the layout) asks Qt for day 7, and d = 2 asks for day 1
        // (Monday).
        names.longDays[std::size_t(d)] = locale.dayName(qtDay, QLocale::LongFormat).toStdU16String();
        names.shortDays[std::size_t(d)] = locale.dayName(qtDay, QLocale::ShortFormat).toStdU16String();
    }
    return names;
}

QFont toQFont(const FontSpec &spec)
{
    QFont font(QString::fromStdU16String(spec.face));
    // A zero or negative size becomes 1, so the font always carries a pixel size.
    font.setPixelSize(std::max(1, spec.pixelSize));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}

FontSpec toFontSpec(const QFont &font)
{
    FontSpec spec;
    spec.face = font.family().toStdU16String();
    // A font chosen in points is converted at the screen's resolution, as it is drawn.
    spec.pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    spec.bold = font.bold();
    spec.italic = font.italic();
    spec.underline = font.underline();
    spec.strikeOut = font.strikeOut();
    return spec;
}

TextExtent measureText(const FontSpec &font, const std::u16string &text)
{
    const QFontMetrics metrics(toQFont(font));
    // Width is the advance of the whole string, so blanks count; height is the line height
    // whatever the text, so an empty string measures zero wide but one line high.
    return {metrics.horizontalAdvance(QString::fromStdU16String(text)), metrics.height()};
}

QColor toQColor(ColourRef colour, const QPalette &palette)
{
    // ColourWindow is a marker, not an RGB value, and resolves to the palette's Base role on each
    // call.
    if (colour == ColourWindow)
        return palette.color(QPalette::Base);
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

ColourRef toColourRef(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return Rgb(rgb.red(), rgb.green(), rgb.blue());
}
