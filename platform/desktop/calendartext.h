// SPDX-FileCopyrightText: 2026 The Orvalis authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calendar.h"

#include <QColor>
#include <QFont>
#include <QPalette>

// What the calendar layout needs from the platform: the locale's names and text
// measurement in real fonts. Window thread only (fonts).

// The month and day names of DateFormat::regionalLocale().
LocaleNames regionalLocaleNames();

QFont toQFont(const FontSpec &spec);
FontSpec toFontSpec(const QFont &font);

// Measures with QFontMetrics: the advance of the whole string and the font's line height.
TextExtent measureText(const FontSpec &font, const std::u16string &text);

// A colour number as a QColor; ColourWindow is the palette's base colour.
QColor toQColor(ColourRef colour, const QPalette &palette);
// Always a plain colour number.
ColourRef toColourRef(const QColor &colour);
